/*
 * Pins down the conversion between C++ floating point and MBF, the 8-byte double and the 4-byte
 * single. Worked values compared as hex fix the byte layout, with the lowest mantissa byte first
 * and the exponent last. Further tests take the ends of the exponent range, the values that must
 * fail and the ties in rounding, and seeded random values then sweep the range by round trip.
 */
#include "storage/mbf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "storage/failure.h"

namespace tb {
namespace {

template <size_t N>
std::string Hex(const std::array<uint8_t, N>& bytes) {
  std::string text;
  // Room for a space, two hex digits and the closing null.
  char part[4];
  for (uint8_t b : bytes) {
    std::snprintf(part, sizeof part, "%s%02X", text.empty() ? "" : " ", b);
    text += part;
  }
  return text;
}

// Takes at most eight bytes, lowest mantissa byte first; those not given stay zero.
std::array<uint8_t, 8> D(std::initializer_list<int> bytes) {
  std::array<uint8_t, 8> out{};
  size_t i = 0;
  for (int b : bytes) out[i++] = static_cast<uint8_t>(b);
  return out;
}

std::array<uint8_t, 4> S(std::initializer_list<int> bytes) {
  std::array<uint8_t, 4> out{};
  size_t i = 0;
  for (int b : bytes) out[i++] = static_cast<uint8_t>(b);
  return out;
}

struct Worked {
  double value;
  const char* bytes;
};

TEST(MbfTest, WorkedDoublesBothWays) {
  // 100 is 0.78125 x 2^7: the exponent byte is 80 + 7 = 87 in hex. The mantissa's top byte would
  // be C8, but its first bit is always 1, so the sign takes its place: 48 for plus. For -2.5,
  // 0.625 x 2^2, the sign bit is set and A0 stays.
  const Worked cases[] = {
      {1.0, "00 00 00 00 00 00 00 81"},  {100.0, "00 00 00 00 00 00 48 87"},
      {-2.5, "00 00 00 00 00 00 A0 82"}, {100000.0, "00 00 00 00 00 50 43 91"},
      {0.01, "D8 A3 70 3D 0A D7 23 7A"}, {0.0, "00 00 00 00 00 00 00 00"},
      {-0.0, "00 00 00 00 00 00 00 00"}, {0.5, "00 00 00 00 00 00 00 80"},
  };
  for (const Worked& c : cases) {
    auto bytes = EncodeMbfDouble(c.value);
    EXPECT_EQ(Hex(bytes), c.bytes) << c.value;
    EXPECT_EQ(DecodeMbfDouble(bytes), c.value) << c.bytes;
  }
}

TEST(MbfTest, WorkedSinglesBothWays) {
  const Worked cases[] = {
      {1.0, "00 00 00 81"},  {0.5, "00 00 00 80"}, {-1.0, "00 00 80 81"},
      {29.0, "00 00 68 85"}, {0.0, "00 00 00 00"},
  };
  for (const Worked& c : cases) {
    auto bytes = EncodeMbfSingle(c.value);
    EXPECT_EQ(Hex(bytes), c.bytes) << c.value;
    EXPECT_EQ(DecodeMbfSingle(bytes), static_cast<float>(c.value)) << c.bytes;
  }
}

TEST(MbfTest, ZeroExponentReadsAsZeroWhateverTheMantissa) {
  EXPECT_EQ(DecodeMbfDouble(D({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00})), 0.0);
  EXPECT_EQ(DecodeMbfDouble(D({0x12, 0, 0, 0, 0, 0, 0x80, 0x00})), 0.0);
  EXPECT_EQ(DecodeMbfSingle(S({0xFF, 0xFF, 0xFF, 0x00})), 0.0f);
  // A sign bit over a zero exponent must not come back as -0.0. EXPECT_EQ holds the two zeros
  // equal, so the sign is asked for directly.
  EXPECT_FALSE(std::signbit(DecodeMbfDouble(D({0, 0, 0, 0, 0, 0, 0x80, 0x00}))));
}

TEST(MbfTest, LargestAndSmallestExponents) {
  // 53 one bits, all a double has. MBF keeps 56, so the lowest three are zero and the first byte
  // is F8.
  const double largest = std::ldexp(1.0 - std::ldexp(1.0, -53), 127);
  EXPECT_EQ(Hex(EncodeMbfDouble(largest)), "F8 FF FF FF FF FF 7F FF");
  EXPECT_EQ(Hex(EncodeMbfDouble(-largest)), "F8 FF FF FF FF FF FF FF");
  EXPECT_EQ(DecodeMbfDouble(EncodeMbfDouble(largest)), largest);
  // This is 0.5 x 2^-127, and -127 + 128 gives the exponent byte 1, the lowest that does not mean
  // zero.
  const double smallest = std::ldexp(1.0, -128);
  EXPECT_EQ(Hex(EncodeMbfDouble(smallest)), "00 00 00 00 00 00 00 01");
  EXPECT_EQ(DecodeMbfDouble(D({0, 0, 0, 0, 0, 0, 0, 0x01})), smallest);
  // Below the smallest exponent a value is written as zero.
  EXPECT_EQ(Hex(EncodeMbfDouble(std::ldexp(1.0, -129))), "00 00 00 00 00 00 00 00");
  EXPECT_EQ(Hex(EncodeMbfDouble(std::nextafter(smallest, 0.0))), "00 00 00 00 00 00 00 00");
  EXPECT_EQ(Hex(EncodeMbfDouble(std::numeric_limits<double>::denorm_min())), "00 00 00 00 00 00 00 00");
  // A single rounds first: just below the smallest it rounds up onto it.
  EXPECT_EQ(Hex(EncodeMbfSingle(std::nextafter(smallest, 0.0))), "00 00 00 01");
  EXPECT_EQ(Hex(EncodeMbfSingle(std::ldexp(1.0, -130))), "00 00 00 00");
  EXPECT_EQ(Hex(EncodeMbfSingle(std::ldexp(1.0 - std::ldexp(1.0, -24), 127))), "FF FF 7F FF");
  // The largest 56-bit mantissa rounds up to 2^127 in a double, still finite.
  EXPECT_EQ(DecodeMbfDouble(D({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF})), std::ldexp(1.0, 127));
  EXPECT_EQ(DecodeMbfSingle(S({0xFF, 0xFF, 0x7F, 0xFF})), std::ldexp(1.0f - std::ldexp(1.0f, -24), 127));
}

TEST(MbfTest, TooLargeOrNotANumberFailsWithOverflowAtTheCaller) {
  // 2^127 is 0.5 x 2^128 and would need the exponent byte 256.
  const double bad[] = {std::ldexp(1.0, 127),
                        -std::ldexp(1.0, 127),
                        1e300,
                        std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()};
  for (double value : bad) {
    for (int size : {8, 4}) {
      int line = 0;
      try {
        // The call has to stay on the very next line, with nothing put between: the failure must
        // carry the line of the calling code, and this is how the test knows it.
        line = __LINE__ + 1;
        size == 8 ? (void)EncodeMbfDouble(value) : (void)EncodeMbfSingle(value);
        ADD_FAILURE() << value << " was written";
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.code, kOverflow) << value;
        EXPECT_EQ(failure.line, line) << value;
      }
    }
  }
  // A single just below 2^127 rounds up to it, which no single can hold.
  EXPECT_THROW(EncodeMbfSingle(std::ldexp(1.0 - std::ldexp(1.0, -30), 127)), Failure);
}

TEST(MbfTest, DecodingRoundsFiftySixBitsToNearestEven) {
  // 1.0 is 00..00 81; the lowest three mantissa bits are below a double's.
  EXPECT_EQ(DecodeMbfDouble(D({0x03, 0, 0, 0, 0, 0, 0, 0x81})), 1.0);
  EXPECT_EQ(DecodeMbfDouble(D({0x04, 0, 0, 0, 0, 0, 0, 0x81})), 1.0);  // tie, even stays
  // The low byte counts eighths of a double's last place here: 5 is past the half and goes up one
  // place, 2^-52. The next value is one place and 4 eighths, a tie that goes up to two places,
  // 2^-51.
  EXPECT_EQ(DecodeMbfDouble(D({0x05, 0, 0, 0, 0, 0, 0, 0x81})), 1.0 + std::ldexp(1.0, -52));
  EXPECT_EQ(DecodeMbfDouble(D({0x0C, 0, 0, 0, 0, 0, 0, 0x81})), 1.0 + std::ldexp(1.0, -51));  // tie, odd up
  EXPECT_EQ(DecodeMbfDouble(D({0x04, 0, 0, 0, 0, 0, 0x80, 0x81})), -1.0);
}

TEST(MbfTest, SinglesRoundToNearestEven) {
  // A single's last place at 1.0 is 2^-23, so 2^-24 is half a place and goes down to the even 0.
  // Three times that is one and a half places and goes up to 2.
  EXPECT_EQ(Hex(EncodeMbfSingle(1.0 + std::ldexp(1.0, -24))), "00 00 00 81");      // tie, even
  EXPECT_EQ(Hex(EncodeMbfSingle(1.0 + 3 * std::ldexp(1.0, -24))), "02 00 00 81");  // tie, odd up
  EXPECT_EQ(Hex(EncodeMbfSingle(1.0 + std::ldexp(1.0, -23) * 0.75)), "01 00 00 81");
  EXPECT_EQ(Hex(EncodeMbfSingle(1.0 - std::ldexp(1.0, -30))), "00 00 00 81");  // carries into E
  EXPECT_EQ(Hex(EncodeMbfSingle(-29.0000001)), "00 00 E8 85");
}

TEST(MbfTest, PowersOfTwoAndNeighboursRoundTrip) {
  // 2^126 is the highest power that fits, as 2^127 overflows.
  for (int e = -128; e <= 126; ++e) {
    const double power = std::ldexp(1.0, e);
    for (double value : {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300)}) {
      int exponent = 0;
      std::frexp(value, &exponent);
      // The neighbour just below 2^-128 would need exponent byte 0; it is written as zero and
      // cannot round trip.
      if (exponent + 128 < 1) continue;
      for (double signed_value : {value, -value}) {
        EXPECT_EQ(DecodeMbfDouble(EncodeMbfDouble(signed_value)), signed_value) << e;
      }
    }
  }
}

