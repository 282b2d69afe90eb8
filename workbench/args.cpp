/*
 * Turns the text of command-line options into checked values and runs a verb's two stages, turning
 * their failures into messages and exit statuses. The number readers all rest on parseNumber and
 * throw UsageError naming the option, so a bad value stops the command while it is being parsed.
 * runVerb calls the parse callback first and the work callback only if that returns true.
 */
#include "workbench/args.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "brackwen/error.h"

namespace brackwen::cli {

// Decimal numbers only: no hexadecimal ("0x10" is not 16) and no spaces.
double parseNumber(const std::string& option, const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes no leading plus, so one is skipped here. "+-5" keeps its plus and is refused,
  // as is "+" alone.
  if (last - first > 1 && *first == '+' && first[1] != '-') ++first;
  double v = 0;
  const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
  // An out-of-range result passes this test so that the next one can report it in its own words.
  // "0x10" stops at the x, leaving end short of last.
  if (text.empty() || end != last || (ec != std::errc() && ec != std::errc::result_out_of_range))
    throw UsageError(option + ": '" + text + "' is not a number");
  // from_chars also reads "inf" and "nan", which are refused here.
  if (!std::isfinite(v) || ec == std::errc::result_out_of_range)
    throw UsageError(option + ": '" + text + "' is out of range");
  return v;
}

std::pair<double, double> parsePair(const std::string& option, const std::string& text) {
  const std::size_t comma = text.find(',');
  // Exactly one comma: "1,2,3" is refused here, while "3," fails in parseNumber on its empty
  // second half.
  if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos)
    throw UsageError(option + ": '" + text + "' is not two numbers separated by a comma");
  return {parseNumber(option, text.substr(0, comma)), parseNumber(option, text.substr(comma + 1))};
}

long parseWhole(const std::string& option, const std::string& text) {
  const double v = parseNumber(option, text);
  // The test is on the value, not the spelling: "1e3" gives 1000. The limit keeps the cast within
  // a 32-bit long.
  if (v != std::floor(v) || std::fabs(v) > 1e9) throw UsageError(option + ": '" + text + "' is not a whole number");
  return static_cast<long>(v);
}

int parseBand(const std::string& text) {
  const long n = parseWhole("--band", text);
  if (n < 1 || n > 65536) throw UsageError("--band: bands are numbered from 1, not " + text);
  return static_cast<int>(n);
}

std::size_t parseBytes(const std::string& option, const std::string& text) {
  struct Unit {
    const char* suffix;
    double bytes;
  };
  // Order matters, as the first match wins: were B tried before GB, "8GB" would leave "8G", which
  // is not a number.
  constexpr Unit kUnits[] = {
      {"TB", 0x1p40}, {"GB", 0x1p30}, {"MB", 0x1p20}, {"KB", 0x1p10}, {"T", 0x1p40},
      {"G", 0x1p30},  {"M", 0x1p20},  {"K", 0x1p10},  {"B", 1},
  };
  std::string number = text;
  double scale = 1;
  for (const Unit& u : kUnits) {
    const std::string suffix = u.suffix;
    if (number.size() > suffix.size() &&
        std::equal(suffix.rbegin(), suffix.rend(), number.rbegin(),
                   [](char a, char b) { return a == std::toupper(static_cast<unsigned char>(b)); })) {
      number.resize(number.size() - suffix.size());
      scale = u.bytes;
      break;
    }
  }
  double v = 0;
  try {
    v = parseNumber(option, number) * scale;
  } catch (const UsageError&) {
    throw UsageError(option + ": '" + text + "' is not an amount of memory (for example 600M or 8G)");
  }
  // Tested after scaling, so "0.5K" passes as 512 but "0.5" does not; the cast then drops any
  // fraction of a byte.
  if (!(v >= 1) || v > 0x1p62)
    throw UsageError(option + ": '" + text + "' is not an amount of memory (for example 600M or 8G)");
  return static_cast<std::size_t>(v);
}

int runVerb(const char* verb, const std::string& usage, const std::function<bool()>& parse,
            const std::function<void()>& work, const std::string& input) {
  auto refuse = [verb](const char* why) {
    std::fprintf(stderr, "brackwen %s: %s\nTry 'brackwen %s --help'.\n", verb, why, verb);
    return 2;
  };
  try {
    if (!parse()) {
      std::fputs(usage.c_str(), stdout);
      return 0;
    }
  } catch (const UsageError& e) {
    return refuse(e.what());
  } catch (const Error& e) {
    // Other error codes are not usage mistakes and go on to the caller.
    if (e.code() != ErrorCode::InvalidArgument) throw;
    return refuse(e.what());
  }
  try {
    work();
  } catch (const Error& e) {
    std::fprintf(stderr, "brackwen %s: %s\n", verb, e.what());
    return e.code() == ErrorCode::InvalidArgument ? 2 : 1;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "brackwen %s: %s: not enough memory\n", verb, input.c_str());
    return 1;
  }
  // A table or a report that did not reach standard output whole (a full
  // disk, a closed pipe) is a failure, not a success.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "brackwen %s: cannot write to standard output: %s\n", verb, std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace brackwen::cli
