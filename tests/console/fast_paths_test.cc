// The faster forms of the hot paths against plain reference forms of the
// same rules: MBF decoding put together bit by bit against the scaled
// mantissa, numbers through to_chars against printf's "%.*e", and screen
// writes a row's stretch at a time (with rows kept as a ring) against
// writing glyph by glyph.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "console/number_pictures.h"
#include "console/screen.h"
#include "storage/mbf.h"

namespace tb {
namespace {

// --- MBF: value = (-1)^sign x 0.1mmm... x 2^(E-128), rounded to a double.

double ReferenceDouble(const std::array<uint8_t, 8>& b) {
  // An exponent byte of zero means the number zero whatever the sign and mantissa bytes hold, and
  // the result is plus zero. The tests compare bit patterns, so a decoder that gave minus zero
  // here would fail.
  if (b[7] == 0) return 0;
  uint64_t stored = 0;
  for (int i = 0; i < 7; ++i) stored |= uint64_t{b[static_cast<size_t>(i)]} << (8 * i);
  // Bit 55 holds the sign in the place of the mantissa's leading one, which is always set and so
  // not stored. The sign has to be read before the next step puts that one back over it.
  const bool negative = (stored >> 55) & 1;
  const uint64_t full = stored | (uint64_t{1} << 55);
  uint64_t mantissa = full >> 3;
  const uint64_t rest = full & 7;
  // A double keeps 53 of the 56 bits, so three are dropped and 4 is exactly half. A tie goes to
  // the even mantissa: low bits 0100 stay down, 1100 go up. An all-ones mantissa carries to 2^53,
  // which is still exact and gives the next power of two.
  if (rest > 4 || (rest == 4 && (mantissa & 1) != 0)) ++mantissa;
  // The mantissa is a whole number of 53 bits, so 53 comes off the exponent to make it the
  // fraction 0.1mmm. With exponent byte 129 and a zero mantissa, 2^52 is scaled by 2^-52 and gives
  // 1.
  const double magnitude = std::ldexp(static_cast<double>(mantissa), int{b[7]} - 128 - 53);
  return negative ? -magnitude : magnitude;
}

// All 24 mantissa bits fit in a double, so the scaling is exact and only the last cast can round.
// That happens for exponent bytes 1 and 2, whose values lie below the smallest normal float,
// 2^-126.
float ReferenceSingle(const std::array<uint8_t, 4>& b) {
  if (b[3] == 0) return 0;
  const uint64_t stored = b[0] | (uint64_t{b[1]} << 8) | (uint64_t{b[2]} << 16);
  const bool negative = (stored >> 23) & 1;
  const double magnitude = std::ldexp(static_cast<double>(stored | (1u << 23)), int{b[3]} - 128 - 24);
  return static_cast<float>(negative ? -magnitude : magnitude);
}

// Comparing bits rather than values tells plus zero from minus zero, which == would call equal.
uint64_t Bits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TEST(FastPathTest, MbfDoublesDecodeAsTheScaledMantissa) {
  std::mt19937_64 random(7);
  std::array<uint8_t, 8> b{};
  auto expect_same = [&] {
    ASSERT_EQ(Bits(DecodeMbfDouble(b)), Bits(ReferenceDouble(b)))
        << std::hex << +b[0] << ' ' << +b[1] << ' ' << +b[6] << ' ' << +b[7];
  };
  for (int i = 0; i < 300000; ++i) {
    const uint64_t word = random();
    std::memcpy(b.data(), &word, 8);
    expect_same();
  }
  // Every exponent with the mantissas that round up to the next power of
  // two, that tie, and that are all zero.
  for (int exponent = 0; exponent < 256; ++exponent) {
    for (uint64_t mantissa :
         {uint64_t{0}, uint64_t{0x7FFFFFFFFFFFFF}, uint64_t{0xFFFFFFFFFFFFFF}, uint64_t{0x00000000000004},
          uint64_t{0x0000000000000C}, uint64_t{0x80000000000003}}) {
      for (int i = 0; i < 7; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(mantissa >> (8 * i));
      b[7] = static_cast<uint8_t>(exponent);
      expect_same();
    }
  }
}

TEST(FastPathTest, MbfSinglesDecodeAsTheScaledMantissa) {
  std::array<uint8_t, 4> b{};
  // Every exponent and sign, with a spread of mantissas.
  for (int exponent = 0; exponent < 256; ++exponent) {
    // The step is odd, so the low bits vary too, and the range runs through bit 23, the sign. That
    // makes 4094 mantissas for each exponent, about half of them negative.
    for (uint32_t mantissa = 0; mantissa < (1u << 24); mantissa += 4099) {
      b = {static_cast<uint8_t>(mantissa), static_cast<uint8_t>(mantissa >> 8),
           static_cast<uint8_t>(mantissa >> 16), static_cast<uint8_t>(exponent)};
      const float got = DecodeMbfSingle(b);
      const float want = ReferenceSingle(b);
      ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << exponent << ' ' << mantissa;
    }
  }
}

// MBF doubles have 56 mantissa bits against a double's 53, so an amount in this range loses
// nothing on the way in and must come back equal, not just close.
TEST(FastPathTest, EncodedAmountsComeBackExactly) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 100000; ++i) {
    // The remainder is made signed before the subtraction, since an unsigned one would wrap
    // instead of going below zero. Amounts run from -10,000,000,000.00 to 9,999,999,999.99.
    const double cents = static_cast<double>(static_cast<int64_t>(random() % 2000000000000) - 1000000000000);
    const double value = cents / 100.0;
    ASSERT_EQ(DecodeMbfDouble(EncodeMbfDouble(value)), value) << value;
  }
}

// --- Numbers: the same rules with the digits from snprintf.

struct Digits {
  // The significant digits without a point or sign, trailing zeros included.
  std::string digits;
  // How many digits stand before the decimal point, so the value is 0.digits x 10^point. 123.45
  // has point 3 and 0.05 has point -1.
  int point = 0;
};

Digits PrintfDigits(double magnitude, int precision) {
  char buffer[48];
  // "%e" prints one digit before its point, so precision - 1 after it gives precision digits in
  // all.
  std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, magnitude);
  Digits d;
  const char* p = buffer;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  }
  // The printed exponent belongs to a point after the first digit, hence the added one: 123.45
  // prints as 1.2345e+02 and gets point 3.
  d.point = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
  return d;
}

