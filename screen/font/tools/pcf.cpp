/*
 * Turns a compressed PCF font into a map of fixed-size cells keyed by character code. The whole
 * file is inflated first, and its table of contents then leads to the separate tables, each read
 * through a Table that checks bounds and applies that table's byte order. Metrics and bitmaps are
 * matched by glyph index, and the encodings table says which index belongs to which code. Each
 * glyph's rows are normalised to one byte with the leftmost pixel in bit 7, then shifted into
 * place in a blank cell. Faults found on the way are thrown as std::runtime_error with the path in
 * front.
 */
#include "screen/font/tools/pcf.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace bw::font::tools {

namespace {

// Table types in the table of contents.
constexpr std::uint32_t kAccelerators = 1u << 1;
constexpr std::uint32_t kMetrics = 1u << 2;
constexpr std::uint32_t kBitmaps = 1u << 3;
constexpr std::uint32_t kEncodings = 1u << 5;
constexpr std::uint32_t kBdfAccelerators = 1u << 8;

// Bits of a table's format word.
constexpr std::uint32_t kPadMask = 3u;  // rows padded to 1 << pad bytes
constexpr std::uint32_t kMsByteFirst = 1u << 2;
constexpr std::uint32_t kMsBitFirst = 1u << 3;
constexpr std::uint32_t kCompressedMetrics = 1u << 8;
constexpr int kUnitShift = 4;  // scan unit 1 << ((format >> 4) & 3)

// Marks a code without a glyph in the encodings table; readPcf skips it, so such a code gets no
// entry in the map.
constexpr std::uint16_t kNoGlyph = 0xFFFF;

std::vector<std::uint8_t> inflateFile(const std::string& path) {
  // zlib passes a file without a gzip header through unchanged, so an uncompressed PCF is read as
  // well.
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error(path + ": cannot open");
  std::vector<std::uint8_t> data;
  std::uint8_t buf[1 << 14];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  // The result is kept so that the file can be closed before the throw; otherwise the handle would
  // leak.
  const bool failed = n < 0;
  gzclose(f);
  if (failed) throw std::runtime_error(path + ": not a readable gzip file");
  return data;
}

// Bounds-checked reads from one table; every offset is relative to the
// table's start, and the byte order is the table's own.
class Table {
 public:
  Table(const std::vector<std::uint8_t>& file, std::size_t offset, std::size_t size, const std::string& path)
      : file_(file), base_(offset), size_(size), path_(path) {
    // Writers round the size of the last table up past the end of the file;
    // only the bytes actually present are read.
    if (offset > file.size()) fail("table starts past end of file");
    // A table at offset 1000 with a stated size of 64 in a file of 1040 bytes gets 40 readable
    // bytes.
    size_ = std::min(size, file.size() - offset);
    // The format word is little-endian even in a table whose other fields are not, so it cannot go
    // through u32. It is read after size_ is cut, because bytes() checks against size_.
    format_ = u32le(0);
  }

  std::uint32_t format() const { return format_; }

  std::uint32_t u32(std::size_t at) const {
    const std::uint8_t* p = bytes(at, 4);
    if (format_ & kMsByteFirst)
      return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
  }
  std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
  std::uint16_t u16(std::size_t at) const {
    const std::uint8_t* p = bytes(at, 2);
    if (format_ & kMsByteFirst) return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
    return static_cast<std::uint16_t>(p[1] << 8 | p[0]);
  }
  std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint8_t u8(std::size_t at) const { return *bytes(at, 1); }

  const std::uint8_t* bytes(std::size_t at, std::size_t n) const {
    // Testing n against size_ - at instead of adding at + n keeps a huge offset from wrapping
    // round, and the first test keeps the subtraction from going below zero.
    if (at > size_ || n > size_ - at) fail("table is truncated");
    return file_.data() + base_ + at;
  }

  [[noreturn]] void fail(const std::string& why) const { throw std::runtime_error(path_ + ": " + why); }

 private:
  std::uint32_t u32le(std::size_t at) const {
    const std::uint8_t* p = bytes(at, 4);
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
  }

