/*
 * Keeps a picture in memory as 0xRRGGBB pixels, draws lines and text into it, and writes it as an
 * 8-bit RGB PNG through libpng. Drawing goes through set(), which drops pixels outside the
 * picture, so shapes may run over the edge. scaled() and writePng() read through get(), which does
 * no bounds check, and keep their own indices in range. Pixels lie row by row, top row first.
 */
#include "workbench/picture.h"

#include "brackwen/error.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "brackwen/grid.h"
#include "screen/font/font.h"

namespace brackwen::cli {

Picture::Picture(int width, int height, std::uint32_t background)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height, background) {}

void Picture::set(int x, int y, std::uint32_t rgb) {
  if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<std::size_t>(y) * w_ + x] = rgb;
}

void Picture::line(int x0, int y0, int x1, int y1, std::uint32_t rgb) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // Bresenham's integer line: err decides at each pixel whether to step in x, in y or in both.
  // From (0,0) to (4,2) it sets (0,0), (1,1), (2,1), (3,2) and (4,2), both ends included.
  for (int err = dx + dy;;) {
    set(x0, y0, rgb);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void Picture::text(int x, int y, std::string_view s, std::uint32_t rgb) {
  for (const char ch : s) {
    // The cast keeps bytes above 127 from turning into negative glyph codes. In each row of the
    // glyph the bit 0x80 is the leftmost pixel.
    const auto rows = bw::font::glyph(kCharHeight, static_cast<std::uint8_t>(ch));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      for (int c = 0; c < kCharWidth; ++c)
        if (rows[static_cast<std::size_t>(r)] & (0x80 >> c)) set(x + c, y + r, rgb);
    x += kCharWidth;
  }
}

// Each new pixel takes the old one at its position scaled and rounded down: from width 4 to width
// 2, x = 1 reads 1 * 4 / 2 = 2.
Picture Picture::scaled(int width, int height) const {
  Picture p(width, height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p.px_[static_cast<std::size_t>(y) * width + x] = get(static_cast<int>(static_cast<long>(x) * w_ / width),
                                                           static_cast<int>(static_cast<long>(y) * h_ / height));
  return p;
}

void Picture::writePng(const std::string& path) const {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) throw Error(ErrorCode::WriteFailed, path + ": cannot create the file");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw Error(ErrorCode::WriteFailed, path + ": not enough memory for the picture");
  }
  std::vector<png_byte> row(static_cast<std::size_t>(w_) * 3);
  // An error inside libpng jumps back to this point. The row buffer is made before it, so the jump
  // passes over no destructor.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw Error(ErrorCode::WriteFailed, path + ": cannot write the picture");
  }
  png_init_io(png, f.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(w_), static_cast<png_uint_32>(h_), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const std::uint32_t c = get(x, y);
      row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(c >> 16);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(c >> 8);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(c);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may fail to reach the disk only here, so both results count. release() hands
  // the file over, so that it is not closed twice.
  if (std::fflush(f.get()) != 0 || std::fclose(f.release()) != 0)
    throw Error(ErrorCode::WriteFailed, path + ": cannot write the picture");
}

}  // namespace brackwen::cli
