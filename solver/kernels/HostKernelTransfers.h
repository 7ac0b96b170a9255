// Copies between the solver's host arrays and the kernel state, in the manner of device transfers.
#pragma once

#include "KernelArrays.h"

#include <cstdint>
#include <span>
#include <vector>

namespace DiskDDASolver
{

// Views of the host arrays, named as the solver names them. Counts come from the kernel state
// (set at allocation); each view must hold at least that many elements, otherwise the operation
// copies nothing and returns false.

// Per-disk arrays copied once at the start (N elements each), in the order of the upload list.
struct CHostDiskArrays
{
#define VOREX_HOST_DISK_VIEW(T, Name) std::span<const T> Name;
    VOREX_DISK_UPLOAD_FIELDS(VOREX_HOST_DISK_VIEW)
#undef VOREX_HOST_DISK_VIEW
};

// The nine per-disk equation-term arrays (N elements each), in upload order.
struct CHostEquationTerms
{
#define VOREX_HOST_TERM_VIEW(Host, Kernel) std::span<const double> DiskTerm##Host;
    VOREX_EQUATION_TERMS(VOREX_HOST_TERM_VIEW)
#undef VOREX_HOST_TERM_VIEW
};

// Bond slots (B elements) and per-disk bond lists (N elements), in the order of the lists.
struct CHostBondArrays
{
#define VOREX_HOST_BOND_VIEW(T, Name) std::span<const T> Name;
    VOREX_BOND_SLOT_UPLOAD_FIELDS(VOREX_HOST_BOND_VIEW)
    VOREX_BOND_LIST_FIELDS(VOREX_HOST_BOND_VIEW)
#undef VOREX_HOST_BOND_VIEW
};

// Contact slots (K elements) and per-disk contact lists (N elements), in the order of the lists.
struct CHostContactArrays
{
#define VOREX_HOST_CONTACT_VIEW(T, Name) std::span<const T> Name;
    VOREX_CONTACT_SLOT_UPLOAD_FIELDS(VOREX_HOST_CONTACT_VIEW)
    VOREX_CONTACT_LIST_UPLOAD_FIELDS(VOREX_HOST_CONTACT_VIEW)
#undef VOREX_HOST_CONTACT_VIEW
};

// Micro-crack slots (Q elements) and per-disk crack lists (N elements).
struct CHostCrackArrays
{
#define VOREX_HOST_CRACK_VIEW(T, Name) std::span<const T> Name;
    VOREX_CRACK_SLOT_FIELDS(VOREX_HOST_CRACK_VIEW)
    VOREX_CRACK_LIST_FIELDS(VOREX_HOST_CRACK_VIEW)
#undef VOREX_HOST_CRACK_VIEW
};

struct CHostInitialData
{
    CHostDiskArrays Disks;
    std::span<const int32_t> BoundaryDiskIndex; // M elements
    CHostBondArrays Bonds;
    CHostContactArrays Contacts;
    CHostEquationTerms ConstantTerms; // the constant terms, which become the base arrays
    CHostCrackArrays Cracks;
};

// Bolt arrays of the bolt preparation, in the kernel's field order: per bolt, per segment, per
// segment group.
struct CHostBoltArrays
{
#define VOREX_HOST_BOLT_VIEW(T, Name) std::span<const T> Name;
    VOREX_BOLT_FIELDS(VOREX_HOST_BOLT_VIEW)
    VOREX_BOLT_SEGMENT_FIELDS(VOREX_HOST_BOLT_VIEW)
    VOREX_BOLT_LINK_FIELDS(VOREX_HOST_BOLT_VIEW)
#undef VOREX_HOST_BOLT_VIEW
};

// Host arrays that receive the disk state after an update (N elements each).
struct CHostDiskUpdate
{
#define VOREX_HOST_DISK_RESULT(T, Name) std::span<T> Name;
    VOREX_DISK_READBACK_FIELDS(VOREX_HOST_DISK_RESULT)
#undef VOREX_HOST_DISK_RESULT
};

struct CHostBondResults
{
#define VOREX_HOST_BOND_RESULT(T, Name) std::span<T> Name;
    VOREX_BOND_SLOT_READBACK_FIELDS(VOREX_HOST_BOND_RESULT)
    VOREX_BOND_LIST_FIELDS(VOREX_HOST_BOND_RESULT)
#undef VOREX_HOST_BOND_RESULT
};

struct CHostContactResults
{
#define VOREX_HOST_CONTACT_RESULT(T, Name) std::span<T> Name;
    VOREX_CONTACT_SLOT_READBACK_FIELDS(VOREX_HOST_CONTACT_RESULT)
    VOREX_CONTACT_LIST_READBACK_FIELDS(VOREX_HOST_CONTACT_RESULT)
#undef VOREX_HOST_CONTACT_RESULT
};

struct CHostCrackResults
{
#define VOREX_HOST_CRACK_RESULT(T, Name) std::span<T> Name;
    VOREX_CRACK_SLOT_FIELDS(VOREX_HOST_CRACK_RESULT)
    VOREX_CRACK_LIST_READBACK_FIELDS(VOREX_HOST_CRACK_RESULT)
#undef VOREX_HOST_CRACK_RESULT
};

struct CHostBoltResults
{
#define VOREX_HOST_BOLT_RESULT(T, Name) std::span<T> Name;
    VOREX_BOLT_SEGMENT_READBACK_FIELDS(VOREX_HOST_BOLT_RESULT)
#undef VOREX_HOST_BOLT_RESULT
};

// Host to kernels.
bool SendInitialDataToDevice(CKernelArrays& state, const CHostInitialData& host);
bool SendBoltDataToDevice(CKernelArrays& state, const CHostBoltArrays& host);
bool SendBoundaryDiskValuesToDevice(CKernelArrays& state, std::span<const double> velocityX,
                                    std::span<const double> velocityY);
bool SendEquationDataToDevice(CKernelArrays& state, const CHostEquationTerms& terms);
// A new length of step: the disks' inertia terms (2m/dt and their rotational share) and the
// constant terms of the system.
bool SendStepLengthTermsToDevice(CKernelArrays& state, std::span<const double> massTerm,
                                 std::span<const double> inertiaTerm, const CHostEquationTerms& constantTerms);
// The nine step-term arrays the host fills each step, in upload order, exchanged with the kernel's
// step arrays instead of copied: afterwards the kernels hold the host's terms and the host holds
// the arrays of the step before, which it clears before it adds the next step's terms. False,
// with nothing exchanged, unless every array holds exactly N elements.
struct CHostEquationTermArrays
{
#define VOREX_HOST_TERM_ARRAY(Host, Kernel) std::vector<double>* DiskTerm##Host = nullptr;
    VOREX_EQUATION_TERMS(VOREX_HOST_TERM_ARRAY)
#undef VOREX_HOST_TERM_ARRAY
};
bool ExchangeEquationDataWithDevice(CKernelArrays& state, const CHostEquationTermArrays& terms);
// Sets the line-contact entries to the host's disk indices; the arrays are reallocated (and the
// stiffness and displacement values zeroed) only when the count changes. False, with nothing
// changed, when an index is not a disk or memory runs out.
bool SendLineContactIndicesToDevice(CKernelArrays& state, std::span<const int32_t> disks);
// The stiffness terms of contacts closed in the last open-close pass (their loads to 0), or the
// stiffness terms with the closing loads of those contacts.
bool SendLineContactTermsToDevice(CKernelArrays& state, std::span<const double> stiffnessUU,
                                  std::span<const double> stiffnessUV, std::span<const double> stiffnessVV);
bool SendLineContactTermsToDevice(CKernelArrays& state, std::span<const double> stiffnessUU,
                                  std::span<const double> stiffnessUV, std::span<const double> stiffnessVV,
                                  std::span<const double> loadU, std::span<const double> loadV);
// All terms one open-close pass changes of the entries' disks (the 3x3 block and the loads).
struct CLineContactTermSpans
{
    std::span<const double> UU, UV, UR, VV, VR, RR, LoadU, LoadV, LoadR;
};
bool SendLineContactTermsToDevice(CKernelArrays& state, const CLineContactTermSpans& terms);

// Kernels to host.
bool GetLineContactDataFromDevice(CKernelArrays& state, std::span<double> displacementX,
                                  std::span<double> displacementY);
// The same with the entries' disks' trial rotations.
bool GetLineContactDataFromDevice(CKernelArrays& state, std::span<double> displacementX,
                                  std::span<double> displacementY, std::span<double> rotation);
bool GetDisplacementIncrementsFromDevice(CKernelArrays& state, std::span<double> x, std::span<double> y,
                                         std::span<double> rotation);
bool GetDiskUpdateDataFromDevice(CKernelArrays& state, const CHostDiskUpdate& host);
int32_t GetRedetectionFlagFromDevice(CKernelArrays& state);
double GetMaxDisplacementIncrementFromDevice(CKernelArrays& state); // squared; the caller takes the root
int32_t GetContactStateChangeCountFromDevice(CKernelArrays& state);
int32_t GetDiskContactCountFromDevice(CKernelArrays& state);
bool GetBondDataFromDevice(CKernelArrays& state, const CHostBondResults& host);
// Copies d_ContactSlotCount slots, free slots between the disks' lists included.
bool GetDiskContactDataFromDevice(CKernelArrays& state, const CHostContactResults& host);
bool GetMicroCrackDataFromDevice(CKernelArrays& state, const CHostCrackResults& host);
bool GetBoltDataFromDevice(CKernelArrays& state, const CHostBoltResults& host);

} // namespace DiskDDASolver
