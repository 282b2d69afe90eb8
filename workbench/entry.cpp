// The entry of the workbench module, which the program opens for the verbs
// filter, spectrum and view. No exception leaves it: the program and the
// module may each have a C++ runtime of their own.
#include <cstdio>
#include <exception>

#include "workbench/commands.h"

extern "C" __attribute__((visibility("default"))) int brackwen_workbench(int argc, char** argv) {
  try {
    return brackwen::cli::runWorkbench(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brackwen: %s\n", e.what());
  } catch (...) {
    std::fputs("brackwen: internal error in the workbench\n", stderr);
  }
  return 1;
}
