// The tolerances of the post-processor's geometry and force evaluation, one per meaning.
#pragma once

namespace PostTolerance
{
// A length (m) at or below which a distance, segment, square side, overlap difference or shear
// displacement counts as zero.
inline constexpr double kZeroLength = 1e-14;
// A unit-vector component (or a sum of component differences) below which a direction counts as
// lying along a line, or two directions as the same.
inline constexpr double kZeroDirection = 1e-14;
// A friction coefficient at or below which a contact carries no friction force.
inline constexpr double kZeroFriction = 1e-14;
} // namespace PostTolerance
