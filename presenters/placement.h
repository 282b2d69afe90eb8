// Where the window presenter puts the picture: at the 4:3 shape a monitor
// gave every mode of the adapter (whose pixels are not square), as large as
// the window allows, centred.
#pragma once

namespace bw::present {

struct Placement {
  int x = 0, y = 0, width = 0, height = 0;  // the picture's rectangle in the window
  int factorX = 1, factorY = 1;             // whole-number enlargement that fits inside it
  bool exact = false;  // the rectangle is that enlargement itself: no smoothing needed
};

Placement placePicture(int outWidth, int outHeight, int srcWidth, int srcHeight);

}  // namespace bw::present
