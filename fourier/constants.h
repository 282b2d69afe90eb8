// The numbers the engine, the filters and the view geometry compute with,
// written once. Results depend on these exact 4-byte values.
#pragma once

namespace bw {

// 2 pi for the cosine tables of the transforms: the 4-byte real nearest to
// 2 pi, so that the twiddles are as exact as the format allows.
inline constexpr float kTwoPiTables = 6.2831855f;

// 2 pi as the continuation and derivative operators take it, to six
// figures: not the table's value, and their factors depend on the
// difference.
inline constexpr float kTwoPiOperators = 6.28318f;

// One degree in radians, for every angle typed or shown in degrees.
inline constexpr float kDegree = 0.0174533f;

}  // namespace bw
