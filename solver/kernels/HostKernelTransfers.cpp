// Host-kernel copies. Every copy is element-wise, index k to index k.
#include "HostKernelTransfers.h"

#include "JointContactRules.h"
#include "KernelParallel.h"
#include "KernelTiming.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

namespace DiskDDASolver
{
namespace
{

// Blocks of a transfer: a team is formed only for kParallelMinimumBlocks of them (1 MiB), the
// copying one thread does in about the time a team takes to wake and meet; below that one thread
// copies, as the arrays of a model of 10^4 disks (a step's read-back of nine such arrays, 720 KiB,
// is faster on the calling thread than on a team that has to wake, and far faster on a busy
// machine, where a team waits for cores).
constexpr int64_t kCopyBlockBytes = int64_t{1} << 17;
// Most arrays that CCopyList holds at once. A longer transfer still works, because Add runs the
// full list and starts again, so the value limits the grouping and not the transfer.
constexpr std::size_t kMaxCopyArrays = 16;

// A view may be longer than n, and the surplus is left untouched. With n at 0 or below every view
// fits, an empty one too, so callers need not supply arrays for records a model does not have.
template <class T> bool Fits(std::span<T> s, int64_t n) { return n <= 0 || static_cast<int64_t>(s.size()) >= n; }

// Tests the first view and calls itself on the rest, stopping at the first one that is too short.
// The element type is deduced anew in each call, so views of different types can be mixed.
template <class T, class... Rest> bool AllFit(int64_t n, std::span<T> first, Rest... rest)
{
    if (!Fits(first, n))
        return false;
    // The recursion has to be compiled out for the last view, since no AllFit takes a count alone.
    if constexpr (sizeof...(rest) > 0)
        return AllFit(n, rest...);
    return true;
}

// The arrays of one transfer, copied together: every array is cut into blocks of kCopyBlockBytes
// and all the blocks of all the arrays are shared by one team, so a transfer of many arrays forms
// one team (none below kParallelMinimumBlocks blocks' bytes in all) instead of one per array.
class CCopyList
{
public:
    // Only notes the pointers and the byte count; nothing is copied before Run. Until then neither
    // array may be resized, swapped or destroyed. Sizes are not checked here, so the caller must
    // already know that both sides hold n elements.
    template <class T> void Add(T* dst, const T* src, int64_t n)
    {
        // Run copies raw bytes with memcpy, which is valid only for trivially copyable types.
        static_assert(std::is_trivially_copyable_v<T>);
        // Empty arrays are left out, so their data pointers, which may be null, never reach
        // memcpy.
        if (n <= 0)
            return;
        // A full list is copied now to make room. Part of a long transfer can therefore be done
        // before the caller's own Run, which is why callers check every size before their first
        // Add.
        if (m_count == kMaxCopyArrays)
            Run();
        m_arrays[m_count++] = {reinterpret_cast<std::byte*>(dst), reinterpret_cast<const std::byte*>(src),
                               n * static_cast<int64_t>(sizeof(T))};
    }
    template <class T> void In(std::vector<T>& dst, std::span<const T> src, int64_t n)
    {
        Add(dst.data(), src.data(), n);
    }
    template <class T> void Out(std::span<T> dst, const std::vector<T>& src, int64_t n)
    {
        Add(dst.data(), src.data(), n);
    }
    // Copies all the noted arrays and empties the list. There is no destructor that does this, so
    // a list that goes out of scope without Run drops what it still holds.
    void Run()
    {
        // The team is chosen by the bytes in all: nine arrays of a few kilobytes are nine blocks, but
        // one thread's work.
        std::array<int64_t, kMaxCopyArrays + 1> firstBlock{};
        int64_t bytes = 0;
        for (std::size_t k = 0; k < m_count; ++k)
        {
            // firstBlock is a running sum of block counts, each rounded up. Arrays of 1,200,000
            // and 80,000 bytes take 10 blocks and 1 block of 131,072 bytes, so firstBlock begins
            // 0, 10, 11 and there are 11 blocks in all.
            firstBlock[k + 1] = firstBlock[k] + (m_arrays[k].Bytes + kCopyBlockBytes - 1) / kCopyBlockBytes;
            bytes += m_arrays[k].Bytes;
        }
        const int64_t blocks = firstBlock[m_count];
        if (bytes < kParallelMinimumBlocks * kCopyBlockBytes)
            for (std::size_t k = 0; k < m_count; ++k)
                std::memcpy(m_arrays[k].Dst, m_arrays[k].Src, static_cast<std::size_t>(m_arrays[k].Bytes));
        else
            ParallelForOverBlocks(blocks, 0, [&](int64_t b) {
                // Finds the array that owns block b: the last k whose first block is not past b.
                // The list is at most kMaxCopyArrays long, so a plain search does. In the example
                // of 10 and 1 blocks, block 9 belongs to array 0 and block 10 to array 1.
                std::size_t k = 0;
                while (firstBlock[k + 1] <= b)
                    ++k;
                const CArray& a = m_arrays[k];
                const int64_t begin = (b - firstBlock[k]) * kCopyBlockBytes;
                // The last block of an array is usually shorter. For 1,200,000 bytes block 9
                // begins at 1,179,648 and holds the remaining 20,352 bytes. Blocks never overlap,
                // so the threads need no locking as long as the destination arrays are distinct.
                const int64_t size = std::min(kCopyBlockBytes, a.Bytes - begin);
                std::memcpy(a.Dst + begin, a.Src + begin, static_cast<std::size_t>(size));
            });
        // Makes the list ready for more arrays, which Add relies on when it runs a full list
        // midway.
        m_count = 0;
    }
    CCopyList() = default;
    // A copy would hold the same pending pointers and carry out the same transfer a second time.
    CCopyList(const CCopyList&) = delete;
    CCopyList& operator=(const CCopyList&) = delete;

private:
    struct CArray
    {
        std::byte* Dst;
        const std::byte* Src;
        int64_t Bytes;
    };
    std::array<CArray, kMaxCopyArrays> m_arrays{};
    std::size_t m_count = 0;
};

bool DisksFit(const CHostDiskArrays& h, int64_t n)
{
// The field list applies this macro to each of its fields, giving one chain of && tests that
// starts from true. The check and the copy below use the same list, so a field added to the list
// is covered by both.
#define VOREX_DISK_FITS(T, Name) &&Fits(h.Name, n)
    return true VOREX_DISK_UPLOAD_FIELDS(VOREX_DISK_FITS);
#undef VOREX_DISK_FITS
}

bool TermsFit(const CHostEquationTerms& t, int64_t n)
{
// Equation terms have one name on the host and another in the kernel, so their lists pass two
// names. The check needs the host's name only.
#define VOREX_TERM_FITS(Host, Kernel) &&Fits(t.DiskTerm##Host, n)
    return true VOREX_EQUATION_TERMS(VOREX_TERM_FITS);
#undef VOREX_TERM_FITS
}

// Whether the host views of one kind of record hold its slot fields (slots elements each) and its
// per-disk list fields (n each).
#define VOREX_SLOT_FITS(T, Name) &&Fits(h.Name, slots)
#define VOREX_LIST_FITS(T, Name) &&Fits(h.Name, n)
bool BondsFit(const CHostBondArrays& h, int64_t slots, int64_t n)
{
    return true VOREX_BOND_SLOT_UPLOAD_FIELDS(VOREX_SLOT_FITS) VOREX_BOND_LIST_FIELDS(VOREX_LIST_FITS);
}

bool ContactsFit(const CHostContactArrays& h, int64_t slots, int64_t n)
{
    return true VOREX_CONTACT_SLOT_UPLOAD_FIELDS(VOREX_SLOT_FITS) VOREX_CONTACT_LIST_UPLOAD_FIELDS(VOREX_LIST_FITS);
}

bool CracksFit(const CHostCrackArrays& h, int64_t slots, int64_t n)
{
    return true VOREX_CRACK_SLOT_FIELDS(VOREX_SLOT_FITS) VOREX_CRACK_LIST_FIELDS(VOREX_LIST_FITS);
}
#undef VOREX_SLOT_FITS
#undef VOREX_LIST_FITS

// Bolts have three record counts instead of slots and disks: a for the bolts, g for their segments
// and l for their links.
bool BoltsFit(const CHostBoltArrays& h, int64_t a, int64_t g, int64_t l)
{
#define VOREX_BOLT_FITS(T, Name)    &&Fits(h.Name, a)
#define VOREX_SEGMENT_FITS(T, Name) &&Fits(h.Name, g)
#define VOREX_LINK_FITS(T, Name)    &&Fits(h.Name, l)
    return true VOREX_BOLT_FIELDS(VOREX_BOLT_FITS) VOREX_BOLT_SEGMENT_FIELDS(VOREX_SEGMENT_FITS)
        VOREX_BOLT_LINK_FIELDS(VOREX_LINK_FITS);
#undef VOREX_BOLT_FITS
#undef VOREX_SEGMENT_FITS
#undef VOREX_LINK_FITS
}

} // namespace

bool SendInitialDataToDevice(CKernelArrays& s, const CHostInitialData& h)
{
    // The counts come from the kernel state and not from the host views, so they must be set
    // before this call.
    const int64_t n = s.d_DiskCount, m = s.d_BoundaryDiskCount, b = s.d_BondCount, k = s.d_ContactSlotCount,
                  q = s.d_MicroCrackCount;
    // Every view is checked before anything is copied, so a false return leaves the kernel arrays
    // as they were.
    if (!s.d_Allocated || !DisksFit(h.Disks, n) || !Fits(h.BoundaryDiskIndex, m) || !BondsFit(h.Bonds, b, n) ||
        !ContactsFit(h.Contacts, k, n) || !TermsFit(h.ConstantTerms, n) || !CracksFit(h.Cracks, q, n))
        return false;
    CScopedPhase phase(s, EKernelTimer::Other);
    CCopyList copies;

#define VOREX_DISK_IN(T, Name) copies.In(s.d_##Name, h.Disks.Name, n);
    VOREX_DISK_UPLOAD_FIELDS(VOREX_DISK_IN)
#undef VOREX_DISK_IN

    copies.In(s.d_BoundaryDiskIndex, h.BoundaryDiskIndex, m);

// The slot and list macros are defined anew for bonds, contacts and cracks, because each kind
// reads from its own host view and has its own slot count.
#define VOREX_SLOT_IN(T, Name) copies.In(s.d_##Name, h.Bonds.Name, b);
#define VOREX_LIST_IN(T, Name) copies.In(s.d_##Name, h.Bonds.Name, n);
    VOREX_BOND_SLOT_UPLOAD_FIELDS(VOREX_SLOT_IN)
    VOREX_BOND_LIST_FIELDS(VOREX_LIST_IN)
#undef VOREX_SLOT_IN
#undef VOREX_LIST_IN

#define VOREX_SLOT_IN(T, Name) copies.In(s.d_##Name, h.Contacts.Name, k);
#define VOREX_LIST_IN(T, Name) copies.In(s.d_##Name, h.Contacts.Name, n);
    VOREX_CONTACT_SLOT_UPLOAD_FIELDS(VOREX_SLOT_IN)
    VOREX_CONTACT_LIST_UPLOAD_FIELDS(VOREX_LIST_IN)
#undef VOREX_SLOT_IN
#undef VOREX_LIST_IN

#define VOREX_BASE_TERM_IN(Host, Kernel) copies.In(s.d_Base##Kernel, h.ConstantTerms.DiskTerm##Host, n);
    VOREX_EQUATION_TERMS(VOREX_BASE_TERM_IN)
#undef VOREX_BASE_TERM_IN

#define VOREX_SLOT_IN(T, Name) copies.In(s.d_##Name, h.Cracks.Name, q);
#define VOREX_LIST_IN(T, Name) copies.In(s.d_##Name, h.Cracks.Name, n);
    VOREX_CRACK_SLOT_FIELDS(VOREX_SLOT_IN)
    VOREX_CRACK_LIST_FIELDS(VOREX_LIST_IN)
#undef VOREX_SLOT_IN
#undef VOREX_LIST_IN
    copies.Run();
    // This must come after Run: until then the copies are only noted and the kernel arrays may
    // still hold their earlier values.
    PrepareJointFaces(s);
    return true;
}

bool SendBoltDataToDevice(CKernelArrays& s, const CHostBoltArrays& h)
{
    const int64_t a = s.d_BoltCount, g = s.d_BoltSegmentCount, l = s.d_BoltLinkCount;
    // Bolt transfers depend on d_HasBolts and not on d_Allocated, so a model without bolts gets
    // false here even with empty views.
    if (!s.d_HasBolts || !BoltsFit(h, a, g, l))
        return false;
    CScopedPhase phase(s, EKernelTimer::Other);
    CCopyList copies;
#define VOREX_BOLT_IN(T, Name)    copies.In(s.d_##Name, h.Name, a);
#define VOREX_SEGMENT_IN(T, Name) copies.In(s.d_##Name, h.Name, g);
#define VOREX_LINK_IN(T, Name)    copies.In(s.d_##Name, h.Name, l);
    VOREX_BOLT_FIELDS(VOREX_BOLT_IN)
    VOREX_BOLT_SEGMENT_FIELDS(VOREX_SEGMENT_IN)
    VOREX_BOLT_LINK_FIELDS(VOREX_LINK_IN)
#undef VOREX_BOLT_IN
#undef VOREX_SEGMENT_IN
#undef VOREX_LINK_IN
    copies.Run();
    return true;
}

bool SendBoundaryDiskValuesToDevice(CKernelArrays& s, std::span<const double> vx, std::span<const double> vy)
{
    const int64_t m = s.d_BoundaryDiskCount;
    if (!s.d_Allocated || !AllFit(m, vx, vy))
        return false;
    CScopedPhase phase(s, EKernelTimer::Other);
    CCopyList copies;
    copies.In(s.d_BoundaryDiskVelocityX, vx, m);
    copies.In(s.d_BoundaryDiskVelocityY, vy, m);
    copies.Run();
    return true;
}

bool SendEquationDataToDevice(CKernelArrays& s, const CHostEquationTerms& t)
{
    const int64_t n = s.d_DiskCount;
    if (!s.d_Allocated || !TermsFit(t, n))
        return false;
    CScopedPhase phase(s, EKernelTimer::SendEquationData);
    CCopyList copies;
// These go to the d_Step arrays. The d_Base arrays, which SendInitialDataToDevice fills from the
// constant terms, are left as they are.
#define VOREX_STEP_TERM_IN(Host, Kernel) copies.In(s.d_Step##Kernel, t.DiskTerm##Host, n);
    VOREX_EQUATION_TERMS(VOREX_STEP_TERM_IN)
#undef VOREX_STEP_TERM_IN
    copies.Run();
    return true;
}

bool SendStepLengthTermsToDevice(CKernelArrays& s, std::span<const double> massTerm,
                                 std::span<const double> inertiaTerm, const CHostEquationTerms& t)
{
    const int64_t n = s.d_DiskCount;
    if (!s.d_Allocated || !AllFit(n, massTerm, inertiaTerm) || !TermsFit(t, n))
        return false;
    CScopedPhase phase(s, EKernelTimer::Other);
    CCopyList copies;
    copies.In(s.d_DiskMassTerm, massTerm, n);
    copies.In(s.d_DiskInertiaTerm, inertiaTerm, n);
// Overwrites the same d_Base arrays that SendInitialDataToDevice filled, together with the mass
// and inertia terms, so that all of them belong to the same step length.
#define VOREX_BASE_TERM_IN(Host, Kernel) copies.In(s.d_Base##Kernel, t.DiskTerm##Host, n);
    VOREX_EQUATION_TERMS(VOREX_BASE_TERM_IN)
#undef VOREX_BASE_TERM_IN
    copies.Run();
    return true;
}

bool ExchangeEquationDataWithDevice(CKernelArrays& s, const CHostEquationTermArrays& t)
{
    const size_t n = static_cast<size_t>(s.d_DiskCount);
// The null test must come first, since && stops there before the size is read. Sizes must be
// exactly n, unlike in the copying calls, because a swap hands over the whole vector along with
// its length.
#define VOREX_TERM_EXCHANGES(Host, Kernel)                                                                             \
    &&t.DiskTerm##Host != nullptr&& t.DiskTerm##Host->size() == n&& s.d_Step##Kernel.size() == n
    if (!(s.d_Allocated VOREX_EQUATION_TERMS(VOREX_TERM_EXCHANGES)))
        return false;
#undef VOREX_TERM_EXCHANGES
    CScopedPhase phase(s, EKernelTimer::SendEquationData);
// Swaps storage instead of copying elements, so the cost does not grow with the disk count. The
// host vectors end up with the kernel's previous terms, which the caller should treat as old
// values, and a pointer taken earlier into either vector now belongs to the other side.
#define VOREX_TERM_EXCHANGE(Host, Kernel) t.DiskTerm##Host->swap(s.d_Step##Kernel);
    VOREX_EQUATION_TERMS(VOREX_TERM_EXCHANGE)
#undef VOREX_TERM_EXCHANGE
    return true;
}

bool SendLineContactIndicesToDevice(CKernelArrays& s, std::span<const int32_t> disks)
{
    // The count is kept as an int32_t, so a longer list is refused before the cast below could
    // change its value.
    if (!s.d_Allocated || disks.size() > static_cast<size_t>(INT32_MAX))
        return false;
    const int32_t n = s.d_DiskCount;
    // GatherLineContactData uses these values as disk indices without a further test, so a single
    // one outside 0 to n - 1 refuses the whole list. Duplicates are accepted, and so is an empty
    // list, which sets the count to 0.
    if (!std::all_of(disks.begin(), disks.end(), [n](int32_t d) { return d >= 0 && d < n; }))
        return false;
    CScopedPhase phase(s, EKernelTimer::SendLineContactIndices);
    CCopyList copies;
    const int32_t count = static_cast<int32_t>(disks.size());
    // With an unchanged count the arrays are reused, and the entries' terms and displacements keep
    // their values until they are next written. With a new count they all start from zero.
    if (count != s.d_LineContactCount)
    {
        try
        {
            // All the new arrays are allocated before the first swap. If memory runs out, the old
            // arrays and the old count are still intact and still match each other.
            std::vector<int32_t> disk(static_cast<size_t>(count));
#define VOREX_FRESH_VALUES(T, Name) std::vector<T> fresh##Name(static_cast<size_t>(count), T{});
            VOREX_LINE_CONTACT_VALUE_FIELDS(VOREX_FRESH_VALUES)
#undef VOREX_FRESH_VALUES
            s.d_LineContactDisk.swap(disk);
#define VOREX_TAKE_FRESH_VALUES(T, Name) s.d_##Name.swap(fresh##Name);
            VOREX_LINE_CONTACT_VALUE_FIELDS(VOREX_TAKE_FRESH_VALUES)
#undef VOREX_TAKE_FRESH_VALUES
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        s.d_LineContactCount = count;
    }
    // Needed in both cases: a newly allocated index array holds only zeros so far, and a reused
    // one holds the previous list.
    copies.In(s.d_LineContactDisk, disks, count);
    copies.Run();
    return true;
}

bool SendLineContactTermsToDevice(CKernelArrays& s, std::span<const double> uu, std::span<const double> uv,
                                  std::span<const double> vv)
{
    const int64_t l = s.d_LineContactCount;
    if (!s.d_Allocated || !AllFit(l, uu, uv, vv))
        return false;
    CScopedPhase phase(s, EKernelTimer::SendLineContactTerms);
    CCopyList copies;
    copies.In(s.d_LineContactStiffnessUU, uu, l);
    copies.In(s.d_LineContactStiffnessUV, uv, l);
    copies.In(s.d_LineContactStiffnessVV, vv, l);
    // The terms this overload does not receive are set to zero, otherwise values from an earlier
    // call of a fuller overload would stay in the entries.
    for (auto* terms : {&s.d_LineContactLoadU, &s.d_LineContactLoadV, &s.d_LineContactStiffnessUR,
                        &s.d_LineContactStiffnessVR, &s.d_LineContactStiffnessRR, &s.d_LineContactLoadR})
        std::fill(terms->begin(), terms->end(), 0.0);
    copies.Run();
    return true;
}

bool SendLineContactTermsToDevice(CKernelArrays& s, std::span<const double> uu, std::span<const double> uv,
                                  std::span<const double> vv, std::span<const double> loadU,
                                  std::span<const double> loadV)
{
    const int64_t l = s.d_LineContactCount;
    if (!s.d_Allocated || !AllFit(l, uu, uv, vv, loadU, loadV))
        return false;
    CScopedPhase phase(s, EKernelTimer::SendLineContactTerms);
    CCopyList copies;
    copies.In(s.d_LineContactStiffnessUU, uu, l);
    copies.In(s.d_LineContactStiffnessUV, uv, l);
    copies.In(s.d_LineContactStiffnessVV, vv, l);
    copies.In(s.d_LineContactLoadU, loadU, l);
    copies.In(s.d_LineContactLoadV, loadV, l);
    // As in the overload without loads, the terms not passed are cleared; here these are the ones
    // that involve rotation.
    for (auto* terms :
         {&s.d_LineContactStiffnessUR, &s.d_LineContactStiffnessVR, &s.d_LineContactStiffnessRR, &s.d_LineContactLoadR})
        std::fill(terms->begin(), terms->end(), 0.0);
    copies.Run();
    return true;
}

bool SendLineContactTermsToDevice(CKernelArrays& s, const CLineContactTermSpans& t)
{
    const int64_t l = s.d_LineContactCount;
    // This overload receives all nine terms, so nothing has to be cleared. Every view must hold an
    // element for each entry, also for terms that are zero throughout.
    if (!s.d_Allocated || !AllFit(l, t.UU, t.UV, t.UR, t.VV, t.VR, t.RR, t.LoadU, t.LoadV, t.LoadR))
        return false;
    CScopedPhase phase(s, EKernelTimer::SendLineContactTerms);
    CCopyList copies;
    copies.In(s.d_LineContactStiffnessUU, t.UU, l);
    copies.In(s.d_LineContactStiffnessUV, t.UV, l);
    copies.In(s.d_LineContactStiffnessUR, t.UR, l);
    copies.In(s.d_LineContactStiffnessVV, t.VV, l);
    copies.In(s.d_LineContactStiffnessVR, t.VR, l);
    copies.In(s.d_LineContactStiffnessRR, t.RR, l);
    copies.In(s.d_LineContactLoadU, t.LoadU, l);
    copies.In(s.d_LineContactLoadV, t.LoadV, l);
    copies.In(s.d_LineContactLoadR, t.LoadR, l);
    copies.Run();
    return true;
}

namespace
{

// The entries' displacements (and rotations, where rotation is given) gathered from their disks in
// one pass, into the kernel's entry arrays and the host's at once.
bool GatherLineContactData(CKernelArrays& s, std::span<double> dx, std::span<double> dy,
                           const std::span<double>* rotation)
{
    const int64_t l = s.d_LineContactCount;
    // The rotation view is tested only where one was given, so the short form of the call cannot
    // fail on it.
    if (!s.d_Allocated || !AllFit(l, dx, dy) || (rotation && !Fits(*rotation, l)))
        return false;
    CScopedPhase phase(s, EKernelTimer::GetLineContactData);
    double* const r = rotation ? rotation->data() : nullptr;
    ParallelForBlocks(l, s.m_StreamChunk, [&](int64_t e) {
        const int32_t d = s.d_LineContactDisk[e];
        // Each entry writes only its own elements and reads its disk's, so several entries may
        // share a disk while the blocks run in parallel. The host view and the kernel array get
        // the same value.
        dx[e] = s.d_LineContactDisplacementX[e] = s.d_DiskDisplacementX[d];
        dy[e] = s.d_LineContactDisplacementY[e] = s.d_DiskDisplacementY[d];
        // Without a rotation view the kernel's own entry rotations are not refreshed either, and
        // keep what an earlier call left there.
        if (r)
            r[e] = s.d_LineContactDisplacementR[e] = s.d_DiskRotation[d];
    });
    return true;
}

} // namespace

bool GetLineContactDataFromDevice(CKernelArrays& s, std::span<double> dx, std::span<double> dy)
{
    return GatherLineContactData(s, dx, dy, nullptr);
}

bool GetLineContactDataFromDevice(CKernelArrays& s, std::span<double> dx, std::span<double> dy,
                                  std::span<double> rotation)
{
    return GatherLineContactData(s, dx, dy, &rotation);
}

bool GetDisplacementIncrementsFromDevice(CKernelArrays& s, std::span<double> x, std::span<double> y,
                                         std::span<double> r)
{
    const int64_t n = s.d_DiskCount;
    if (!s.d_Allocated || !AllFit(n, x, y, r))
        return false;
    CScopedPhase phase(s, EKernelTimer::GetDisplacementIncrements);
    CCopyList copies;
    copies.Out(x, s.d_DiskDisplacementX, n);
    copies.Out(y, s.d_DiskDisplacementY, n);
    copies.Out(r, s.d_DiskRotation, n);
    copies.Run();
    return true;
}

bool GetDiskUpdateDataFromDevice(CKernelArrays& s, const CHostDiskUpdate& h)
{
    const int64_t n = s.d_DiskCount;
#define VOREX_DISK_FITS(T, Name) &&Fits(h.Name, n)
    if (!s.d_Allocated || !(true VOREX_DISK_READBACK_FIELDS(VOREX_DISK_FITS)))
        return false;
#undef VOREX_DISK_FITS
    CScopedPhase phase(s, EKernelTimer::GetDiskUpdateData);
    CCopyList copies;
// The views in h are const as members, but their elements can be written, so the results reach the
// host's arrays through them.
#define VOREX_DISK_OUT(T, Name) copies.Out(h.Name, s.d_##Name, n);
    VOREX_DISK_READBACK_FIELDS(VOREX_DISK_OUT)
#undef VOREX_DISK_OUT
    copies.Run();
    return true;
}

int32_t GetRedetectionFlagFromDevice(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::Other);
    return s.d_RedetectFlag;
}

double GetMaxDisplacementIncrementFromDevice(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::Other);
    // The value is the square of the length, so an increment of 0.2 is returned as 0.04.
    // UpdateDiskPositions renews it only at stop modes above 1; otherwise it is an earlier value.
    return s.d_MaxDisplacementIncrementSquared;
}

