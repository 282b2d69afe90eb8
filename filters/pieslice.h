// The pie-slice weighting of the azimuth filter, one spectral quadrant at a time.
#pragma once

namespace bw {

// Pie-slice weighting of the quadrant of azimuths -90..0 degrees and its mirror.
// The range: lower margin, lower edge, upper edge, upper margin, in radians.
void AZFLT1(int NX2P1, int NY2P1, int NX2, int NY2, int NROWP2, int NCOLP2, float MARGLO, float EDGELO,
            float EDGEHI, float MARGHI);

// The same for the quadrant of azimuths 0..90 degrees and its mirror.
void AZFLT2(int NX2P1, int NY2P1, int NX2, int NY2, int NROWP2, int NCOLP2, float MARGLO, float EDGELO,
            float EDGEHI, float MARGHI);

}  // namespace bw