  // The file bytes and the path are only referred to, so both must outlive the Table.
  const std::vector<std::uint8_t>& file_;
  std::size_t base_, size_;
  const std::string& path_;
  std::uint32_t format_ = 0;
};

// left and right bound the bitmap horizontally from the glyph's origin, so right - left is its
// width in pixels, while width is the advance to the next glyph. ascent + descent is the number of
// bitmap rows.
struct Metric {
  int left = 0, right = 0, width = 0, ascent = 0, descent = 0;
};

Metric metricAt(const Table& t, std::size_t at, bool compressed) {
  // Compressed fields are single bytes biased by 0x80, so 0x85 means 5 and 0x7F means -1.
  if (compressed)
    return {t.u8(at) - 0x80, t.u8(at + 1) - 0x80, t.u8(at + 2) - 0x80, t.u8(at + 3) - 0x80, t.u8(at + 4) - 0x80};
  return {t.i16(at), t.i16(at + 2), t.i16(at + 4), t.i16(at + 6), t.i16(at + 8)};
}

std::vector<Metric> readMetrics(const Table& t) {
  const bool compressed = t.format() & kCompressedMetrics;
  // The compressed form has a 16-bit count, which puts its first record at byte 6 instead of 8.
  // Uncompressed records take 12 bytes, though metricAt reads only the first 10.
  const std::size_t count = compressed ? t.u16(4) : t.u32(4);
  const std::size_t first = compressed ? 6 : 8;
  const std::size_t step = compressed ? 5 : 12;
  std::vector<Metric> m(count);
  for (std::size_t g = 0; g < count; ++g) m[g] = metricAt(t, first + g * step, compressed);
  return m;
}

std::uint8_t reverseBits(std::uint8_t b) {
  std::uint8_t r = 0;
  // Bit i lands in bit 7 - i, so 0xC0 becomes 0x03.
  for (int i = 0; i < 8; ++i) r = static_cast<std::uint8_t>(r | ((b >> i) & 1) << (7 - i));
  return r;
}

// The rows of one glyph as bytes, leftmost pixel in bit 7.
std::vector<std::uint8_t> glyphRows(const Table& t, std::size_t dataStart, std::uint32_t offset, const Metric& m) {
  const std::uint32_t f = t.format();
  const std::size_t pad = std::size_t{1} << (f & kPadMask);
  const std::size_t unit = std::size_t{1} << ((f >> kUnitShift) & 3);
  const int bits = m.right - m.left;
  const int rows = m.ascent + m.descent;
  if (bits < 0 || bits > 8 || rows < 0) t.fail("glyph wider than 8 pixels");
  // Pixel bytes are rounded up to the padding: a 6-pixel row needs 1 byte, which takes 4 in the
  // file when pad is 4.
  const std::size_t stride = (std::size_t((bits + 7) / 8) + pad - 1) / pad * pad;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    const std::uint8_t* row = t.bytes(dataStart + offset + r * stride, stride);
    // Within a scan unit the bytes are in the table's byte order; when that
    // differs from its bit order the first pixel byte is the unit's last.
    const bool swapped = ((f & kMsByteFirst) != 0) != ((f & kMsBitFirst) != 0);
    // With a unit and stride of 4 the swapped pixel byte is row[3]; the minimum keeps the index
    // inside the row when the unit is larger than the stride.
    std::uint8_t b = swapped ? row[std::min(unit, stride) - 1] : row[0];
    // With the least significant bit first, the leftmost pixel sits in bit 0 and has to be
    // mirrored into bit 7.
    if (!(f & kMsBitFirst)) b = reverseBits(b);
    out[static_cast<std::size_t>(r)] = b;
  }
  return out;
}

}  // namespace

