// CModelData: packing the model into the float layers the post-processor's view draws.
//
// Each layer's buffer is reused and reallocated only when its float count changes. The element
// loops are OpenMP parallel, each with the team TeamFor gives its element count (the calling thread
// alone for a small layer); element i writes only its own floats, so they need no locks.
#include "CModelData.h"

#include "ParallelTeam.h"
#include "ViewLayerLayout.h"

#include <cmath>

namespace
{
// Bits for LayerRequest::use, tested with & in UpdateViewData, so a row can carry several once
// more are added. A row with 0 is left alone by a "ChangeableData" request: its buffer is neither
// repacked nor emitted.
enum LayerUse : unsigned
{
    ForChangeableData = 1u,
};

// One row of kLayers. Adding a layer takes a row here and a case in the switch of UpdateViewData,
// since the row alone only decides when the layer is sent.
struct LayerRequest
{
    CModelData::ViewLayer layer;
    unsigned use;
    const char* alsoFor; // a further request name that produces the layer, or null
};

// Layers in production order; a layer is produced for "All", for its own name, for
// "ChangeableData" when marked so, and for its further request name.
constexpr LayerRequest kLayers[] = {
    {CModelData::ViewLayer::ColorBarAutoNumericalRange, ForChangeableData, "Disk"},
    {CModelData::ViewLayer::Disk, ForChangeableData, nullptr},
    {CModelData::ViewLayer::CalculationArea, 0, nullptr},
    {CModelData::ViewLayer::SelectionLine, 0, nullptr},
    {CModelData::ViewLayer::SelectionSquare, 0, nullptr},
    {CModelData::ViewLayer::FixedLine, 0, nullptr},
    {CModelData::ViewLayer::MovableLine, ForChangeableData, nullptr},
    {CModelData::ViewLayer::Bond, ForChangeableData, nullptr},
    {CModelData::ViewLayer::MicroCrack, ForChangeableData, nullptr},
    {CModelData::ViewLayer::CuttingLine, 0, nullptr},
    {CModelData::ViewLayer::Bolt, ForChangeableData, nullptr},
};

using ViewLayerLayout::kBondFloats;
using ViewLayerLayout::kDiskFloats;
using ViewLayerLayout::kMicroCrackFloats;
using ViewLayerLayout::kSegmentFloats;
using ViewLayerLayout::PutSegment;
} // namespace

// Walks kLayers once and packs and emits each matching layer before it turns to the next, so
// receivers get the layers in table order. One request can match several rows; a name that matches
// none emits nothing.
void CModelData::UpdateViewData(const std::string& strDataType)
{
    const bool all = strDataType == "All";
    const bool changeable = strDataType == "ChangeableData";
    for (const LayerRequest& r : kLayers)
    {
        // "Disk" matches the color bar row through alsoFor, so the value range goes out before the
        // disks themselves. The null test on alsoFor must come first, because comparing a
        // std::string with a null pointer is undefined.
        const bool produce = all || strDataType == ViewLayerName(r.layer) ||
                             (changeable && (r.use & ForChangeableData)) || (r.alsoFor && strDataType == r.alsoFor);
        if (!produce)
            continue;
        // There is no default case: a row whose layer has no case here would still reach EmitLayer
        // and send its buffer as it stands.
        switch (r.layer)
        {
        case ViewLayer::ColorBarAutoNumericalRange: PackColorBarRange(); break;
        case ViewLayer::Disk: PackDisks(); break;
        case ViewLayer::CalculationArea: PackCalculationArea(); break;
        case ViewLayer::SelectionLine:
            PackSelectionLines(ViewLayer::SelectionLine, m_Selection.SelectionLines.data(),
                               CountOf(m_Selection.SelectionLines));
            break;
        case ViewLayer::SelectionSquare: PackSelectionSquares(); break;
        case ViewLayer::FixedLine: PackFixedLines(); break;
        case ViewLayer::MovableLine: PackMovableLines(); break;
        case ViewLayer::Bond: PackBonds(); break;
        case ViewLayer::MicroCrack: PackMicroCracks(); break;
        case ViewLayer::CuttingLine:
            PackSelectionLines(ViewLayer::CuttingLine, m_Selection.CuttingLines.data(),
                               CountOf(m_Selection.CuttingLines));
            break;
        case ViewLayer::Bolt: PackBolts(); break;
        }
        EmitLayer(r.layer);
    }
}

