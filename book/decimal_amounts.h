// Amounts as exact decimals for whole-book work: each stored amount or
// balance rounded to the book's precision and counted in millionths.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tb {

// True when every byte is zero: space never written.
bool AllZero(const uint8_t* bytes, size_t length);

// Amounts are added in millionths of a dollar, exactly, so that the books
// tool and hledger (which adds decimals exactly) agree. Each is first
// rounded to the book's precision: the most decimal places any stored
// amount has, at least 2 (cents) and at most 6. The ledger adds its running
// balances in binary floating point, whose drift stays far below that
// precision; a stored balance is read rounded to it as well. Only
// magnitudes below this many dollars are sound; the ledger's fields hold
// far less.
inline constexpr double kLargestAmount = 1e12;
inline constexpr int kFewestPlaces = 2;
inline constexpr int kMostPlaces = 6;
// The fewest decimal places (up to kMostPlaces) that write the amount
// exactly: the double read back from them is the amount itself.
int DecimalPlaces(double dollars);
// The amount rounded to the places, in millionths; nothing when out of
// range. Inline: it runs three times a record.
inline std::optional<long long> Micros(double dollars, int places) {
  static constexpr double kScale[kMostPlaces + 1] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  static constexpr long long kMicrosPerUnit[kMostPlaces + 1] = {1000000, 100000, 10000, 1000, 100, 10, 1};
  if (!(std::fabs(dollars) < kLargestAmount)) return std::nullopt;  // also NaN
  const int p = places < 0 ? 0 : places > kMostPlaces ? kMostPlaces : places;
  // Rounded half away from zero, as llround does, without its library
  // call and without branches: the cut-off part is exact.
  const double scaled = dollars * kScale[p];
  auto whole = static_cast<long long>(scaled);
  const double part = scaled - static_cast<double>(whole);
  whole += static_cast<long long>(part >= 0.5) - static_cast<long long>(part <= -0.5);
  return whole * kMicrosPerUnit[p];
}
// Millionths as a decimal with at least two places: -500.00, 12.345.
std::string DecimalFromMicros(long long micros);
void AppendDecimalFromMicros(std::string& out, long long micros);

}  // namespace tb
