// The browser edition's sine, cosine, tangent, arctangent and decimal
// logarithm must round as the native C library rounds, on every argument
// the program may give them.
#include "web/gnumath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Bit patterns spread over every float, and floats from 0 to 2 pi a few
// hundred units apart (angles, the transform's cosines, the demonstration
// grid's sines), both signs. (Every float was compared once, offline.)
std::vector<float> arguments() {
  std::vector<float> xs;
  for (std::uint64_t b = 0; b < 0x100000000ull; b += 8191)
    xs.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(b)));
  for (std::uint32_t b = 0; b <= std::bit_cast<std::uint32_t>(6.2831855f); b += 499) {
    xs.push_back(std::bit_cast<float>(b));
    xs.push_back(-std::bit_cast<float>(b));
  }
  return xs;
}

// The native library fuses its multiply-adds where the processor can.
bool nativeFuses() {
#if defined(__x86_64__)
  return __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

TEST(GnuMath, RoundsAsTheNativeLibrary) {
  struct Function {
    const char* name;
    float (*native)(float);
    float (*ours)(float);
  };
  static bool fused = nativeFuses();
  const Function functions[] = {
      {"sin", [](float x) { return std::sin(x); }, [](float x) { return bw::web::gnumath::sinf(x, fused); }},
      {"cos", [](float x) { return std::cos(x); }, [](float x) { return bw::web::gnumath::cosf(x, fused); }},
      {"tan", [](float x) { return std::tan(x); }, [](float x) { return bw::web::gnumath::tanf(x); }},
      {"atan", [](float x) { return std::atan(x); }, [](float x) { return bw::web::gnumath::atanf(x); }},
      {"log10", [](float x) { return std::log10(x); }, [](float x) { return bw::web::gnumath::log10f(x); }},
  };
  const std::vector<float> xs = arguments();
  for (const Function& f : functions) {
    int differing = 0;
    for (float x : xs) {
      const float want = f.native(x), got = f.ours(x);
      if (std::bit_cast<std::uint32_t>(want) == std::bit_cast<std::uint32_t>(got) ||
          (std::isnan(want) && std::isnan(got)))
        continue;
      if (++differing <= 5)
        ADD_FAILURE() << f.name << "(" << std::hexfloat << x << "): " << got << ", natively " << want;
    }
    EXPECT_EQ(differing, 0) << f.name;
  }
}

}  // namespace