// Sends the raw pointer of the layer's buffer, which m_ViewData goes on owning. The next pack of
// the same layer overwrites those floats, or replaces the buffer when the count changes, so the
// pointer must not be kept beyond that.
void CModelData::EmitLayer(ViewLayer layer)
{
    const ViewDataBuffer& b = m_ViewData[static_cast<int>(layer)];
    emit DataChanged(b.Count, b.Data.get(), std::string(ViewLayerName(layer)));
}

// Minimum and maximum of velocity x, velocity y, speed, displacement x, displacement y and
// displacement length over the disks; twelve zeros without disks. Lengths are compared squared
// (as floats) and rooted at the end.
void CModelData::PackColorBarRange()
{
    // Pair k keeps its minimum in r[2k] and its maximum in r[2k + 1], so speed is r[4] and r[5],
    // and displacement length r[10] and r[11]. Nothing is resized here: the buffer must already
    // hold twelve floats.
    float* r = m_ViewData[static_cast<int>(ViewLayer::ColorBarAutoNumericalRange)].Data.get();
    // Clearing comes before the early return, so a model without disks does not keep the range of
    // an earlier pack.
    std::fill(r, r + 12, 0.0f);
    if (m_Header.DiskCount() <= 0)
        return;
    const CPostDisk& d0 = m_Header.Disks[0];
    // The range starts from disk 0 and not from zero: velocities of 3 and 5 must give 3 to 5, not
    // 0 to 5. The two zeros stand in for the lengths, whose squares are filled in just below.
    const double first[6] = {d0.VelocityX, d0.VelocityY, 0, d0.DisplacementX, d0.DisplacementY, 0};
    for (int k = 0; k < 6; ++k)
        r[2 * k] = r[2 * k + 1] = static_cast<float>(first[k]);
    r[4] = r[5] = static_cast<float>(d0.VelocityX * d0.VelocityX + d0.VelocityY * d0.VelocityY);
    r[10] = r[11] = static_cast<float>(d0.DisplacementX * d0.DisplacementX + d0.DisplacementY * d0.DisplacementY);
    auto widen = [r](int pair, double v) {
        if (v < r[2 * pair])
            r[2 * pair] = static_cast<float>(v);
        if (v > r[2 * pair + 1])
            r[2 * pair + 1] = static_cast<float>(v);
    };
    // The squares are narrowed to float before comparing, as their starting values were, so both
    // sides of each comparison have the same precision.
    auto widenFloat = [r](int pair, float v) {
        r[2 * pair] = std::min(r[2 * pair], v);
        r[2 * pair + 1] = std::max(r[2 * pair + 1], v);
    };
    // This loop stays on the calling thread because every disk updates the same twelve floats.
    // Running it in parallel would need a range per thread and a merge at the end.
    for (int i = 0; i < m_Header.DiskCount(); ++i)
    {
        const CPostDisk& d = m_Header.Disks[i];
        widen(0, d.VelocityX);
        widen(1, d.VelocityY);
        widenFloat(2, static_cast<float>(d.VelocityX * d.VelocityX + d.VelocityY * d.VelocityY));
        widen(3, d.DisplacementX);
        widen(4, d.DisplacementY);
        widenFloat(5, static_cast<float>(d.DisplacementX * d.DisplacementX + d.DisplacementY * d.DisplacementY));
    }
    // Squares and lengths of non-negative values sort alike, so rooting the four bounds is enough
    // and saves a root per disk. A velocity of (3, 4) is compared as 25 and ends as 5.
    for (int k : {4, 5, 10, 11})
        r[k] = std::sqrt(r[k]);
}

