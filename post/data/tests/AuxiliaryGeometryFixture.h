// Fixtures of the selection-line, selection-square and cutting-line tests: text files and disks near one selection line.
#pragma once

#include "SelectionFixture.h"

namespace
{
std::vector<char> Text(const std::string& s) { return std::vector<char>(s.begin(), s.end()); }

class AuxiliaryGeometry : public SelectionFixture
{
protected:
    std::string WriteText(const std::string& name, const std::string& text)
    {
        return files.Write(name, Text(text)).string();
    }
};

class SelectionLineSelection : public AuxiliaryGeometry
{
protected:
    // Disks near the segment (0,0)-(4,0), radius 0.1.
    void OpenNearSegment()
    {
        AddDisk(2, 0, 0.1);    // 0: on the segment
        AddDisk(2, 0.1, 0.1);  // 1: touching it from above (distance = radius: not touching)
        AddDisk(2, 0.05, 0.1); // 2: overlapping it
        AddDisk(4.05, 0, 0.1); // 3: beyond the second end, overlapping that end
        AddDisk(2, 3, 0.1);    // 4: far above
        AddDisk(2, -3, 0.1);   // 5: far below
        AddDisk(-3, 1, 0.1);   // 6: left, above
        OpenScene();
        ASSERT_EQ(model.ImportSelectionLines(WriteText("s.SL", "0 0 4 0")), 1);
        ClearAll();
    }
};
} // namespace
