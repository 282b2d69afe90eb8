#include "formats/freeform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace bw {
namespace {

TEST(FreeFormOutput, RealFields) {
  struct Case {
    float v;
    const char* field;
  };
  // clang-format off
  const Case cases[] = {
      {1.5f, "      1.50000000"},     {-0.25f, "     -0.25000000"},   {0.0f, "  0.00000000E+00"},
      {0.05f, "  5.00000000E-02"},    {2000000.0f, "  2.00000000E+06"}, {-3.14159f, "     -3.14159012"},
      {99999.5f, "  99999.50000000"},  {-99999.5f, " -99999.50000000"},
      // A negative value of magnitude 100000 or more would fill all 16
      // characters in the F form: it is written in the exponent form.
      {-100000.0f, " -1.00000000E+05"}, {-654321.5f, " -6.54321500E+05"}, {654321.5f, " 654321.50000000"},
      {1.0e-30f, "  1.00000000E-30"}, {-1.25e-7f, " -1.25000000E-07"}, {3.4e38f, "  3.40000000E+38"},
      {12345678.0f, "  1.23456780E+07"}, {-5.51189733e-5f, " -5.51189730E-05"}, {1.0e-45f, "  1.00000000E-45"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(freeFormReal(c.v), c.field) << c.v;
    EXPECT_EQ(freeFormReal(c.v).size(), 16u);
  }
}

// A written field reads back as a value that is written the same way; in
// the exponent form, whose nine digits are enough for any 4-byte real, as
// the very same value. A spread of magnitudes from the smallest subnormal
// to the largest real, both signs, and the neighbours of each.
TEST(FreeFormOutput, EveryFieldReadsBack) {
  const auto readBack = [](const std::string& field) {
    std::string_view text(field);
    text.remove_prefix(text.find_first_not_of(' '));
    float back = 0;
    EXPECT_EQ(parseReal(text, back), ParseError::None) << field;
    return back;
  };
  int wrong = 0;
  for (int k = -149; k <= 127; ++k)
    for (float base : {1.0f, 1.1f, 1.2345678f, 3.3333333f, 5.0f, 9.999999f})
      for (float sign : {1.0f, -1.0f}) {
        float v = sign * std::ldexp(base, k);
        for (int step = 0; step < 3 && std::isfinite(v); ++step, v = std::nextafter(v, INFINITY)) {
          const std::string field = freeFormReal(v);
          const float back = readBack(field);
          const bool exponent = field.find('E') != std::string::npos;
          if ((exponent ? back != v : freeFormReal(back) != field) && wrong++ < 5)
            ADD_FAILURE() << "value " << v << " written as '" << field << "' reads back as " << back;
        }
      }
}

// The F form gives printf's %16.8f digits, exact ties (53/512) included, and
// a read gives strtof's bits, subnormals included: random bit patterns and
// values of nine binary places, each written and read as text.
TEST(FreeFormOutput, AgreesWithTheCLibraryBitForBit) {
  std::mt19937 random(12);
  int wrong = 0;
  for (int k = 0; k < 200000; ++k) {
    float v;
    if (k % 2 == 0) {
      const std::uint32_t bits = random();
      std::memcpy(&v, &bits, sizeof v);
    } else {
      v = static_cast<float>(static_cast<int>(random() % 1000000000u) - 500000000) / 512.0f;
    }
    if (!std::isfinite(v)) continue;
    char printed[64];
    std::snprintf(printed, sizeof printed, "%16.8f", static_cast<double>(v));
    const std::string field = freeFormReal(v);
    if (field.find('E') == std::string::npos && field != printed && wrong++ < 5)
      ADD_FAILURE() << "F form of " << printed << " written as '" << field << "'";
    for (const char* format : {"%.9g", "%.3e", "%.12f"}) {
      std::snprintf(printed, sizeof printed, format, static_cast<double>(v));
      float read = 0;
      const float expected = std::strtof(printed, nullptr);
      if (parseReal(printed, read) == ParseError::None && std::memcmp(&read, &expected, sizeof read) != 0 &&
          wrong++ < 5)
        ADD_FAILURE() << printed << " read as " << read << ", strtof gives " << expected;
    }
  }
  EXPECT_EQ(freeFormReal(53.0f / 512.0f), "      0.10351562");
}

TEST(FreeFormOutput, NonFiniteValuesKeepTheirField) {
  EXPECT_EQ(freeFormReal(INFINITY).size(), 16u);
  EXPECT_EQ(freeFormReal(-INFINITY).size(), 16u);
  EXPECT_EQ(freeFormReal(NAN).size(), 16u);
}

TEST(FreeFormOutput, RecordStartsWithOneBlank) {
  // One blank, then the fields of 11, 11 and 16 characters.
  EXPECT_EQ(freeFormRecord({3, 13, 0.5f}),
            std::string(11, ' ') + "3" + std::string(9, ' ') + "13" + std::string(6, ' ') + "0.50000000");
  EXPECT_EQ(freeFormRecord({-3.14159f, 3.14159f}).size(), 33u);
}

TEST(FreeFormInput, Splitting) {
  auto texts = [](std::string_view line) {
    std::vector<std::string> out;
    for (const FreeToken& t : splitFree(line)) out.push_back(t.slash ? "/" : std::string(t.text));
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(texts("3,13"), (V{"3", "13"}));
  EXPECT_EQ(texts("  3   13  "), (V{"3", "13"}));
  EXPECT_EQ(texts("3 , 13"), (V{"3", "13"}));
  EXPECT_EQ(texts("3/ 13"), (V{"3", "/"}));
  EXPECT_EQ(texts(""), V{});
  EXPECT_EQ(texts("1.5e3,\t-2"), (V{"1.5e3", "-2"}));
}

TEST(FreeFormInput, Reals) {
  struct Case {
    const char* text;
    ParseError error;
    float value;
  };
  // clang-format off
  const Case cases[] = {
      {"8", ParseError::None, 8.0f},          {"-2.5", ParseError::None, -2.5f},
      {".5", ParseError::None, 0.5f},         {"5.", ParseError::None, 5.0f},
      {"1e3", ParseError::None, 1000.0f},     {"1.5E-2", ParseError::None, 0.015f},
      {"2d1", ParseError::None, 20.0f},       {"+7", ParseError::None, 7.0f},
      {"1e-50", ParseError::None, 0.0f},      {"abc", ParseError::NotANumber, 0},
      {"nan", ParseError::NotANumber, 0},     {"inf", ParseError::NotANumber, 0},
      {"-infinity", ParseError::NotANumber, 0}, {"1e", ParseError::NotANumber, 0},
      {"1.2.3", ParseError::NotANumber, 0},   {".", ParseError::NotANumber, 0},
      {"-", ParseError::NotANumber, 0},       {"0x10", ParseError::NotANumber, 0},
      {"1e39", ParseError::OutOfRange, 0},    {"-3e40", ParseError::OutOfRange, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    float v = -99;
    EXPECT_EQ(parseReal(c.text, v), c.error) << c.text;
    if (c.error == ParseError::None) {
      EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(FreeFormInput, Integers) {
  struct Case {
    const char* text;
    ParseError error;
    int value;
  };
  // clang-format off
  const Case cases[] = {
      {"13", ParseError::None, 13},        {"-3", ParseError::None, -3},
      {"+0", ParseError::None, 0},         {"2147483647", ParseError::None, 2147483647},
      {"-2147483648", ParseError::None, -2147483647 - 1},
      {"2147483648", ParseError::OutOfRange, 0}, {"99999999999999999999", ParseError::OutOfRange, 0},
      {"3.5", ParseError::NotANumber, 0},  {"x", ParseError::NotANumber, 0},
      {"1e2", ParseError::NotANumber, 0},  {"", ParseError::NotANumber, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    int v = -99;
    EXPECT_EQ(parseInteger(c.text, v), c.error) << c.text;
    if (c.error == ParseError::None) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace bw
