// One declarative table of options per verb: it reads the command line and
// writes the usage text, so the two cannot drift apart. The bash completion
// and the manual page list the same options; a test holds them to the
// tables.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace brackwen::cli {

// One option of a verb. An entry with an empty name starts a new group of
// options in the usage text.
struct Option {
  std::string name;                                     // "--lowpass"
  std::string value;                                    // the name of its value ("WL"); empty for a flag
  std::string help;                                     // lines of help, '\n' between them
  std::function<void(const std::string& value)> apply;  // throws UsageError
};

// The text of a verb around its options.
struct VerbText {
  const char* verb;      // "filter"
  const char* synopsis;  // what follows "brackwen filter" in the usage line
  const char* about;     // a paragraph before the options
  const char* notes;     // a paragraph after them (may be empty)
};

// --threads N: the threads of the transforms and the loops over the grid
// (1 to 1024; by default as many as the process may run on).
Option threadsOption(int& threads);

// --geographic: the grid's coordinates taken as longitude and latitude in
// degrees, for a file that carries no CRS.
Option geographicOption(bool& geographic);

// --edges mirror|none: the edge treatment (sets `mirror`).
Option edgesOption(bool& mirror);

// --band N: the band to read of an input of several bands.
Option bandOption(int& band);

// The one input file of a verb, from the words that are not options;
// throws UsageError when there is none or more than one.
std::string onlyInput(const std::vector<std::string>& files);

// The usage text: synopsis, about, the options with their help, notes, and
// where the manual is.
std::string usage(const VerbText& text, const std::vector<Option>& options);

// Applies the options of argv[1..argc) in the order given and collects the
// other words into `positional`. Returns false when --help (or -h) was
// asked. Throws UsageError for an unknown option or a missing value.
bool parseOptions(int argc, char** argv, const std::vector<Option>& options, std::vector<std::string>& positional);

}  // namespace brackwen::cli