int32_t GetContactStateChangeCountFromDevice(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::Other);
    return s.d_ContactStateChanged;
}

int32_t GetDiskContactCountFromDevice(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::Other);
    // This is the number of slots, free ones included, and not the number of contacts. It is the
    // length the slot views for GetDiskContactDataFromDevice must have.
    return s.d_ContactSlotCount;
}

// The body of a read-back of one kind of record: its slot fields (slots elements each) and its
// per-disk list fields (N each). Every host view must be large enough, otherwise nothing is copied.
#define VOREX_SLOT_FITS(T, Name) &&Fits(h.Name, slots)
#define VOREX_LIST_FITS(T, Name) &&Fits(h.Name, n)
#define VOREX_SLOT_OUT(T, Name)  copies.Out(h.Name, s.d_##Name, slots);
#define VOREX_LIST_OUT(T, Name)  copies.Out(h.Name, s.d_##Name, n);
// The macro is a whole function body, return included, so nothing can follow it. It relies on the
// function's parameters being named s and h, and it declares slots, n and copies, the names that
// the four macros above use.
#define VOREX_READ_BACK_SLOTS_AND_LISTS(SLOT_FIELDS, LIST_FIELDS, slotCount)                                           \
    const int64_t slots = (slotCount), n = s.d_DiskCount;                                                              \
    if (!s.d_Allocated || !(true SLOT_FIELDS(VOREX_SLOT_FITS) LIST_FIELDS(VOREX_LIST_FITS)))                           \
        return false;                                                                                                  \
    CScopedPhase phase(s, EKernelTimer::Other);                                                                        \
    CCopyList copies;                                                                                                  \
    SLOT_FIELDS(VOREX_SLOT_OUT)                                                                                        \
    LIST_FIELDS(VOREX_LIST_OUT)                                                                                        \
    copies.Run();                                                                                                      \
    return true;

