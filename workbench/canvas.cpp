/*
 * Sets up a white Cairo page, hands it to a drawing callback and writes it as PNG or SVG, with
 * helpers for text and colour. The picture goes to the path of a StagedOutput, which is committed
 * as the last step, so an exception on the way leaves before the commit. drawText and textWidth
 * both go through useFont, so a measured width is the one that gets drawn.
 */
#include "workbench/canvas.h"

#include <cairo-svg.h>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <numbers>

#include "brackwen/error.h"
#include "core/staged.h"

namespace brackwen::cli {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

constexpr const char* kFont = "DejaVu Sans";

// Cairo keeps an error in the object's status and ignores later drawing on it, so a check at a few
// points covers all the calls before it.
void check(cairo_status_t status, const std::string& target) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw Error(ErrorCode::WriteFailed, target + ": cannot write the picture (" + cairo_status_to_string(status) + ")");
}

void useFont(cairo_t* cr, const TextStyle& style) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                         style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, style.size);
}

// The offset from the anchor to the start of the box: 0, -20 or -40 for a length of 40.
double shift(Align a, double length) { return a == Align::Start ? 0 : a == Align::Middle ? -length / 2 : -length; }

}  // namespace

void writePicture(const std::string& target, PictureFormat format, int width, int height,
                  const std::function<void(cairo_t*)>& draw) {
  StagedOutput out(target);
  // The image surface lives in memory until it is written below, while the SVG surface is bound to
  // the staged path from the start.
  Surface surface(format == PictureFormat::Png ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)
                                               : cairo_svg_surface_create(out.path().c_str(), width, height),
                  cairo_surface_destroy);
  check(cairo_surface_status(surface.get()), target);
  {
    // The context holds a reference to the surface, so its block ends before the surface is
    // finished and released.
    Context cr(cairo_create(surface.get()), cairo_destroy);
    setColour(cr.get(), 0xFFFFFF);
    cairo_paint(cr.get());
    draw(cr.get());
    check(cairo_status(cr.get()), target);
  }
  if (format == PictureFormat::Png) check(cairo_surface_write_to_png(surface.get(), out.path().c_str()), target);
  // Finishing writes out what the SVG surface still holds, so only the status asked after it
  // covers the whole file.
  cairo_surface_finish(surface.get());
  check(cairo_surface_status(surface.get()), target);
  // Cairo's static data may be reset only when no Cairo object is left, and fontconfig is shut
  // down after Cairo has dropped its fonts.
  surface.reset();
  // The fonts Cairo opened for the picture, and fontconfig's tables, are
  // let go with it: a verb draws a picture or two, and leaves nothing held.
  cairo_debug_reset_static_data();
  FcFini();
  out.commit();
}

void drawText(cairo_t* cr, double x, double y, const std::string& text, const TextStyle& style) {
  cairo_save(cr);
  useFont(cr, style);
  cairo_text_extents_t ink;
  cairo_text_extents(cr, text.c_str(), &ink);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  // With the anchor moved to the origin, an upright text turns about its anchor, and the alignment
  // below works the same either way.
  cairo_translate(cr, x, y);
  if (style.upright) cairo_rotate(cr, -std::numbers::pi / 2);
  // Boxes by the font's ascent and descent, not the ink, so that labels of
  // one row share a baseline whatever their letters.
  const double box = font.ascent + font.descent;
  // cairo_show_text starts from the baseline, hence the ascent added to the top of the box.
  cairo_move_to(cr, shift(style.across, ink.x_advance), shift(style.down, box) + font.ascent);
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
}

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
  cairo_save(cr);
  useFont(cr, style);
  cairo_text_extents_t ink;
  cairo_text_extents(cr, text.c_str(), &ink);
  cairo_restore(cr);
  // The advance, unlike the width of the ink, counts leading and trailing spaces.
  return ink.x_advance;
}

void setColour(cairo_t* cr, unsigned rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

}  // namespace brackwen::cli
