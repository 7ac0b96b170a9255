// Host-kernel copies. Every copy is element-wise, index k to index k.
#include "HostKernelTransfers.h"

#include "KernelParallel.h"
#include "KernelTiming.h"

#include <algorithm>
#include <new>

namespace DiskDDASolver {
namespace {

constexpr int64_t kCopyBlock = 1 << 15;

template <class T>
bool Fits(std::span<T> s, int64_t n) {
    return n <= 0 || static_cast<int64_t>(s.size()) >= n;
}

template <class T, class... Rest>
bool AllFit(int64_t n, std::span<T> first, Rest... rest) {
    if (!Fits(first, n)) return false;
    if constexpr (sizeof...(rest) > 0) return AllFit(n, rest...);
    return true;
}

// Copies n elements in blocks spread over the pool.
template <class T>
void CopyN(T* dst, const T* src, int64_t n) {
    if (n <= 0) return;
    const int64_t blocks = (n + kCopyBlock - 1) / kCopyBlock;
    ParallelFor(blocks, 0, [&](int64_t b) {
        const int64_t begin = b * kCopyBlock;
        const int64_t count = std::min(kCopyBlock, n - begin);
        std::copy_n(src + begin, count, dst + begin);
    });
}

template <class T>
void In(std::vector<T>& dst, std::span<const T> src, int64_t n) {
    CopyN(dst.data(), src.data(), n);
}

template <class T>
void Out(std::span<T> dst, const std::vector<T>& src, int64_t n) {
    CopyN(dst.data(), src.data(), n);
}

bool DisksFit(const CHostDiskArrays& h, int64_t n) {
#define VOREX_DISK_FITS(T, Name) &&Fits(h.Name, n)
    return true VOREX_DISK_UPLOAD_FIELDS(VOREX_DISK_FITS);
#undef VOREX_DISK_FITS
}

bool TermsFit(const CHostEquationTerms& t, int64_t n) {
    return AllFit(n, t.DiskTermUU, t.DiskTermUV, t.DiskTermUR, t.DiskTermVV, t.DiskTermVR, t.DiskTermRR,
                  t.DiskTermLoadU, t.DiskTermLoadV, t.DiskTermLoadR);
}

bool BondsFit(const CHostBondArrays& h, int64_t b, int64_t n) {
#define VOREX_SLOT_FITS(T, Name) &&Fits(h.Name, b)
#define VOREX_LIST_FITS(T, Name) &&Fits(h.Name, n)
    return true VOREX_BOND_SLOT_UPLOAD_FIELDS(VOREX_SLOT_FITS) VOREX_BOND_LIST_FIELDS(VOREX_LIST_FITS);
#undef VOREX_SLOT_FITS
#undef VOREX_LIST_FITS
}

bool ContactsFit(const CHostContactArrays& h, int64_t k, int64_t n) {
#define VOREX_SLOT_FITS(T, Name) &&Fits(h.Name, k)
#define VOREX_LIST_FITS(T, Name) &&Fits(h.Name, n)
    return true VOREX_CONTACT_SLOT_UPLOAD_FIELDS(VOREX_SLOT_FITS) VOREX_CONTACT_LIST_UPLOAD_FIELDS(VOREX_LIST_FITS);
#undef VOREX_SLOT_FITS
#undef VOREX_LIST_FITS
}

bool CracksFit(const CHostCrackArrays& h, int64_t q, int64_t n) {
    return AllFit(q, h.CrackX1, h.CrackY1, h.CrackX2, h.CrackY2) && AllFit(q, h.CrackType) &&
           AllFit(n, h.DiskCrackStart, h.DiskCrackCount);
}

}  // namespace

bool SendInitialDataToDevice(CKernelArrays& s, const CHostInitialData& h) {
    const int64_t n = s.d_DiskCount, m = s.d_BoundaryDiskCount, b = s.d_BondCount, k = s.d_ContactSlotCount,
                  q = s.d_MicroCrackCount;
    if (!s.d_Allocated || !DisksFit(h.Disks, n) || !Fits(h.BoundaryDiskIndex, m) || !BondsFit(h.Bonds, b, n) ||
        !ContactsFit(h.Contacts, k, n) || !TermsFit(h.ConstantTerms, n) || !CracksFit(h.Cracks, q, n))
        return false;
    CScopedPhase phase(s, EKernelTimer::Other);

#define VOREX_DISK_IN(T, Name) In(s.d_##Name, h.Disks.Name, n);
    VOREX_DISK_UPLOAD_FIELDS(VOREX_DISK_IN)
#undef VOREX_DISK_IN

    In(s.d_BoundaryDiskIndex, h.BoundaryDiskIndex, m);

#define VOREX_SLOT_IN(T, Name) In(s.d_##Name, h.Bonds.Name, b);
#define VOREX_LIST_IN(T, Name) In(s.d_##Name, h.Bonds.Name, n);
    VOREX_BOND_SLOT_UPLOAD_FIELDS(VOREX_SLOT_IN)
    VOREX_BOND_LIST_FIELDS(VOREX_LIST_IN)
#undef VOREX_SLOT_IN
#undef VOREX_LIST_IN

#define VOREX_SLOT_IN(T, Name) In(s.d_##Name, h.Contacts.Name, k);
#define VOREX_LIST_IN(T, Name) In(s.d_##Name, h.Contacts.Name, n);
    VOREX_CONTACT_SLOT_UPLOAD_FIELDS(VOREX_SLOT_IN)
    VOREX_CONTACT_LIST_UPLOAD_FIELDS(VOREX_LIST_IN)
#undef VOREX_SLOT_IN
#undef VOREX_LIST_IN

    const CHostEquationTerms& t = h.ConstantTerms;
    In(s.d_BaseDiagUU, t.DiskTermUU, n);
    In(s.d_BaseDiagUV, t.DiskTermUV, n);
    In(s.d_BaseDiagUR, t.DiskTermUR, n);
    In(s.d_BaseDiagVV, t.DiskTermVV, n);
    In(s.d_BaseDiagVR, t.DiskTermVR, n);
    In(s.d_BaseDiagRR, t.DiskTermRR, n);
    In(s.d_BaseLoadU, t.DiskTermLoadU, n);
    In(s.d_BaseLoadV, t.DiskTermLoadV, n);
    In(s.d_BaseLoadR, t.DiskTermLoadR, n);

    const CHostCrackArrays& cr = h.Cracks;
    In(s.d_MicroCrackX1, cr.CrackX1, q);
    In(s.d_MicroCrackY1, cr.CrackY1, q);
    In(s.d_MicroCrackX2, cr.CrackX2, q);
    In(s.d_MicroCrackY2, cr.CrackY2, q);
    In(s.d_MicroCrackType, cr.CrackType, q);
    In(s.d_DiskCrackStart, cr.DiskCrackStart, n);
    In(s.d_DiskCrackCount, cr.DiskCrackCount, n);
    return true;
}

bool SendBoltDataToDevice(CKernelArrays& s, const CHostBoltArrays& h) {
    const int64_t a = s.d_BoltCount, g = s.d_BoltSegmentCount, l = s.d_BoltLinkCount;
    if (!s.d_HasBolts || !AllFit(a, h.BoltSegmentBegin, h.BoltSegmentEnd) ||
        !AllFit(g, h.SegmentLength, h.SegmentInitialLength, h.SegmentForce, h.SegmentStiffness, h.SegmentEnd1X,
                h.SegmentEnd1Y, h.SegmentEnd2X, h.SegmentEnd2Y, h.SegmentPiece1X, h.SegmentPiece1Y,
                h.SegmentPiece2X, h.SegmentPiece2Y, h.TotalInitialLength, h.SegmentYieldLength,
                h.SegmentBreakLength, h.SegmentElasticStiffness, h.SegmentPlasticStiffness, h.SegmentDamping) ||
        !AllFit(g, h.SegmentDisk1, h.SegmentDisk2, h.SegmentState, h.SegmentAnchorMode, h.SegmentList) ||
        !AllFit(l, h.LinkStart, h.LinkEnd))
        return false;
    CScopedPhase phase(s, EKernelTimer::Other);
    In(s.d_BoltSegmentBegin, h.BoltSegmentBegin, a);
    In(s.d_BoltSegmentEnd, h.BoltSegmentEnd, a);
    In(s.d_BoltSegmentLength, h.SegmentLength, g);
    In(s.d_BoltSegmentInitialLength, h.SegmentInitialLength, g);
    In(s.d_BoltSegmentForce, h.SegmentForce, g);
    In(s.d_BoltSegmentStiffness, h.SegmentStiffness, g);
    In(s.d_BoltSegmentEnd1X, h.SegmentEnd1X, g);
    In(s.d_BoltSegmentEnd1Y, h.SegmentEnd1Y, g);
    In(s.d_BoltSegmentEnd2X, h.SegmentEnd2X, g);
    In(s.d_BoltSegmentEnd2Y, h.SegmentEnd2Y, g);
    In(s.d_BoltSegmentPiece1X, h.SegmentPiece1X, g);
    In(s.d_BoltSegmentPiece1Y, h.SegmentPiece1Y, g);
    In(s.d_BoltSegmentPiece2X, h.SegmentPiece2X, g);
    In(s.d_BoltSegmentPiece2Y, h.SegmentPiece2Y, g);
    In(s.d_BoltTotalInitialLength, h.TotalInitialLength, g);
    In(s.d_BoltSegmentYieldLength, h.SegmentYieldLength, g);
    In(s.d_BoltSegmentBreakLength, h.SegmentBreakLength, g);
    In(s.d_BoltSegmentElasticStiffness, h.SegmentElasticStiffness, g);
    In(s.d_BoltSegmentPlasticStiffness, h.SegmentPlasticStiffness, g);
    In(s.d_BoltSegmentDamping, h.SegmentDamping, g);
    In(s.d_BoltSegmentDisk1, h.SegmentDisk1, g);
    In(s.d_BoltSegmentDisk2, h.SegmentDisk2, g);
    In(s.d_BoltSegmentState, h.SegmentState, g);
    In(s.d_BoltSegmentAnchorMode, h.SegmentAnchorMode, g);
    In(s.d_BoltSegmentList, h.SegmentList, g);
    In(s.d_BoltLinkStart, h.LinkStart, l);
    In(s.d_BoltLinkEnd, h.LinkEnd, l);
    return true;
}

bool SendBoundaryDiskValuesToDevice(CKernelArrays& s, std::span<const double> vx, std::span<const double> vy) {
    const int64_t m = s.d_BoundaryDiskCount;
    if (!s.d_Allocated || !AllFit(m, vx, vy)) return false;
    CScopedPhase phase(s, EKernelTimer::Other);
    In(s.d_BoundaryDiskVelocityX, vx, m);
    In(s.d_BoundaryDiskVelocityY, vy, m);
    return true;
}

bool SendEquationDataToDevice(CKernelArrays& s, const CHostEquationTerms& t) {
    const int64_t n = s.d_DiskCount;
    if (!s.d_Allocated || !TermsFit(t, n)) return false;
    CScopedPhase phase(s, EKernelTimer::SendEquationData);
    In(s.d_StepDiagUU, t.DiskTermUU, n);
    In(s.d_StepDiagUV, t.DiskTermUV, n);
    In(s.d_StepDiagUR, t.DiskTermUR, n);
    In(s.d_StepDiagVV, t.DiskTermVV, n);
    In(s.d_StepDiagVR, t.DiskTermVR, n);
    In(s.d_StepDiagRR, t.DiskTermRR, n);
    In(s.d_StepLoadU, t.DiskTermLoadU, n);
    In(s.d_StepLoadV, t.DiskTermLoadV, n);
    In(s.d_StepLoadR, t.DiskTermLoadR, n);
    return true;
}

bool ExchangeEquationDataWithDevice(CKernelArrays& s, const CHostEquationTermArrays& t) {
    std::vector<double>* const host[] = {t.DiskTermUU, t.DiskTermUV,    t.DiskTermUR,    t.DiskTermVV,   t.DiskTermVR,
                                         t.DiskTermRR, t.DiskTermLoadU, t.DiskTermLoadV, t.DiskTermLoadR};
    std::vector<double>* const kernel[] = {&s.d_StepDiagUU, &s.d_StepDiagUV, &s.d_StepDiagUR,
                                           &s.d_StepDiagVV, &s.d_StepDiagVR, &s.d_StepDiagRR,
                                           &s.d_StepLoadU,  &s.d_StepLoadV,  &s.d_StepLoadR};
    const size_t n = static_cast<size_t>(s.d_DiskCount);
    if (!s.d_Allocated) return false;
    for (size_t k = 0; k < 9; ++k)
        if (host[k] == nullptr || host[k]->size() != n || kernel[k]->size() != n) return false;
    CScopedPhase phase(s, EKernelTimer::SendEquationData);
    for (size_t k = 0; k < 9; ++k) host[k]->swap(*kernel[k]);
    return true;
}

bool SendLineContactIndicesToDevice(CKernelArrays& s, std::span<const int32_t> disks) {
    if (!s.d_Allocated || disks.size() > static_cast<size_t>(INT32_MAX)) return false;
    const int32_t n = s.d_DiskCount;
    if (!std::all_of(disks.begin(), disks.end(), [n](int32_t d) { return d >= 0 && d < n; })) return false;
    CScopedPhase phase(s, EKernelTimer::SendLineContactIndices);
    const int32_t count = static_cast<int32_t>(disks.size());
    if (count != s.d_LineContactCount) {
        try {
            std::vector<int32_t> disk(static_cast<size_t>(count));
            std::vector<double> fresh[7];
            for (std::vector<double>& v : fresh) v.assign(static_cast<size_t>(count), 0.0);
            s.d_LineContactDisk.swap(disk);
            s.d_LineContactStiffnessUU.swap(fresh[0]);
            s.d_LineContactStiffnessUV.swap(fresh[1]);
            s.d_LineContactStiffnessVV.swap(fresh[2]);
            s.d_LineContactDisplacementX.swap(fresh[3]);
            s.d_LineContactDisplacementY.swap(fresh[4]);
            s.d_LineContactLoadU.swap(fresh[5]);
            s.d_LineContactLoadV.swap(fresh[6]);
        } catch (const std::bad_alloc&) {
            return false;
        }
        s.d_LineContactCount = count;
    }
    In(s.d_LineContactDisk, disks, count);
    return true;
}

bool SendLineContactTermsToDevice(CKernelArrays& s, std::span<const double> uu, std::span<const double> uv,
                                  std::span<const double> vv) {
    const int64_t l = s.d_LineContactCount;
    if (!s.d_Allocated || !AllFit(l, uu, uv, vv)) return false;
    CScopedPhase phase(s, EKernelTimer::SendLineContactTerms);
    In(s.d_LineContactStiffnessUU, uu, l);
    In(s.d_LineContactStiffnessUV, uv, l);
    In(s.d_LineContactStiffnessVV, vv, l);
    std::fill(s.d_LineContactLoadU.begin(), s.d_LineContactLoadU.end(), 0.0);
    std::fill(s.d_LineContactLoadV.begin(), s.d_LineContactLoadV.end(), 0.0);
    return true;
}

bool SendLineContactTermsToDevice(CKernelArrays& s, std::span<const double> uu, std::span<const double> uv,
                                  std::span<const double> vv, std::span<const double> loadU,
                                  std::span<const double> loadV) {
    const int64_t l = s.d_LineContactCount;
    if (!s.d_Allocated || !AllFit(l, uu, uv, vv, loadU, loadV)) return false;
    CScopedPhase phase(s, EKernelTimer::SendLineContactTerms);
    In(s.d_LineContactStiffnessUU, uu, l);
    In(s.d_LineContactStiffnessUV, uv, l);
    In(s.d_LineContactStiffnessVV, vv, l);
    In(s.d_LineContactLoadU, loadU, l);
    In(s.d_LineContactLoadV, loadV, l);
    return true;
}

bool GetLineContactDataFromDevice(CKernelArrays& s, std::span<double> dx, std::span<double> dy) {
    const int64_t l = s.d_LineContactCount;
    if (!s.d_Allocated || !AllFit(l, dx, dy)) return false;
    CScopedPhase phase(s, EKernelTimer::GetLineContactData);
    ParallelForBlocks(l, s.m_StreamChunk, [&](int64_t e) {
        const int32_t d = s.d_LineContactDisk[e];
        s.d_LineContactDisplacementX[e] = s.d_DiskDisplacementX[d];
        s.d_LineContactDisplacementY[e] = s.d_DiskDisplacementY[d];
    });
    Out(dx, s.d_LineContactDisplacementX, l);
    Out(dy, s.d_LineContactDisplacementY, l);
    return true;
}

bool GetDisplacementIncrementsFromDevice(CKernelArrays& s, std::span<double> x, std::span<double> y,
                                         std::span<double> r) {
    const int64_t n = s.d_DiskCount;
    if (!s.d_Allocated || !AllFit(n, x, y, r)) return false;
    CScopedPhase phase(s, EKernelTimer::GetDisplacementIncrements);
    Out(x, s.d_DiskDisplacementX, n);
    Out(y, s.d_DiskDisplacementY, n);
    Out(r, s.d_DiskRotation, n);
    return true;
}

bool GetDiskUpdateDataFromDevice(CKernelArrays& s, const CHostDiskUpdate& h) {
    const int64_t n = s.d_DiskCount;
#define VOREX_DISK_FITS(T, Name) &&Fits(h.Name, n)
    if (!s.d_Allocated || !(true VOREX_DISK_READBACK_FIELDS(VOREX_DISK_FITS))) return false;
#undef VOREX_DISK_FITS
    CScopedPhase phase(s, EKernelTimer::GetDiskUpdateData);
#define VOREX_DISK_OUT(T, Name) Out(h.Name, s.d_##Name, n);
    VOREX_DISK_READBACK_FIELDS(VOREX_DISK_OUT)
#undef VOREX_DISK_OUT
    return true;
}

int32_t GetRedetectionFlagFromDevice(CKernelArrays& s) {
    CScopedPhase phase(s, EKernelTimer::Other);
    return s.d_RedetectFlag;
}

double GetMaxDisplacementIncrementFromDevice(CKernelArrays& s) {
    CScopedPhase phase(s, EKernelTimer::Other);
    return s.d_MaxDisplacementIncrementSquared;
}

int32_t GetContactStateChangeCountFromDevice(CKernelArrays& s) {
    CScopedPhase phase(s, EKernelTimer::Other);
    return s.d_ContactStateChanged;
}

int32_t GetDiskContactCountFromDevice(CKernelArrays& s) {
    CScopedPhase phase(s, EKernelTimer::Other);
    return s.d_ContactSlotCount;
}

bool GetBondDataFromDevice(CKernelArrays& s, const CHostBondResults& h) {
    const int64_t b = s.d_BondCount, n = s.d_DiskCount;
#define VOREX_SLOT_FITS(T, Name) &&Fits(h.Name, b)
#define VOREX_LIST_FITS(T, Name) &&Fits(h.Name, n)
    if (!s.d_Allocated || !(true VOREX_BOND_SLOT_READBACK_FIELDS(VOREX_SLOT_FITS) VOREX_BOND_LIST_FIELDS(VOREX_LIST_FITS)))
        return false;
#undef VOREX_SLOT_FITS
#undef VOREX_LIST_FITS
    CScopedPhase phase(s, EKernelTimer::Other);
#define VOREX_SLOT_OUT(T, Name) Out(h.Name, s.d_##Name, b);
#define VOREX_LIST_OUT(T, Name) Out(h.Name, s.d_##Name, n);
    VOREX_BOND_SLOT_READBACK_FIELDS(VOREX_SLOT_OUT)
    VOREX_BOND_LIST_FIELDS(VOREX_LIST_OUT)
#undef VOREX_SLOT_OUT
#undef VOREX_LIST_OUT
    return true;
}

bool GetDiskContactDataFromDevice(CKernelArrays& s, const CHostContactResults& h) {
    const int64_t k = s.d_ContactSlotCount, n = s.d_DiskCount;
#define VOREX_SLOT_FITS(T, Name) &&Fits(h.Name, k)
#define VOREX_LIST_FITS(T, Name) &&Fits(h.Name, n)
    if (!s.d_Allocated ||
        !(true VOREX_CONTACT_SLOT_READBACK_FIELDS(VOREX_SLOT_FITS) VOREX_CONTACT_LIST_READBACK_FIELDS(VOREX_LIST_FITS)))
        return false;
#undef VOREX_SLOT_FITS
#undef VOREX_LIST_FITS
    CScopedPhase phase(s, EKernelTimer::Other);
#define VOREX_SLOT_OUT(T, Name) Out(h.Name, s.d_##Name, k);
#define VOREX_LIST_OUT(T, Name) Out(h.Name, s.d_##Name, n);
    VOREX_CONTACT_SLOT_READBACK_FIELDS(VOREX_SLOT_OUT)
    VOREX_CONTACT_LIST_READBACK_FIELDS(VOREX_LIST_OUT)
#undef VOREX_SLOT_OUT
#undef VOREX_LIST_OUT
    return true;
}

bool GetMicroCrackDataFromDevice(CKernelArrays& s, const CHostCrackResults& h) {
    const int64_t q = s.d_MicroCrackCount, n = s.d_DiskCount;
    if (!s.d_Allocated || !AllFit(q, h.CrackX1, h.CrackY1, h.CrackX2, h.CrackY2) || !Fits(h.CrackType, q) ||
        !Fits(h.DiskCrackCount, n))
        return false;
    CScopedPhase phase(s, EKernelTimer::Other);
    Out(h.CrackX1, s.d_MicroCrackX1, q);
    Out(h.CrackY1, s.d_MicroCrackY1, q);
    Out(h.CrackX2, s.d_MicroCrackX2, q);
    Out(h.CrackY2, s.d_MicroCrackY2, q);
    Out(h.CrackType, s.d_MicroCrackType, q);
    Out(h.DiskCrackCount, s.d_DiskCrackCount, n);
    return true;
}

bool GetBoltDataFromDevice(CKernelArrays& s, const CHostBoltResults& h) {
    const int64_t g = s.d_BoltSegmentCount;
    if (!s.d_HasBolts || !Fits(h.SegmentState, g) ||
        !AllFit(g, h.SegmentForce, h.SegmentEnd1X, h.SegmentEnd1Y, h.SegmentEnd2X, h.SegmentEnd2Y,
                h.SegmentPiece1X, h.SegmentPiece1Y, h.SegmentPiece2X, h.SegmentPiece2Y))
        return false;
    CScopedPhase phase(s, EKernelTimer::Other);
    Out(h.SegmentState, s.d_BoltSegmentState, g);
    Out(h.SegmentForce, s.d_BoltSegmentForce, g);
    Out(h.SegmentEnd1X, s.d_BoltSegmentEnd1X, g);
    Out(h.SegmentEnd1Y, s.d_BoltSegmentEnd1Y, g);
    Out(h.SegmentEnd2X, s.d_BoltSegmentEnd2X, g);
    Out(h.SegmentEnd2Y, s.d_BoltSegmentEnd2Y, g);
    Out(h.SegmentPiece1X, s.d_BoltSegmentPiece1X, g);
    Out(h.SegmentPiece1Y, s.d_BoltSegmentPiece1Y, g);
    Out(h.SegmentPiece2X, s.d_BoltSegmentPiece2X, g);
    Out(h.SegmentPiece2Y, s.d_BoltSegmentPiece2Y, g);
    return true;
}

}  // namespace DiskDDASolver
