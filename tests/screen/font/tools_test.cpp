// The pieces the font generator is built from: the PCF reader and the
// shrinking of 14-row glyphs to 8 rows.
#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "screen/font/tools/pcf.h"
#include "screen/font/tools/shrink.h"

namespace {

using bw::font::tools::readPcf;
using bw::font::tools::shrinkGlyph;

TEST(Pcf, ReadsTheTerminusCellFont) {
  const auto font = readPcf(BRACKWEN_TERMINUS_FONT);
  EXPECT_EQ(font.width, 8);
  EXPECT_EQ(font.height, 14);
  EXPECT_EQ(font.ascent, 12);
  // The full block fills the whole cell only if every glyph is placed by
  // its own ascent under the font's.
  const auto block = font.glyphs.find(U'\u2588');
  ASSERT_NE(block, font.glyphs.end());
  for (std::uint8_t row : block->second) EXPECT_EQ(row, 0xFF);
  // A capital stands on the baseline, under the last row of the ascent.
  const auto a = font.glyphs.find(U'A');
  ASSERT_NE(a, font.glyphs.end());
  EXPECT_NE(a->second[11], 0);
  EXPECT_EQ(a->second[12], 0);
}

class PcfFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("font_tools_test." + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string gzipped(const std::string& name, const std::string& bytes) {
    std::string path = (dir_ / name).string();
    gzFile f = gzopen(path.c_str(), "wb");
    gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(f);
    return path;
  }

  std::filesystem::path dir_;
};

// A little-endian word as four bytes.
std::string le32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

TEST_F(PcfFixture, RefusesDamagedFilesWithTheirName) {
  const std::string magic("\1fcp", 4);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty.pcf.gz", ""},
      {"text.pcf.gz", "STARTFONT 2.1\n"},
      {"short-toc.pcf.gz", magic + le32(3) + le32(4)},
      {"no-tables.pcf.gz", magic + le32(0)},
      // One metrics table placed past the end of the file.
      {"far-table.pcf.gz", magic + le32(1) + le32(4) + le32(0) + le32(100) + le32(5000)},
      // Accelerators present but cut short after the format word.
      {"cut-accel.pcf.gz", magic + le32(1) + le32(2) + le32(0) + le32(48) + le32(24) + le32(0)},
  };
  for (const auto& c : cases) {
    const std::string path = gzipped(c.name, c.bytes);
    try {
      readPcf(path);
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(readPcf((dir_ / "absent.pcf.gz").string()), std::runtime_error);
}

using Rows14 = std::array<std::uint8_t, 14>;

TEST(Shrink, KeepsBarsAndLevelsOfAPlainLetter) {
  // An H: stems on rows 2..11 with the bar on row 7.
  Rows14 h{};
  for (int y = 2; y <= 11; ++y) h[y] = 0x42;
  h[7] = 0x7E;
  const auto s = shrinkGlyph(h);
  EXPECT_EQ(s[0], 0x42);  // capitals start on the top row
  EXPECT_EQ(s[6], 0x42);  // and stand on row 6
  EXPECT_EQ(s[7], 0x00);
  int bars = 0;
  for (std::uint8_t r : s) bars += r == 0x7E;
  EXPECT_EQ(bars, 1);
}

TEST(Shrink, KeepsGapsBetweenStackedParts) {
  // An i: the dot on row 3, the stem on rows 5..11.
  Rows14 i{};
  i[3] = 0x10;
  for (int y = 5; y <= 11; ++y) i[y] = 0x10;
  const auto s = shrinkGlyph(i);
  EXPECT_EQ(s[0], 0x10);
  EXPECT_EQ(s[1], 0x00);
  for (int y = 2; y <= 6; ++y) EXPECT_EQ(s[y], 0x10) << y;
  EXPECT_EQ(s[7], 0x00);
}

TEST(Shrink, SymbolsGiveUpMarginBeforeDetail) {
  // A star on rows 5..9, five different rows, with blank margin below.
  const Rows14 star{0, 0, 0, 0, 0, 0x24, 0x18, 0x7E, 0x18, 0x24, 0, 0, 0, 0};
  const auto s = shrinkGlyph(star);
  const std::array<std::uint8_t, 8> want{0, 0, 0x24, 0x18, 0x7E, 0x18, 0x24, 0};
  EXPECT_EQ(s, want);
}

TEST(Shrink, DescendersAndAccentsKeepTheirRows) {
  Rows14 p{};  // a p: bowl on rows 5..11, stem down to row 13
  for (int y = 5; y <= 13; ++y) p[y] = 0x40;
  p[5] = p[11] = 0x7C;
  const auto sp = shrinkGlyph(p);
  EXPECT_EQ(sp[2], 0x7C);
  EXPECT_EQ(sp[7], 0x40);

  Rows14 e{};  // an E with an acute accent on row 0
  e[0] = 0x08;
  for (int y = 3; y <= 11; ++y) e[y] = 0x40;
  e[3] = e[7] = e[11] = 0x7E;
  const auto se = shrinkGlyph(e);
  EXPECT_EQ(se[0], 0x08);
  EXPECT_EQ(se[6], 0x7E);
  EXPECT_EQ(se[7], 0x00);
  int bars = 0;
  for (std::uint8_t r : se) bars += r == 0x7E;
  EXPECT_EQ(bars, 3);
}

}  // namespace