// A "$$#######.##"-style picture as written out in the toolkit's rules.
std::string ReferencePicture(std::string_view picture, double value) {
  const bool asterisks = picture.starts_with("**");
  const bool dollar = picture.starts_with("$$") || picture.starts_with("**$");
  const size_t point_at = picture.find('.');
  const bool commas = picture.find(',') != std::string_view::npos;
  const int decimals =
      point_at == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point_at - 1);

  const double magnitude = std::fabs(value);
  // Rounding is done twice, first to 15 digits and then to the picture's decimals. 1.005 is stored
  // slightly low, but its 15 digits read 1.00500000000000, so two decimals give 1.01. Rounding the
  // stored value directly would give 1.00.
  Digits d = PrintfDigits(magnitude, magnitude < 1e15 ? 15 : 17);
  // The number of digits up to the last decimal place. It is negative when the first digit lies
  // more than one place beyond that; scaled then stays empty and the value prints as zero.
  const long keep = d.point + decimals;
  std::string scaled;
  if (keep >= static_cast<long>(d.digits.size())) {
    scaled = d.digits + std::string(static_cast<size_t>(keep) - d.digits.size(), '0');
  } else if (keep >= 0) {
    scaled = d.digits.substr(0, static_cast<size_t>(keep));
    if (d.digits[static_cast<size_t>(keep)] >= '5') {
      // Nines turn to zeros as the carry moves left. When no digit is left to take it, a new 1
      // goes in front: 9.995 keeps "999", becomes "000", then "1000", and prints as 10.00. With
      // nothing kept, 0.006 becomes "1", a single cent.
      size_t i = scaled.size();
      while (i > 0 && scaled[i - 1] == '9') scaled[--i] = '0';
      if (i == 0) {
        scaled.insert(0, "1");
      } else {
        ++scaled[i - 1];
      }
    }
  }
  const auto places = static_cast<size_t>(decimals);
  // Zeros on the left leave at least one digit before the point, so "1" with two places becomes
  // "001" and splits into "0" and "01".
  if (scaled.size() < places + 1) scaled.insert(0, places + 1 - scaled.size(), '0');
  std::string whole = scaled.substr(0, scaled.size() - places);
  const std::string fraction = scaled.substr(scaled.size() - places);
  // Leading zeros go, but the last digit stays even when it is a zero.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  // The sign is settled after rounding, so -0.001 at two places prints without a minus.
  const bool negative = value < 0 && scaled.find_first_not_of('0') != std::string::npos;
  if (commas) {
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567.
    for (size_t i = whole.size(); i > 3; i -= 3) whole.insert(i - 3, ",");
  }
  std::string text = negative ? "-" : "";
  if (dollar) text += '$';
  text += whole;
  if (point_at != std::string_view::npos) text += "." + fraction;
  // A number wider than its picture is written in full behind a percent sign, so "###" turns 1234
  // into "%1234".
  if (text.size() > picture.size()) return "%" + text;
  return std::string(picture.size() - text.size(), asterisks ? '*' : ' ') + text;
}

