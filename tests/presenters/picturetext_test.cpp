#include "presenters/picturetext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace bw::present {
namespace {

void drawText(vpc::Machine& pc, int row, int col, const std::string& text, std::uint8_t colour = 15) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    pc.setCursor(row, col + static_cast<int>(k));
    pc.writeCharAttr(static_cast<std::uint8_t>(text[k]), colour, 1);
  }
}

// The placed text as lines of the picture's area, blanks where none is.
std::vector<std::string> linesOf(const PictureText& t, CellArea area) {
  std::vector<std::string> lines(static_cast<std::size_t>(area.rows),
                                 std::string(static_cast<std::size_t>(area.cols), ' '));
  for (const PlacedChar& c : t.chars) {
    EXPECT_GE(c.col, 0);
    EXPECT_LT(c.col, area.cols);
    EXPECT_GE(c.row, 0);
    EXPECT_LT(c.row, area.rows);
    char& at = lines[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.col)];
    EXPECT_EQ(at, ' ') << "two characters in one cell at " << c.col << "," << c.row;
    at = static_cast<char>(c.ch);
  }
  return lines;
}

// Whether a line holds the text whole, with a blank or the edge on each side.
bool anyLineHasApart(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    for (std::size_t p = l.find(text); p != std::string::npos; p = l.find(text, p + 1)) {
      const bool leftClear = p == 0 || l[p - 1] == ' ';
      const bool rightClear = p + text.size() == l.size() || l[p + text.size()] == ' ';
      if (leftClear && rightClear) return true;
    }
  return false;
}

// Labels as the surface display draws them, also on neighbouring rows and
// at the right edge, read exactly at every terminal size.
TEST(PictureText, LabelsReadExactlyAtEverySize) {
  auto pc = std::make_unique<vpc::Machine>();
  pc->setMode(16);
  const struct {
    int row, col;
    const char* text;
    // clang-format off
  } labels[] = {
      {1, 2, "Proper: 0.598"}, {2, 2, "-0.217"},   {2, 10, "1024"},
      {12, 70, "0.598"},       {13, 71, "-0.217"}, {24, 0, "Rotate (R), or any key to go on"},
      {24, 74, "X=64"},
  };
  // clang-format on
  for (const auto& l : labels) drawText(*pc, l.row, l.col, l.text);

  for (const CellArea area :
       {CellArea{60, 20}, CellArea{80, 25}, CellArea{120, 39}, CellArea{133, 50}, CellArea{40, 15}}) {
    SCOPED_TRACE(std::to_string(area.cols) + " x " + std::to_string(area.rows));
    PictureText t;
    layOutPictureText(*pc, area, t);
    const auto lines = linesOf(t, area);
    for (const auto& l : labels) EXPECT_TRUE(anyLineHasApart(lines, l.text)) << l.text;
  }
}

TEST(PictureText, OnlyWhatShowsIsText) {
  auto pc = std::make_unique<vpc::Machine>();
  pc->setMode(16);
  drawText(*pc, 5, 5, "AB");
  drawText(*pc, 5, 9, "C", 0);  // drawn in the background colour: invisible
  drawText(*pc, 6, 5, "DE");
  drawText(*pc, 6, 6, " ");                                 // blanked again
  for (int x = 0; x < 640; ++x) pc->writePixel(x, 100, 4);  // a line is no text
  PictureText t;
  layOutPictureText(*pc, {80, 25}, t);
  std::string all;
  for (const PlacedChar& c : t.chars) all += static_cast<char>(c.ch);
  EXPECT_EQ(all, "ABD");
  EXPECT_EQ(t.placedCol[5 * 80 + 6], 6);
  EXPECT_EQ(t.placedCol[5 * 80 + 9], -1);

  pc->setMode(16);  // a new picture forgets the old text
  layOutPictureText(*pc, {80, 25}, t);
  EXPECT_TRUE(t.chars.empty());
}

TEST(PictureText, TextModeHasNone) {
  auto pc = std::make_unique<vpc::Machine>();
  pc->writeCharAttr('A', 0x07, 1);
  PictureText t;
  layOutPictureText(*pc, {80, 25}, t);
  EXPECT_TRUE(t.chars.empty());
}

}  // namespace
}  // namespace bw::present
