/*
 * Encodes a frame as a sixel escape sequence in two stages. The frame is first scaled and reduced
 * to one palette index per output pixel. That index map is then written in bands six pixels high,
 * with one pass over the band for each colour present in it, and each pass is shortened by run
 * lengths.
 */
#include "presenters/sixel.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace bw::present {

namespace {

int paletteIndex(std::uint32_t rgb) {
  for (int k = 0; k < 16; ++k)
    if (kEgaPalette[k] == rgb) return k;
  // No exact match: take the smallest squared RGB distance. On a tie the lower index stays,
  // because only a strictly smaller distance replaces it.
  int best = 0;
  long bestDistance = -1;
  for (int k = 0; k < 16; ++k) {
    long d = 0;
    for (int shift : {16, 8, 0}) {
      const long diff = static_cast<long>((kEgaPalette[k] >> shift) & 0xFF) - static_cast<long>((rgb >> shift) & 0xFF);
      d += diff * diff;
    }
    if (bestDistance < 0 || d < bestDistance) {
      best = k;
      bestDistance = d;
    }
  }
  return best;
}

void appendNumbers(std::string& out, std::initializer_list<int> numbers, char separator) {
  bool first = true;
  for (int n : numbers) {
    if (!first) out += separator;
    first = false;
    out += std::to_string(n);
  }
}

// One run of `count` equal sixels.
void appendRun(std::string& out, char sixel, int count) {
  // A repeat such as !4~ takes three characters, so runs of up to three are no longer when written
  // out plainly.
  if (count > 3) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

void appendSixel(std::string& out, const Frame& frame, int width, int height) {
  if (width <= 0 || height <= 0 || frame.width <= 0 || frame.height <= 0) return;
  std::vector<std::uint8_t> index(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      index[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint8_t>(paletteIndex(frame.at(x * frame.width / width, y * frame.height / height)));

  // The second parameter, 1, leaves unset pixels as they are, so the passes of a band can overlay
  // one another.
  out += "\x1bP0;1;0q\"1;1;";
  appendNumbers(out, {width, height}, ';');
  for (int k = 0; k < 16; ++k) {  // colour registers in percent of full intensity
    const std::uint32_t c = kEgaPalette[k];
    out += '#';
    // The 2 selects RGB; a component of 170 becomes 170 * 100 / 255 = 66.
    appendNumbers(out,
                  {k, 2, static_cast<int>(((c >> 16) & 0xFF) * 100 / 255),
                   static_cast<int>(((c >> 8) & 0xFF) * 100 / 255), static_cast<int>((c & 0xFF) * 100 / 255)},
                  ';');
  }
  std::vector<char> row(static_cast<std::size_t>(width));
  for (int band = 0; band < height; band += 6) {
    // A new band only between bands: one after the last would move the
    // terminal's cursor below the image, and at the bottom scroll it.
    if (band > 0) out += '-';
    std::array<bool, 16> present{};
    for (int y = band; y < band + 6 && y < height; ++y)
      for (int x = 0; x < width; ++x) present[index[static_cast<std::size_t>(y) * width + x]] = true;
    bool first = true;
    for (int colour = 0; colour < 16; ++colour) {
      if (!present[static_cast<std::size_t>(colour)]) continue;
      for (int x = 0; x < width; ++x) {
        int bits = 0;
        // The last band may be short: with height 8 the second band reads only rows 6 and 7,
        // leaving the upper bits clear.
        for (int dy = 0; dy < 6 && band + dy < height; ++dy)
          if (index[static_cast<std::size_t>(band + dy) * width + x] == colour) bits |= 1 << dy;
        // Bit 0 is the top pixel. Pixels set in rows 0 and 2 give bits 5 and the character 68, D;
        // the range is 63 to 126, all printable.
        row[static_cast<std::size_t>(x)] = static_cast<char>(63 + bits);
      }
      if (!first) out += '$';  // back to the start of the band for the next colour
      first = false;
      out += '#';
      out += std::to_string(colour);
      for (int x = 0; x < width;) {
        int end = x + 1;
        while (end < width && row[static_cast<std::size_t>(end)] == row[static_cast<std::size_t>(x)]) ++end;
        appendRun(out, row[static_cast<std::size_t>(x)], end - x);
        x = end;
      }
    }
  }
  out += "\x1b\\";
}

}  // namespace bw::present
