// Writes the grid the blank fill is timed on (bench/holedgrid.h), with its
// holes or, with --whole, without them, for scripts/bench-workbench.sh to
// time whole runs of the workbench on.
//
//   brackwen_holes OUTPUT [--whole]
#include <cstdio>
#include <cstring>

#include "bench/holedgrid.h"
#include "brackwen/error.h"
#include "brackwen/io.h"

int main(int argc, char** argv) {
  if (argc < 2 || (argc == 3 && std::strcmp(argv[2], "--whole") != 0) || argc > 3) {
    std::fprintf(stderr, "usage: brackwen_holes OUTPUT [--whole]\n");
    return 2;
  }
  try {
    brackwen::Grid g = bw::bench::holedGrid(2, argc == 3 ? 0 : 64);
    brackwen::writeGrid(g, argv[1], brackwen::outputFormat(argv[1], ""));
  } catch (const brackwen::Error& e) {
    std::fprintf(stderr, "brackwen_holes: %s\n", e.what());
    return 1;
  }
  return 0;
}
