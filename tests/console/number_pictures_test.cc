/*
 * Pins down how numbers become text, in two forms: FormatNumber, which picks its own width, and
 * FormatPicture, which fills the columns a picture string lays out. Most tests walk a table of
 * value and expected text and compare whole strings, so blanks, signs and fill characters count as
 * much as digits. The tables sit on the edges: the last value that fits and the first that does
 * not, halves, zeros that lose their sign, and values that are not finite.
 */
#include "console/number_pictures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace tb {
namespace {

struct DoubleCase {
  double value;
  // The exact result, including the leading blank that stands in for a minus sign and the blank
  // that follows the number.
  const char* text;
};

TEST(FormatNumberTest, DoublesShortestWithSignPlaceAndTrailingBlank) {
  const DoubleCase cases[] = {
      {0, " 0 "},
      {-0.0, " 0 "},
      {1987, " 1987 "},
      {-1, "-1 "},
      {0.5, " .5 "},
      {-0.5, "-.5 "},
      {-12, "-12 "},
      {12.5, " 12.5 "},
      {0.1, " .1 "},
      {0.1 + 0.2, " .3 "},  // 0.30000000000000004 rounds at 16 digits
      {1.0 / 3, " .3333333333333333 "},
      {2.0 / 3, " .6666666666666666 "},  // 0.66666666666666663
      {0.12345678901234567, " .1234567890123457 "},
      {static_cast<double>(123.4f), " 123.4000015258789 "},
      {1234.56, " 1234.56 "},
      {0.001, " .001 "},
      {1e15, " 1000000000000000 "},
      {9999999999999998, " 9999999999999998 "},
      {1e16, " 1D+16 "},
      {-1.5e20, "-1.5D+20 "},
      {1.25e-20, " 1.25D-20 "},
      {123456789012345678.0, " 1.234567890123457D+17 "},
      {std::numeric_limits<double>::max(), " 1.797693134862316D+308 "},
      {std::numeric_limits<double>::infinity(), " Inf "},
      {-std::numeric_limits<double>::infinity(), "-Inf "},
      {std::nan(""), " NaN "},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the streamed value
  // tells which row failed.
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

// The same edge at seven digits, with E for the exponent: 9999999 stays whole and 1e7 does not.
// Small values switch too: .001 is short enough, but .001234567 would take nine places and becomes
// 1.234567E-03.
TEST(FormatNumberTest, SinglesKeepSevenSignificantDigits) {
  const struct {
    // Must stay float, since the argument's type selects the rules: 123.4f widened to double
    // prints as 123.4000015258789 in the test above.
    float value;
    const char* text;
  } cases[] = {
      {123.4f, " 123.4 "},
      {0.1f, " .1 "},
      {-12.5f, "-12.5 "},
      {9999999.f, " 9999999 "},
      {1e7f, " 1E+07 "},
      {12345678.f, " 1.234568E+07 "},
      {1.0f / 3, " .3333333 "},
      {0.001f, " .001 "},
      {1.234567e-3f, " 1.234567E-03 "},
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

// Integers never take an exponent, even at 19 digits. INT_MIN and LLONG_MIN matter because neither
// has a positive counterpart in its own type, so simply negating them would overflow.
TEST(FormatNumberTest, WholeNumbersInFull) {
  EXPECT_EQ(FormatNumber(0), " 0 ");
  EXPECT_EQ(FormatNumber(5), " 5 ");
  EXPECT_EQ(FormatNumber(-12), "-12 ");
  EXPECT_EQ(FormatNumber(64), " 64 ");
  EXPECT_EQ(FormatNumber(123456789), " 123456789 ");
  EXPECT_EQ(FormatNumber(INT_MIN), "-2147483648 ");
  EXPECT_EQ(FormatNumber(LLONG_MAX), " 9223372036854775807 ");
  EXPECT_EQ(FormatNumber(LLONG_MIN), "-9223372036854775808 ");
}

struct PictureCase {
  const char* picture;
  double value;
  const char* text;
};

// A picture's length is its width, with the dollar, sign and commas all taking columns.
// "$$#######.##" has 12, so $99999999.99 just fits; a minus makes it 13, and the text comes out
// whole behind a percent sign. Rounding happens before the fit is judged: 9999.5 in "####" becomes
// %10000.
TEST(FormatPictureTest, EveryPictureOfThePrograms) {
  const PictureCase cases[] = {
      // Floating dollar, width 12.
      {"$$#######.##", 1234.5, "    $1234.50"},
      {"$$#######.##", 0, "       $0.00"},
      {"$$#######.##", 0.5, "       $0.50"},
      {"$$#######.##", -12.5, "     -$12.50"},
      {"$$#######.##", 99999999.99, "$99999999.99"},
      {"$$#######.##", -9999999.99, "-$9999999.99"},
      {"$$#######.##", -99999999.99, "%-$99999999.99"},
      {"$$#######.##", 100000000, "%$100000000.00"},
      {"$$#######.##", 99999999.995, "%$100000000.00"},  // rounding makes it overflow
      // Width 11 and 10.
      {"$$######.##", 9999999.99, "$9999999.99"},
      {"$$######.##", 10000000, "%$10000000.00"},
      {"$$######.##", 42.1, "     $42.10"},
      {"$$#####.##", 999999.99, "$999999.99"},
      {"$$#####.##", 1000000, "%$1000000.00"},
      {"$$#####.##", 3.999, "     $4.00"},
      // Asterisk fill, width 13.
      {"**$#######.##", 1234.5, "*****$1234.50"},
      {"**$#######.##", 999999999.99, "$999999999.99"},
      {"**$#######.##", 1000000000, "%$1000000000.00"},
      {"**$#######.##", 0, "********$0.00"},
      {"**$#######.##", -12.5, "******-$12.50"},
      // Commas.
      {"$$#######,.##", 1234567.891, "$1,234,567.89"},
      {"$$#######,.##", 9999999.99, "$9,999,999.99"},
      {"$$#######,.##", 10000000, "%$10,000,000.00"},
      {"$$#######,.##", 999.5, "      $999.50"},
      {"$$#######,.##", 1000, "    $1,000.00"},
      {"$$#######,.##", -1234.5, "   -$1,234.50"},
      {"$$#######,.##", 0.25, "        $0.25"},
      {"$$########,.##", 99999999.99, "$99,999,999.99"},
      {"$$########,.##", 100000000, "%$100,000,000.00"},
      {"$$########,.##", 123456, "   $123,456.00"},
      // Whole numbers.
      {"#####", 12.6, "   13"},
      {"#####", 123456, "%123456"},
      {"#####", 99999, "99999"},
      {"#####", -9999, "-9999"},
      {"#####", -99999, "%-99999"},
      {"#####", 0, "    0"},
      {"#####", 0.4, "    0"},
      {"#####", -0.4, "    0"},
      {"####", 9999, "9999"},
      {"####", 9999.5, "%10000"},
      {"####", 7, "   7"},
      {"###", 999, "999"},
      {"###", 1000, "%1000"},
      {"###", -5, " -5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPicture(c.picture, c.value), c.text) << c.picture << " " << c.value;
  }
}

TEST(FormatPictureTest, HalvesRoundAwayFromZeroOnTheDecimalText) {
  const PictureCase cases[] = {
      {"$$#######.##", 0.125, "       $0.13"},  // exact binary half
      {"$$#######.##", 0.375, "       $0.38"},  // exact binary half, even neighbour below
      {"$$#######.##", 2.675, "       $2.68"},  // binary value just below the half
      {"$$#######.##", 1.005, "       $1.01"},
      {"$$#######.##", -2.675, "      -$2.68"},
      {"$$#######.##", 0.005, "       $0.01"},
      {"$$#######.##", 0.0049, "       $0.00"},
      {"$$#######.##", -0.004, "       $0.00"},  // no sign on a zero result
      {"$$#######.##", -0.005, "      -$0.01"},
      {"$$#######.##", 0.1 + 0.2, "       $0.30"},
      {"$$#######.##", 9.995, "      $10.00"},
      {"$$#######.##", 1e-300, "       $0.00"},
      {"#####", 0.5, "    1"},
      {"#####", 2.5, "    3"},
      {"#####", -2.5, "   -3"},
      {"#####", 1.4999999, "    1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPicture(c.picture, c.value), c.text) << c.picture << " " << c.value;
  }
}

TEST(FormatPictureTest, HugeAndNonFiniteValuesAreWrittenWholeWithPercent) {
  std::string huge = FormatPicture("$$#######.##", 1e300);
  // Percent, dollar, 301 digits, then the point and two decimals. ASSERT stops here on a wrong
  // length, because size() - 3 below would wrap around on a shorter string.
  ASSERT_EQ(huge.size(), 1 + 1 + 301 + 3u);
  EXPECT_EQ(huge.substr(0, 21), "%$1000000000000000100");  // the double's own 17 digits
  EXPECT_EQ(huge.substr(huge.size() - 3), ".00");
  EXPECT_EQ(FormatPicture("$$#######,.##", 1e18), "%$1,000,000,000,000,000,000.00");
  // Gets the percent sign and no padding although Inf would fit in five columns.
  EXPECT_EQ(FormatPicture("#####", std::numeric_limits<double>::infinity()), "%Inf");
  EXPECT_EQ(FormatPicture("#####", -std::numeric_limits<double>::infinity()), "%-Inf");
  EXPECT_EQ(FormatPicture("#####", std::nan("")), "%NaN");
}

TEST(FormatPictureTest, PictureIsReadNotLookedUp) {
  // Pictures not used by the programs still follow the same reading.
  EXPECT_EQ(FormatPicture("##.#", 3.14159), " 3.1");
  EXPECT_EQ(FormatPicture("**###", 42), "***42");
  // A point with no places after it is still printed and takes a column.
  EXPECT_EQ(FormatPicture("###.", 12), " 12.");
  EXPECT_EQ(FormatPicture("##,###", 12345), "12,345");
  // With no columns at all, any value overflows.
  EXPECT_EQ(FormatPicture("", 1), "%1");
}

}  // namespace
}  // namespace tb
