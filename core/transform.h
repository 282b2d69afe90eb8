// The road of a grid into the wavenumber domain: the plane removed (with
// mirror edges), the blanks filled, the extension into the transform's
// array. The transform is the caller's: Workspace::forward() for the whole
// spectrum, or Workspace::filter() for factors alone.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "brackwen/filter.h"
#include "core/treatment.h"
#include "core/workspace.h"

namespace brackwen {

// The blank nodes of a grid, a bit each; each row has words of its own,
// so that rows can be marked on threads of their own.
class BlankMask {
 public:
  BlankMask() = default;
  // Every bit unset.
  BlankMask(int rows, int cols)
      : words_((static_cast<std::size_t>(cols) + 63) / 64),
        bits_(std::make_unique<std::uint64_t[]>(static_cast<std::size_t>(rows) * words_)) {}
  explicit operator bool() const { return bits_ != nullptr; }
  bool at(int r, int c) const {
    return (row(r)[static_cast<std::size_t>(c) / 64] >> (static_cast<unsigned>(c) % 64)) & 1;
  }
  // Row r marks the NaN among its values (cols of them), and nothing else.
  void mark(int r, const float* values, int cols) {
    std::uint64_t* words = row(r);
    for (int c0 = 0; c0 < cols; c0 += 64) {
      std::uint64_t bits = 0;
      for (int c = c0; c < std::min(cols, c0 + 64); ++c)
        bits |= static_cast<std::uint64_t>(std::isnan(values[c])) << (c - c0);
      words[c0 / 64] = bits;
    }
  }

 private:
  std::uint64_t* row(int r) const { return bits_.get() + static_cast<std::size_t>(r) * words_; }
  std::size_t words_ = 0;
  std::unique_ptr<std::uint64_t[]> bits_;
};

// A grid extended for its transform.
struct Transformed {
  std::unique_ptr<Workspace> ws;
  TrendPlane plane;       // removed from the data (zero without mirror edges)
  BlankMask blank;        // the blank nodes (none: empty)
  double dx = 1, dy = 1;  // the spacing in the units of the wavenumbers
  double scale = 1;       // the divisor that makes the spectrum FFTW's / (rows * cols)
};

// Throws Error when every node is blank, or the map spacing is not
// positive. Hands the memory of g's values back to the system: they read as
// zeros until written again.
Transformed extendForTransform(Grid& g, const Treatment& t, const ProgressCallback& progress);

// The wavenumber of spectrum element (a, b).
Wave waveAt(const Transformed& t, long a, long b);

}  // namespace brackwen
