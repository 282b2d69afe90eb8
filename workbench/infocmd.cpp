// brackwen info INPUT [--geographic] [--units map|grid]
#include <string>
#include <vector>

#include "brackwen/facts.h"
#include "workbench/args.h"
#include "workbench/commands.h"
#include "workbench/options.h"
#include "workbench/summary.h"

namespace brackwen::cli {

namespace {

constexpr VerbText kText{
    "info",
    "INPUT [--geographic]",
    "Tells what filter, separate and spectrum will assume about the grid: its\n"
    "size, spacing in map units and metres, coordinate system, the units of\n"
    "its values, packing, blanks, range, and the shortest and longest\n"
    "wavelengths it resolves, in the words of their summary.",
    "",
};

struct InfoJob {
  std::string input;
  bool geographic = false;
};

// The option writes straight into job through a reference, so job has to outlive the returned
// options and stay at the same address.
std::vector<Option> infoOptions(InfoJob& job) {
  return {
      geographicOption(job.geographic),
  };
}

// Returns false when help was asked for, leaving job.input empty. Otherwise the command line must
// name exactly one file, or onlyInput throws UsageError.
bool parseInfo(int argc, char** argv, InfoJob& job, const std::vector<Option>& options) {
  std::vector<std::string> files;
  if (!parseOptions(argc, argv, options, files)) return false;
  job.input = onlyInput(files);
  return true;
}

}  // namespace

int infoCommand(int argc, char** argv) {
  InfoJob job;
  const std::vector<Option> options = infoOptions(job);
  return runVerb(
      kText.verb, usage(kText, options), [&] { return parseInfo(argc, argv, job, options); },
      [&] {
        const Grid g = readInput(job.input, job.geographic);
        // An error from working out or printing the facts is thrown again with its code kept and
        // the input's path put before its message. The read stands outside the try, so its errors
        // pass through without this prefix.
        try {
          const GridFacts facts = gridFacts(g, false);
          printLines(gridLines(job.input, g, facts), true);
          printLines(gridWarnings(facts), true);
        } catch (const Error& e) {
          throw Error(e.code(), job.input + ": " + e.what());
        }
      },
      job.input);
}

}  // namespace brackwen::cli