void CModelData::PackDisks()
{
    ViewDataBuffer& b = m_ViewData[static_cast<int>(ViewLayer::Disk)];
    const int n = m_Header.DiskCount();
    // Resize may replace the buffer, so the data pointer is fetched only after it. The other
    // resizing pack methods keep the same order.
    b.Resize(n * kDiskFloats);
    float* out = b.Data.get();
    const CPostDisk* disks = m_Header.Disks.data();
#pragma omp parallel num_threads(VorexParallel::TeamFor(n))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        // nowait drops the barrier at the end of the loop; the end of the parallel region has one
        // of its own, so all floats are written before the method returns.
        for (int i = 0; i < n; ++i)
        {
            const CPostDisk& d = disks[i];
            float* o = out + kDiskFloats * static_cast<std::size_t>(i);
            o[0] = static_cast<float>(d.X);
            o[1] = static_cast<float>(d.Y);
            o[2] = static_cast<float>(d.Radius);
            o[3] = static_cast<float>(d.VelocityX);
            o[4] = static_cast<float>(d.VelocityY);
            o[5] = static_cast<float>(d.DisplacementX);
            o[6] = static_cast<float>(d.DisplacementY);
            // Group and selection travel as floats like the rest of the record. A float holds
            // whole numbers exactly up to 16,777,216; larger group numbers may be rounded.
            o[7] = static_cast<float>(d.GroupId);
            o[8] = static_cast<float>(d.Selected);
        }
    }
}

void CModelData::PackCalculationArea()
{
    // Draws the rectangle as four separate edges: y = CAY1, x = CAX2, y = CAY2, x = CAX1. The
    // number of edges is fixed, so there is no Resize, and the buffer must already have room for
    // four segments.
    float* o = m_ViewData[static_cast<int>(ViewLayer::CalculationArea)].Data.get();
    PutSegment(o, m_Header.Settings.CAX1, m_Header.Settings.CAY1, m_Header.Settings.CAX2, m_Header.Settings.CAY1, 0, 0);
    PutSegment(o + kSegmentFloats, m_Header.Settings.CAX2, m_Header.Settings.CAY1, m_Header.Settings.CAX2,
               m_Header.Settings.CAY2, 0, 0);
    PutSegment(o + 2 * kSegmentFloats, m_Header.Settings.CAX1, m_Header.Settings.CAY2, m_Header.Settings.CAX2,
               m_Header.Settings.CAY2, 0, 0);
    PutSegment(o + 3 * kSegmentFloats, m_Header.Settings.CAX1, m_Header.Settings.CAY1, m_Header.Settings.CAX1,
               m_Header.Settings.CAY2, 0, 0);
}

// Serves both the selection lines and the cutting lines; layer only picks the buffer to fill.
// lines must point to at least count entries and is not read when count is 0. The last argument of
// PutSegment, where other layers pass Selected, is 0 here.
void CModelData::PackSelectionLines(ViewLayer layer, const CPostSelectionLine* lines, int count)
{
    ViewDataBuffer& b = m_ViewData[static_cast<int>(layer)];
    b.Resize(count * kSegmentFloats);
    float* out = b.Data.get();
#pragma omp parallel num_threads(VorexParallel::TeamFor(count))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        for (int i = 0; i < count; ++i)
        {
            const CPostSelectionLine& l = lines[i];
            PutSegment(out + kSegmentFloats * static_cast<std::size_t>(i), l.X1, l.Y1, l.X2, l.Y2, l.Value, 0);
        }
    }
}

void CModelData::PackSelectionSquares()
{
    ViewDataBuffer& b = m_ViewData[static_cast<int>(ViewLayer::SelectionSquare)];
    const int n = CountOf(m_Selection.SelectionSquares);
    b.Resize(n * 4 * kSegmentFloats);
    float* out = b.Data.get();
    const CPostSelectionSquare* squares = m_Selection.SelectionSquares.data();
#pragma omp parallel num_threads(VorexParallel::TeamFor(n))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        for (int i = 0; i < n; ++i)
        {
            const CPostSelectionSquare& s = squares[i];
            // Each square owns four consecutive segments, so square 2 starts at segment 8. All
            // four edges repeat the square's value and selection, so each segment can be drawn
            // without its neighbours.
            float* o = out + 4 * kSegmentFloats * static_cast<std::size_t>(i);
            PutSegment(o, s.XMin, s.YMin, s.XMax, s.YMin, s.Value, s.Selected);
            PutSegment(o + kSegmentFloats, s.XMax, s.YMin, s.XMax, s.YMax, s.Value, s.Selected);
            PutSegment(o + 2 * kSegmentFloats, s.XMin, s.YMax, s.XMax, s.YMax, s.Value, s.Selected);
            PutSegment(o + 3 * kSegmentFloats, s.XMin, s.YMin, s.XMin, s.YMax, s.Value, s.Selected);
        }
    }
}

