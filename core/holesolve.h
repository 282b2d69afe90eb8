// The blank fill solved outright, one separate group of holes at a time.
#pragma once
#include <cstddef>
#include <vector>

namespace brackwen {

// Fills the NaN nodes of the rows x cols values that lie in groups of at
// most `most` nodes with the fill of fillBlanks (core/treatment.h), solved
// exactly (in double precision, by Cholesky factorisation). Holes within three steps of each
// other are one group: the sum ties them, and nothing else does. Larger groups, and a group the data do not fix (too
// few data around it), are left NaN: returns false when there are any.
// Works on `threads` threads; the result does not depend on their number.
bool solveHoleGroups(std::vector<float>& z, int rows, int cols, int threads, std::size_t most);

// The same fill in O(n): the nodes a few steps from the data are solved
// exactly, with the nodes deeper in the holes held at the fill of every
// other node of every other row (found the same way), interpolated.
// What solveHoleGroups leaves NaN on any level stays NaN; returns false
// when there is any.
bool solveHoles(std::vector<float>& z, int rows, int cols, int threads, std::size_t most);

}  // namespace brackwen