bool GetBondDataFromDevice(CKernelArrays& s, const CHostBondResults& h)
{
    VOREX_READ_BACK_SLOTS_AND_LISTS(VOREX_BOND_SLOT_READBACK_FIELDS, VOREX_BOND_LIST_FIELDS, s.d_BondCount)
}

// Copies d_ContactSlotCount slots, free slots between the disks' lists included.
bool GetDiskContactDataFromDevice(CKernelArrays& s, const CHostContactResults& h)
{
    VOREX_READ_BACK_SLOTS_AND_LISTS(VOREX_CONTACT_SLOT_READBACK_FIELDS, VOREX_CONTACT_LIST_READBACK_FIELDS,
                                    s.d_ContactSlotCount)
}

bool GetMicroCrackDataFromDevice(CKernelArrays& s, const CHostCrackResults& h)
{
    VOREX_READ_BACK_SLOTS_AND_LISTS(VOREX_CRACK_SLOT_FIELDS, VOREX_CRACK_LIST_READBACK_FIELDS, s.d_MicroCrackCount)
}

#undef VOREX_READ_BACK_SLOTS_AND_LISTS
#undef VOREX_SLOT_FITS
#undef VOREX_LIST_FITS
#undef VOREX_SLOT_OUT
#undef VOREX_LIST_OUT

bool GetBoltDataFromDevice(CKernelArrays& s, const CHostBoltResults& h)
{
    const int64_t g = s.d_BoltSegmentCount;
#define VOREX_SEGMENT_FITS(T, Name) &&Fits(h.Name, g)
    // Only segment fields are read back, so the number of segments is the one length to check.
    // Without bolts the answer is false and the host views stay untouched.
    if (!s.d_HasBolts || !(true VOREX_BOLT_SEGMENT_READBACK_FIELDS(VOREX_SEGMENT_FITS)))
        return false;
#undef VOREX_SEGMENT_FITS
    CScopedPhase phase(s, EKernelTimer::Other);
    CCopyList copies;
#define VOREX_SEGMENT_OUT(T, Name) copies.Out(h.Name, s.d_##Name, g);
    VOREX_BOLT_SEGMENT_READBACK_FIELDS(VOREX_SEGMENT_OUT)
#undef VOREX_SEGMENT_OUT
    copies.Run();
    return true;
}

} // namespace DiskDDASolver