void CModelData::PackFixedLines()
{
    ViewDataBuffer& b = m_ViewData[static_cast<int>(ViewLayer::FixedLine)];
    const int n = CountOf(m_Header.FixedLines);
    b.Resize(n * kSegmentFloats);
    float* out = b.Data.get();
    const CPostFixedLine* lines = m_Header.FixedLines.data();
#pragma omp parallel num_threads(VorexParallel::TeamFor(n))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        for (int i = 0; i < n; ++i)
        {
            const CPostFixedLine& l = lines[i];
            // Lines pass their group where the selection layers pass Value, so the meaning of that
            // slot depends on the layer.
            PutSegment(out + kSegmentFloats * static_cast<std::size_t>(i), l.X1, l.Y1, l.X2, l.Y2, l.GroupId,
                       l.Selected);
        }
    }
}

// A movable line outside its time window collapses onto the calculation area's second corner.
void CModelData::PackMovableLines()
{
    ViewDataBuffer& b = m_ViewData[static_cast<int>(ViewLayer::MovableLine)];
    const int n = CountOf(m_Header.MovableLines);
    b.Resize(n * kSegmentFloats);
    float* out = b.Data.get();
    const CPostMovableLine* lines = m_Header.MovableLines.data();
    // The time is that of the loaded frame, so the frame must be loaded before this layer is
    // packed, or the windows are judged against the previous time.
    const double t = m_Frame.CurrentTime;
    const double hideX = m_Header.Settings.CAX2, hideY = m_Header.Settings.CAY2;
#pragma omp parallel num_threads(VorexParallel::TeamFor(n))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        for (int i = 0; i < n; ++i)
        {
            const CPostMovableLine& l = lines[i];
            float* o = out + kSegmentFloats * static_cast<std::size_t>(i);
            // The window includes its start and excludes its end: with 1 to 2, the line shows at t
            // = 1 and is hidden at t = 2. A hidden line still fills its slot with a segment of no
            // length, so segment i remains line i and the float count does not change with time.
            if (t < l.StartTime || t >= l.EndTime)
                PutSegment(o, hideX, hideY, hideX, hideY, l.GroupId, l.Selected);
            else
                PutSegment(o, l.X1, l.Y1, l.X2, l.Y2, l.GroupId, l.Selected);
        }
    }
}

// Bond disk indices were checked against the disk count when the frame was loaded.
void CModelData::PackBonds()
{
    ViewDataBuffer& b = m_ViewData[static_cast<int>(ViewLayer::Bond)];
    const int n = CountOf(m_Frame.Bonds);
    b.Resize(n * kBondFloats);
    float* out = b.Data.get();
    const CPostBondState* bonds = m_Frame.Bonds.data();
    const CPostDisk* disks = m_Header.Disks.data();
#pragma omp parallel num_threads(VorexParallel::TeamFor(n))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        for (int k = 0; k < n; ++k)
        {
            // The indices are used unchecked, so the bonds and the disk array must belong to the
            // same loaded model.
            const CPostDisk& a = disks[bonds[k].Disk1];
            const CPostDisk& c = disks[bonds[k].Disk2];
            float* o = out + kBondFloats * static_cast<std::size_t>(k);
            o[0] = static_cast<float>(a.X);
            o[1] = static_cast<float>(a.Y);
            o[2] = static_cast<float>(a.Radius);
            o[3] = static_cast<float>(c.X);
            o[4] = static_cast<float>(c.Y);
            o[5] = static_cast<float>(c.Radius);
            // Velocity, displacement, group and selection come from Disk1 alone; Disk2 gives only
            // its position and radius. A bond whose Disk2 alone is selected is therefore packed as
            // not selected.
            o[6] = static_cast<float>(a.VelocityX);
            o[7] = static_cast<float>(a.VelocityY);
            o[8] = static_cast<float>(a.DisplacementX);
            o[9] = static_cast<float>(a.DisplacementY);
            o[10] = static_cast<float>(a.GroupId);
            o[11] = static_cast<float>(a.Selected);
        }
    }
}

