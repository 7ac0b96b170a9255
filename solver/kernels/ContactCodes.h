// The codes a disk-disk contact carries in its state and rolling-mode slots (the task file and the
// process file store the same values).
#pragma once

#include <cstdint>

namespace DiskDDASolver
{

// d_ContactState. Re-detection marks a contact it finds again by adding kContactFoundAgain to a
// state below ClosedThisStep and takes the mark off when the lists are rebuilt.
enum class EContactState : int32_t
{
    New = -1,             // found, no terms computed yet; the update leaves it alone
    Open = 0,             // apart: no spring
    NormalSpringOnly = 1, // in touch without friction
    Stuck = 2,            // normal and shear springs
    Sliding = 3,          // friction force along the stored slide direction
    SlipDetected = 4,     // the shear spring exceeded the friction limit in the last update
    ClosedThisStep = 5,   // closed by this step's terms or open-close check
};
inline constexpr int32_t kContactFoundAgain = 10;

// Tangential terms a closed contact holds in the assembled system of the step
// (CKernelArrays::m_ContactTangentTerms): none, the friction load of a sliding contact along its
// slide direction, or the shear spring of a locked contact (with the force of its stored shear
// displacement). A contact whose sliding starts in this step (state 4) is assembled sliding without
// the friction load: FrictionPending.
enum class ETangentTerms : uint8_t
{
    None = 0,
    Friction = 1,
    ShearSpring = 2,
    FrictionPending = 3,
};
inline constexpr uint8_t kTangentTermsMask = 3;
// Set in the same entry for a contact the open-close passes closed from a gap in this step.
inline constexpr uint8_t kClosedInPasses = 4;
// Each change the open-close passes make to a contact (its tangential terms, or opening it again)
// adds this to its entry.
inline constexpr uint8_t kTangentChangeCount = 8;

// d_ContactRollingMode.
enum class ERollingMode : int32_t
{
    None = 0,
    FrictionMoment = 1, // a rolling friction moment opposing the relative rotation
    Spring = 2,         // a rolling spring on the accumulated relative rotation
};

constexpr int32_t Code(EContactState state) { return static_cast<int32_t>(state); }
constexpr int32_t Code(ERollingMode mode) { return static_cast<int32_t>(mode); }
constexpr uint8_t Code(ETangentTerms terms) { return static_cast<uint8_t>(terms); }

} // namespace DiskDDASolver
