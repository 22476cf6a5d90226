/*
 * Finds the year's reporting threshold in a table and works out when the forms fall due. The due
 * date's move off a weekend and the written form of a date both rest on one weekday helper that
 * counts from Sunday as 0. No state is kept between calls.
 */
#include "books/form1099/filing_year.h"

#include <array>
#include <chrono>

namespace tb::books {
namespace {

// Both years are inclusive, and a year outside the rows has no threshold.
struct Threshold {
  int first_year;
  int last_year;
  long long cents;
};

// $600 from the form's return for 2020 through 2025; $2,000 for 2026, which
// is indexed for inflation from 2027 on, so those years are given by hand.
constexpr std::array<Threshold, 2> kThresholds{{
    {2020, 2025, 60000},
    {2026, 2026, 200000},
}};

unsigned WeekdayOf(const CalendarDate& date) {
  using namespace std::chrono;
  const year_month_day day{year{date.year}, month{static_cast<unsigned>(date.month)},
                           std::chrono::day{static_cast<unsigned>(date.day)}};
  return weekday{sys_days{day}}.c_encoding();  // 0 Sunday .. 6 Saturday
}

constexpr std::array<const char*, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};

}  // namespace

std::optional<long long> NecThresholdCents(int year) {
  for (const Threshold& t : kThresholds) {
    if (year >= t.first_year && year <= t.last_year) return t.cents;
  }
  return std::nullopt;
}

CalendarDate NecDueDate(int year) {
  CalendarDate due{31, 1, year + 1};
  // Taken once, so both tests below look at 31 January. Payments of 2025 give Saturday 31 January
  // 2026, moved to 2 February; those of 2026 give Sunday 31 January 2027, moved to 1 February.
  const unsigned weekday = WeekdayOf(due);
  if (weekday == 6) due = {2, 2, year + 1};
  if (weekday == 0) due = {1, 2, year + 1};
  return due;
}

std::string LongDate(const CalendarDate& date) {
  // The month must be 1 to 12, as it indexes the names unchecked.
  return std::string(kWeekdays[WeekdayOf(date)]) + ' ' + std::to_string(date.day) + ' ' +
         kMonths[static_cast<size_t>(date.month - 1)] + ' ' + std::to_string(date.year);
}

}  // namespace tb::books
