// The floor of a filter job: the least any program must do for it. The
// grid read by the workbench's own reader on the same threads, copied into
// an array of the workbench's transform length, transformed forward and
// back by the same transform, cut back to the grid and written by the
// workbench's own writer in the same format. scripts/bench-workbench.sh
// times it beside the workbench.
//
//   brackwen_floor INPUT OUTPUT [THREADS]
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "brackwen/error.h"
#include "brackwen/io.h"
#include "core/treatment.h"
#include "core/workspace.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: brackwen_floor INPUT OUTPUT [THREADS]\n");
    return 2;
  }
  const int threads = brackwen::threadsFor(argc > 3 ? std::atoi(argv[3]) : 0);
  brackwen::Grid g;
  try {
    g = brackwen::readGrid(argv[1], 0, threads);
  } catch (const brackwen::Error& e) {
    std::fprintf(stderr, "brackwen_floor: %s\n", e.what());
    return 1;
  }
  const int cols = g.cols, rows = g.rows;
  std::vector<float>& z = g.z;

  brackwen::Workspace ws(brackwen::transformLength(rows, true), brackwen::transformLength(cols, true), threads);
  brackwen::parallelRows(ws.rows(), ws.threads(), [&](long from, long to) {
    for (long r = from; r < to; ++r)
      for (long c = 0; c < ws.cols(); ++c)
        ws.row(r)[c] = r < rows && c < cols ? z[static_cast<std::size_t>(r) * cols + c] : 0.0;
  });
  ws.forward();
  ws.inverse();
  const double scale = 1.0 / (static_cast<double>(ws.rows()) * static_cast<double>(ws.cols()));
  brackwen::parallelRows(rows, ws.threads(), [&](long from, long to) {
    for (long r = from; r < to; ++r)
      for (long c = 0; c < cols; ++c)
        z[static_cast<std::size_t>(r) * cols + c] = static_cast<float>(ws.row(r)[c] * scale);
  });
  try {
    brackwen::writeGrid(g, argv[2], brackwen::outputFormat(argv[2], ""));
  } catch (const brackwen::Error& e) {
    std::fprintf(stderr, "brackwen_floor: %s\n", e.what());
    return 1;
  }
  return 0;
}
