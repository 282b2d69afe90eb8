// PNG pictures read back pixel for pixel, whatever form they are written in.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "presenters/frame.h"
#include "presenters/png.h"

namespace bw::present {
namespace {

struct Case {
  const char* name;
  int width, height;
  int colours;               // distinct colours in the picture
  int bitDepth, colourType;  // as the file should hold them
};

// A picture of `colours` colours in bands and dots, so that runs of every
// length and both halves of a packed byte are met.
Frame picture(const Case& c) {
  Frame f;
  f.width = c.width;
  f.height = c.height;
  f.rgb.resize(static_cast<std::size_t>(c.width) * c.height);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const int k = (x * 7 / (y % 5 + 1) + y * 3) % c.colours;
      f.rgb[static_cast<std::size_t>(y) * c.width + x] =
          k < 16 ? kEgaPalette[15 - k] : static_cast<std::uint32_t>(0x010203 * k);
    }
  return f;
}

void headerOf(const std::string& path, int& bitDepth, int& colourType) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_read_info(png, info);
  bitDepth = png_get_bit_depth(png, info);
  colourType = png_get_color_type(png, info);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
}

TEST(Png, PicturesReadBackPixelForPixel) {
  const Case cases[] = {
      {"EGA screen, 16 colours", 640, 350, 16, 4, PNG_COLOR_TYPE_PALETTE},
      {"odd width, one colour", 7, 3, 1, 4, PNG_COLOR_TYPE_PALETTE},
      {"odd width, two colours", 641, 2, 2, 4, PNG_COLOR_TYPE_PALETTE},
      {"17 colours: RGB", 33, 9, 17, 8, PNG_COLOR_TYPE_RGB},
  };
  const std::string path = (std::filesystem::temp_directory_path() / "brackwen-png-test.png").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Frame written = picture(c);
    ASSERT_TRUE(writePng(path, written));
    int bitDepth = 0, colourType = 0;
    headerOf(path, bitDepth, colourType);
    EXPECT_EQ(bitDepth, c.bitDepth);
    EXPECT_EQ(colourType, c.colourType);
    Frame read;
    ASSERT_TRUE(readPng(path, read));
    EXPECT_EQ(read.width, written.width);
    EXPECT_EQ(read.height, written.height);
    EXPECT_TRUE(read.rgb == written.rgb);
  }
  std::filesystem::remove(path);
}

TEST(Png, AnUnwritableFileIsRefused) { EXPECT_FALSE(writePng("/nonexistent-folder/x.png", Frame{2, 2, {0, 0, 0, 0}})); }

}  // namespace
}  // namespace bw::present
