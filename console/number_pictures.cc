#include "console/number_pictures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tb {
namespace {

// A magnitude as decimal digits: value = 0.d1d2d3... x 10^point. The digits
// come from the C library's correctly rounded conversion, so no binary
// arithmetic touches them afterwards.
struct Decimal {
  std::string digits;
  int point = 0;
};

// The magnitude rounded to `precision` significant digits (1 to 17) into
// digits (room for 17), as 0.d1d2d3... x 10^point; returns the count.
// to_chars writes what printf's "%.*e" writes, several times faster; every
// number on a scan or journal line comes through here.
int SignificantDigits(double magnitude, int precision, char* digits, int& point) {
  char buffer[48];
  const char* end =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, precision - 1)
          .ptr;
  int count = 0;
  const char* p = buffer;
  for (; p != end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9' && count < 17) digits[count++] = *p;
  }
  int exponent = 0;
  if (p != end) {
    ++p;  // the 'e'
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
  }
  point = exponent + 1;
  return count;
}

Decimal Significant(double magnitude, int precision) {
  char digits[17];
  Decimal d;
  const int count = SignificantDigits(magnitude, precision, digits, d.point);
  d.digits.assign(digits, static_cast<size_t>(count));
  return d;
}

void StripTrailingZeros(std::string& digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// BASIC's plain number: shown without an exponent whenever the significant
// digits fit in `precision` places that way, otherwise as d.dddE+nn.
std::string Plain(double value, int precision, char exponent_letter) {
  if (std::isnan(value)) return " NaN ";
  if (value == 0) return " 0 ";  // negative zero included
  std::string text = value < 0 ? "-" : " ";
  if (std::isinf(value)) return text + "Inf ";

  Decimal d = Significant(std::fabs(value), precision);
  StripTrailingZeros(d.digits);
  const int count = static_cast<int>(d.digits.size());
  if (d.point > precision || (d.point <= 0 && count - d.point > precision)) {
    text += d.digits[0];
    if (count > 1) text += "." + d.digits.substr(1);
    int exponent = d.point - 1;
    text += exponent_letter;
    text += exponent < 0 ? '-' : '+';
    std::string magnitude = std::to_string(std::abs(exponent));
    if (magnitude.size() < 2) magnitude.insert(0, "0");
    text += magnitude;
  } else if (d.point <= 0) {
    text += "." + std::string(static_cast<size_t>(-d.point), '0') + d.digits;
  } else if (d.point >= count) {
    text += d.digits + std::string(static_cast<size_t>(d.point - count), '0');
  } else {
    const auto whole = static_cast<size_t>(d.point);
    text += d.digits.substr(0, whole) + "." + d.digits.substr(whole);
  }
  return text + " ";
}

// What a picture asks for. Every picture character is one position.
struct Picture {
  size_t width = 0;
  int decimals = 0;
  bool point = false;
  bool dollar = false;     // "$$" or "**$": a "$" left of the first digit
  bool asterisks = false;  // "**": unused positions on the left are "*"
  bool commas = false;     // "," before the point: groups of three digits
};

Picture ReadPicture(std::string_view text) {
  Picture picture;
  picture.width = text.size();
  size_t i = 0;
  if (text.starts_with("**$")) {
    picture.asterisks = picture.dollar = true;
    i = 3;
  } else if (text.starts_with("**")) {
    picture.asterisks = true;
    i = 2;
  } else if (text.starts_with("$$")) {
    picture.dollar = true;
    i = 2;
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !picture.point) {
      picture.point = true;
    } else if (c == '#' && picture.point) {
      ++picture.decimals;
    } else if (c == ',' && !picture.point) {
      picture.commas = true;
    }
  }
  return picture;
}

// Adds one to a string of decimal digits; false when it carried out of the
// leftmost digit (the string is then all zeros).
bool Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return true;
    }
    *it = '0';
  }
  return false;
}

// The magnitude as an integer digit string scaled by 10^decimals, rounded
// half away from zero on its decimal text. Fifteen significant digits give
// back exactly the amount that was typed or read (0.125 and 2.675 are
// halves here, whatever their binary neighbours); past 1e15 the full
// 17 digits of the double are shown instead.
std::string ScaledDigits(double magnitude, int decimals) {
  Decimal d = Significant(magnitude, magnitude < 1e15 ? 15 : 17);
  const long keep = static_cast<long>(d.point) + decimals;  // digits left of the cut
  std::string kept;
  if (keep < 0) {
    kept = "";
  } else if (keep >= static_cast<long>(d.digits.size())) {
    kept = d.digits + std::string(static_cast<size_t>(keep) - d.digits.size(), '0');
  } else {
    kept = d.digits.substr(0, static_cast<size_t>(keep));
    if (d.digits[static_cast<size_t>(keep)] >= '5' && !Increment(kept)) kept.insert(0, "1");
  }
  return kept;
}

