// A model opened from a small process file laid out by the test (disks, bonds, fixed and
// movable lines, bolts), with a scripted prompt and every signal recorded.
#pragma once

#include "ModelDataFixture.h"

#include <algorithm>
#include <set>

// The layers a disk selection refreshes.
inline const std::vector<std::string> kDiskLayers{"ColorBarAutoNumericalRange", "Disk"};

class SelectionFixture : public ModelDataFixture
{
protected:
    SelectionFixture()
    {
        header.quantities = {"BasicData", "ParticleBondPosition"};
        frame.step = 100;
        frame.time = 0.5;
    }

    int AddDisk(double x, double y, double r, int group = 0)
    {
        ProcessFileTest::Disk d;
        d.group = group;
        d.referenceX = x;
        d.referenceY = y;
        header.disks.push_back(d);
        ProcessFileTest::DiskState s;
        s.x = x;
        s.y = y;
        s.radius = r;
        frame.disks.push_back(s);
        return static_cast<int>(header.disks.size()) - 1;
    }
    // A bond of the loaded frame; bonds must be added in ascending first-disk order.
    void AddBond(int i, int j)
    {
        frame.bonds.emplace_back(i, j);
        frame.bondForces.push_back({1.0, 0, 0, 0});
    }
    void AddFixedLine(double x1, double y1, double x2, double y2, int group = 0)
    {
        header.fixedLines.push_back({group, x1, y1, x2, y2});
    }
    void AddMovableLine(double x1, double y1, double x2, double y2, int group = 0)
    {
        ProcessFileTest::MovableLine m;
        m.group = group;
        header.movableLines.push_back(m);
        ProcessFileTest::MovableLineState s;
        s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
        frame.movableLines.push_back(s);
    }
    // A bolt; a broken one has pieces (x1,y1)-(b1) and (x2,y2)-(b2).
    void AddBolt(double x1, double y1, double x2, double y2, int group = 0, bool selected = false)
    {
        ProcessFileTest::BoltSegment b;
        b.group = group;
        b.selected = selected ? 1 : 0;
        header.bolts.push_back(b);
        ProcessFileTest::BoltState s;
        s.code = static_cast<int>(header.bolts.size()) - 1;
        s.end1X = x1, s.end1Y = y1, s.end2X = x2, s.end2Y = y2;
        frame.bolts.push_back(s);
    }
    void AddBrokenBolt(double x1, double y1, double b1x, double b1y, double b2x, double b2y, double x2, double y2,
                       int group = 0)
    {
        AddBolt(x1, y1, x2, y2, group);
        ProcessFileTest::BoltState& s = frame.bolts.back();
        s.code = ~s.code;
        s.piece1X = b1x, s.piece1Y = b1y, s.piece2X = b2x, s.piece2Y = b2y;
    }

    // Writes the file, opens it and clears what the open recorded.
    void OpenScene()
    {
        const auto path = files.Write("scene.VXFP2", ProcessFileTest::WriteFile(header, {frame}));
        ASSERT_TRUE(model.OpenFile(path.string())) << ::testing::PrintToString(MessageTexts());
        ClearRecords();
    }

    void ClearAll() { ClearRecords(); }

    // The layer names emitted since the last clear, in order.
    std::vector<std::string> Layers() const { return layerOrder; }

    std::string LastMessage() const
    {
        const auto m = prompt.Messages();
        return m.empty() ? std::string() : m.back().text;
    }

    template <class Record> static std::vector<int> Flagged(const Record* records, int count)
    {
        std::vector<int> out;
        for (int i = 0; i < count; ++i)
            if (records[i].Selected == 1)
                out.push_back(i);
        return out;
    }

    static std::vector<int> Sorted(std::vector<int> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }

    // Every list holds exactly its kind's flagged records, each once.
    void ExpectListsMatchFlags() const
    {
        auto check = [](const std::vector<int>& list, const std::vector<int>& flagged, const char* kind) {
            EXPECT_EQ(Sorted(list), flagged) << kind;
            EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), list.size()) << kind << " has duplicates";
        };
        check(model.Selection().SelectedDisks, Flagged(model.Header().Disks.data(), model.Header().DiskCount()),
              "disks");
        check(model.Selection().SelectedFixedLines,
              Flagged(model.Header().FixedLines.data(), CountOf(model.Header().FixedLines)), "fixed lines");
        check(model.Selection().SelectedMovableLines,
              Flagged(model.Header().MovableLines.data(), CountOf(model.Header().MovableLines)), "movable lines");
        check(model.Selection().SelectedBolts, Flagged(model.Header().Bolts.data(), CountOf(model.Header().Bolts)),
              "bolts");
    }

    ProcessFileTest::Header header;
    ProcessFileTest::Frame frame;
};
