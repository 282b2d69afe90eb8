// The digit search must give exactly what std::to_chars gives, since the
// browser edition writes its files with it.
#include "formats/shortest.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <vector>

namespace {

#ifdef __cpp_lib_to_chars
std::string reference(float v) {
  char buf[32];
  char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
  return std::string(buf, end);
}
#endif

// Bit patterns spread over every positive finite float, and the values on
// both sides of every power of two, where the gap below is half the gap above.
std::vector<std::uint32_t> samples() {
  std::vector<std::uint32_t> bits;
  for (std::uint32_t b = 1; b < 0x7F800000u; b += 7919) bits.push_back(b);
  for (std::uint32_t exponent = 1; exponent < 255; ++exponent)
    for (std::uint32_t k = 0; k < 4; ++k) {
      bits.push_back((exponent << 23) + k);
      bits.push_back((exponent << 23) - 1 - k);
    }
  return bits;
}

TEST(ShortestDigits, SearchMatchesTheLibrary) {
#ifdef __cpp_lib_to_chars
  int mismatches = 0;
  for (std::uint32_t b : samples()) {
    const float v = std::bit_cast<float>(b);
    const std::string got = bw::shortestBySearch(v), want = reference(v);
    if (got != want && ++mismatches <= 10) ADD_FAILURE() << "bits " << std::hex << b << ": " << got << " vs " << want;
  }
  EXPECT_EQ(mismatches, 0);
#else
  GTEST_SKIP() << "this library's std::to_chars has no floating-point form";
#endif
}

TEST(ShortestDigits, KnownValues) {
  struct Case {
    float v;
    const char* digits;
  } const cases[] = {
      {0.05f, "5e-02"},
      {2000000.0f, "2e+06"},
      {1.5f, "1.5e+00"},
      {0.1f, "1e-01"},
      {16777216.0f, "1.6777216e+07"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"},
      {1.17549435e-38f, "1.1754944e-38"},
  };
  for (const Case& c : cases) EXPECT_EQ(bw::shortestBySearch(c.v), c.digits) << c.v;
}

}  // namespace
