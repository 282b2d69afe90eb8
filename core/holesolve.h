// The blank fill solved outright, one separate group of holes at a time.
#pragma once
#include <cstddef>
#include <vector>

#include "core/threadpool.h"

namespace brackwen {

// Fills the NaN nodes of the rows x cols values with the fill of
// fillBlanks (core/treatment.h). Holes within three steps of each other are
// one group: the sum ties them, and nothing else does. The nodes a few
// steps from the data are solved exactly (in double precision, by Cholesky
// factorisation, a group at a time), with the nodes deeper in the holes held
// at the fill of every other node of every other row (found the same way),
// interpolated. Groups of more than `most` nodes, and a group the data do
// not fix (too few data around it), are left NaN: returns false when there
// are any. Works on the threads of `pool`; the result does not depend on
// their number.
bool solveHoles(std::vector<float>& z, int rows, int cols, ThreadPool& pool, std::size_t most);

}  // namespace brackwen
