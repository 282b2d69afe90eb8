/*
 * Turns the tokens of a ValueSource into a staged grid and stops at the first fault with one line
 * for the user. The header must be read first, since its size check bounds the loops of the row
 * reader and of the spectrum check; the spectrum check needs the rows already in place. Header
 * pairs and rows share one routine that stores values straight into the StagedGrid, so after a
 * refusal that grid may be partly filled and must not be used.
 */
#include "gridfiles/dsaareader.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <variant>

#include "formats/freeform.h"
#include "fourier/fft.h"

namespace bw {

namespace {

// The transforms need a power of two, and the workspace holds 64.
constexpr int kGridSizes[] = {4, 8, 16, 32, 64};

bool isGridSize(int n) {
  for (int size : kGridSizes)
    if (n == size) return true;
  return false;
}

// A token as the user is shown it: quoted, cut when it is very long, and
// with control characters shown as ^X (DEL as ^?), so that text from a file
// never acts on the console.
std::string quoted(std::string_view token, bool cut) {
  constexpr std::size_t kShown = 20;
  std::string shown = "\"";
  for (const char c : token.substr(0, kShown)) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Adding 64 gives the caret letter: byte 7 becomes ^G and byte 27 becomes ^[.
    if (u < 32 || u == 127) {
      shown += '^';
      shown += static_cast<char>(u == 127 ? '?' : u + 64);
    } else {
      shown += c;
    }
  }
  return shown + (cut || token.size() > kShown ? "...\"" : "\"");
}

// Compares only the start of the word, after one optional sign, so -INF and Infinity both match;
// setting bit 0x20 turns ASCII capitals into small letters.
bool spellsNonFinite(std::string_view token) {
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) token.remove_prefix(1);
  const auto startsWith = [&](std::string_view word) {
    return token.size() >= word.size() &&
           std::equal(word.begin(), word.end(), token.begin(), [](char w, char t) { return (t | 0x20) == w; });
  };
  return startsWith("nan") || startsWith("inf");
}

// A cut token is judged first because its end is missing. For an integer target the token is
// parsed again as a real, so that 8.5 can be answered with "must be a whole number".
std::string whatIsWrong(ParseError error, std::string_view token, bool cut, bool integer) {
  const std::string shown = quoted(token, cut);
  if (cut) return shown + " is too long for a number";
  if (spellsNonFinite(token)) return shown + " is not a finite number";
  if (error == ParseError::OutOfRange) return shown + " is out of range";
  float real = 0;
  if (integer && parseReal(token, real) == ParseError::None) return shown + " must be a whole number";
  return shown + " is not a number";
}

// Names target k in a message: "" for header values, the node for grid values.
struct Place {
  int row = 0;  // 0: a header line
  std::string of(std::size_t k) const {
    if (row == 0) return "";
    return " (row " + std::to_string(row) + ", column " + std::to_string(k + 1) + ")";
  }
};

// A read error also arrives as an end of input, so it is looked for first; line number 0 means
// that no line was read at all.
std::string endedEarly(const ValueSource& in, const Place& place, std::size_t k) {
  if (in.failed()) return in.reason();
  if (in.lineNumber() == 0) return "The file is empty.";
  const std::string at = "The file ended at line " + std::to_string(in.lineNumber());
  if (place.row == 0) return at + ", before the header was complete.";
  return at + ", before all values were read" + place.of(k) + ".";
}

// Reads the targets free-form; a grid value must also not be a blanked node.
Refusal readGroup(ValueSource& in, std::span<const FreeTarget> targets, const Place& place) {
  in.startRead();
  for (std::size_t k = 0; k < targets.size(); ++k) {
    std::string_view token;
    const ValueSource::Got got = in.next(token);
    // A slash is no fault, in a grid row either: the targets from k on keep what the grid held.
    if (got == ValueSource::Got::Slash) return std::nullopt;
    if (got == ValueSource::Got::End) return endedEarly(in, place, k);
    if (in.cut())
      return "Line " + std::to_string(in.lineNumber()) + ": " +
             whatIsWrong(ParseError::NotANumber, token, true, false) + place.of(k) + ".";
    const auto line = [&] { return "Line " + std::to_string(in.lineNumber()) + ": "; };
    ParseError error;
    int* const* ip = std::get_if<int*>(&targets[k]);
    if (ip != nullptr) {
      error = parseInteger(token, **ip);
    } else {
      float* fp = std::get<float*>(targets[k]);
      error = parseReal(token, *fp);
      // Blanks are tested before the size limit, which they would also exceed, so that they get
      // their own message. Header values (row 0) skip both tests.
      if (error == ParseError::None && place.row != 0 && std::fabs(*fp) >= kBlankValue)
        return line() + quoted(token, false) + " is a blanked node" + place.of(k) +
               "; a grid with blanks cannot be filtered.";
      if (error == ParseError::None && place.row != 0 && std::fabs(*fp) > kLargestValue)
        return line() + quoted(token, false) + " is too large" + place.of(k) +
               "; grid values must lie within +-1E18 for their power spectrum to be computed.";
    }
    if (error != ParseError::None) return line() + whatIsWrong(error, token, false, ip != nullptr) + place.of(k) + ".";
  }
  return std::nullopt;
}

}  // namespace

