/*
 * Turns the virtual screen into RGB pixels, from character cells and font glyphs in text mode and
 * from palette indexes in graphics modes. The renderer in use sets the frame's size and resizes
 * its buffer before filling every pixel, so a frame can be passed in again after a mode change.
 * Graphics colours go through colourOf, where two-colour modes show any index but 0 as white and
 * other modes take index 0 from the machine's palette0.
 */
#include "presenters/frame.h"

#include "screen/font/font.h"

namespace bw::present {

std::uint32_t colourOf(const vpc::Machine& pc, std::uint8_t index) {
  const vpc::ModeInfo& m = pc.info();
  if (m.graphics && m.colours == 2) return index ? kEgaPalette[15] : kEgaPalette[0];
  if (m.graphics && index == 0) return kEgaPalette[pc.palette0() & 0x0F];
  return kEgaPalette[index & 0x0F];
}

namespace {

void renderText(const vpc::Machine& pc, Frame& f) {
  f.width = vpc::kTextCols * 8;
  f.height = vpc::kTextRows * 14;
  f.rgb.resize(static_cast<std::size_t>(f.width) * f.height);
  for (int row = 0; row < vpc::kTextRows; ++row)
    for (int col = 0; col < vpc::kTextCols; ++col) {
      const vpc::Cell& c = pc.cell(row, col);
      const std::uint32_t fg = kEgaPalette[c.attr & 0x0F];
      // Bit 7 of the attribute is masked off, so 0x1F and 0x9F both give white on blue.
      const std::uint32_t bg = kEgaPalette[(c.attr >> 4) & 0x07];
      const auto glyph = font::glyph(14, c.ch);
      for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x) {
          // Bit 7 of a glyph row is its leftmost pixel: 0x81 lights x = 0 and x = 7.
          const bool on = (glyph[y] >> (7 - x)) & 1;
          f.rgb[static_cast<std::size_t>(row * 14 + y) * f.width + col * 8 + x] = on ? fg : bg;
        }
    }
}

// Every pixel through the colours of the mode's palette indexes, looked up
// once for the whole picture.
void renderPixels(const vpc::Machine& pc, Frame& f) {
  const vpc::ModeInfo& m = pc.info();
  f.width = m.width;
  f.height = m.height;
  f.rgb.resize(static_cast<std::size_t>(f.width) * f.height);
  std::uint32_t colours[256];
  for (int index = 0; index < 256; ++index) colours[index] = colourOf(pc, static_cast<std::uint8_t>(index));
  std::uint32_t* out = f.rgb.data();
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) *out++ = colours[pc.pixel(x, y)];
}

}  // namespace

void renderFrame(const vpc::Machine& pc, Frame& f) {
  if (pc.graphics())
    renderPixels(pc, f);
  else
    renderText(pc, f);
}

Frame renderFrame(const vpc::Machine& pc) {
  Frame f;
  renderFrame(pc, f);
  return f;
}

}  // namespace bw::present