TEST(MbfTest, EveryDoubleWhoseExponentFitsSurvives) {
  // A fixed seed, so a failure comes back with the same values on the next run.
  std::mt19937_64 random(20240601);
  // These become the exponent bytes 1 to 255, all that a value other than zero can have.
  std::uniform_int_distribution<int> exponents(-127, 127);
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    // Random significand bits with an exponent MBF can hold.
    const uint64_t bits = random();
    // The upper 52 bits give a fraction from 0.5 up to just below 1, with no rounding. The shift
    // drops bit 0, which is free to choose the sign.
    const double fraction = 0.5 + std::ldexp(static_cast<double>(bits >> 12), -53);
    const double value = std::ldexp((bits & 1) != 0 ? -fraction : fraction, exponents(random));
    ASSERT_EQ(DecodeMbfDouble(EncodeMbfDouble(value)), value) << std::hexfloat << value;
    ++checked;
  }
  // And arbitrary bit patterns, keeping those in range.
  for (int i = 0; i < 200000; ++i) {
    uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    int exponent = 0;
    if (!std::isfinite(value) || value == 0) continue;
    std::frexp(value, &exponent);
    // frexp's exponent plus 128 is the exponent byte, so this keeps just the values that neither
    // overflow nor turn into zero.
    if (exponent < -127 || exponent > 127) continue;
    ASSERT_EQ(DecodeMbfDouble(EncodeMbfDouble(value)), value) << std::hexfloat << value;
    ++checked;
  }
  // The first loop alone adds exactly 200000, so more than that proves the second one kept some
  // patterns.
  EXPECT_GT(checked, 200000);
}

TEST(MbfTest, SinglesRoundTripAndRoundLikeAFloat) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> exponents(-125, 126);  // a float's normal range, inside MBF
  for (int i = 0; i < 200000; ++i) {
    const uint64_t bits = random();
    const double fraction = 0.5 + std::ldexp(static_cast<double>(bits >> 12), -53);
    const double value = std::ldexp((bits & 1) != 0 ? -fraction : fraction, exponents(random));
    const float nearest = static_cast<float>(value);
    // Encoding the double directly must round just as the conversion to float does; the next check
    // shows that a value already rounded is left as it is.
    ASSERT_EQ(DecodeMbfSingle(EncodeMbfSingle(value)), nearest) << std::hexfloat << value;
    ASSERT_EQ(DecodeMbfSingle(EncodeMbfSingle(nearest)), nearest) << std::hexfloat << value;
  }
}

}  // namespace
}  // namespace tb
