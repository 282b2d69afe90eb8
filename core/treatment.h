// What is done to a grid before its transform and undone after it: the
// best-fit plane removed, the blanks filled smoothly from the data around
// them, and the extension by mirror symmetry through the edges, tapered to
// zero in the margin, that makes the grid seamless when the transform
// repeats it.
#pragma once
#include <cstdint>
#include <vector>

#include "brackwen/grid.h"

namespace brackwen {

class ThreadPool;

// z = a + bx (c - c0) + by (r - r0), in node indices about the centre.
struct TrendPlane {
  double a = 0, bx = 0, by = 0, c0 = 0, r0 = 0;
  double at(int r, int c) const { return a + bx * (c - c0) + by * (r - r0); }
};

// The plane of least absolute deviations from the non-blank nodes of the
// grid's edges (the least-squares plane of all its nodes when those lie on
// one line). With it removed the edges lie near zero, where the tapered
// extension ends, so the extension adds the least that is not in the data;
// an anomaly that reaches one edge does not tilt it. Needs at least one
// non-blank node.
TrendPlane fitPlane(const Grid& g);

// The least-squares plane of all the non-blank nodes (their mean when they
// lie on one line). Needs at least one non-blank node.
TrendPlane leastSquaresPlane(const Grid& g);

// Replaces every NaN of the rows x cols values by the surface through the
// data whose curvature (its Laplacian) changes least from node to node: a
// spline one order smoother than minimum curvature, which keeps the rounded
// shape of an anomaly across a hole. Solved exactly (sparse factorisation,
// in double precision) within 8 nodes of the data, deeper in the holes
// from the same fill of every other node of every other row; a group of
// holes too large to factorise is relaxed iteratively instead, to a
// fraction of a percent of the data's range. The data are not changed;
// the result does not depend on the number of threads. Works on `threads` threads (0: as many as the
// process may run on). Needs at least one value that is not NaN.
void fillBlanks(std::vector<float>& z, int rows, int cols, int threads = 0);
// The same on the threads of `pool`.
void fillBlanks(std::vector<float>& z, int rows, int cols, ThreadPool& pool);

// The transform length for n nodes: n itself without extension, else the
// smallest of the lengths that transform fast (no prime factor above 7, at
// most 3^3, 5^2 and 7 and their product at most 315) that leaves a margin of
// at least half the grid (16 nodes at the least).
long transformLength(long n, bool extend);

// The lengths from..to that transformLength may give, in increasing order.
std::vector<long> transformLengths(long from, long to);

// The extension along one axis. Node t of the transform is node edge[t] of
// the grid on the grid (mirror[t] < 0); in the margin it is the grid
// reflected through its edge node, 2 * node edge[t] - node mirror[t], which
// continues both the values and their slope. Every node is then multiplied
// by weight[t]: 1 on the grid, falling as a half cosine to 0 towards the
// middle of the margin, where the repeated grid joins itself.
struct AxisExtension {
  std::vector<int> edge, mirror;
  std::vector<double> weight;
};
AxisExtension extendAxis(int n, long N);

}  // namespace brackwen
