// The azimuth (strike) filter's pie slice. A pair of azimuths in degrees is
// folded into -90..90; the slice then decides which spectral axis lines it
// zeroes and which quadrant weightings it applies, each a range of
// azimuths zeroed from edge to edge with a half-weight margin of 7 degrees
// beyond either edge. The azimuth of a trend is measured from the direction
// of the rows (Y) towards that of the columns (X).
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace brackwen {

// One quadrant weighting, in radians: half weight from marglo up to edgelo,
// zero from edgelo to edgehi (both included), half weight up to marghi.
struct SliceRange {
  bool positive;  // the quadrant of azimuths 0..90 (else -90..0)
  float marglo, edgelo, edgehi, marghi;
};

struct Slice {
  bool zeroNinety = false;  // the line of trends along the columns (no wavenumber along X)
  bool zeroZero = false;    // the line of trends along the rows (no wavenumber along Y)
  std::vector<SliceRange> ranges;
};

// The slice of a typed pair; the reason for the user when the pair is
// refused (upper below lower, or either beyond +-360 degrees).
struct SliceOrRefusal {
  std::optional<Slice> slice;
  std::string refusal;
};
SliceOrRefusal makeSlice(float from, float to);

// The factor of an element of azimuth theta (radians, strictly inside
// -90..90 degrees and not 0) under every range of its quadrant in turn.
double sliceFactor(const Slice& s, bool positive, float theta);

}  // namespace brackwen
