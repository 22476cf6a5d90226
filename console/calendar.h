// Dates of the Gregorian calendar as the programs keep them.
#pragma once

#include <array>
#include <cstddef>

namespace tb {

struct CalendarDate {
  int day = 0;
  int month = 0;
  int year = 0;
  bool operator==(const CalendarDate&) const = default;
};

// Days of months 1-12, February as 28.
inline constexpr std::array<int, 12> kMonthLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The days of month 1-12 in the year.
constexpr int DaysInMonth(int month, int year) {
  return month == 2 && IsLeapYear(year) ? 29 : kMonthLengths[static_cast<size_t>(month - 1)];
}

}  // namespace tb
