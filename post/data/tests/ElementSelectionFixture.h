// Fixture of the bolt and line selection tests: three fixed lines, a movable line and three bolts (one broken).
#pragma once

#include "SelectionFixture.h"

// Inline: each test file that includes these uses only some of them.
namespace
{
inline ElementSelectionParameters Mode(ElementSelectionMode mode)
{
    ElementSelectionParameters p;
    p.Mode = mode;
    return p;
}

inline ElementSelectionParameters Span(double x0, double x1, double y0, double y1)
{
    ElementSelectionParameters p = Mode(ElementSelectionMode::CoordinateSpan);
    p.Span = SpanParameters{x0, x1, y0, y1};
    return p;
}

inline ElementSelectionParameters Circle(double x, double y, double r)
{
    ElementSelectionParameters p = Mode(ElementSelectionMode::Circle);
    p.Circle = CircleParameters{x, y, r};
    return p;
}

inline ElementSelectionParameters Group(int g)
{
    ElementSelectionParameters p = Mode(ElementSelectionMode::Group);
    p.Group = g;
    return p;
}

class ElementSelection : public SelectionFixture
{
protected:
    void OpenLines()
    {
        AddDisk(0, 5, 0.1);
        AddFixedLine(0, 0, 2, 0, 1);     // 0
        AddFixedLine(5, 5, 6, 6, 2);     // 1
        AddFixedLine(0, 0.5, 1, 0.5, 1); // 2
        AddMovableLine(0, 1, 1, 1, 3);
        AddBolt(0, 0, 1, 0, 4);                         // 0: (1,0) exactly on the unit circle about the origin
        AddBolt(0, 0, 1.5, 0, 4);                       // 1: one end outside
        AddBrokenBolt(0, 0, 0.2, 0, 0.8, 0, 0.9, 0, 5); // 2: ends (0,0) and (0.9,0)
        header.cax1 = -1, header.cay1 = -2, header.cax2 = 7, header.cay2 = 8;
        OpenScene();
        model.SelectElements(ElementKind::FixedLine, Mode(ElementSelectionMode::Swap)); // all selected at open
        ClearAll();
    }
};
} // namespace
