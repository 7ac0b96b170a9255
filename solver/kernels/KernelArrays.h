// Kernel state of the disk DDA solver: the structure-of-arrays set every equation kernel works on.
#pragma once

#include "KernelFields.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace DiskDDASolver
{

// Sizes and settings that fix the kernel state of one calculation. All values come from the host
// arrays of the prepared task; the re-detection distance is the smallest disk radius.
struct CKernelSizes
{
    int32_t DiskCount = 0;
    int32_t BoundaryDiskCount = 0;
    double GridOriginX = 0.0;
    double GridOriginY = 0.0;
    double GridCellSize = 0.0;
    int64_t GridRows = 0;
    int64_t GridColumns = 0;
    int64_t GridCellCount = 0;
    int32_t BondCapacity = 0;
    int32_t ContactCapacity = 0;
    int32_t MicroCrackCapacity = 0;
    double SolverTolerance = 0.0;
    double RedetectDistance = 0.0;
    double TimeStep = 0.0;
    int32_t DynamicLevel = 0;
    int32_t StopMode = 0;
};

// How the conjugate-gradient solve of the last call ended.
enum class ESolveStatus
{
    Converged,      // g·z fell to the absolute or the relative tolerance
    IterationLimit, // the iteration cap was reached; the last iterate is kept (finite)
    NotFinite,      // a residual product or step length became NaN or infinite
    Breakdown,      // p·Kp <= 0: the assembled matrix is not positive definite
};

// What a solve's iterations tell of its error. Each conjugate-gradient iteration lowers the error's
// energy norm, (x* - x)·K·(x* - x), by alpha·g·z, so the drops add up to the start's error less what
// is left. Work is x·g (g = Kx - F): the work the residual force does over the step's displacement x,
// which the step's velocity update turns into kinetic energy no force did. Once a check on the
// residual itself has taken it (Tracking; CheckedAt the iteration of the last check), the
// iterations keep it as -((D + U) x)·r from their own vectors. The kept value is not shifted by what
// the last check found it off by: that difference is mostly the check's own round-off at the scale
// of the x it was taken at, which a later x, far nearer the solution, does not share. RoundOffScale
// is Σ|x|·(|Kx| + |F|) over the components at the last check: the scale below which double precision
// cannot tell x·g from 0. StartEnergy is x0·K_m·x0 of the start x0, K_m the inertia terms (2m/Δt² and
// 2J/Δt²): four times the kinetic energy of the motion the step starts from.
struct CSolveEnergyDrops
{
    double Total = 0.0;
    bool Tracking = false;
    int64_t CheckedAt = -1;
    double Work = 0.0;
    double RoundOffScale = 0.0;
    double StartEnergy = 0.0;
    void Add(double drop) { Total += drop; }
};

struct CSolveReport
{
    ESolveStatus Status = ESolveStatus::Converged;
    int64_t Iterations = 0;
    double InitialProduct = 0.0; // g·z of the starting guess
    double FinalProduct = 0.0;   // g·z when the solve stopped
    int64_t Entries = 0;         // off-diagonal blocks the product streams (used pair and mirror entries)
    int64_t InnerEntries = 0;    // of them, those the preconditioner holds (the rest it leaves out)
    // Bytes one iteration streams, counted from the arrays each pass reads and writes once: 576 per
    // disk (the backward sweep's row record, inverse block, p, z and q: 192; the forward sweep's row
    // record, inverse block, q, t and p: 168; the update's diagonal block, x, r, z and q: 216) and 80
    // per entry, each read once by one of the sweeps; columns met again in a row are taken as cached.
    int64_t BytesPerIteration = 0;
    // The solve stopped at d_SolvePassTolerance's bound (a pass the caller solves again or goes on
    // from) with g·z still above d_SolveTolerance's bound, or the work of its residual force still
    // above its budget.
    bool LooseStop = false;
    // The energy-norm drops of this solve's iterations, from its start (a solve that goes on adds
    // to the one it goes on from).
    double EnergyDrop = 0.0;
    // Where round-off decides, d_SolveRelativeTolerance·max(F·D^-1·F, first g·z): a solve whose
    // start already holds the solution ends here rather than at the task's tolerance.
    double RoundOffFloor = 0.0;
    // The work the residual force does over the solution (CSolveEnergyDrops::Work) when it stopped
    // (0 where it was never taken), and x0·K_m·x0 of the start.
    double ErrorWork = 0.0;
    double StartEnergy = 0.0;
    // The budget of that work (the share of the step's motion, or the round-off floor) and the checks
    // on the residual itself that took it.
    double WorkBudget = 0.0;
    int64_t WorkChecks = 0;
    // The solve stopped where its iterations had brought the work of its residual force within
    // kSolveWorkScaleReach of its budget, and met the budget by scaling its solution (x·F/x·Kx).
    bool ScaledNearBudget = false;
    // The solve ended where its iterations could not meet the rule on the work of its residual force
    // (its iteration cap, an emptied direction, a non-finite step length, the round-off floor of g·z,
    // or a product that broke down after the first iteration) with that work above its budget, or
    // broke down: its last finite solution was scaled by x·F/x·Kx, so that the residual force does no
    // work over it. The caller counts and says such solves.
    bool WorkRuleUnmet = false;
    // A solve near the changed rows first (d_SolveLocal): its iterations over those rows (not in
    // Iterations), the rows it solved and the bytes one of its iterations streams.
    int64_t LocalIterations = 0;
    int64_t LocalRows = 0;
    int64_t LocalBytesPerIteration = 0;
    // A breakdown (ESolveStatus::Breakdown or NotFinite) after the first iteration whose last
    // solution was finite and is kept, scaled as above: the step can go on from it.
    bool Recovered = false;
};

// What the open-close kernels changed of a row since the last solve (bits of
// CKernelArrays::m_SolveRowChanged): its entries (the compact row is rebuilt), its diagonal block
// (inverted again).
inline constexpr uint8_t kSolveRowEntriesChanged = 1;
inline constexpr uint8_t kSolveRowDiagonalChanged = 2;

// One used off-diagonal block of the solve's compact rows: K_ij row by row (UU UV UR VU VV VR RU
// RV RR) and the column disk j, in one 80-byte record so that a row is one contiguous stream.
struct CSolveEntry
{
    double Block[9];
    int32_t Column;
    int32_t Spare;
};

// A symmetric 3x3 block (UU UV UR VV VR RR) in one 48-byte record.
struct CSolveBlock
{
    double UU, UV, UR, VV, VR, RR;
};

// One disk's three components (U, V, R) of a vector of the solve, in one 24-byte record.
struct CSolveVector
{
    double U, V, R;
};

// Where row i of the compact rows lies (see CKernelArrays::m_SolveRows), in one record per disk.
struct CSolveRow
{
    int64_t Start;
    int32_t Lower, Inner, Count, Own;
};

// Number of kernel phase timers (microseconds, accumulated as float).
inline constexpr int kPhaseTimerCount = 48;

// One calculation's kernel arrays. The solver owns exactly one object; every kernel takes it by
// reference. Arrays are flat, indexed from 0; a disk's bonds, contacts, pair entries, mirror entries
// and micro-cracks are slices [start, start + count) of the slot arrays. -1 is the only "none".
// Only the calculation thread calls the kernels; parallel loops inside them write disjoint indices.
struct CKernelArrays
{
    CKernelArrays() = default;
    CKernelArrays(const CKernelArrays&) = delete;
    CKernelArrays& operator=(const CKernelArrays&) = delete;

    bool d_Allocated = false;

    // Counts and settings.
    int32_t d_DiskCount = 0;
    int32_t d_BoundaryDiskCount = 0;
    int32_t d_BondCount = 0;
    int32_t d_ContactSlotCount = 0;
    int32_t d_PairCapacity = 0;
    int32_t d_MirrorCapacity = 0;
    int32_t d_MicroCrackCount = 0;
    double d_SolveTolerance = 0.0;
    double d_RedetectDistanceSquared = 0.0;
    double d_SearchDistance = 0.0;
    double d_TimeStep = 0.0;
    int32_t d_DynamicLevel = 0;
    int32_t d_StopMode = 0;
    int32_t d_RedetectFlag = 1;
    // Largest vx² + vy² the last disk motion left (MoveDisksKernel at levels above 1); below 0
    // before the first.
    double d_MaxSpeedSquared = -1.0;
    // Largest squared length of a disk's displacement since the contact lists were last built
    // (MoveDisksKernel; 0 once they are built again).
    double d_LongestAccumulatedSquared = 0.0;
    int32_t d_ContactStateChanged = 1;
    // Contacts the last open-close check left unsettled: closed from a gap in this step, their
    // spring stretched at the trial solution and not opened again because their change cap was
    // reached. Their springs would pull the disks together with energy nothing stored.
    int32_t d_UnsettledContactCount = 0;
    double d_MaxDisplacementIncrementSquared = 0.0;
    int32_t d_LineContactCount = 0;
    int32_t d_HasBolts = 0;
    int32_t d_BoltCount = 0;
    int32_t d_BoltSegmentCount = 0;
    int32_t d_BoltLinkCount = 0;
    double d_SolveDotProduct = 0.0;

    // Solve safeguards: besides d_SolveTolerance (the allowed error, a fraction of the first g·z),
    // the round-off floor d_SolveRelativeTolerance bounds g·z against max(F·D^-1·F, first g·z) of a
    // solve; the cap bounds the iterations (0 = max(1000, 3N)).
    double d_SolveRelativeTolerance = 1e-20;
    int64_t d_SolveIterationLimit = 0;
    // The first g·z of the time step's first solve, or 0 before it. The open-close passes after it
    // start from the last solution, so their own first g·z is only the change the pass brings: they
    // are solved to the step's accuracy, d_SolveTolerance of this value, not to a fraction of that
    // change.
    double d_SolveStepReference = 0.0;
    // The energy of the time step's motion, or 0 before its first solve: that solve's x0·K_m·x0
    // (CSolveReport::StartEnergy), or its drops where it started from rest. Every solve of the step
    // keeps the work of its residual force within kSolveErrorWorkFraction of it.
    double d_SolveStepEnergyReference = 0.0;
    // Set by the caller for a pass whose solution decides only which contacts close and is solved
    // again before it is kept: when above d_SolveTolerance, the solve stops once g·z is below this
    // fraction of the same reference (CSolveReport::LooseStop then says it stopped short). 0: none.
    double d_SolvePassTolerance = 0.0;
    // Set by the caller when the system changed since the last solve only by the open-close
    // kernels (contacts closed, diagonal blocks and loads): the solve then keeps its compact rows
    // and colours, rebuilds only the rows those kernels marked in m_SolveRowChanged (and those of
    // the domains whose colour turns to hold a contact they closed) and inverts only the diagonal
    // blocks they marked.
    int32_t d_SolveReuseRows = 0;
    // Set by the caller for a later pass of the step that keeps the layout (d_SolveReuseRows) and
    // follows a pass solved to the same bound: the solve first solves near the rows the open-close
    // kernels marked in m_SolveRowChanged, the rest of the solution held, then checks its stop over
    // the whole system and goes on over it where that is not met (see SolveKernelSystem). Cleared
    // by the solve; taken only while d_SolveLocalPasses is on.
    int32_t d_SolveLocal = 0;
    // Whether later passes are solved first near their changed rows (d_SolveLocal): on, unless a
    // benchmark turns it off to compare.
    int32_t d_SolveLocalPasses = 1;
    // Set by the caller when the last solve stopped short (CSolveReport::LooseStop) and nothing has
    // changed the system since: the solve then goes on from the iteration it stopped at, with its
    // residual and direction, in place of laying out and starting again. Cleared by the solve, and
    // taken only when the last solve stopped short on these rows.
    int32_t d_SolveResume = 0;
    // The most disks the preconditioner sweeps as one block (a cluster of strongly coupled disks,
    // see SolveDetail::FormDomainClusters), 1 to kSolveClusterMostDisks; 1 (the default) sweeps
    // disk by disk.
    int32_t d_SolveClusterDisks = 1;
    CSolveReport d_LastSolve;

    // Disks whose centre lay outside the grid interior at the last cell computation; their cell
    // was clamped to the nearest interior cell.
    int64_t d_EscapedDiskCount = 0;

    // Per disk (KernelFields.h): the host's fields as d_<name>, then the kernels' own arrays — list
    // heads, the equation system (symmetric diagonal block UU UV UR VV VR RR and load U V R; the
    // base arrays hold the constant terms, the step arrays this step's host terms) and the solve's
    // vectors.
#define VOREX_KERNEL_HOST_FIELD(T, Name) std::vector<T> d_##Name;
#define VOREX_KERNEL_OWN_ARRAY(T, name)  std::vector<T> name;
    VOREX_DISK_UPLOAD_FIELDS(VOREX_KERNEL_HOST_FIELD)
    VOREX_KERNEL_DISK_ARRAYS(VOREX_KERNEL_OWN_ARRAY)
#undef VOREX_KERNEL_HOST_FIELD
#undef VOREX_KERNEL_OWN_ARRAY

    // Boundary-disk entries (prescribed velocities).
    std::vector<double> d_BoundaryDiskVelocityX, d_BoundaryDiskVelocityY;
    std::vector<int32_t> d_BoundaryDiskIndex;

    // Grid.
    double d_GridOriginX = 0.0, d_GridOriginY = 0.0, d_GridCellSize = 0.0;
    int64_t d_GridRows = 0, d_GridColumns = 0, d_GridCellCount = 0;
    std::vector<int64_t> d_CellNeighbour0, d_CellNeighbour1, d_CellNeighbour2, d_CellNeighbour3, d_CellNeighbour4,
        d_CellNeighbour5, d_CellNeighbour6, d_CellNeighbour7;
    std::vector<int32_t> d_CellListStart, d_CellListCount, d_CellListCapacity;
    std::vector<int32_t> d_CellDiskList;

    // Bond slots.
    std::vector<double> d_BondLength, d_BondNormalStiffness, d_BondShearStiffness, d_BondTensileLimit,
        d_BondFrictionAngle, d_BondCohesionForce, d_BondDamping, d_BondShearDeformation, d_BondNormalDeformation1,
        d_BondNormalDeformation2;
    std::vector<int32_t> d_BondOtherDisk, d_BondPairSlot, d_BondType, d_BondState;

    // Contact slots (20 double and 5 int32 arrays; they grow together).
    std::vector<double> d_ContactReferenceDistance, d_ContactShearDisplacement, d_ContactNormalStiffness,
        d_ContactShearStiffness, d_ContactFriction, d_ContactDamping, d_ContactNormalX, d_ContactNormalY,
        d_ContactPointIX, d_ContactPointIY, d_ContactPointJX, d_ContactPointJY, d_ContactNormalForce,
        d_ContactSlideDirectionX, d_ContactSlideDirectionY, d_ContactRollingResistance, d_ContactRollingStiffness,
        d_ContactRelativeRotation, d_ContactCohesion, d_ContactMinNormalForce;
    std::vector<int32_t> d_ContactOtherDisk, d_ContactPairSlot, d_ContactState, d_ContactJointType,
        d_ContactRollingMode;
    // Per contact slot, valid from the step's assembly to the end of its open-close passes: which
    // tangential terms the assembled system holds for the contact (ETangentTerms in ContactCodes.h)
    // in the low two bits, kClosedInPasses for a contact the passes closed from a gap, and how often
    // the passes changed it in this step above. Sized with the contact slots.
    std::vector<uint8_t> m_ContactTangentTerms;
    // Per bond slot and per contact slot, valid from the step's assembly to the end of its
    // open-close passes: the motion of the partner against the row disk (m) over which the step's
    // terms take the held pair's secant (PairChord.h): the predicted one from the assembly on, the
    // solved one once a pass has taken the secant again; NaN in X for a contact whose terms hold no
    // secant. Sized with the bond and the contact slots.
    std::vector<double> m_BondChordEndX, m_BondChordEndY, m_ContactChordEndX, m_ContactChordEndY;
    // Per bond slot and per contact slot, 0 unless the step's last allowed pass left the pair's
    // secant short of its solved distance: then that shortfall (m), which the update keeps out of
    // the pair's springs.
    std::vector<double> m_BondChordShortfall, m_ContactChordShortfall;
    // Per contact slot, valid from the step's assembly to the end of its open-close passes: the
    // friction force f·Fn (N, negative) under which a joint contact that started the step carrying
    // nothing slides or holds in the passes, Fn its spring's force at the trial solution that last
    // set its friction: one the assembly closed; 0 for every other contact, whose friction is f
    // times the normal force it started the step with. Sized with the contact slots.
    std::vector<double> m_ContactPassFriction;
    // Whether the step's assembly set up a contact's secant (written by every thread that does, with
    // the same value), and whether the open-close pass being checked is the last the step allows
    // (set by the caller of the passes; nothing is solved after it).
    uint8_t m_ContactChords = 0;
    uint8_t m_LastOpenClosePass = 0;
    // Whether d_DiskMarkedX/Y hold where the disks marked beside a joint stood when the task's disks
    // reached the kernels (PrepareJointFaces): the place each joint lay.
    uint8_t m_JointPlacesKnown = 0;
    // Passes in a row that changed the held pairs' secants and nothing else (no disk-disk or line
    // contact): the secants then stand after kMaxHeldPairChordPasses of them (PairChord.h). Set to 0
    // by the caller at the start of a step's passes and whenever a line contact changed.
    int32_t m_ChordOnlyPasses = 0;
    // The open-close pass being checked, from 1 (set by the caller of the passes; 0 outside them):
    // past kSettlingOpenClosePasses contacts only lock and close, and the held pairs' secants
    // stand after kSettlingHeldPairChordPasses passes that changed nothing else (PairChord.h).
    int32_t m_OpenClosePass = 0;
    // The friction state a contact began the step with (state, shear displacement, slide
    // direction, rolling mode and relative rotation), noted for the contacts whose friction state
    // the step's assembly (a slip detected in the last update) or its open-close passes change, the
    // first time they change it, in a step that did not keep its contacts whole
    // (m_NoteFrictionStart): a step taken again from the contacts its first solve left starts from
    // these (ContactReach.h). At most one entry per contact slot a step, in any order.
    struct CFrictionStart
    {
        int32_t Contact = 0, State = 0;
        double Shear = 0.0, SlideX = 0.0, SlideY = 0.0;
        int32_t RollingMode = 0;
        double Rotation = 0.0;
    };
    std::vector<CFrictionStart> m_FrictionStart;
    int64_t m_FrictionStartCount = 0;
    bool m_NoteFrictionStart = false;
    double d_ContactGrowthFactor = 0.0;
    int32_t d_ContactOverflow = 0;

    // Pair entries: coupling block of row disk i and column disk j, row-major. Flag 1: open, left
    // out of the system; 0: used; -1 (mirror entries): just closed, still to be folded in. Every
    // kernel that writes an entry's blocks marks it used, so an entry whose flag is 1 holds zeros.
    std::vector<double> d_PairBlockUU, d_PairBlockUV, d_PairBlockUR, d_PairBlockVU, d_PairBlockVV, d_PairBlockVR,
        d_PairBlockRU, d_PairBlockRV, d_PairBlockRR;
    std::vector<int32_t> d_PairMirrorSlot, d_PairRowDisk, d_PairColumnDisk, d_PairFlag;
    double d_PairGrowthFactor = 0.0;
    int32_t d_PairOverflow = 0;

    // Mirror entries: the transposed pair block, held in the column disk's list.
    std::vector<double> d_MirrorBlockUU, d_MirrorBlockUV, d_MirrorBlockUR, d_MirrorBlockVU, d_MirrorBlockVV,
        d_MirrorBlockVR, d_MirrorBlockRU, d_MirrorBlockRV, d_MirrorBlockRR;
    std::vector<int32_t> d_MirrorPairSlot, d_MirrorRowDisk, d_MirrorColumnDisk, d_MirrorFlag;
    double d_MirrorGrowthFactor = 0.0;
    int32_t d_MirrorOverflow = 0;

    // Micro-crack slots, bolts and disk-line contact entries (KernelFields.h).
#define VOREX_KERNEL_FIELD(T, Name) std::vector<T> d_##Name;
    VOREX_CRACK_SLOT_FIELDS(VOREX_KERNEL_FIELD)
    VOREX_BOLT_FIELDS(VOREX_KERNEL_FIELD)
    VOREX_BOLT_SEGMENT_FIELDS(VOREX_KERNEL_FIELD)
    VOREX_BOLT_LINK_FIELDS(VOREX_KERNEL_FIELD)
    std::vector<int32_t> d_LineContactDisk;
    VOREX_LINE_CONTACT_VALUE_FIELDS(VOREX_KERNEL_FIELD)
#undef VOREX_KERNEL_FIELD

    // Phase timers (microseconds) and the stamps of the phase being measured.
    std::array<float, kPhaseTimerCount> d_PhaseTime{};
    int64_t d_PhaseStartStamp = 0;
    int64_t d_PhaseEndStamp = 0;
    // The largest team that formed in a solve's or a contact detection's parallel region since the
    // caller last set this to 0 (NoteTeamThatFormed): what ran, where SolveTeamSize and
    // TeamForItems tell what was asked for.
    int32_t d_LargestTeam = 0;

    // OpenMP schedules, in the chunk convention of ParallelFor (0 static, k > 0 dynamic chunks of k):
    // for loops over blocks of disks whose rows differ in length (products, assembly, gather), and
    // for uniform streaming loops. Results do not depend on them; the defaults come from the
    // kernel benchmark.
    int m_RowChunk = 1;
    int m_StreamChunk = 0;

    // Partial sums of the fixed-block reductions (one per block of disks); sized at allocation so
    // that a step allocates nothing.
    std::vector<double> m_ReductionScratch;

    // The compact rows of the system being solved, built at the start of a solve from the used
    // pair and mirror entries: row i is m_SolveEntries[m_SolveRows[i].Start ...), first the columns
    // of i's own cluster (Own of them), then those that come before i in the preconditioner's order
    // (up to Lower), then those after it (up to Inner), then the columns the preconditioner leaves
    // out (up to Count). m_SolveDiagonal and
    // m_SolveInverse hold each row's diagonal block and its inverse, copied and inverted when the
    // row's block is laid out or changed. The order is colour by colour, then domain by domain,
    // then by disk (see kSolveDomainDisks). The backward sweep reads the second part, the forward
    // sweep the first and the third.
    // The vectors only grow, so steps allocate nothing once the contact count has settled.
    // A later pass of the step (d_SolveReuseRows) rebuilds only the rows the open-close kernels
    // marked in m_SolveRowChanged and the rows the colours it turns mark, each with room for all
    // its entries after m_SolveEntriesEnd.
    std::vector<CSolveEntry> m_SolveEntries;
    std::vector<CSolveRow> m_SolveRows;
    std::vector<CSolveBlock> m_SolveDiagonal, m_SolveInverse;
    std::vector<uint8_t> m_SolveRowChanged;
    // The clusters the preconditioner sweeps as one block, formed on every new layout inside each
    // domain, their disks at consecutive positions: per position the first position of its cluster,
    // and at a cluster's first position its disk count (0 at the others). m_SolveClusterFactor
    // holds the inverse of a cluster's (3c x 3c) diagonal block (through its Cholesky factor), its lower triangle row by
    // row, from kSolveClusterFactorSlot values a position times its first position. m_SolveClustered: the
    // layout has a cluster of more than one disk; m_SolveClusterBytes: the bytes an iteration reads
    // beyond one disk's block a row (the clusters' factors and their blocks in the update).
    std::vector<int32_t> m_SolveClusterFirst;
    std::vector<uint8_t> m_SolveClusterSize;
    std::vector<double> m_SolveClusterFactor;
    bool m_SolveClustered = false;
    int64_t m_SolveClusterBytes = 0;
    // The iteration's vectors, one record per position (the solution x moves in m_SolveSolution,
    // copied from and back to d_DiskDisplacementX/Y and d_DiskRotation): the residual
    // r = -(D + L)^-1 g of the split system, z = D r (t = (D + U)^-1 p within a product), the
    // direction p and the product's second half (U t, then w); and (D + U)·x,
    // moved by alpha·p as x moves by alpha·t ((D + U) t = p), which gives the work of the residual
    // force, x·g = -((D + U) x)·r since (D + L)ᵀ = D + U.
    std::vector<CSolveVector> m_SolveResidual, m_SolvePreconditioned, m_SolveDirection, m_SolveProduct,
        m_SolveUpperSolution;
    // The solve's order of the disks: m_SolveOrder[k] is the disk at position k, m_SolvePosition[i]
    // disk i's position. Every per-row record above, the domains and the entries' columns count
    // positions, not disks. It is the disks' own order where that keeps a quarter of the couplings
    // inside their domains (kSolveOwnOrderShare), otherwise the disks' order along a Hilbert curve
    // through where they lie, so that a domain is a compact patch of the model; it is made again on
    // a new layout once kSolveOrderLayouts layouts have used it. The
    // solution x is copied into m_SolveSolution in this order at a solve's start and back to the
    // disks' arrays at its end; m_SolveOrderKeys is the scratch of the ordering.
    std::vector<int32_t> m_SolveOrder, m_SolvePosition;
    std::vector<CSolveVector> m_SolveSolution;
    std::vector<uint64_t> m_SolveOrderKeys;
    int64_t m_SolveOrderLayouts = 0;
    int64_t m_SolveEntriesEnd = 0;
    int64_t m_SolveRowsBuilt = -1; // disk count the compact rows were laid out for (-1: none)
    // Per preconditioner domain: the offset of its first compact entry (one more slot at the end),
    // its colour, and up to kSolveDomainNeighbourSlots other domains its used entries reach. The
    // domains listed colour by colour, with the first of each colour in m_SolveColourStart.
    std::vector<int64_t> m_SolveDomainStart, m_SolveDomainMoved;
    std::vector<int32_t> m_SolveDomainColour, m_SolveDomainNeighbours, m_SolveDomainNeighbourCount;
    std::vector<int32_t> m_SolveColourDomains, m_SolveColourStart;
    int32_t m_SolveColourCount = 1;
    // Per domain, the other domains its rows' left-out entries reach (the entries after Inner), up to
    // kSolveDomainNeighbourSlots of them: its forward sweep reads their backward results. Noted as
    // the rows are built (a later pass's rebuilt rows add theirs); a count above the slots says they
    // did not all fit.
    std::vector<int32_t> m_SolveDomainLeftOut, m_SolveDomainLeftOutCount;
    // Per domain, in a later pass of the step, the entries of its rebuilt rows the layout does not
    // hold yet (a contact the passes closed towards a domain of its colour or one it did not list):
    // the layout then lists the two domains as neighbours and colours one of them anew where it can.
    std::vector<int32_t> m_SolveDomainUnheld;
    // Whether the team shares the domains of the last layout in runs (SolveDetail::ShareOfThread),
    // and the scratch of that choice (three values per domain, one per thread).
    bool m_SolveRunShares = false;
    std::vector<int64_t> m_SolveShareScratch;
    // Per domain, the last sweep step it finished (2·sweep + 1 backward, + 2 forward), counted over
    // all solves in m_SolveSweeps: a domain's sweep waits on its neighbours' epochs. One cache line
    // per domain (the first value of each).
    std::vector<int64_t> m_SolveDomainEpoch;
    int64_t m_SolveSweeps = 0;
    // Where the last solve stopped, for a solve that goes on from it (d_SolveResume): its first and
    // last g·z, F·D^-1·F, the next direction's beta and its entry counts. Valid only after a solve
    // that stopped short.
    struct CSolveResumePoint
    {
        bool Valid = false;
        double FirstProduct = 0.0, Product = 0.0, LoadProduct = 0.0, Beta = 0.0;
        int64_t Entries = 0, InnerEntries = 0;
        CSolveEnergyDrops Drops;
    } m_SolveResumePoint;
    // The rows a solve near the changed rows works on (d_SolveLocal): per position its layer from
    // the marked rows (1 for a marked row, up to kSolveLocalLayers + 1), kSolveLocalLayers + 2 for
    // the rows those reach (held, their vectors zero), 0 elsewhere; zero again once the lists are
    // made. The lists: per domain, from m_SolveLocalDomainStart[d], its rows solved, then from
    // m_SolveLocalDomainHeld[d] up to m_SolveLocalDomainStart[d + 1] its held rows the others reach,
    // each part ascending. m_SolveLocalFrontier is the scratch of the layers.
    std::vector<uint8_t> m_SolveLocalLayer;
    std::vector<int32_t> m_SolveLocalRows, m_SolveLocalFrontier;
    std::vector<int32_t> m_SolveLocalDomainStart, m_SolveLocalDomainHeld;
    // The step length the solution in d_DiskDisplacementX/Y, d_DiskRotation was solved for (0:
    // none yet). A step of another length (its sub-steps, or the task's step after them) starts
    // from that solution scaled to its own length: the same velocities over the new step.
    double m_SolveSolutionTimeStep = 0.0;

    // Until the gather folds it into its disk's row, a mirror entry carries what its pair adds to the
    // column disk's own row: the symmetric block in UU UV UR VV VR RR and the disk's loads in the
    // three other slots. The gather then refills all nine with the transposed pair block.
    double& MirrorLoadU(int32_t q) { return d_MirrorBlockVU[static_cast<size_t>(q)]; }
    double& MirrorLoadV(int32_t q) { return d_MirrorBlockRU[static_cast<size_t>(q)]; }
    double& MirrorLoadR(int32_t q) { return d_MirrorBlockRV[static_cast<size_t>(q)]; }

    // The contact slot arrays, so that growth and record moves treat all 25 alike.
    auto ContactDoubleArrays()
    {
        return std::tie(d_ContactReferenceDistance, d_ContactShearDisplacement, d_ContactNormalStiffness,
                        d_ContactShearStiffness, d_ContactFriction, d_ContactDamping, d_ContactNormalX,
                        d_ContactNormalY, d_ContactPointIX, d_ContactPointIY, d_ContactPointJX, d_ContactPointJY,
                        d_ContactNormalForce, d_ContactSlideDirectionX, d_ContactSlideDirectionY,
                        d_ContactRollingResistance, d_ContactRollingStiffness, d_ContactRelativeRotation,
                        d_ContactCohesion, d_ContactMinNormalForce);
    }
    auto ContactIntArrays()
    {
        return std::tie(d_ContactOtherDisk, d_ContactPairSlot, d_ContactState, d_ContactJointType,
                        d_ContactRollingMode);
    }
    auto PairArrays()
    {
        return std::tie(d_PairBlockUU, d_PairBlockUV, d_PairBlockUR, d_PairBlockVU, d_PairBlockVV, d_PairBlockVR,
                        d_PairBlockRU, d_PairBlockRV, d_PairBlockRR, d_PairMirrorSlot, d_PairRowDisk, d_PairColumnDisk,
                        d_PairFlag);
    }
    auto MirrorArrays()
    {
        return std::tie(d_MirrorBlockUU, d_MirrorBlockUV, d_MirrorBlockUR, d_MirrorBlockVU, d_MirrorBlockVV,
                        d_MirrorBlockVR, d_MirrorBlockRU, d_MirrorBlockRV, d_MirrorBlockRR, d_MirrorPairSlot,
                        d_MirrorRowDisk, d_MirrorColumnDisk, d_MirrorFlag);
    }
};

// Allocates and zero-fills the state for one calculation and resets the timers and flags.
// Returns false (and leaves the state unallocated) when a count is negative, the cell count is not
// rows x columns, the cell size is not a positive finite number, or memory runs out. Any previous
// contents are released first.
bool AllocateKernelArrays(CKernelArrays& state, const CKernelSizes& sizes);

// Adds the bolt arrays; false (no bolt arrays) when a count is negative, the state is not
// allocated, or memory runs out.
bool AllocateBoltKernelArrays(CKernelArrays& state, int32_t boltCount, int32_t segmentCount, int32_t linkCount);

// Sets the contact, pair and mirror slot arrays to a new common length (zero-filling new slots).
void ResizeContactSlots(CKernelArrays& state, int32_t length);
// Sets the step's records kept per contact slot (the tangential terms, the held pairs' secants and
// their shortfalls) to the length of the contact slots, zero-filling new slots: every slot a
// contact can take has them, or a contact in a slot beyond them would keep the secant its
// assembly took (which the passes could then neither take again nor keep out of its spring).
void ResizeContactStepRecords(CKernelArrays& state);
void ResizePairEntries(CKernelArrays& state, int32_t length);
void ResizeMirrorEntries(CKernelArrays& state, int32_t length);

// Releases every array and returns the timing report: a title line, then one line per timed
// kernel phase with its name and its time over the whole calculation in milliseconds
// (TimingReportLine), then an empty line; the caller prints it to the debug log. A name starts
// with its group ("copy", "contacts", "assembly", "solve", "open-close", "update", "other") and a
// colon. Counts and flags keep their values.
std::vector<std::string> FreeKernelArraysAndReportTiming(CKernelArrays& state);

} // namespace DiskDDASolver