CellFont readPcf(const std::string& path) {
  const std::vector<std::uint8_t> file = inflateFile(path);
  if (file.size() < 8 || std::memcmp(file.data(), "\1fcp", 4) != 0) throw std::runtime_error(path + ": not a PCF font");

  // The table of contents is always little-endian.
  const auto le32 = [&](std::size_t at) {
    if (at + 4 > file.size()) throw std::runtime_error(path + ": table of contents is truncated");
    return std::uint32_t(file[at + 3]) << 24 | std::uint32_t(file[at + 2]) << 16 | std::uint32_t(file[at + 1]) << 8 |
           file[at];
  };
  std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> toc;  // type -> offset, size
  const std::uint32_t tables = le32(4);
  for (std::uint32_t k = 0; k < tables; ++k) {
    // Entries of 16 bytes follow the 8-byte header: type, format, size, offset. The format is
    // passed over because each table repeats it, and a later entry of the same type replaces an
    // earlier one.
    const std::size_t e = 8 + std::size_t{k} * 16;
    toc[le32(e)] = {le32(e + 12), le32(e + 8)};
  }
  const auto table = [&](std::uint32_t type, const char* name) {
    const auto it = toc.find(type);
    if (it == toc.end()) throw std::runtime_error(path + ": no " + name + " table");
    return Table(file, it->second.first, it->second.second, path);
  };

  const Table accel = table(toc.count(kBdfAccelerators) ? kBdfAccelerators : kAccelerators, "accelerators");
  CellFont font;
  font.ascent = accel.i32(12);
  font.height = font.ascent + accel.i32(16);
  // The maximum bounds start at byte 36, after the minimum bounds, and are stored uncompressed, so
  // the cell is as wide as the largest advance.
  font.width = metricAt(accel, 36, false).width;
  if (font.width < 1 || font.width > 8 || font.height < 1 || font.height > 64)
    accel.fail("cell is not at most 8 pixels wide");

  const std::vector<Metric> metrics = readMetrics(table(kMetrics, "metrics"));

  const Table bitmaps = table(kBitmaps, "bitmaps");
  const std::size_t glyphCount = bitmaps.u32(4);
  if (glyphCount != metrics.size()) bitmaps.fail("bitmap and metric counts differ");
  // Before the bitmap data come the format and count (8 bytes), one offset per glyph and four
  // total sizes, one for each padding: 256 glyphs give 8 + 1024 + 16 = 1048.
  const std::size_t dataStart = 8 + glyphCount * 4 + 16;

  const Table enc = table(kEncodings, "encodings");
  const int min2 = enc.i16(4), max2 = enc.i16(6), min1 = enc.i16(8), max1 = enc.i16(10);
  const int span2 = max2 - min2 + 1;
  // Codes have two bytes; a font with single-byte codes has min1 and max1 both 0, so the outer
  // loop runs once.
  for (int b1 = min1; b1 <= max1; ++b1)
    for (int b2 = min2; b2 <= max2; ++b2) {
      // The indices form a grid of span2 columns from byte 14. With both minimums 0 and max2 255,
      // code 0x0141 is entry 1 * 256 + 65 = 321, at byte 656.
      const std::uint16_t g = enc.u16(14 + 2 * std::size_t((b1 - min1) * span2 + (b2 - min2)));
      if (g == kNoGlyph) continue;
      if (g >= glyphCount) enc.fail("glyph index out of range");
      const Metric& m = metrics[g];
      const std::vector<std::uint8_t> rows = glyphRows(bitmaps, dataStart, bitmaps.u32(8 + 4 * std::size_t{g}), m);
      std::vector<std::uint8_t> cell(static_cast<std::size_t>(font.height), 0);
      for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        // Baselines are lined up: with a font ascent of 11 and a glyph ascent of 9, the first
        // bitmap row goes to cell row 2. Rows that fall outside the cell are dropped.
        const int y = font.ascent - m.ascent + r;
        if (y < 0 || y >= font.height) continue;
        const int shift = m.left;  // pixels right of the cell's left edge
        cell[static_cast<std::size_t>(y)] |=
            static_cast<std::uint8_t>(shift >= 0 ? rows[r] >> shift : rows[r] << -shift);
      }
      font.glyphs[static_cast<char32_t>(b1 * 256 + b2)] = std::move(cell);
    }
  return font;
}

}  // namespace bw::font::tools
