// Layouts that must fail to compile, one per CASE, and (CASE 0) layouts
// that fit their values and compile: the build-time check of Layout.
#include <string_view>

#include "formats/layout.h"

using bw::Layout;

#if CASE == 0
constexpr Layout<int, int> kTwoIntegers("(2I3)");
constexpr Layout<std::string_view> kName("(1X,////20X,'I write the data to:    '//24X,A32,//24X,'you wait.',///)");
constexpr Layout<int, float> kMixed("('+',I3,' at',F6.2)");
constexpr Layout<int, int> kGroup("(2('ab',I2))");
constexpr Layout<> kTextOnly("(////15X,'That wasn''t 1, 2, or 3!'//)");
#elif CASE == 1
constexpr Layout<> kFieldWithoutValue("('reading row ',I3)");
#elif CASE == 2
constexpr Layout<int> kValueWithoutField("('no field here')");
#elif CASE == 3
constexpr Layout<float> kValueOfAnotherKind("(I3)");
#elif CASE == 4
constexpr Layout<int> kRepeatedFieldShort("(2I3)");
#elif CASE == 5
constexpr Layout<> kUnterminatedText("('never closed)");
#elif CASE == 6
constexpr Layout<> kUnbalanced("((1X)");
#elif CASE == 7
constexpr Layout<> kUnknownItem("(1X,Q3)");
#endif

int main() { return 0; }
