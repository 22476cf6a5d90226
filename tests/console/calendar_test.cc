/*
 * Checks month lengths and the leap year rule, including century years: 1900 and 2100 have 28 days
 * in February, 2000 and 2400 have 29.
 */
#include "console/calendar.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(CalendarTest, LeapYearsAndMonthLengths) {
  const struct {
    int month, year, days;
  } cases[] = {
      {2, 1987, 28}, {2, 1988, 29}, {2, 1900, 28}, {2, 2000, 29},  {2, 2100, 28},
      {2, 2400, 29}, {1, 1988, 31}, {4, 1988, 30}, {12, 1900, 31}, {3, 2000, 31},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
    EXPECT_EQ(IsLeapYear(c.year), DaysInMonth(2, c.year) == 29) << c.year;
  }
  // Adding up a leap year's twelve months also covers those missing from the table above.
  int year_days = 0;
  for (int month = 1; month <= 12; ++month) year_days += DaysInMonth(month, 2024);
  EXPECT_EQ(year_days, 366);
}

}  // namespace
}  // namespace tb
