// Fixtures of the current-frame export tests: bolts over two frames and three bonded, cracked disks.
#pragma once

#include "CurrentFrameExports.h"
#include "DiskFileWriters.h"
#include "SelectionFixture.h"

#include <QBuffer>

#include <fstream>

namespace
{
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Fixed(double v) { return FormatFixed(v, 15) + "\n"; }

class CurrentFrameExport : public SelectionFixture
{
protected:
    static constexpr double kE = 2e11, kP = 1e8;

    // Frame 0 and frame 1: bolt 0 unchanged (length 1), bolt 1 intact of length 2 in frame 0 and
    // broken in frame 1 with pieces of 0.8 and 1.5; bolt 2 never selected.
    void OpenBolts(bool damagedFrameZero = false)
    {
        AddDisk(0, 0, 0.1);
        for (int b = 0; b < 3; ++b)
        {
            AddBolt(0, b, b == 1 ? 2 : 1, b, 0, b < 2);
            header.bolts.back().bolt[0] = 0.02;
            header.bolts.back().bolt[1] = kE;
            header.bolts.back().bolt[6] = kP;
            frame.bolts.back().force = 100.0 * (b + 1);
        }
        ProcessFileTest::Frame frame0 = frame;
        frame.step = 200;
        ProcessFileTest::BoltState& broken = frame.bolts[1];
        broken.code = ~broken.code;
        broken.end1X = 0, broken.end1Y = 1, broken.piece1X = 0.8, broken.piece1Y = 1;
        broken.end2X = 3, broken.end2Y = 1, broken.piece2X = 1.5, broken.piece2Y = 1;
        std::vector<char> bytes = ProcessFileTest::WriteFile(header, {frame0, frame});
        if (damagedFrameZero)
        {
            ProcessFileTest::Frame bad = frame0;
            bad.bolts.pop_back(); // too few bolt states: frame 0 fails to load
            bytes = ProcessFileTest::WriteFile(header, {bad, frame});
        }
        ASSERT_TRUE(model.OpenFile(files.Write("bolts.VXFP2", bytes).string()));
        ASSERT_EQ(model.Selection().SelectedBolts, (std::vector<int>{0, 1}));
        ClearAll();
    }

    std::string Export(bool (CModelData::*op)(int, const std::string&), int dataType)
    {
        const auto path = files.Write("marker", {}).parent_path() / ("out" + std::to_string(m_next++) + ".txt");
        EXPECT_TRUE((model.*op)(dataType, path.string())) << dataType;
        return ReadFile(path);
    }

private:
    int m_next = 0;
};

class DiskQuantities : public SelectionFixture
{
protected:
    void OpenDisks()
    {
        header.quantities = {"BasicData", "ParticleBondPosition", "ParticleVelocity", "ParticleMicroCrack"};
        AddDisk(0, 0, 0.1);
        AddDisk(1, 0, 0.3);
        AddDisk(2, 0, 0.2);
        frame.disks[0].vx = 1.0;
        frame.disks[1].vx = -3.0;
        frame.disks[2].vx = 3.0; // ties keep the earlier disk; disk 2 is not selected anyway
        AddBond(0, 1);
        AddBond(1, 2);
        // A tensile crack between 0 and 1, a shear crack between 1 and 2.
        frame.microCracks = {{0, 2, 0, 0, 1, 1}, {1, 2, 0, 0, 1, 1}, {1, 1, 0, 0, 1, 1}, {2, 1, 0, 0, 1, 1}};
        frame.time = 0.0125;
        frame.step = 1250;
        OpenScene();
        model.SelectDisksByGroupRange(GroupRangeParameters{0, 0});
        model.SelectDisksInCircle(2, 0, 0.5, false); // disks 0 and 1 stay selected
        ASSERT_EQ(model.Selection().SelectedDisks, (std::vector<int>{0, 1}));
        ClearAll();
    }

    std::string Quantity(int dataType)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(WriteDiskQuantity(buffer, model.Values(), dataType)) << dataType;
        return bytes.toStdString();
    }
};
} // namespace
