// The selections without the mouse as functions over the post-processor's values: the header's
// elements carry the flags, the selection value the lists, the stored regions and options.
//
// Each leaves the list of its kind holding exactly the elements flagged 1. Each returns what
// the model reports: the view layer that changed (if any) and the notice. CModelData's
// operations of the same meaning forward here and report.
#pragma once

#include "PostModelValues.h"
#include "SelectionParameters.h"

#include <string>
#include <vector>

struct SelectionOutcome
{
    const char* layer = nullptr; // the view layer to pack again, or none
    bool warning = false;
    std::string notice;          // empty: no notice
    const char* title = nullptr; // the notice's own title, else "提示"
};

// The list of the flagged records in index order; returns its size.
template <class Record> int RebuildList(std::vector<int>& list, const Record* records, int count)
{
    list.clear();
    list.shrink_to_fit();
    for (int i = 0; i < count; ++i)
        if (records[i].Selected == 1)
            list.push_back(i);
    return static_cast<int>(list.size());
}

// Disks: additive selections append in disk order after the disks already listed, the
// within-selection mode keeps the list's order.
namespace DiskSelections
{
using Outcome = SelectionOutcome;

Outcome SelectAll(CPostHeader& header, CPostSelection& selection);
Outcome DeselectAll(CPostHeader& header, CPostSelection& selection);
Outcome Invert(CPostHeader& header, CPostSelection& selection);
// Stores the span (ordered) and its options, then selects in it.
Outcome ByCoordinateSpan(CPostHeader& header, CPostSelection& selection, const SpanParameters& span);
// Stores the circle and its options; a negative radius is refused (the stored radius becomes 1).
Outcome ByCircle(CPostHeader& header, CPostSelection& selection, const CircleParameters& circle);
Outcome ByRadiusRange(CPostHeader& header, CPostSelection& selection, const RadiusRangeParameters& range);
// Mode 0 coordinate span, 1 circle, 2 radius range, with the stored values and options.
Outcome InRegion(CPostHeader& header, CPostSelection& selection, int mode);
Outcome ByGroupRange(CPostHeader& header, CPostSelection& selection, const GroupRangeParameters& range);
// Reads the frame's per-disk bond table, as the model's Frame() hands it out.
Outcome ByBondCount(CPostHeader& header, const CPostFrame& frame, CPostSelection& selection, int bondCount);
Outcome SetGroup(CPostHeader& header, const CPostSelection& selection, int groupId);
// Add the disks whose centre lies at most the threshold from a selection line; the disks that
// touch a selection line or that a line sweeps when moved along the vector (stored; a zero
// vector is refused); the disks whose centre lies inside a selection square. Each tests every
// unselected disk in a parallel loop in which each disk writes only its own flag and rebuilds
// the list from the flags, so the result does not depend on the thread count.
Outcome BySelectionLineDistance(CPostHeader& header, CPostSelection& selection, double threshold);
Outcome BySelectionLineScan(CPostHeader& header, CPostSelection& selection, const ScanVectorParameters& vector);
Outcome BySelectionSquares(CPostHeader& header, CPostSelection& selection);
} // namespace DiskSelections

// Bolts, fixed lines and movable lines with the values of the "设置选择方式" dialog: the modes
// work on the kind's list (additive modes append in index order after the listed elements),
// then the flags are set from the list.
namespace ElementSelections
{
SelectionOutcome Select(CPostHeader& header, CPostSelection& selection, ElementKind kind,
                        const ElementSelectionParameters& parameters);
} // namespace ElementSelections
