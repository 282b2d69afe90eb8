#include "workbench/commands.h"

#include <cstdio>
#include <string>

namespace brackwen::cli {

int runWorkbench(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "filter") return filterCommand(argc - 1, argv + 1);
  if (verb == "spectrum") return spectrumCommand(argc - 1, argv + 1);
  if (verb == "view") return viewCommand(argc - 1, argv + 1);
  std::fprintf(stderr, "brackwen: '%s' is not a workbench command (filter, spectrum, view)\n", verb.c_str());
  return 2;
}

}  // namespace brackwen::cli
