/*
 * Turns option texts into checked numbers and runs a verb in two guarded stages. parsePair and
 * parseWhole go through parseNumber, so its refusals hold for them too. runVerb turns a UsageError
 * from parsing into status 2 and a Failure from the work into status 1; an exception it does not
 * catch reaches its caller.
 */
#include "workbench/args.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "workbench/grid.h"

namespace bw::wb {

double parseNumber(const std::string& option, const std::string& text) {
  // strtod sets errno only on an error, so an old ERANGE would make a good number look out of
  // range.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // strtod skips leading blanks by itself, hence the separate search for them.
  if (text.empty() || end != text.c_str() + text.size() || text.find_first_of(" \t") != std::string::npos)
    throw UsageError(option + ": '" + text + "' is not a number");
  // strtod also reads "inf" and "nan", which are refused here.
  if (!std::isfinite(v) || errno == ERANGE) throw UsageError(option + ": '" + text + "' is out of range");
  return v;
}

std::pair<double, double> parsePair(const std::string& option, const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos)
    throw UsageError(option + ": '" + text + "' is not two numbers separated by a comma");
  return {parseNumber(option, text.substr(0, comma)), parseNumber(option, text.substr(comma + 1))};
}

long parseWhole(const std::string& option, const std::string& text) {
  const double v = parseNumber(option, text);
  // "2.0" and "1e3" pass. The bound of 1e9 keeps the cast below within a 32-bit long.
  if (v != std::floor(v) || std::fabs(v) > 1e9) throw UsageError(option + ": '" + text + "' is not a whole number");
  return static_cast<long>(v);
}

int runVerb(const char* verb, const char* usage, const std::function<bool()>& parse, const std::function<void()>& work,
            const std::string& input) {
  try {
    if (!parse()) {
      std::fputs(usage, stdout);
      return 0;
    }
  } catch (const UsageError& e) {
    std::fprintf(stderr, "brackwen %s: %s\nTry 'brackwen %s --help'.\n", verb, e.what(), verb);
    return 2;
  }
  try {
    work();
  } catch (const Failure& e) {
    std::fprintf(stderr, "brackwen %s: %s\n", verb, e.what());
    return 1;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "brackwen %s: %s: not enough memory\n", verb, input.c_str());
    return 1;
  }
  return 0;
}

}  // namespace bw::wb
