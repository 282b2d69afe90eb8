// Reading the command lines of the workbench's verbs: every number checked,
// every refusal a usage error with a message that names the option.
#pragma once
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace brackwen::cli {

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

// The value of --band: a band number from 1.
int parseBand(const std::string& text);

// An amount of memory in bytes: a number with K, M, G or T (powers of 1024;
// a B after it, or none for bytes), for example 600M, 1.5G, 8GB.
std::size_t parseBytes(const std::string& option, const std::string& text);

// Runs a verb as every verb runs: `parse` reads its command line (false when
// --help was asked: the usage is shown), then `work` does the job. Returns
// the exit status: 0; 1 for a failure of the work or exhausted memory, told
// with the input file's name; 2 for a usage error, or a parameter the grid
// cannot take (brackwen::Error with ErrorCode::InvalidArgument). Messages go
// to standard error as "brackwen VERB: ...".
int runVerb(const char* verb, const std::string& usage, const std::function<bool()>& parse,
            const std::function<void()>& work, const std::string& input);

}  // namespace brackwen::cli
