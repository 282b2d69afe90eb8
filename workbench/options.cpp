/*
 * Turns a verb's table of options into both its help text and its parser, so the two cannot list
 * different options. Each option carries a callback that stores its value in a variable of the
 * caller, held by reference, which must therefore outlive the option. parseOptions matches words
 * to options and runs the callbacks in command-line order, collecting the other words for the
 * caller to check. Bad input ends in UsageError.
 */
#include "workbench/options.h"

#include <algorithm>
#include <sstream>

#include "workbench/args.h"

namespace brackwen::cli {

namespace {

constexpr std::size_t kHelpColumn = 26;  // where the help of an option starts

std::string heading(const Option& o) { return o.value.empty() ? o.name : o.name + " " + o.value; }

}  // namespace

Option threadsOption(int& threads) {
  return {"--threads", "N", "threads to work on (default: every processor\nthis process may run on)",
          [&threads](const std::string& v) {
            const long n = parseWhole("--threads", v);
            // Checked while still a long, so the narrowing to int below cannot change the value.
            if (n < 1 || n > 1024) throw UsageError("--threads: give 1 to 1024 threads, not " + v);
            threads = static_cast<int>(n);
          }};
}

Option geographicOption(bool& geographic) {
  return {"--geographic", "",
          "take the grid's coordinates as longitude and\nlatitude in degrees (for a file without a CRS)",
          [&geographic](const std::string&) { geographic = true; }};
}

Option edgesOption(bool& mirror) {
  return {"--edges", "mirror|none",
          "remove the best-fit plane, extend by mirror\nsymmetry and taper (default); or transform the grid\nas it "
          "is, periodically",
          [&mirror](const std::string& v) {
            if (v != "mirror" && v != "none") throw UsageError("--edges takes mirror or none, not '" + v + "'");
            mirror = v == "mirror";
          }};
}

Option bandOption(int& band) {
  return {"--band", "N", "the band to read of an input of several bands",
          [&band](const std::string& v) { band = parseBand(v); }};
}

std::string onlyInput(const std::vector<std::string>& files) {
  if (files.empty()) throw UsageError("give an input grid file");
  if (files.size() > 1) throw UsageError("unexpected argument '" + files[1] + "'");
  return files[0];
}

std::string usage(const VerbText& text, const std::vector<Option>& options) {
  std::ostringstream o;
  o << "Usage: brackwen " << text.verb << ' ' << text.synopsis << "\n\n" << text.about << "\n\n";
  for (const Option& opt : options) {
    // An entry without a name only puts a blank line between groups of options in the help.
    if (opt.name.empty()) {
      o << '\n';
      continue;
    }
    std::string head = "  " + heading(opt);
    std::istringstream lines(opt.help);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
      // A heading of up to 25 characters shares the line with its help, leaving at least one
      // space: "  --threads N" is 13 long and gets 13 spaces. A longer one, such as "  --region
      // XMIN,XMAX,YMIN,YMAX" at 30, takes its own line, which also keeps the unsigned subtraction
      // below from wrapping.
      if (first && head.size() + 1 > kHelpColumn) o << head << '\n', head.clear();
      const std::string lead = first ? head : std::string();
      o << lead << std::string(kHelpColumn - lead.size(), ' ') << line << '\n';
      first = false;
    }
  }
  if (*text.notes) o << '\n' << text.notes << '\n';
  o << "\nThe manual: man brackwen\n";
  return o.str();
}

// Returns false at the first --help or -h standing where an option may; callbacks of earlier
// options have run by then, and later words are not looked at.
bool parseOptions(int argc, char** argv, const std::vector<Option>& options, std::vector<std::string>& positional) {
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--help" || a == "-h") return false;
    // Words with a single dash, and "--" itself, count as positional.
    if (a.size() < 2 || a.compare(0, 2, "--") != 0 || a == "--") {
      positional.push_back(a);
      continue;
    }
    // The whole word has to match, so a value joined on with "=" makes an unknown option.
    const auto opt = std::find_if(options.begin(), options.end(), [&](const Option& o) { return o.name == a; });
    if (opt == options.end()) throw UsageError("unknown option '" + a + "'");
    if (opt->value.empty()) {
      opt->apply({});
      continue;
    }
    if (k + 1 >= argc) throw UsageError(a + " needs a value");
    // The next word is taken as the value even if it starts with a dash, which lets negative
    // numbers through.
    opt->apply(argv[++k]);
  }
  return true;
}

}  // namespace brackwen::cli
