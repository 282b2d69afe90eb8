/*
 * Derives the clip limits and character size in PLOTST from the mode number, then passes the same
 * mode to SCRN.
 */
#include "plot/plot.h"

namespace bw {

void Plot::PLOTB(std::int32_t MODE) {
  const auto m = static_cast<std::int16_t>(MODE & 0xFFFF);
  const bool known = (m >= 0 && m <= 9) || m == 32 || m == 33 || m == 64;
  const std::int16_t mode = known ? m : 2;
  PLOTST.IMODE = mode;
  PLOTST.IXCLP = 639;
  if (mode == 1 || mode == 4 || mode == 6) PLOTST.IXCLP = 319;
  if (mode == 3) PLOTST.IXCLP = 159;
  if (mode == 32 || mode == 33) PLOTST.IXCLP = 719;
  PLOTST.IYCLP = 0;
  PLOTST.CHARW = mode == 33 ? 9.0f : 8.0f;
  PLOTST.CHARH = 8.0f;
  if (mode == 33 || mode > 7) PLOTST.CHARH = 14.0f;
  // Must follow the test above, which also matches 64 and would leave 14.
  if (mode == 64) PLOTST.CHARH = 16.0f;
  SCRN(mode, 0, 0);
}

}  // namespace bw
