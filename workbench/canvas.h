// Pictures drawn through Cairo and written as PNG (pixels) or SVG (vector,
// for papers), with the text helpers the workbench's pictures share.
#pragma once
#include <cairo.h>

#include <functional>
#include <string>

namespace brackwen::cli {

enum class PictureFormat { Png, Svg };

// Draws a width x height page with `draw` on white and writes it to
// `target`: pixels in PNG, points in SVG. Whole or not at all; throws Error
// (WriteFailed, naming the target).
void writePicture(const std::string& target, PictureFormat format, int width, int height,
                  const std::function<void(cairo_t*)>& draw);

// Where a text's anchor lies along each direction of its box.
enum class Align { Start, Middle, End };

struct TextStyle {
  double size = 13;  // pixels
  bool bold = false;
  Align across = Align::Start, down = Align::Start;  // anchor: left/centre/right, top/middle/bottom
  bool upright = false;                              // read from bottom to top (a Y axis label)
};

// Draws `text` (UTF-8) anchored at (x, y) in the current colour.
void drawText(cairo_t* cr, double x, double y, const std::string& text, const TextStyle& style);

// The width of `text` at `style` in pixels.
double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);

// Sets the source colour 0xRRGGBB.
void setColour(cairo_t* cr, unsigned rgb);

}  // namespace brackwen::cli
