/*
 * Each test passes a layout string, and values where it has fields, to formatLayout and compares
 * the returned records, one string per output line. The comparison is exact, so blanks count,
 * trailing ones included. Tests of a single record look at element 0, and those about slashes
 * compare the whole list.
 */
#include "formats/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

using Records = std::vector<std::string>;

TEST(Layout, SlashesEndRecordsAndMakeEmptyOnes) {
  EXPECT_EQ(formatLayout("(/9X,'Here')"), (Records{"", "         Here"}));
  // Three slashes end three empty records. Of the two after 'a', the first ends its record and the
  // second makes an empty one, and 30X leaves a last record of blanks.
  EXPECT_EQ(formatLayout("(///15X,'a'//30X)"), (Records{"", "", "", "               a", "", std::string(30, ' ')}));
  EXPECT_EQ(formatLayout("('a'/'b')"), (Records{"a", "b"}));
  EXPECT_EQ(formatLayout("(1X,////20X,'w')"), (Records{" ", "", "", "", std::string(20, ' ') + "w"}));
}

TEST(Layout, TextWithDoubledApostropheAndQuotes) {
  EXPECT_EQ(formatLayout("(24X,'That wasn''t 1, 2, or 3!')")[0], std::string(24, ' ') + "That wasn't 1, 2, or 3!");
  EXPECT_EQ(formatLayout("(15X,'Input \"FILENAME.EXT\" to be filtered:')")[0],
            std::string(15, ' ') + "Input \"FILENAME.EXT\" to be filtered:");
}

// A value too wide for its field turns into asterisks: -100.00 needs seven characters, F6.2 has
// six. The zero before the point gives way first, so 0.25 is ".25" in F3.2.
TEST(Layout, NumericFields) {
  struct Case {
    const char* layout;
    Value value;
    const char* expected;
  };
  // clang-format off
  const Case cases[] = {
      {"(I3)", 32, " 32"},        {"(I3)", 1000, "***"},      {"(I3)", -5, " -5"},
      {"(I2)", -10, "**"},        {"(F6.2)", 1234.5f, "******"}, {"(F6.2)", 2.0f, "  2.00"},
      {"(F6.2)", -2.0f, " -2.00"}, {"(F6.2)", 0.5f, "  0.50"},  {"(F4.2)", 0.25f, "0.25"},
      {"(F3.2)", 0.25f, ".25"},   {"(F6.2)", 1000.0f, "******"}, {"(F6.2)", -100.0f, "******"},
      {"(F6.2)", 999.99f, "999.99"}, {"(F6.2)", 1.005f, "  1.00"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const auto r = formatLayout(c.layout, {c.value});
    ASSERT_EQ(r.size(), 1u) << c.layout;
    EXPECT_EQ(r[0], c.expected) << c.layout;
  }
}

TEST(Layout, TextFieldsAndRepeats) {
  EXPECT_EQ(formatLayout("(24X,A32,'|')", {std::string_view("OUT.GRD")})[0],
            std::string(24, ' ') + "OUT.GRD" + std::string(25, ' ') + "|");
  // A name longer than its field is shown whole.
  const std::string longName(40, 'n');
  EXPECT_EQ(formatLayout("(A32)", {std::string_view(longName)})[0], longName);
  EXPECT_EQ(formatLayout("(2I3)", {32, 16})[0], " 32 16");
  EXPECT_EQ(formatLayout("(1X,2A)", {std::string_view("\x1b"), std::string_view("[2J")})[0], " \x1b[2J");
  // The repeated group takes the next value on each pass, so the text comes twice, with 1 and then
  // 2.
  EXPECT_EQ(formatLayout("(2('ab',I2))", {1, 2})[0], "ab 1ab 2");
}

TEST(Layout, ProgressLayout) {
  const auto r = formatLayout("('+',20X,'reading row ',I3,' of ',I3)", {7, 32});
  EXPECT_EQ(r, (Records{"+" + std::string(20, ' ') + "reading row   7 of  32"}));
}

}  // namespace
}  // namespace bw
