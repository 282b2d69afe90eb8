// The page's keys: the address's script read as the headless presenter
// reads its input, and the browser's key names as PC keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/domkeys.h"
#include "web/script.h"

namespace {

using bw::vpc::KeyPress;

std::string keysOf(bw::web::KeyScript& s) {
  std::string out;
  while (auto k = s.key()) {
    out += '(';
    out += std::to_string(k->ch) + "," + std::to_string(k->scan) + ")";
  }
  return out;
}

TEST(KeyScript, KeysAsTheHeadlessPresenterReadsThem) {
  const struct {
    std::string bytes;
    std::string keys;
  } cases[] = {
      {"T1", "(84,0)(49,0)"},
      {"\r\n", "(13,28)"},  // CR LF is one Enter
      {"\n\r", "(13,28)(13,28)"},
      {std::string("\b\x7f\x03", 3), "(8,14)(8,14)(0,0)"},  // Backspace twice, Ctrl-Break
  };
  for (const auto& c : cases) {
    bw::web::KeyScript s(c.bytes);
    EXPECT_EQ(keysOf(s), c.keys) << c.bytes;
    EXPECT_TRUE(s.done());
  }
}

TEST(KeyScript, LinesEndAtLineFeed) {
  bw::web::KeyScript s(
      "8\r\nlow.grd\nX\x03"
      "y\nhalf");
  const std::vector<std::pair<std::string, bool>> lines = {{"8", true}, {"low.grd", true}};
  for (const auto& [text, ended] : lines) {
    const auto l = s.line();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->text, text);
    EXPECT_EQ(l->ended, ended);
  }
  auto broken = s.line();  // Ctrl-C inside a line
  ASSERT_TRUE(broken);
  EXPECT_TRUE(broken->brokenOff);
  EXPECT_EQ(s.line()->text, "y");
  auto half = s.line();  // the script ends inside a line: typed on from the page
  ASSERT_TRUE(half);
  EXPECT_EQ(half->text, "half");
  EXPECT_FALSE(half->ended);
  EXPECT_FALSE(s.line());
}

TEST(KeyScript, FragmentsArePercentDecodedBytes) {
  EXPECT_EQ(bw::web::keysFromFragment("#keys=T1%0DL8%0A%0D"), std::string("T1\rL8\n\r"));
  EXPECT_EQ(bw::web::keysFromFragment("keys=a+b%2b%FF"), std::string("a+b+\xff"));
  EXPECT_EQ(bw::web::keysFromFragment("#keys="), std::string());
  for (const char* bad : {"#keys=%", "#keys=%0", "#keys=%G0", "#other=T", ""})
    EXPECT_FALSE(bw::web::keysFromFragment(bad)) << bad;
}

TEST(DomKeys, BrowserKeyNamesAsPcKeys) {
  const struct {
    const char* key;
    bool ctrl;
    bool taken;
    KeyPress pc;
  } cases[] = {
      {"t", false, true, {'t', 0}},
      {"Enter", false, true, {13, 0x1C}},
      {"Backspace", false, true, {8, 0x0E}},
      {"F1", false, true, {0, 0x3B}},
      {"ArrowUp", false, true, {0, 0x48}},
      {"é", false, true, {0x82, 0}},  // as the PC's code page has it
      {"c", true, true, {0, 0}},      // Ctrl-C: Ctrl-Break
      {"Pause", true, true, {0, 0}},
      {"r", true, false, {}},  // Ctrl-R stays the browser's
      {"Shift", false, false, {}},
      {"€", false, false, {}},  // no such PC character
      {"", false, false, {}},
  };
  for (const auto& c : cases) {
    const auto k = bw::web::pcKeyForDom(c.key, c.ctrl);
    ASSERT_EQ(k.has_value(), c.taken) << c.key;
    if (k) {
      EXPECT_EQ((std::pair{k->ch, k->scan}), (std::pair{c.pc.ch, c.pc.scan})) << c.key;
    }
  }
}

}  // namespace
