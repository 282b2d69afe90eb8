#include "presenters/png.h"

#include <png.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace bw::present {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

namespace {

// The colours of a picture, at most 16 of them, in the order first met, and
// every pixel as its index among them, two to a byte. False when the
// picture has more colours than a 4-bit palette holds.
struct Indexed {
  std::vector<png_color> palette;
  std::vector<png_byte> rows;  // (width + 1) / 2 bytes a row, the left pixel in the high half
  std::size_t stride = 0;
};

bool indexColours(const Frame& frame, Indexed& out) {
  std::uint32_t colours[16];
  int count = 0;
  out.stride = static_cast<std::size_t>(frame.width + 1) / 2;
  out.rows.assign(out.stride * frame.height, 0);
  std::uint32_t last = 0;
  int lastIndex = -1;
  for (int y = 0; y < frame.height; ++y) {
    png_byte* const row = out.rows.data() + out.stride * y;
    const std::uint32_t* const pixels = frame.rgb.data() + static_cast<std::size_t>(frame.width) * y;
    for (int x = 0; x < frame.width; ++x) {
      const std::uint32_t c = pixels[x];
      if (c != last || lastIndex < 0) {
        lastIndex = 0;
        while (lastIndex < count && colours[lastIndex] != c) ++lastIndex;
        if (lastIndex == count) {
          if (count == 16) return false;
          colours[count++] = c;
        }
        last = c;
      }
      row[x / 2] = static_cast<png_byte>(row[x / 2] | lastIndex << (x % 2 ? 0 : 4));
    }
  }
  out.palette.resize(static_cast<std::size_t>(std::max(count, 1)));
  for (int k = 0; k < count; ++k)
    out.palette[k] = {static_cast<png_byte>(colours[k] >> 16), static_cast<png_byte>(colours[k] >> 8),
                      static_cast<png_byte>(colours[k])};
  return true;
}

// The rows as 8-bit RGB, for a picture of more than 16 colours.
std::vector<png_byte> rgbRows(const Frame& frame) {
  std::vector<png_byte> rows(frame.rgb.size() * 3);
  for (std::size_t k = 0; k < frame.rgb.size(); ++k) {
    rows[k * 3 + 0] = static_cast<png_byte>(frame.rgb[k] >> 16);
    rows[k * 3 + 1] = static_cast<png_byte>(frame.rgb[k] >> 8);
    rows[k * 3 + 2] = static_cast<png_byte>(frame.rgb[k]);
  }
  return rows;
}

// The rows of a picture as the file stores them.
struct Rows {
  const png_byte* pixels;
  std::size_t stride;
  int bitDepth, colourType;
  const std::vector<png_color>* palette;  // for a palette image
};

bool writeRows(std::FILE* file, const Frame& frame, const Rows& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_strategy(png, Z_RLE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), rows.bitDepth,
               rows.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (rows.palette) png_set_PLTE(png, info, rows.palette->data(), static_cast<int>(rows.palette->size()));
  png_write_info(png, info);
  for (int y = 0; y < frame.height; ++y) png_write_row(png, rows.pixels + rows.stride * y);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// The screen's pictures have at most 16 colours: written as a 4-bit palette
// image, unfiltered and compressed as runs, which is both faster and
// smaller than RGB with adaptive filters for pictures made of flat areas
// and thin lines.
bool writePng(const std::string& path, const Frame& frame) {
  Indexed indexed;
  std::vector<png_byte> rgb;
  Rows rows{};
  if (indexColours(frame, indexed)) {
    rows = {indexed.rows.data(), indexed.stride, 4, PNG_COLOR_TYPE_PALETTE, &indexed.palette};
  } else {
    rgb = rgbRows(frame);
    rows = {rgb.data(), static_cast<std::size_t>(frame.width) * 3, 8, PNG_COLOR_TYPE_RGB, nullptr};
  }
  File file(std::fopen(path.c_str(), "wb"));
  if (!file || !writeRows(file.get(), frame, rows)) return false;
  return std::fflush(file.get()) == 0;
}

bool readPng(const std::string& path, Frame& frame) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  frame.rgb.resize(static_cast<std::size_t>(frame.width) * frame.height);
  for (std::size_t k = 0; k < frame.rgb.size(); ++k)
    frame.rgb[k] = static_cast<std::uint32_t>(buffer[k * 3] << 16 | buffer[k * 3 + 1] << 8 | buffer[k * 3 + 2]);
  return true;
}

}  // namespace bw::present
