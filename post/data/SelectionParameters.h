// Plain parameter records of the selection operations of CModelData.
//
// Each record holds what one selection dialog hands back; the data operations take it
// directly, so they run and are tested without dialogs. Field order follows the dialog's
// fields.
#pragma once

// A coordinate span (x lower, x upper, y lower, y upper), with the disk dialog's two options.
struct SpanParameters
{
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    bool Invert = false;          // "反选"
    bool WithinSelection = false; // "在已选中选择"
};

// A circle (centre and radius), with the disk dialog's two options.
struct CircleParameters
{
    double X = 0, Y = 0, Radius = 1.0;
    bool Invert = false;
    bool WithinSelection = false;
};

// A disk radius range, bounds as entered (not sorted).
struct RadiusRangeParameters
{
    double Min = 0, Max = 0;
    bool Invert = false;
    bool WithinSelection = false;
};

// Two group numbers in either order.
struct GroupRangeParameters
{
    int First = 0, Second = 0;
};

// The scan direction of the selection-line vector scan (need not be normalised).
struct ScanVectorParameters
{
    double X = 0, Y = 1.0;
};

// The element kinds selected through the "设置选择方式" dialog.
enum class ElementKind
{
    FixedLine,
    MovableLine,
    Bolt,
};

// The modes of the "设置选择方式" dialog, by their combo-box index.
enum class ElementSelectionMode
{
    All = 0,
    Clear = 1,
    CoordinateSpan = 2,
    Circle = 3,
    Group = 4,
    Swap = 5,
};

// One element selection: the mode and the values its follow-up dialog handed back (only
// those of the mode are read; the span's and circle's options are ignored).
struct ElementSelectionParameters
{
    ElementSelectionMode Mode = ElementSelectionMode::All;
    SpanParameters Span;
    CircleParameters Circle;
    int Group = 0;
};
