// Reading the command lines of the workbench's verbs: every number checked,
// every refusal a usage error with a message that names the option.
#pragma once
#include <stdexcept>
#include <string>
#include <utility>

namespace bw::wb {

// A usage error: exit status 2.
struct UsageError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// A finite number, the whole of `text`.
double parseNumber(const std::string& option, const std::string& text);

// Two numbers separated by a comma.
std::pair<double, double> parsePair(const std::string& option, const std::string& text);

// A whole number.
long parseWhole(const std::string& option, const std::string& text);

}  // namespace bw::wb
