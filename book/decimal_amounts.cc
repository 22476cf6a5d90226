/*
 * Finds how few decimal places hold a double exactly, and prints counts of millionths as text.
 * DecimalFromMicros starts an empty string and leaves the digits to AppendDecimalFromMicros, which
 * adds to what its caller's string already holds.
 */
#include "book/decimal_amounts.h"

#include <array>
#include <cstring>

namespace tb {

bool AllZero(const uint8_t* bytes, size_t length) {
  // Comparing the bytes with themselves one further on proves neighbours equal, so one zero first
  // byte settles all.
  return length == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, length - 1) == 0);
}

namespace {

constexpr std::array<double, kMostPlaces + 1> kPowersOfTen{1, 10, 100, 1e3, 1e4, 1e5, 1e6};

}  // namespace

int DecimalPlaces(double dollars) {
  // Written as a negated comparison so that NaN returns here too, before llround.
  if (!(std::fabs(dollars) < kLargestAmount)) return 0;
  for (int places = 0; places < kMostPlaces; ++places) {
    const double scale = kPowersOfTen[static_cast<size_t>(places)];
    // 12.5 fails at 0 places (13) and passes at 1, since 125 / 10 gives 12.5 back.
    if (static_cast<double>(std::llround(dollars * scale)) / scale == dollars) return places;
  }
  return kMostPlaces;
}

void AppendDecimalFromMicros(std::string& out, long long micros) {
  const bool negative = micros < 0;
  // Negated as unsigned, because the lowest long long has no positive counterpart.
  const unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(micros) : static_cast<unsigned long long>(micros);
  // Written backwards into one buffer and appended once: the six places,
  // less the zeros after the second, then the whole part and the sign.
  char text[40];
  char* const end = text + sizeof text;
  char* start = end;
  unsigned long long fraction = magnitude % 1000000;
  int kept = 6;
  // For 12345000 the fraction 345000 loses three zeros, which leaves 12.345.
  while (kept > 2 && fraction % 10 == 0) {
    fraction /= 10;
    --kept;
  }
  for (int i = 0; i < kept; ++i) {
    *--start = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  *--start = '.';
  unsigned long long whole = magnitude / 1000000;
  do {
    *--start = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (negative) *--start = '-';
  out.append(start, static_cast<size_t>(end - start));
}

std::string DecimalFromMicros(long long micros) {
  std::string out;
  AppendDecimalFromMicros(out, micros);
  return out;
}

}  // namespace tb
