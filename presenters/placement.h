// Where the window presenter puts the picture: at the 4:3 shape a monitor
// gave every mode of the adapter (whose pixels are not square), as large as
// the window allows, centred.
#pragma once

namespace bw::present {

struct Placement {
  int x = 0, y = 0, width = 0, height = 0;  // the picture's rectangle in the window
  int factorX = 1, factorY = 1;             // whole-number enlargement that fits inside it
  bool exact = false;                       // the rectangle is that enlargement itself: no smoothing needed
};

Placement placePicture(int outWidth, int outHeight, int srcWidth, int srcHeight);

// The whole-number multiple of 640 x 480 a window opens at on a display
// area of the given size: the largest that leaves a tenth of it to spare,
// at least 1.
int windowScale(int displayWidth, int displayHeight);

struct WindowSize {
  int width = 0, height = 0;
};

// The size a window opens at on a display area of the given size: the
// whole multiple of windowScale(), unless that would use less than three
// quarters of the area's height (640 x 480 on a 1366 x 768 laptop); then
// the largest 4:3 size that leaves a twentieth of the area to spare, never
// below 640 x 480.
WindowSize windowSize(int displayWidth, int displayHeight);

}  // namespace bw::present
