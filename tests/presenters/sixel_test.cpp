/*
 * Checks the sixel writer by decoding its output back into a frame and comparing pixels. The
 * decoder understands just the subset named above it, and keeps a current colour, a column and the
 * top row of the current band as it walks the string. One test sends a picture at its own size,
 * the other enlarges a tiny one.
 */
#include "presenters/sixel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

namespace bw::present {
namespace {

// Reads back a sixel image as written here (one raster size, colour
// registers in percent, "#n" selections, "!" repeats, "$" and "-").
Frame decodeSixel(const std::string& s) {
  Frame f;
  std::size_t p = s.find('q');
  EXPECT_NE(p, std::string::npos);
  int pan = 0, pad = 0;
  EXPECT_EQ(std::sscanf(s.c_str() + p + 1, "\"%d;%d;%d;%d", &pan, &pad, &f.width, &f.height), 4);
  // The filler is no EGA colour, so a pixel that no sixel painted shows up as a mismatch.
  f.rgb.assign(static_cast<std::size_t>(f.width) * f.height, 0xDEAD);
  std::uint32_t colour = 0;
  int x = 0, band = 0;
  // Moves q past the digits it reads, so the caller finds q at the character after the number;
  // without digits it gives 0.
  auto number = [&](std::size_t& q) {
    int v = 0;
    while (q < s.size() && std::isdigit(static_cast<unsigned char>(s[q]))) v = v * 10 + (s[q++] - '0');
    return v;
  };
  // Starts behind the q and stops at the escape that opens the closing ESC backslash.
  for (++p; p < s.size() && s[p] != '\x1b';) {
    const char c = s[p];
    if (c == '"') {
      while (p < s.size() && !(s[p] >= '?' && s[p] <= '~') && s[p] != '#') ++p;
    } else if (c == '#') {
      std::size_t q = p + 1;
      const int n = number(q);
      // A semicolon after the register number means a colour definition, which is skipped; a bare
      // number selects the drawing colour.
      if (q < s.size() && s[q] == ';') {
        while (q < s.size() && (std::isdigit(static_cast<unsigned char>(s[q])) || s[q] == ';')) ++q;
      } else {
        colour = kEgaPalette[n & 15];  // registers 0..15 are the EGA colours
      }
      p = q;
    } else if (c == '$') {
      // Back to the left edge of the same band, so that the next colour can be laid over it.
      x = 0;
      ++p;
    } else if (c == '-') {
      x = 0;
      band += 6;
      ++p;
    } else {
      int repeat = 1;
      std::size_t q = p;
      if (c == '!') {
        ++q;
        repeat = number(q);
      }
      // The six bits run from the top row down: "?" (63) gives 0 and moves on without painting,
      // "~" (126) gives 63 and paints all six rows. Rows below the picture are cut off; with
      // height 13 the third band starts at row 12 and has one real row.
      const int bits = s[q] - 63;
      for (int k = 0; k < repeat; ++k, ++x)
        for (int dy = 0; dy < 6; ++dy)
          if ((bits >> dy & 1) && band + dy < f.height && x < f.width)
            f.rgb[static_cast<std::size_t>(band + dy) * f.width + x] = colour;
      p = q + 1;
    }
  }
  return f;
}

TEST(Sixel, ImageReadsBackAsThePicture) {
  Frame f;
  f.width = 37;
  f.height = 13;  // not a whole number of six-row bands
  f.rgb.resize(static_cast<std::size_t>(f.width) * f.height);
  // Runs of nine equal pixels suit the repeat count, and the shift per row puts ten colours into
  // the first band, so the overlaying of colours is exercised too.
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) f.rgb[static_cast<std::size_t>(y) * f.width + x] = kEgaPalette[(x / 9 + y) % 16];
  std::string out;
  appendSixel(out, f, f.width, f.height);
  EXPECT_EQ(out.substr(0, 3), "\x1bP0");
  EXPECT_EQ(out.substr(out.size() - 2), "\x1b\\");
  // 0xAA is 170, and 170 * 100 / 255 rounds down to 66.
  EXPECT_NE(out.find("#4;2;66;0;0"), std::string::npos);  // dark red, in percent
  const Frame back = decodeSixel(out);
  ASSERT_EQ(back.width, f.width);
  ASSERT_EQ(back.height, f.height);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) ASSERT_EQ(back.at(x, y), f.at(x, y)) << x << "," << y;
}

TEST(Sixel, ScalesByTheNearestPixel) {
  Frame f;
  f.width = 2;
  f.height = 1;
  f.rgb = {kEgaPalette[15], kEgaPalette[4]};
  std::string out;
  appendSixel(out, f, 8, 6);
  const Frame back = decodeSixel(out);
  // Two source pixels over eight columns give four columns to each, so the colour changes at x = 4
  // in all six rows.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(back.at(x, y), x < 4 ? kEgaPalette[15] : kEgaPalette[4]);
}

}  // namespace
}  // namespace bw::present
