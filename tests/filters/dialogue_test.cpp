// The filter dialogues: what each leaves in the workspace and the menu
// state, and how each refuses a bad answer, at the console and end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/filters/fixture.h"
#include "tests/filters/model.h"
#include "tests/support/session.h"

namespace bw {
namespace {

using filtertest::Sizes;

// The Butterworth dialogues share their arguments.
using ButterworthDialogue = void (Filters::*)(int, int, int, int, int, int, float, float, float, float, int&, float&,
                                              float&, const std::string&);

// What one dialogue leaves behind. The cutoffs start at -1, which no test expects, so a dialogue
// that never sets them fails the comparison.
struct ButterworthRun {
  std::string transcript;
  int NBORD = 0;
  float FLO = -1, FHI = -1;
};

// Takes the dialogue as a member pointer so that all four share one call. The dialogue fills the
// last three numbers of `r` by reference while the console runs; afterwards the workspace of `t`
// holds the factors, ready for WKRE.
ButterworthRun runButterworth(filtertest::FilterTest& t, ButterworthDialogue dialogue, const std::string& typed,
                              int nrow = 64, int ncol = 64) {
  ButterworthRun r;
  r.transcript = t.weighThroughDialogue(nrow, ncol, typed, [&](const Sizes& e) {
    (t.*dialogue)(e.MDROW, e.MDCOL, e.NROW, e.NCOL, e.MDF, e.NBIG, -1, 1, -1, 1, r.NBORD, r.FLO, r.FHI, "OUTPUT.GRD");
  });
  return r;
}

// The rounding of 1 - 1/(1 + r^16) in the high-pass factor, about 6e-8,
// becomes up to its square root in the small factors.
constexpr double kHighPassSlack = 2.5e-4;

// Every element of the weighted spectrum of ones against a response of |k|,
// within the rounding of the transforms (which grows with the largest
// factor) and `slack`.
template <class Response>
void expectResponse(filtertest::FilterTest& t, int nrow, int ncol, Response response, double slack = 0) {
  // Starts at 1 so that the allowance never falls below 2e-6, however small the factors. Rounding
  // in a transform spreads from the largest element into all the others: the third derivative on
  // 64x64 peaks at 87.7, which allows about 1.8e-4 everywhere.
  double largest = 1;
  for (int i = 1; i <= nrow; ++i)
    for (int j = 1; j <= ncol; ++j) largest = std::max(largest, response(filtertest::radial(i, j, nrow, ncol)));
  const double rounding = 2e-6 * largest;
  int wrong = 0;
  for (int i = 1; i <= nrow; ++i)
    for (int j = 1; j <= ncol; ++j) {
      const double want = response(filtertest::radial(i, j, nrow, ncol));
      // The ones are real and so are the factors, so the imaginary part must vanish within the
      // rounding alone; `slack` belongs to the real part only. At most five elements are reported
      // per call.
      if ((std::abs(t.WKRE(i, j) - want) > rounding + slack || std::abs(t.WKIM(i, j)) > rounding) && ++wrong <= 5)
        ADD_FAILURE() << "t.element (" << i << ", " << j << ") is " << t.WKRE(i, j) << " + " << t.WKIM(i, j)
                      << "i, want " << want;
    }
}

class ButterworthDialogues : public filtertest::FilterTest {};

TEST_F(ButterworthDialogues, LowAndHighPassWeighAndLeaveTheirCutoff) {
  const ButterworthRun low = runButterworth(*this, &Filters::LOPAS, "8\n");
  // Row 9 is 8 steps from the mean, so k = 8/64 = 1/8. With cutoff 8 the ratio is 1 and the factor
  // 1/sqrt(1 + 1).
  EXPECT_NEAR(WKRE(9, 1), 0.7071068, 1e-5);
  expectResponse(*this, 64, 64, [](double k) { return filtertest::lowPass(8, k); });
  EXPECT_EQ(low.NBORD, 4);
  EXPECT_EQ(low.FLO, 0.125f);
  EXPECT_EQ(low.FHI, 0.125f);
  EXPECT_NE(low.transcript.find("The long wavelengths were passed,"), std::string::npos);

  // A grid that is not square shows up rows and columns taken for each other: one step is 1/32
  // along the rows but 1/64 along the columns.
  const ButterworthRun high = runButterworth(*this, &Filters::HIPAS, "10\n", 32, 64);
  expectResponse(
      *this, 32, 64, [](double k) { return filtertest::highPass(10, k); }, kHighPassSlack);
  EXPECT_EQ(high.NBORD, 4);
  EXPECT_EQ(high.FLO, 0.1f);
  EXPECT_EQ(high.FHI, 0.1f);
  EXPECT_NE(high.transcript.find("The short wavelengths are saved,"), std::string::npos);
}

TEST_F(ButterworthDialogues, BandPassIsTheProductOfBothHalves) {
  const ButterworthRun r = runButterworth(*this, &Filters::BPASS, "16\n4\n");
  EXPECT_NEAR(WKRE(5, 1), 0.7071, 1e-4);   // lambda 16: high-pass half point
  // Both halves are one octave from their cutoffs here: high-pass ratio 2, low-pass ratio 1/2.
  // Each gives about 0.999992, and the product 0.99998.
  EXPECT_NEAR(WKRE(9, 1), 0.99998, 1e-5);  // lambda 8
  EXPECT_NEAR(WKRE(17, 1), 0.7071, 1e-4);  // lambda 4: low-pass half point
  EXPECT_NEAR(WKRE(1, 1), 0.0, 1e-6);
  expectResponse(
      *this, 64, 64, [](double k) { return filtertest::bandPass(16, 4, k); }, kHighPassSlack);
  EXPECT_EQ(r.NBORD, 4);
  EXPECT_EQ(r.FLO, 1.0f / 16);
  EXPECT_EQ(r.FHI, 1.0f / 16);

  runButterworth(*this, &Filters::BPASS, "10\n8\n");  // narrow: nothing passes with the full factor
  expectResponse(
      *this, 64, 64, [](double k) { return filtertest::bandPass(10, 8, k); }, kHighPassSlack);
  // Checks the model itself, midway in the band, to show how much a narrow band loses: the
  // low-pass half gives about 0.93 and the high-pass half 0.92.
  EXPECT_NEAR(filtertest::bandPass(10, 8, 1.0 / 9), 0.86, 0.01);
}

// After a refused band, a slash for the minimum keeps the minimum typed
// before: 16 then 20 is refused, 30 then a slash is the band 30 to 20.
TEST_F(ButterworthDialogues, SlashKeepsTheEarlierAnswer) {
  const ButterworthRun r = runButterworth(*this, &Filters::BPASS, "16\n20\n30\n/\n");
  EXPECT_NE(r.transcript.find("Yo!, the minimum has to be less than the maximum"), std::string::npos);
  expectResponse(
      *this, 64, 64, [](double k) { return filtertest::bandPass(30, 20, k); }, kHighPassSlack);
  // The accepted 30 must be reported, not the 16 of the refused band.
  EXPECT_EQ(r.FLO, 1.0f / 30);
}

TEST_F(ButterworthDialogues, BandRejectionIsTheSumOfBothFactors) {
  const ButterworthRun r = runButterworth(*this, &Filters::NOTCH, "16\n8\n");
  // At the edges one term is at half power, 0.7071, and the other is an octave off and adds
  // 0.0039, hence 0.711 and not 0.7071.
  EXPECT_NEAR(WKRE(5, 1), 0.711, 1e-3);  // lambda 16
  EXPECT_NEAR(WKRE(9, 1), 0.711, 1e-3);  // lambda 8
  // Inside the band both terms are small: the low-pass ratio is 16 * 6/64 = 1.5, giving 0.039, and
  // the high-pass ratio 0.75, giving 0.100.
  EXPECT_NEAR(WKRE(7, 1), 0.139, 1e-3);  // lambda 64/6
  EXPECT_NEAR(WKRE(6, 1), 0.189, 1e-3);  // lambda 12.8
  EXPECT_NEAR(WKRE(33, 1), 1.0, 1e-5);   // lambda 2
  EXPECT_NEAR(WKRE(1, 1), 1.0, 1e-6);
  expectResponse(
      *this, 64, 64, [](double k) { return filtertest::bandReject(16, 8, k); }, kHighPassSlack);
  EXPECT_EQ(r.NBORD, 4);
  EXPECT_EQ(r.FLO, 1.0f / 16);
  EXPECT_EQ(r.FHI, 1.0f / 8);

  runButterworth(*this, &Filters::NOTCH, "10\n9.9\n", 32, 64);  // narrow: the sum exceeds 1
  expectResponse(
      *this, 32, 64, [](double k) { return filtertest::bandReject(10, 9.9, k); }, kHighPassSlack);
  // Between two cutoffs this close both terms are near half power, about 0.69 each, so the filter
  // amplifies there instead of rejecting. Do not clamp the sum to 1.
  EXPECT_NEAR(filtertest::bandReject(10, 9.9, 1.0 / 9.95), 1.39, 0.01);
}

std::string continueTo(filtertest::FilterTest& t, const std::string& typed) {
  return t.weighThroughDialogue(64, 64, typed, [&](const Sizes& e) {
    t.CONTSUB(e.MDROW, e.MDCOL, e.NROW, e.NCOL, e.MDF, e.NBIG, -1, 1, -1, 1, "OUTPUT.GRD");
  });
}

class ContinuationDialogue : public filtertest::FilterTest {};

TEST_F(ContinuationDialogue, ContinuesToTheTypedHeight) {
  const std::string transcript = continueTo(*this, "2\n");
  expectResponse(*this, 64, 64, [](double k) { return filtertest::continuation(2, k); });
  // The height is printed in six characters, which accounts for the run of spaces.
  EXPECT_NE(transcript.find("transformed data continued to    2.00"), std::string::npos);
}

// At 1e30 the exponential underflows to zero for every wavenumber but the mean, whose exponent is
// zero.
TEST_F(ContinuationDialogue, HighUpLeavesTheMeanAlone) {
  const std::string transcript = continueTo(*this, "1e30\n");
  EXPECT_NEAR(WKRE(1, 1), 1.0, 1e-6);
  for (int i = 1; i <= 64; ++i)
    for (int j = 1; j <= 64; ++j)
      if (i + j > 2) {
        ASSERT_NEAR(WKRE(i, j), 0.0, 1e-6) << i << ", " << j;
      }
  // 1e30 does not fit the six-character field, which is then filled with asterisks as Fortran
  // does.
  EXPECT_NE(transcript.find("continued to  ******"), std::string::npos);
}

// A refused height must leave the ones as they were. Had -4.51 been applied, its factor of about
// 5.0e8 at (33, 33) would multiply that of -4.50, about 4.8e8, and the ratio below would be far
// from 1.
TEST_F(ContinuationDialogue, TooDeepIsRefusedBeforeTheWorkspaceIsTouched) {
  // On a spectrum of ones the deepest continuation keeps the element of the
  // largest wavenumber below 4.9e8, so that four times its square stays
  // below 1e18: ln(4.9e8) / (2 pi sqrt 0.5) = 4.5038.
  const std::string transcript = continueTo(*this, "-4.51\n-1000\n-4.50\n");
  const std::string refusal = "Continuing that far down would blow up the data.";
  const std::size_t first = transcript.find(refusal);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(transcript.find("These data go down to  -4.50 grid units at most, try again.", first), std::string::npos);
  // Searching from first + 1 keeps the first refusal from being found again, so -1000 needs a
  // refusal of its own.
  const std::size_t second = transcript.find(refusal, first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(transcript.find("Enter the height you want to continue data to.", second), std::string::npos);
  // The round trip through the transforms leaves rounding of the largest
  // element in all others, so only the largest are compared.
  EXPECT_NEAR(WKRE(33, 33) / filtertest::continuation(-4.50, std::sqrt(0.5)), 1.0, 1e-5);
  EXPECT_LT(WKRE(33, 33), 1e18f);
  for (float v : WKRE.v) ASSERT_TRUE(std::isfinite(v));
  for (float v : WKIM.v) ASSERT_TRUE(std::isfinite(v));
}

// -1e39 is a proper number but lies beyond the largest 4-byte real, about 3.4e38. If one of the
// three were accepted, the final 2 would go unread and the response would not match.
TEST_F(ContinuationDialogue, NumbersOutOfTheRealRangeAreAskedAgain) {
  const std::string transcript = continueTo(*this, "nan\ninf\n-1e39\n2\n");
  EXPECT_NE(transcript.find(std::string(kNotANumber)), std::string::npos);
  expectResponse(*this, 64, 64, [](double k) { return filtertest::continuation(2, k); });
}

// The derivative order is the first character of the line.
struct OrderCase {
  const char* typed;
  int order;
};
// The last case refuses four lines before the final 2: a digit out of range, a leading blank, an
// empty line and a letter. In "12" and "3x" what follows the first character is ignored.
const OrderCase kOrders[] = {{"1\n", 1}, {"2\n", 2}, {"3\n", 3}, {"12\n", 1}, {"3x\n", 3}, {"4\n 2\n\nx\n2\n", 2}};

class DerivativeDialogue : public filtertest::FilterTest {};

TEST_F(DerivativeDialogue, TheFirstCharacterChoosesTheOrder) {
  const char* confirmations[] = {"The first vertical derivative is calculated.",
                                 "The second vertical derivative is calculated.",
                                 "The third vertical derivative is calculated."};
  for (const OrderCase& c : kOrders) {
    SCOPED_TRACE(c.typed);
    int IDERIV = 0;
    const std::string transcript = weighThroughDialogue(64, 64, c.typed, [&](const Sizes& e) {
      // WCHDERIV must come first: it reads the answer and sets IDERIV, which SVDSUB then takes as
      // the order.
      WCHDERIV(IDERIV);
      SVDSUB(e.MDROW, e.MDCOL, e.NROW, e.NCOL, e.MDF, e.NBIG, -1, 1, -1, 1, IDERIV, "OUTPUT.GRD");
    });
    EXPECT_EQ(IDERIV, c.order);
    EXPECT_NE(transcript.find(confirmations[c.order - 1]), std::string::npos);
    expectResponse(*this, 64, 64, [&](double k) { return filtertest::derivative(c.order, k); });
  }
}

// Refusals end to end: the messages must come in this order in the transcript.
struct RefusalCase {
  const char* name;
  // The keys of a whole session: T3, the letter of the filter, its answers each ended by a
  // newline, and X. The letters take no newline.
  std::string typed;
  // Holds the questions as well as the refusals, so that a question listed again after a refusal
  // proves it was asked again.
  std::vector<std::string> sequence;
};

const std::string kLowIntro = "The low pass filtering option requires you to";
const std::string kHighIntro = "The high pass filtering option requires you to";
const std::string kBandIntro = "The bandpass filter saves wavelengths in a";
const std::string kNotchIntro = "The band rejection filter rejects wavelengths in a";
const std::string kMinimum = "Now, enter the minimum wavelength (in grid units)";
const std::string kCutoff = "Your cutoff must be greater than zero, try again.";
// The newline is needed: without it this text would be the beginning of kCutoff and would match
// either message.
const std::string kCutoffBand = "Your cutoff must be greater than zero, try again\n";
const std::string kYo = "Yo!, the minimum has to be less than the maximum";
const std::string kOrderQuestion = "third vertical derivative.  Enhancement of high frequency";
const std::string kNotAnOrder = "That wasn't 1, 2, or 3!";
const std::string kMenuHeading = "Here are the filtering options";

// A refused minimum sends the user back to the first question, so both wavelengths are typed
// again. The band-pass answers run: 0 refused; 16 and 0 refused; 16 and 16 refused, since equal
// wavelengths make no band; 16 and 20 refused; 16 and 4 accepted. Each case ends with the menu
// heading, which shows that the dialogue returned.
const RefusalCase kRefusals[] = {
    {"low-pass",
     "T3L0\n-2\n8\nX",
     {kLowIntro, kCutoff, kLowIntro, kCutoff, kLowIntro, "The long wavelengths were passed,", kMenuHeading}},
    {"high-pass", "T3H-0.5\n8\nX", {kHighIntro, kCutoff, kHighIntro, "The short wavelengths are saved,", kMenuHeading}},
    {"band-pass",
     "T3B0\n16\n0\n16\n16\n16\n20\n16\n4\nX",
     {kBandIntro, kCutoffBand, kBandIntro, kMinimum, kCutoffBand, kBandIntro, kMinimum, kYo, kBandIntro, kMinimum, kYo,
      kBandIntro, kMinimum, "The band passed wavelengths are saved,", kMenuHeading}},
    {"band rejection",
     "T3R-1\n16\n-8\n8\n8\n8\n16\n16\n8\nX",
     {kNotchIntro, kCutoff, kNotchIntro, kMinimum, kCutoff, kNotchIntro, kMinimum, kYo, kNotchIntro, kMinimum, kYo,
      kNotchIntro, kMinimum, "The rejected wavelengths are history,", kMenuHeading}},
    {"derivative",
     "T3V4\n 2\n\nx\n2\nX",
     {kOrderQuestion, kNotAnOrder, kOrderQuestion, kNotAnOrder, kOrderQuestion, kNotAnOrder, kOrderQuestion,
      kNotAnOrder, kOrderQuestion, "The second vertical derivative is calculated.", kMenuHeading}},
    {"azimuth",
     "T3A270\n0\n-10\n361\n0\n90\nX",
     {"For strike filtering", "Whoops, the first angle must be less than the second.", "For strike filtering",
      "Whoops, you must have made a mistake.", "For strike filtering", "I do the inverse transform, you wait.",
      kMenuHeading}},
    {"continuation",
     "T3C-100\n-1\nX",
     {"Enter the height you want to continue data to.", "Continuing that far down would blow up the data.",
      "Enter the height you want to continue data to.", "transformed data continued to   -1.00", kMenuHeading}},
};

TEST(FilterSessions, RefusalsGiveTheirMessageAndTheDialogueAgain) {
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.name);
    const testing::Session s = testing::runSession(c.typed);
    EXPECT_EQ(s.status, 0) << s.errors;
    std::size_t at = 0;
    for (const std::string& step : c.sequence) {
      // Each search begins where the last match ended, so a text listed twice must occur twice.
      // Other output between the steps is allowed.
      at = s.transcript.find(step, at);
      // Must stop the test here, because adding to npos would wrap round and restart the search
      // near the beginning.
      ASSERT_NE(at, std::string::npos) << "missing, in this order: " << step << "\n" << s.transcript;
      at += step.size();
    }
    // The name is a plain character pointer; the std::string makes this compare the text and not
    // the addresses.
    if (c.name == std::string("band-pass")) {
      EXPECT_EQ(s.transcript.find(kCutoff), std::string::npos);  // its message has no full stop
    }
  }
}

}  // namespace
}  // namespace bw
