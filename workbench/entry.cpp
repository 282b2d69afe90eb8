// The entry of the workbench module, which the program opens for the verbs
// filter, spectrum and view.
#include <cstdio>
#include <exception>

#include "workbench/commands.h"

extern "C" __attribute__((visibility("default"))) int brackwen_workbench(int argc, char** argv) {
  try {
    return bw::wb::runWorkbench(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brackwen: %s\n", e.what());
    return 1;
  }
}
