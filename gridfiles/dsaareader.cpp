#include "gridfiles/dsaareader.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <variant>
#include <vector>

#include "formats/freeform.h"

namespace bw {

namespace {

// The transforms need a power of two, and the workspace holds 64.
constexpr int kGridSizes[] = {4, 8, 16, 32, 64};

bool isGridSize(int n) {
  for (int size : kGridSizes)
    if (n == size) return true;
  return false;
}

// A token as the user is shown it: quoted, and cut when it is very long.
std::string quoted(std::string_view token) {
  constexpr std::size_t kShown = 20;
  const bool cut = token.size() > kShown;
  std::string shown = "\"";
  shown.append(token.substr(0, kShown));
  shown.append(cut ? "...\"" : "\"");
  return shown;
}

bool spellsNonFinite(std::string_view token) {
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) token.remove_prefix(1);
  const auto startsWith = [&](std::string_view word) {
    return token.size() >= word.size() &&
           std::equal(word.begin(), word.end(), token.begin(), [](char w, char t) { return (t | 0x20) == w; });
  };
  return startsWith("nan") || startsWith("inf");
}

std::string whatIsWrong(ParseError error, std::string_view token) {
  if (spellsNonFinite(token)) return quoted(token) + " is not a finite number";
  if (error == ParseError::OutOfRange) return quoted(token) + " is out of range";
  return quoted(token) + " is not a number";
}

// One free-form read: it starts on a fresh line, passes over lines that hold
// no value, and ignores whatever follows on the line of its last value.
class FreeRead {
 public:
  explicit FreeRead(LineSource& in) : in_(in) {}

  enum class Got { Value, Slash, End };

  // The next value; End at the end of the file or when reading fails.
  Got next(std::string_view& token) {
    while (at_ == tokens_.size()) {
      if (!in_.next(line_)) return Got::End;
      tokens_ = splitFree(line_);
      at_ = 0;
    }
    const FreeToken& t = tokens_[at_++];
    if (t.slash) return Got::Slash;
    token = t.text;
    return Got::Value;
  }

 private:
  LineSource& in_;
  std::string line_;
  std::vector<FreeToken> tokens_;
  std::size_t at_ = 0;
};

// Names target k in a message: "" for header values, the node for grid values.
struct Place {
  int row = 0;  // 0: a header line
  std::string of(std::size_t k) const {
    if (row == 0) return "";
    return " (row " + std::to_string(row) + ", column " + std::to_string(k + 1) + ")";
  }
};

std::string endedEarly(const LineSource& in, const Place& place, std::size_t k) {
  if (in.failed()) return in.reason();
  if (in.lineNumber() == 0) return "The file is empty.";
  const std::string at = "The file ended at line " + std::to_string(in.lineNumber());
  if (place.row == 0) return at + ", before the header was complete.";
  return at + ", before all values were read" + place.of(k) + ".";
}

// Reads the targets free-form; a grid value must also not be a blanked node.
Refusal readGroup(LineSource& in, std::span<const FreeTarget> targets, const Place& place) {
  FreeRead read(in);
  for (std::size_t k = 0; k < targets.size(); ++k) {
    std::string_view token;
    const FreeRead::Got got = read.next(token);
    if (got == FreeRead::Got::Slash) return std::nullopt;
    if (got == FreeRead::Got::End) return endedEarly(in, place, k);
    const auto line = [&] { return "Line " + std::to_string(in.lineNumber()) + ": "; };
    ParseError error;
    if (int* const* ip = std::get_if<int*>(&targets[k])) {
      error = parseInteger(token, **ip);
    } else {
      float* fp = std::get<float*>(targets[k]);
      error = parseReal(token, *fp);
      if (error == ParseError::None && place.row != 0 && std::fabs(*fp) >= kBlankValue)
        return line() + quoted(token) + " is a blanked node" + place.of(k) + "; a grid with blanks cannot be filtered.";
      if (error == ParseError::None && place.row != 0 && std::fabs(*fp) > kLargestValue)
        return line() + quoted(token) + " is too large" + place.of(k) +
               "; grid values must lie within +-1E18 for their power spectrum to be computed.";
    }
    if (error != ParseError::None) return line() + whatIsWrong(error, token) + place.of(k) + ".";
  }
  return std::nullopt;
}

}  // namespace

Refusal readDsaaHeader(LineSource& in, StagedGrid& g) {
  std::string first;
  if (!in.next(first)) return endedEarly(in, Place{}, 0);
  g.gridid = first.size() > 1 ? first.substr(1, 6) : "";
  g.gridid.resize(6, ' ');

  const FreeTarget size[] = {&g.ncol, &g.nrow};
  if (Refusal r = readGroup(in, size, Place{})) return r;
  if (!isGridSize(g.nrow) || !isGridSize(g.ncol))
    return "Line " + std::to_string(in.lineNumber()) + " gives " + std::to_string(g.ncol) + " columns, " +
           std::to_string(g.nrow) + " rows; each must be 4, 8, 16, 32 or 64.";

  const FreeTarget x[] = {&g.xlo, &g.xhi};
  const FreeTarget y[] = {&g.ylo, &g.yhi};
  const FreeTarget z[] = {&g.zlo, &g.zhi};
  for (std::span<const FreeTarget> pair :
       {std::span<const FreeTarget>(x), std::span<const FreeTarget>(y), std::span<const FreeTarget>(z)})
    if (Refusal r = readGroup(in, pair, Place{})) return r;
  return std::nullopt;
}

Refusal readDsaaRow(LineSource& in, int i, StagedGrid& g) {
  FreeTarget row[kDim];
  for (int j = 1; j <= g.ncol; ++j) row[j - 1] = &g.values(i, j);
  return readGroup(in, std::span<const FreeTarget>(row, static_cast<std::size_t>(g.ncol)), Place{i});
}

}  // namespace bw
