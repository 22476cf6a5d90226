#include "console/formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// The magnitude rounded to `precision` significant digits (1 to 17).
Decimal Significant(double magnitude, int precision) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, magnitude);
  Decimal d;
  const char* p = buffer;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  }
  int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  d.point = exponent + 1;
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
  bool dollar = false;    // "$$" or "**$": a "$" left of the first digit
  bool asterisks = false; // "**": unused positions on the left are "*"
  bool commas = false;    // "," before the point: groups of three digits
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
  return (value < 0 ? "" : " ") + std::to_string(value) + " ";
}

std::string FormatNumber(float value) { return Plain(static_cast<double>(value), 7, 'E'); }

std::string FormatNumber(double value) { return Plain(value, 16, 'D'); }

std::string FormatPicture(std::string_view picture_text, double value) {
  const Picture picture = ReadPicture(picture_text);
  if (std::isnan(value)) return "%NaN";
  if (std::isinf(value)) return value < 0 ? "%-Inf" : "%Inf";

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