// A double written plainly (16 significant digits), as the toolkit's rules
// say: no exponent while the digits fit.
std::string ReferencePlain(double value, int precision) {
  if (value == 0) return " 0 ";
  std::string text = value < 0 ? "-" : " ";
  Digits d = PrintfDigits(std::fabs(value), precision);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  const int count = static_cast<int>(d.digits.size());
  // The digits fit when the whole part, or the zeros after the point together with the digits,
  // takes no more than precision places. At precision 7, .001 needs three. The empty string tells
  // the caller to skip the value.
  if (d.point > precision || (d.point <= 0 && count - d.point > precision)) return "";  // exponent form
  // A fraction gets no zero before its point: 0.001 has the digit "1" and point -2, and becomes "
  // .001 ".
  if (d.point <= 0) {
    text += "." + std::string(static_cast<size_t>(-d.point), '0') + d.digits;
  } else if (d.point >= count) {
    text += d.digits + std::string(static_cast<size_t>(d.point - count), '0');
  } else {
    text += d.digits.substr(0, static_cast<size_t>(d.point)) + "." +
            d.digits.substr(static_cast<size_t>(d.point));
  }
  return text + " ";
}

TEST(FastPathTest, PicturesMatchPrintfDigits) {
  constexpr std::array<std::string_view, 9> kPictures{"$$#######.##",  "$$######.##",    "**$#######.##",
                                                      "$$#######,.##", "$$########,.##", "$$#####.##",
                                                      "#####",         "####",           "###"};
  std::mt19937_64 random(3);
  for (int i = 0; i < 20000; ++i) {
    double value;
    switch (i % 4) {
      case 0:  // cents
        value = static_cast<double>(static_cast<int64_t>(random() % 20000000000) - 10000000000) / 100.0;
        break;
      case 1:  // halves of a cent and of a unit, where rounding decides
        value = static_cast<double>(static_cast<int64_t>(random() % 2000000) - 1000000) / 200.0 + 0.0005;
        break;
      case 2:  // sums of amounts with binary error
        value =
            (static_cast<double>(random() % 100000) / 100.0) * 3 - 0.1 * static_cast<double>(random() % 7);
        break;
      default:  // any magnitude
        // Exponents from -70 to 19 reach from tiny fractions to nearly 2^72, so both digit counts
        // of the reference and the overflow form come up.
        value = std::ldexp(static_cast<double>(random() % (uint64_t{1} << 53)),
                           static_cast<int>(random() % 90) - 70);
        break;
    }
    for (std::string_view picture : kPictures) {
      ASSERT_EQ(FormatPicture(picture, value), ReferencePicture(picture, value)) << picture << ' ' << value;
    }
  }
}

