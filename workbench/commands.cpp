/*
 * Finds the first argument in a table of verbs and passes the command line on to the matching
 * function, whose exit status it returns.
 */
#include "workbench/commands.h"

#include <cstdio>
#include <string>

namespace brackwen::cli {

namespace {

struct Verb {
  const char* name;
  int (*command)(int argc, char** argv);
};

// One row a verb.
constexpr Verb kVerbs[] = {
    {"filter", filterCommand},     {"spectrum", spectrumCommand}, {"view", viewCommand},
    {"menugrid", menugridCommand}, {"info", infoCommand},         {"separate", separateCommand},
};

}  // namespace

int runWorkbench(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  for (const Verb& v : kVerbs)
    if (verb == v.name) return v.command(argc - 1, argv + 1);
  // Reached for an unknown verb and also for none, which is reported as ''.
  std::string names;
  for (const Verb& v : kVerbs) names += names.empty() ? v.name : std::string(", ") + v.name;
  std::fprintf(stderr, "brackwen: '%s' is not a workbench command (%s)\n", verb.c_str(), names.c_str());
  return 2;
}

}  // namespace brackwen::cli