Refusal readDsaaHeader(ValueSource& in, StagedGrid& g) {
  std::string first;
  if (!in.textLine(first, 7)) return endedEarly(in, Place{}, 0);
  // "DSAA" is kept as "SAA" padded to six characters; the length test keeps substr from throwing
  // on an empty line.
  g.gridid = first.size() > 1 ? first.substr(1, 6) : "";
  g.gridid.resize(6, ' ');

  const FreeTarget size[] = {&g.ncol, &g.nrow};
  if (Refusal r = readGroup(in, size, Place{})) return r;
  // A size left unread by a slash is caught here too, as the initial 0 is not an accepted size.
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

// Row i counts from 1; 0 would mark the targets as header values and switch off the blank and size
// tests. NCOL must have passed the header check, or the target array could overflow.
Refusal readDsaaRow(ValueSource& in, int i, StagedGrid& g) {
  FreeTarget row[kDim];
  for (int j = 1; j <= g.ncol; ++j) row[j - 1] = &g.values(i, j);
  return readGroup(in, std::span<const FreeTarget>(row, static_cast<std::size_t>(g.ncol)), Place{i});
}

Refusal checkPowerSpectrum(const StagedGrid& g) {
  // The forward transform as the menu takes it, rows and then columns, on a
  // copy; its power spectrum as POWER2D takes it.
  Plane re = g.values;
  Plane im{};
  float rowTable[kDim], colTable[kDim];
  // The entry count follows the transform length: 8 nodes give 3 entries, 64 give 17. A row holds
  // NCOL values, so the row pass takes colTable, and the column pass takes rowTable.
  int rowEntries = g.nrow / 4 + 1, colEntries = g.ncol / 4 + 1;
  COSTAB(rowTable, kDim, rowEntries);
  COSTAB(colTable, kDim, colEntries);
  float vr[kDim], vi[kDim];
  for (int i = 1; i <= g.nrow; ++i) {
    for (int j = 1; j <= g.ncol; ++j) vr[j - 1] = re(i, j), vi[j - 1] = 0;
    FFT1D(-1, vr, vi, kDim, g.ncol, colTable, kDim, colEntries);
    for (int j = 1; j <= g.ncol; ++j) re(i, j) = vr[j - 1], im(i, j) = vi[j - 1];
  }
  // Columns past NCOL/2+1 are left untransformed because no power is taken from them; with 8
  // columns, j runs from 1 to 5.
  for (int j = 1; j <= g.ncol / 2 + 1; ++j) {
    for (int i = 1; i <= g.nrow; ++i) vr[i - 1] = re(i, j), vi[i - 1] = im(i, j);
    FFT1D(-1, vr, vi, kDim, g.nrow, rowTable, kDim, rowEntries);
    // The negated comparison also refuses a NaN, which a plain "greater than" would let through.
    for (int i = 1; i <= g.nrow / 2 + 1; ++i)
      if (!(powerOf(vr[i - 1], vi[i - 1], i, j, g.nrow, g.ncol) <= kLargestPower))
        return "The values are too large: their power spectrum would pass 1E18, the most a grid file may hold.";
  }
  return std::nullopt;
}

}  // namespace bw