TEST(FastPathTest, PlainNumbersMatchPrintfDigits) {
  std::mt19937_64 random(5);
  for (int i = 0; i < 40000; ++i) {
    const double value =
        std::ldexp(static_cast<double>(random() % (uint64_t{1} << 53)), static_cast<int>(random() % 60) - 70);
    const std::string want = ReferencePlain(i % 2 == 0 ? value : -value, 16);
    if (want.empty()) continue;  // the exponent form is not used by the programs
    ASSERT_EQ(FormatNumber(i % 2 == 0 ? value : -value), want) << value;
    // The value is narrowed first, so both sides start from the same single; widening it again for
    // the reference changes nothing.
    const auto single = static_cast<float>(value);
    const std::string want_single = ReferencePlain(static_cast<double>(single), 7);
    if (!want_single.empty()) {
      ASSERT_EQ(FormatNumber(single), want_single) << single;
    }
  }
}

// --- Screen: stretches and the ring of rows against glyph by glyph.

void ExpectSameScreen(const Screen& got, const Screen& want, int step) {
  for (int row = 1; row <= kRows; ++row) ASSERT_EQ(got.RowText(row), want.RowText(row)) << "step " << step;
  ASSERT_EQ(got.Row(), want.Row()) << "step " << step;
  ASSERT_EQ(got.Column(), want.Column()) << "step " << step;
}

// Both screens get the same random actions and differ only in how text is written. Comparing after
// every step names the first step at which they part.
TEST(FastPathTest, ScreenWritesMatchGlyphByGlyph) {
  std::mt19937 random(9);
  Screen fast;
  Screen slow;
  for (int step = 0; step < 20000; ++step) {
    const unsigned action = random() % 20;
    if (action == 0) {
      fast.ClearScreen();
      slow.ClearScreen();
    } else if (action == 1) {
      // Rows 0 to 26 go one past the screen at either end, and first may be greater than last;
      // both screens must treat such ranges alike.
      const int first = static_cast<int>(random() % 27);
      const int last = static_cast<int>(random() % 27);
      fast.BlankRows(first, last);
      slow.BlankRows(first, last);
    } else if (action == 2) {
      const int row = static_cast<int>(random() % 25) + 1;
      const int column = static_cast<int>(random() % 80) + 1;
      fast.MoveCursor(row, column);
      slow.MoveCursor(row, column);
    } else if (action < 6) {
      fast.EndLine();
      slow.EndLine();
    } else {
      // Texts from empty to longer than two rows, with cursor-left codes.
      std::string text(random() % 200, ' ');
      for (char& c : text) {
        const unsigned pick = random() % 40;
        c = pick == 0 ? static_cast<char>(kCursorLeftCode) : static_cast<char>('A' + pick % 26);
      }
      fast.PrintText(text);
      for (char c : text) {
        if (static_cast<unsigned char>(c) == kCursorLeftCode) {
          slow.CursorLeft();
        } else {
          slow.PutGlyph(static_cast<unsigned char>(c));
        }
      }
    }
    ExpectSameScreen(fast, slow, step);
  }
}

TEST(FastPathTest, ScrolledRowsMoveUpWhole) {
  Screen screen;
  for (int line = 1; line <= 60; ++line) {
    screen.PrintText("line " + std::to_string(line));
    screen.EndLine();
  }
  // Sixty lines written: rows 1-24 hold lines 37-60, row 25 is the blank
  // row the last end of line opened.
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(screen.RowTrimmed(row), "line " + std::to_string(row + 36));
  EXPECT_EQ(screen.RowText(25), std::string(80, ' '));
  // Clearing after those scrolls checks that row 1 is found again at the top and that no old text
  // shows below it.
  screen.ClearScreen();
  screen.PrintText("top");
  EXPECT_EQ(screen.RowTrimmed(1), "top");
  EXPECT_EQ(screen.At(1, 1), 't');
  EXPECT_EQ(screen.At(2, 1), ' ');
}

}  // namespace
}  // namespace tb
