#include "workbench/args.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace bw::wb {

double parseNumber(const std::string& option, const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || text.find_first_of(" \t") != std::string::npos)
    throw UsageError(option + ": '" + text + "' is not a number");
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
  if (v != std::floor(v) || std::fabs(v) > 1e9) throw UsageError(option + ": '" + text + "' is not a whole number");
  return static_cast<long>(v);
}

}  // namespace bw::wb
