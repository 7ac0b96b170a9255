// Fixtures of the whole-run export tests: a sample run of four frames, and three disks stretched frame by frame.
#pragma once

#include "DiskFileWriters.h"
#include "SelectionFixture.h"

#include <QBuffer>

#include <fstream>
#include <sstream>

namespace
{
namespace fs = std::filesystem;
using namespace ProcessFileTest;

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

template <class Writer> std::string InMemory(Writer writer)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(writer(buffer));
    return bytes.toStdString();
}

constexpr int kFrames = 4;
constexpr qint64 kShown = 2;

// A sample run of four frames with every quantity, all disks, lines and bolts selected, one
// cutting line, and frame 2 on screen.
class HistoryExport : public SelectionFixture
{
protected:
    void OpenRun(int disks = 5, int frames = kFrames)
    {
        Header h = MakeSampleHeader(disks, AllQuantities());
        std::vector<Frame> list;
        for (int k = 0; k < frames; ++k)
            list.push_back(MakeSampleFrame(h, k));
        const fs::path path = files.Write("run" + std::to_string(++opened) + ".VXFP2", WriteFile(h, list));
        ASSERT_TRUE(model.OpenFile(path.string()));
        model.SelectAllDisks();
        model.SelectElements(ElementKind::Bolt, {});
        model.SelectElements(ElementKind::FixedLine, {});
        model.SelectElements(ElementKind::MovableLine, {});
        const fs::path cut = files.Write("cut.CutL2", {});
        std::ofstream(cut) << "0.3 -5 0.3 5\n";
        ASSERT_EQ(model.ImportCuttingLines(cut.string()), 1);
        shown = std::min<qint64>(kShown, frames - 1);
        model.PlayDesignatedFrame(static_cast<int>(shown));
        ASSERT_EQ(model.m_lCurrentFrame, shown);
        shownX = model.Header().Disks[1].X;
        ClearAll();
        updateViews = 0;
    }

    std::string Target(const std::string& name) { return files.Write(name, {}).string(); }

    // The frame on screen is loaded, and nothing was packed or signalled.
    void ExpectShownFrameKept()
    {
        EXPECT_EQ(model.m_lCurrentFrame, shown);
        EXPECT_EQ(model.Header().Disks[1].X, shownX);
        EXPECT_TRUE(layers.empty());
        EXPECT_EQ(updateViews, 0);
    }

    // What a current-frame data form writes with each frame loaded in turn, each part followed
    // by "\n" when the twin writes a single value without a line end.
    std::string TwinOverFrames(const std::function<bool(const std::string&)>& twin, bool addLineEnd)
    {
        std::string all;
        const std::string path = Target("twin.txt");
        for (qint64 f = 0; f < model.GetFileReader().GetFrameCount(); ++f)
        {
            EXPECT_TRUE(model.LoadFrame(f));
            EXPECT_TRUE(twin(path)) << LastMessage();
            all += Bytes(path);
            if (addLineEnd)
                all += '\n';
        }
        EXPECT_TRUE(model.LoadFrame(shown));
        return all;
    }

    double shownX = 0;
    qint64 shown = 0;
    int opened = 0;
};

class TableAndStrain : public SelectionFixture
{
protected:
    // Disks at x = 0, 1, 2 on y = 0 (radius 0.1); frame k stretches x by 1 + 0.01 k. Disk 1
    // touches the middle of fixed line 0 from above with overlap 0.01; no disk touches a movable
    // line, and the file saves the contacts of both kinds.
    void OpenStretch(int frames)
    {
        header.quantities = {"BasicData", "ParticleFixedLineContactForce", "ParticleMovableLineContactForce"};
        for (int i = 0; i < 3; ++i)
            AddDisk(i, 0, 0.1);
        AddFixedLine(0.5, -0.09, 1.5, -0.09);
        AddFixedLine(5, 5, 6, 5);
        std::vector<Frame> list;
        for (int k = 0; k < frames; ++k)
        {
            Frame f = frame;
            f.time = 0.25 * k;
            for (int i = 0; i < 3; ++i)
                f.disks[i].x = i * (1 + 0.01 * k);
            f.fixedLineContacts.push_back({1, 0, 1, 0.1, 0, 0, 0, 0, 0});
            list.push_back(f);
        }
        ASSERT_TRUE(model.OpenFile(files.Write("stretch.VXFP2", WriteFile(header, list)).string()));
        ClearAll();
    }
};
} // namespace
