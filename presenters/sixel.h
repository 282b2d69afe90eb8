// The picture as a sixel image, for terminals that can show one.
#pragma once
#include <string>

#include "presenters/frame.h"

namespace bw::present {

// Appends the frame, scaled to width x height pixels (nearest pixel), as a
// sixel image in the 16 EGA colours (other colours take the nearest one).
void appendSixel(std::string& out, const Frame& frame, int width, int height);

}  // namespace bw::present
