// Allocation, growth and release of the kernel state, and the timing report.
#include "KernelArrays.h"

#include "KernelParallel.h"
#include "KernelSolve.h"
#include "KernelTiming.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <new>

namespace DiskDDASolver
{
namespace
{

// Builds the zeroed vector first and then swaps it in, so no old value survives and the old
// storage goes when the temporary dies. Until then both exist in memory. n must not be negative,
// since the cast would make it a huge size: SizesValid and AllocateBoltKernelArrays refuse
// negative counts beforehand.
template <class T> void Make(std::vector<T>& v, int64_t n) { std::vector<T>(static_cast<size_t>(n), T{}).swap(v); }

// Swapping with an empty vector gives the memory back, which clear() would not do: it keeps the
// capacity. On an empty vector it changes nothing.
template <class T> void Release(std::vector<T>& v) { std::vector<T>().swap(v); }

// The fold runs from left to right: if one allocation throws, the arrays before it are already
// made and those after it untouched, and the caller has to release them.
template <class... V> void MakeAll(int64_t n, V&... v) { (Make(v, n), ...); }

template <class... V> void ReleaseAll(V&... v) { (Release(v), ...); }

// Unlike Make, keeps the entries below the smaller of the old and new lengths; entries added are
// zero. The lambda takes its arguments as auto&, so a temporary tuple must hold references, as
// std::tie makes: a temporary tuple of vectors held by value would not compile.
template <class Tuple> void ResizeTuple(Tuple&& arrays, int64_t n)
{
    std::apply([n](auto&... v) { (v.resize(static_cast<size_t>(n)), ...); }, arrays);
}


template <class Tuple> void ReleaseTuple(Tuple&& arrays)
{
    std::apply([](auto&... v) { ReleaseAll(v...); }, arrays);
}

// Frees the storage alone. The bolt counts and d_HasBolts are left to the caller:
// AllocateBoltKernelArrays clears them after a failed allocation, AllocateValidated for a new
// state.
void ReleaseBoltArrays(CKernelArrays& s)
{
// The field lists expand to one Release per field, so a field added to a list is freed here
// without a change to this function. AllocateBolts expands the same lists to make the arrays.
#define VOREX_RELEASE_FIELD(T, Name) Release(s.d_##Name);
    VOREX_BOLT_FIELDS(VOREX_RELEASE_FIELD)
    VOREX_BOLT_SEGMENT_FIELDS(VOREX_RELEASE_FIELD)
    VOREX_BOLT_LINK_FIELDS(VOREX_RELEASE_FIELD)
#undef VOREX_RELEASE_FIELD
}

// Works on a state in any stage: never allocated, complete, or left half made by an allocation
// that threw, since releasing an empty array does nothing. It leaves the sizes and the phase times
// as they were. An array added to the state outside the field lists and tuples has to be named
// here too, or its memory stays held.
void ReleaseEverything(CKernelArrays& s)
{
// Two macros, because the upload fields are listed without their d_ prefix and the kernel's own
// disk arrays by their whole names.
#define VOREX_RELEASE_HOST_FIELD(T, Name) Release(s.d_##Name);
#define VOREX_RELEASE_OWN_ARRAY(T, name)  Release(s.name);
    VOREX_DISK_UPLOAD_FIELDS(VOREX_RELEASE_HOST_FIELD)
    VOREX_KERNEL_DISK_ARRAYS(VOREX_RELEASE_OWN_ARRAY)
#undef VOREX_RELEASE_HOST_FIELD
#undef VOREX_RELEASE_OWN_ARRAY
    ReleaseAll(s.d_BoundaryDiskVelocityX, s.d_BoundaryDiskVelocityY, s.d_BoundaryDiskIndex);
    ReleaseAll(s.d_CellNeighbour0, s.d_CellNeighbour1, s.d_CellNeighbour2, s.d_CellNeighbour3, s.d_CellNeighbour4,
               s.d_CellNeighbour5, s.d_CellNeighbour6, s.d_CellNeighbour7, s.d_CellListStart, s.d_CellListCount,
               s.d_CellListCapacity, s.d_CellDiskList);
    ReleaseAll(s.d_BondLength, s.d_BondNormalStiffness, s.d_BondShearStiffness, s.d_BondTensileLimit,
               s.d_BondFrictionAngle, s.d_BondCohesionForce, s.d_BondDamping, s.d_BondShearDeformation,
               s.d_BondNormalDeformation1, s.d_BondNormalDeformation2, s.d_BondOtherDisk, s.d_BondPairSlot,
               s.d_BondType, s.d_BondState);
    ReleaseTuple(s.ContactDoubleArrays());
    ReleaseTuple(s.ContactIntArrays());
    Release(s.m_ContactTangentTerms);
    ReleaseAll(s.m_BondChordEndX, s.m_BondChordEndY, s.m_ContactChordEndX, s.m_ContactChordEndY, s.m_BondChordShortfall,
               s.m_ContactChordShortfall, s.m_ContactPassFriction);
    Release(s.m_FrictionStart);
    ReleaseTuple(s.PairArrays());
    ReleaseTuple(s.MirrorArrays());
#define VOREX_RELEASE_FIELD(T, Name) Release(s.d_##Name);
    VOREX_CRACK_SLOT_FIELDS(VOREX_RELEASE_FIELD)
    ReleaseBoltArrays(s);
    Release(s.d_LineContactDisk);
    VOREX_LINE_CONTACT_VALUE_FIELDS(VOREX_RELEASE_FIELD)
#undef VOREX_RELEASE_FIELD
    Release(s.m_ReductionScratch);
    ReleaseAll(s.m_SolveEntries, s.m_SolveRows, s.m_SolveDiagonal, s.m_SolveInverse, s.m_SolveRowChanged,
               s.m_SolveResidual, s.m_SolvePreconditioned, s.m_SolveDirection, s.m_SolveProduct, s.m_SolveDomainStart,
               s.m_SolveDomainMoved, s.m_SolveDomainEpoch, s.m_SolveDomainColour, s.m_SolveDomainNeighbours,
               s.m_SolveDomainNeighbourCount, s.m_SolveDomainLeftOut, s.m_SolveDomainLeftOutCount,
               s.m_SolveDomainUnheld,
               s.m_SolveColourDomains, s.m_SolveColourStart, s.m_SolveShareScratch, s.m_SolveUpperSolution,
               s.m_SolveOrder, s.m_SolvePosition, s.m_SolveSolution, s.m_SolveOrderKeys, s.m_SolveClusterFirst,
               s.m_SolveClusterSize, s.m_SolveClusterFactor);
    ReleaseAll(s.m_SolveLocalLayer, s.m_SolveLocalRows, s.m_SolveLocalFrontier, s.m_SolveLocalDomainStart,
               s.m_SolveLocalDomainHeld);
    // These values describe the solver arrays released above, so they go back to their starting
    // values with them; otherwise they would speak of an order and rows that are gone.
    s.m_SolveClustered = false;
    s.m_SolveOrderLayouts = 0;
    s.m_SolveRowsBuilt = -1;
    s.m_SolveResumePoint = {};
    s.d_Allocated = false;
}

// Checks everything AllocateValidated relies on, before anything is allocated. Counts of zero
// pass, also an empty grid, but the cell size must be positive even then.
bool SizesValid(const CKernelSizes& z)
{
    if (z.DiskCount < 0 || z.BoundaryDiskCount < 0 || z.BondCapacity < 0 || z.ContactCapacity < 0 ||
        z.MicroCrackCapacity < 0 || z.GridRows < 0 || z.GridColumns < 0 || z.GridCellCount < 0)
        return false;
    // Tests the product by division before it is formed, so that the multiplication below cannot
    // overflow 64 bits: with 4 columns, more than 2305843009213693951 rows are refused. Zero
    // columns skip the division; the product is then 0 and the cell count must be 0 too.
    if (z.GridColumns > 0 && z.GridRows > INT64_MAX / z.GridColumns)
        return false;
    // The cell arrays are sized by GridCellCount alone, so a count that differs from rows times
    // columns would leave them too short or too long for the grid.
    if (z.GridRows * z.GridColumns != z.GridCellCount)
        return false;
    if (!(std::isfinite(z.GridCellSize) && z.GridCellSize > 0.0))
        return false;
    if (!std::isfinite(z.GridOriginX) || !std::isfinite(z.GridOriginY))
        return false;
    // The cell lists hold 9 entries per disk in 32-bit slots.
    if (int64_t{z.DiskCount} * 9 > INT32_MAX)
        return false;
    return true;
}

// Expects sizes that passed SizesValid and arrays that ReleaseEverything has emptied. Most arrays
// are handed to `jobs` and may be relied on only after jobs.Run(); the boundary disk and bond
// arrays are made at once. An std::bad_alloc leaves the state half made, and AllocateKernelArrays
// then releases it.
void AllocateValidated(CKernelArrays& s, const CKernelSizes& z)
{
    const int64_t n = z.DiskCount;
    // The jobs capture s, z and n by reference, so they have to run before this function returns,
    // as jobs.Run() below sees to.
    CParallelAllocations jobs;

    // The times are zeroed here and not at release, because FreeKernelArraysAndReportTiming reads
    // them after it has released the arrays.
    s.d_PhaseTime.fill(0.0f);

    s.d_DiskCount = z.DiskCount;
#define VOREX_MAKE_HOST_FIELD(T, Name) jobs.Add([&] { Make(s.d_##Name, n); });
#define VOREX_MAKE_OWN_ARRAY(T, name)  jobs.Add([&] { Make(s.name, n); });
    VOREX_DISK_UPLOAD_FIELDS(VOREX_MAKE_HOST_FIELD)
    VOREX_KERNEL_DISK_ARRAYS(VOREX_MAKE_OWN_ARRAY)
#undef VOREX_MAKE_HOST_FIELD
#undef VOREX_MAKE_OWN_ARRAY

    s.d_BoundaryDiskCount = z.BoundaryDiskCount;
    // Without boundary disks the three arrays stay empty, so d_BoundaryDiskCount has to be the
    // bound of any loop over them.
    if (z.BoundaryDiskCount > 0)
        MakeAll(z.BoundaryDiskCount, s.d_BoundaryDiskVelocityX, s.d_BoundaryDiskVelocityY, s.d_BoundaryDiskIndex);

    s.d_GridOriginX = z.GridOriginX;
    s.d_GridOriginY = z.GridOriginY;
    s.d_GridCellSize = z.GridCellSize;
    s.d_GridRows = z.GridRows;
    s.d_GridColumns = z.GridColumns;
    s.d_GridCellCount = z.GridCellCount;
    jobs.AddTuple(std::tie(s.d_CellNeighbour0, s.d_CellNeighbour1, s.d_CellNeighbour2, s.d_CellNeighbour3,
                           s.d_CellNeighbour4, s.d_CellNeighbour5, s.d_CellNeighbour6, s.d_CellNeighbour7,
                           s.d_CellListStart, s.d_CellListCount, s.d_CellListCapacity),
                  z.GridCellCount);
    // n is 64 bits wide, so 9 * n is formed without overflow; SizesValid has limited it to what a
    // 32-bit slot can number, at most 238609294 disks.
    jobs.Add([&] { Make(s.d_CellDiskList, 9 * n); });

    // Holds the number of bond slots allocated, not a number of bonds in use.
    s.d_BondCount = z.BondCapacity;
    if (z.BondCapacity > 0)
        MakeAll(z.BondCapacity, s.d_BondLength, s.d_BondNormalStiffness, s.d_BondShearStiffness, s.d_BondTensileLimit,
                s.d_BondFrictionAngle, s.d_BondCohesionForce, s.d_BondDamping, s.d_BondShearDeformation,
                s.d_BondNormalDeformation1, s.d_BondNormalDeformation2, s.d_BondOtherDisk, s.d_BondPairSlot,
                s.d_BondType, s.d_BondState, s.m_BondChordEndX, s.m_BondChordEndY, s.m_BondChordShortfall);

    // Contact slots, pair entries and mirror entries start with the same capacity, but each has
    // its own count and resize function and may grow apart from the others later.
    s.d_ContactSlotCount = z.ContactCapacity;
    jobs.AddTuple(s.ContactDoubleArrays(), z.ContactCapacity);
    jobs.AddTuple(s.ContactIntArrays(), z.ContactCapacity);
    jobs.Add([&] { s.m_ContactTangentTerms.assign(static_cast<size_t>(z.ContactCapacity), 0); });
    // These per-contact records must be as long as the contact arrays, since they are indexed by
    // the same slot; ResizeContactStepRecords keeps them so when the slots grow.
    jobs.Add([&] {
        s.m_ContactChordEndX.assign(static_cast<size_t>(z.ContactCapacity), 0.0);
        s.m_ContactChordEndY.assign(static_cast<size_t>(z.ContactCapacity), 0.0);
        s.m_ContactChordShortfall.assign(static_cast<size_t>(z.ContactCapacity), 0.0);
        s.m_ContactPassFriction.assign(static_cast<size_t>(z.ContactCapacity), 0.0);
    });
    s.d_ContactGrowthFactor = 0.0;
    s.d_ContactOverflow = 0;

    s.d_PairCapacity = z.ContactCapacity;
    jobs.AddTuple(s.PairArrays(), z.ContactCapacity);
    s.d_PairGrowthFactor = 0.0;
    s.d_PairOverflow = 0;

    s.d_MirrorCapacity = z.ContactCapacity;
    jobs.AddTuple(s.MirrorArrays(), z.ContactCapacity);
    s.d_MirrorGrowthFactor = 0.0;
    s.d_MirrorOverflow = 0;

    s.d_MicroCrackCount = z.MicroCrackCapacity;
    if (z.MicroCrackCapacity > 0)
    {
#define VOREX_MAKE_CRACK_FIELD(T, Name) jobs.Add([&] { Make(s.d_##Name, z.MicroCrackCapacity); });
        VOREX_CRACK_SLOT_FIELDS(VOREX_MAKE_CRACK_FIELD)
#undef VOREX_MAKE_CRACK_FIELD
    }
    jobs.Run();

    // A new state has no bolts, whatever the last one held, until AllocateBoltKernelArrays is
    // called on it.
    s.d_HasBolts = 0;
    s.d_BoltCount = s.d_BoltSegmentCount = s.d_BoltLinkCount = 0;

    s.d_SolveDotProduct = 0.0;
    s.d_LastSolve = CSolveReport{};

    s.d_SolveTolerance = z.SolverTolerance;
    s.d_RedetectDistanceSquared = z.RedetectDistance * z.RedetectDistance;
    s.d_TimeStep = z.TimeStep;
    s.d_DynamicLevel = z.DynamicLevel;
    s.d_StopMode = z.StopMode;
    // Two disks that each move by RedetectDistance towards each other close a gap of twice that.
    // For a distance of 0.1 the search distance is 0.2 and the squared threshold above 0.01.
    s.d_SearchDistance = 2.0 * z.RedetectDistance;
    s.d_ContactStateChanged = 1;
    s.d_LineContactCount = 0;

    s.d_RedetectFlag = 1;
    // No squared speed is negative, so -1 can be told from a measured value.
    s.d_MaxSpeedSquared = -1.0;
    // The largest displacement starts at the threshold itself, not at zero, to go with the raised
    // d_RedetectFlag: a new state has no contacts found yet.
    s.d_MaxDisplacementIncrementSquared = s.d_RedetectDistanceSquared;
    s.d_EscapedDiskCount = 0;

    // Five values per solve domain and two more: 3 domains give 17 entries, and no domain still
    // gives 2.
    Make(s.m_ReductionScratch, 5 * SolveDomainCount(n) + 2); // the solve sums per domain
    s.m_SolveOrder.clear();
    s.m_SolveOrderLayouts = 0;
    s.m_SolveRowsBuilt = -1;
    s.m_SolveResumePoint = {};
    // Set last, so that a state whose allocation threw is never marked as allocated.
    s.d_Allocated = true;
}

// Sets the counts before the arrays exist, so after a throw they claim more than is there and the
// caller has to clear them. Counts of zero give empty arrays with d_HasBolts still 1.
void AllocateBolts(CKernelArrays& s, int32_t boltCount, int32_t segmentCount, int32_t linkCount)
{
    s.d_HasBolts = 1;
    s.d_BoltCount = boltCount;
    s.d_BoltSegmentCount = segmentCount;
    s.d_BoltLinkCount = linkCount;
#define VOREX_MAKE_BOLT_FIELD(T, Name)    Make(s.d_##Name, boltCount);
#define VOREX_MAKE_SEGMENT_FIELD(T, Name) Make(s.d_##Name, segmentCount);
#define VOREX_MAKE_LINK_FIELD(T, Name)    Make(s.d_##Name, linkCount);
    VOREX_BOLT_FIELDS(VOREX_MAKE_BOLT_FIELD)
    VOREX_BOLT_SEGMENT_FIELDS(VOREX_MAKE_SEGMENT_FIELD)
    VOREX_BOLT_LINK_FIELDS(VOREX_MAKE_LINK_FIELD)
#undef VOREX_MAKE_BOLT_FIELD
#undef VOREX_MAKE_SEGMENT_FIELD
#undef VOREX_MAKE_LINK_FIELD
}

} // namespace

bool AllocateKernelArrays(CKernelArrays& s, const CKernelSizes& z)
{
    // Released before the sizes are checked: the old state is gone even when the new sizes are
    // refused. It also means the old and new arrays never take up memory together.
    ReleaseEverything(s);
    if (!SizesValid(z))
        return false;
    try
    {
        AllocateValidated(s, z);
    }
    catch (const std::bad_alloc&)
    {
        // Gives back the arrays made before memory ran out, so a false return leaves no arrays
        // held.
        ReleaseEverything(s);
        return false;
    }
    return true;
}

// Needs a state from AllocateKernelArrays, which clears the bolt counts and so has to come first.
// A second call replaces the bolt arrays with zeroed ones.
bool AllocateBoltKernelArrays(CKernelArrays& s, int32_t boltCount, int32_t segmentCount, int32_t linkCount)
{
    if (!s.d_Allocated || boltCount < 0 || segmentCount < 0 || linkCount < 0)
        return false;
    CScopedPhase phase(s, EKernelTimer::Other);
    try
    {
        AllocateBolts(s, boltCount, segmentCount, linkCount);
    }
    catch (const std::bad_alloc&)
    {
        // Only the bolts are withdrawn; the disks, bonds and contacts stay allocated, and the
        // state reads as one without bolts.
        ReleaseBoltArrays(s);
        s.d_HasBolts = 0;
        s.d_BoltCount = s.d_BoltSegmentCount = s.d_BoltLinkCount = 0;
        return false;
    }
    return true;
}

// Keeps the records of the slots below `length`; a shorter length drops those beyond it. Moving
// records to new places when disks' starts change is left to the caller.
void ResizeContactSlots(CKernelArrays& s, int32_t length)
{
    ResizeTuple(s.ContactDoubleArrays(), length);
    ResizeTuple(s.ContactIntArrays(), length);
    s.d_ContactSlotCount = length;
    // Comes after d_ContactSlotCount is set, because it takes its length from that count.
    ResizeContactStepRecords(s);
}

// Brings the records to d_ContactSlotCount entries: existing values stay and only added ones are
// zero. A negative count is taken as 0, as the cast to size_t would make it huge.
void ResizeContactStepRecords(CKernelArrays& s)
{
    const auto length = static_cast<size_t>(std::max(0, s.d_ContactSlotCount));
    s.m_ContactTangentTerms.resize(length, 0);
    s.m_ContactChordEndX.resize(length, 0.0);
    s.m_ContactChordEndY.resize(length, 0.0);
    s.m_ContactChordShortfall.resize(length, 0.0);
    s.m_ContactPassFriction.resize(length, 0.0);
}

void ResizePairEntries(CKernelArrays& s, int32_t length)
{
    ResizeTuple(s.PairArrays(), length);
    // Changed only once every pair array has its new length: if a growth throws, the old capacity
    // still fits all of them.
    s.d_PairCapacity = length;
}

void ResizeMirrorEntries(CKernelArrays& s, int32_t length)
{
    ResizeTuple(s.MirrorArrays(), length);
    // Follows the resize for the same reason as d_PairCapacity.
    s.d_MirrorCapacity = length;
}

std::vector<std::string> FreeKernelArraysAndReportTiming(CKernelArrays& s)
{
    {
        // The inner block ends this phase before the report is put together, so the time of the
        // release itself is counted under "other".
        CScopedPhase phase(s, EKernelTimer::Other);
        ReleaseEverything(s);
    }
    // The host and the kernel arrays share the processor's memory: the "copy" phases are copies
    // between the solver's own arrays and the kernel arrays.
    struct Named
    {
        EKernelTimer timer;
        const char* name;
    };
    // The order here is the order of the report, and a timer without an entry is not reported: a
    // new EKernelTimer value needs its line here.
    static const Named phases[] = {
        {EKernelTimer::SendEquationData, "copy: equation data to the kernel arrays"},
        {EKernelTimer::SendLineContactIndices, "copy: line-contact indices to the kernel arrays"},
        {EKernelTimer::SendLineContactTerms, "copy: line-contact terms to the kernel arrays"},
        {EKernelTimer::GetLineContactData, "copy: line-contact results back"},
        {EKernelTimer::GetDisplacementIncrements, "copy: displacement increments back"},
        {EKernelTimer::GetDiskUpdateData, "copy: disk update results back"},
        {EKernelTimer::ZeroAccumulated, "contacts: zero the accumulated displacements"},
        {EKernelTimer::CellLists, "contacts: cell lists"},
        {EKernelTimer::DetectContacts, "contacts: detection"},
        {EKernelTimer::CountPairs, "contacts: pair counting"},
        {EKernelTimer::ContactCapacityCheck, "contacts: capacity check"},
        {EKernelTimer::ContactGrowth, "contacts: slot total and growth"},
        {EKernelTimer::ContactCapacities, "contacts: per-disk capacities"},
        {EKernelTimer::ContactStarts, "contacts: new starts and reallocation"},
        {EKernelTimer::CopyContacts, "contacts: record copy"},
        {EKernelTimer::PairOverflowCheck, "contacts: pair overflow check"},
        {EKernelTimer::PairGrowth, "contacts: pair total and reallocation"},
        {EKernelTimer::AssignPairs, "contacts: pair entries"},
        {EKernelTimer::MirrorCounts, "contacts: mirror count reset"},
        {EKernelTimer::AssignMirrors, "contacts: mirror entries"},
        {EKernelTimer::MirrorGrowth, "contacts: mirror total and reallocation"},
        {EKernelTimer::InitializeBlocks, "assembly: diagonal blocks initialised"},
        {EKernelTimer::BondContactTerms, "assembly: bond, contact and bolt terms"},
        {EKernelTimer::GatherMirrors, "assembly: mirror gather"},
        {EKernelTimer::AddDiskEquationData, "assembly: host terms added to the disks"},
        {EKernelTimer::SolveLayout, "solve: layout (order, neighbours, colours)"},
        {EKernelTimer::SolveInitial, "solve: rows and first residual"},
        {EKernelTimer::SolveMatrixProduct, "solve: preconditioned matrix product"},
        {EKernelTimer::SolveUpdateSolution, "solve: solution and residual update"},
        {EKernelTimer::SolveLocal, "solve: later passes near their changed rows"},
        {EKernelTimer::CloseOpenContacts, "open-close: contact check"},
        {EKernelTimer::MirrorClosedContacts, "open-close: mirrors of changed contacts"},
        {EKernelTimer::AddLineContactTerms, "open-close: line-contact terms added to the disks"},
        {EKernelTimer::UpdateContactsAndBonds, "update: contacts and bonds"},
        {EKernelTimer::ConvertBrokenBonds, "update: broken bonds to contacts"},
        {EKernelTimer::MoveDisks, "update: disk positions"},
        {EKernelTimer::ComputeDiskCells, "update: disk cells"},
        {EKernelTimer::Other, "other: set-up, grid, untimed copies, release"},
    };
    std::vector<std::string> lines;
    // The two extra lines are the heading and the empty line that closes the report.
    lines.reserve(std::size(phases) + 2);
    lines.emplace_back("Kernel phase times of the calculation (milliseconds, whole run):");
    for (const Named& phase : phases)
        lines.push_back(TimingReportLine(phase.name, PhaseTime(s, phase.timer)));
    lines.emplace_back();
    return lines;
}

} // namespace DiskDDASolver