// The end points come from the crack records themselves, so this layer does not read the disks.
// The crack type leads each record, ahead of the coordinates.
void CModelData::PackMicroCracks()
{
    ViewDataBuffer& b = m_ViewData[static_cast<int>(ViewLayer::MicroCrack)];
    const int n = CountOf(m_Frame.MicroCracks);
    b.Resize(n * kMicroCrackFloats);
    float* out = b.Data.get();
    const CPostMicroCrack* cracks = m_Frame.MicroCracks.data();
#pragma omp parallel num_threads(VorexParallel::TeamFor(n))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        for (int k = 0; k < n; ++k)
        {
            const CPostMicroCrack& m = cracks[k];
            float* o = out + kMicroCrackFloats * static_cast<std::size_t>(k);
            o[0] = static_cast<float>(m.CrackType);
            o[1] = static_cast<float>(m.X1);
            o[2] = static_cast<float>(m.Y1);
            o[3] = static_cast<float>(m.X2);
            o[4] = static_cast<float>(m.Y2);
        }
    }
}

// Intact bolts first, one segment each; then broken bolts, two pieces each.
void CModelData::PackBolts()
{
    // The index lists are members so that their capacity survives from one pack to the next. They
    // are shared state: two packs of this layer must not run at once.
    std::vector<int>& intact = m_vIntactBoltScratch;
    std::vector<int>& broken = m_vBrokenBoltScratch;
    intact.clear();
    broken.clear();
    // A negative State means broken. States 0, -1, 2 give intact {0, 2} and broken {1}, each list
    // in ascending bolt index.
    for (int i = 0; i < CountOf(m_Header.Bolts); ++i)
        (m_Header.Bolts[i].State >= 0 ? intact : broken).push_back(i);
    ViewDataBuffer& b = m_ViewData[static_cast<int>(ViewLayer::Bolt)];
    const int nIntact = static_cast<int>(intact.size()), nBroken = static_cast<int>(broken.size());
    // Two intact bolts and one broken bolt need 2 + 2 * 1 = 4 segments.
    b.Resize((nIntact + 2 * nBroken) * kSegmentFloats);
    float* out = b.Data.get();
    const CPostBolt* bolts = m_Header.Bolts.data();
#pragma omp parallel num_threads(VorexParallel::TeamFor(nIntact))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        for (int k = 0; k < nIntact; ++k)
        {
            // k is the place in the intact list, not the bolt index, so a segment's number stops
            // matching its bolt after the first broken one.
            const CPostBolt& t = bolts[intact[k]];
            PutSegment(out + kSegmentFloats * static_cast<std::size_t>(k), t.X1, t.Y1, t.X2, t.Y2, t.GroupId,
                       t.Selected);
        }
    }
#pragma omp parallel num_threads(VorexParallel::TeamFor(nBroken))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        for (int k = 0; k < nBroken; ++k)
        {
            const CPostBolt& t = bolts[broken[k]];
            // Broken bolts start behind all the intact ones: with two intact bolts, the first
            // broken one takes segments 2 and 3. The place follows from k alone, so the threads
            // need no shared counter.
            float* o = out + kSegmentFloats * (static_cast<std::size_t>(nIntact) + 2 * static_cast<std::size_t>(k));
            // Each piece runs from one end of the bolt to the break point on its own side, and
            // nothing is drawn between the two break points. Both pieces repeat the bolt's group
            // and selection.
            PutSegment(o, t.X1, t.Y1, t.BreakX1, t.BreakY1, t.GroupId, t.Selected);
            PutSegment(o + kSegmentFloats, t.X2, t.Y2, t.BreakX2, t.BreakY2, t.GroupId, t.Selected);
        }
    }
}
