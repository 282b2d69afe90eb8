// A picture in 24-bit colour for the workbench's PNG files: lines, text in
// the program's own 8x14 character cells, and writing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brackwen::cli {

class Picture {
 public:
  Picture(int width, int height, std::uint32_t background);
  int width() const { return w_; }
  int height() const { return h_; }

  void set(int x, int y, std::uint32_t rgb);  // clips
  std::uint32_t get(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  void line(int x0, int y0, int x1, int y1, std::uint32_t rgb);
  // Text with its top-left corner at (x, y); 8 pixels a character.
  void text(int x, int y, std::string_view s, std::uint32_t rgb);

  // The picture scaled to width x height (nearest pixel).
  Picture scaled(int width, int height) const;

  // Writes the PNG file at `path`; throws Error.
  void writePng(const std::string& path) const;

 private:
  int w_, h_;
  std::vector<std::uint32_t> px_;
};

inline constexpr int kCharWidth = 8, kCharHeight = 14;

}  // namespace brackwen::cli