void InsertCommas(std::string& whole) {
  for (size_t i = whole.size(); i > 3; i -= 3) whole.insert(i - 3, ",");
}

}  // namespace

std::string FormatNumber(int value) { return FormatNumber(static_cast<long long>(value)); }

std::string FormatNumber(long long value) {
  char buffer[24];
  char* p = buffer;
  if (value >= 0) *p++ = ' ';
  p = std::to_chars(p, buffer + sizeof buffer - 1, value).ptr;
  *p++ = ' ';
  return std::string(buffer, p);
}

std::string FormatNumber(float value) { return Plain(static_cast<double>(value), 7, 'E'); }

std::string FormatNumber(double value) { return Plain(value, 16, 'D'); }

namespace {

// FormatPicture for the amounts a book holds (below 1e17, at most eight
// decimals), in fixed buffers: the same steps as the general form below,
// without its string shuffling. False when the value is outside that range.
bool FormatPictureFast(const Picture& picture, double value, std::string& out) {
  const double magnitude = std::fabs(value);
  if (picture.decimals > 8 || !(magnitude < 1e17)) return false;
  const int decimals = picture.decimals;

  // The digits scaled by 10^decimals, rounded half away from zero on their
  // decimal text (ScaledDigits).
  char digits[17];
  int point = 0;
  const int count = SignificantDigits(magnitude, magnitude < 1e15 ? 15 : 17, digits, point);
  const int keep = point + decimals;  // at most 18 + 8
  char kept[40];
  int length = 0;
  if (keep >= count) {
    std::copy(digits, digits + count, kept);
    std::fill(kept + count, kept + keep, '0');
    length = keep;
  } else if (keep >= 0) {
    std::copy(digits, digits + keep, kept);
    length = keep;
    if (digits[keep] >= '5') {
      int i = length;
      while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
      if (i > 0) {
        ++kept[i - 1];
      } else {
        std::copy_backward(kept, kept + length, kept + length + 1);
        kept[0] = '1';
        ++length;
      }
    }
  }
  if (length < decimals + 1) {
    const int pad = decimals + 1 - length;
    std::copy_backward(kept, kept + length, kept + length + pad);
    std::fill(kept, kept + pad, '0');
    length += pad;
  }
  const int whole_end = length - decimals;
  int whole_start = 0;
  while (whole_start < whole_end - 1 && kept[whole_start] == '0') ++whole_start;
  const bool negative = value < 0 && std::any_of(kept, kept + length, [](char c) { return c != '0'; });

  char text[80];
  int used = 0;
  if (negative) text[used++] = '-';
  if (picture.dollar) text[used++] = '$';
  const int whole_length = whole_end - whole_start;
  for (int i = whole_start; i < whole_end; ++i) {
    if (picture.commas && i > whole_start && (whole_length - (i - whole_start)) % 3 == 0) text[used++] = ',';
    text[used++] = kept[i];
  }
  if (picture.point) {
    text[used++] = '.';
    for (int i = whole_end; i < length; ++i) text[used++] = kept[i];
  }
  const auto width = static_cast<size_t>(used);
  if (width > picture.width) {
    out.reserve(width + 1);
    out = "%";
    out.append(text, width);
  } else {
    out.assign(picture.width - width, picture.asterisks ? '*' : ' ');
    out.append(text, width);
  }
  return true;
}

}  // namespace

std::string FormatPicture(std::string_view picture_text, double value) {
  const Picture picture = ReadPicture(picture_text);
  if (std::isnan(value)) return "%NaN";
  if (std::isinf(value)) return value < 0 ? "%-Inf" : "%Inf";
  if (std::string fast; FormatPictureFast(picture, value, fast)) return fast;

  std::string scaled = ScaledDigits(std::fabs(value), picture.decimals);
  const auto decimals = static_cast<size_t>(picture.decimals);
  if (scaled.size() < decimals + 1) scaled.insert(0, decimals + 1 - scaled.size(), '0');
  std::string whole = scaled.substr(0, scaled.size() - decimals);
  const std::string fraction = scaled.substr(scaled.size() - decimals);
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  // A value that rounds to nothing is shown as zero, without a sign: a
  // balance of -0.000001 left by double arithmetic is $0.00, not -$0.00.
  const bool negative = value < 0 && scaled.find_first_not_of('0') != std::string::npos;

  if (picture.commas) InsertCommas(whole);
  std::string text = negative ? "-" : "";
  if (picture.dollar) text += '$';
  text += whole;
  if (picture.point) text += "." + fraction;

  if (text.size() > picture.width) return "%" + text;
  return std::string(picture.width - text.size(), picture.asterisks ? '*' : ' ') + text;
}

}  // namespace tb
