// Settling today's date at start-up, and the system date.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/console.h"

namespace tb {

struct CalendarDate {
  int day = 0;
  int month = 0;
  int year = 0;
  bool operator==(const CalendarDate&) const = default;
};

// Days of months 1-12, February as 28.
inline constexpr std::array<int, 12> kMonthLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The date screen in the program's form (con.form); returns the confirmed date.
CalendarDate EnterTodaysDate(Console& con);

// The day of the year, 1 to 366.
int SequentialDayNumber(int day, int month, int year);

// The system date as MM-DD-YYYY: TALLYBOOK_DATE when it is a valid date
// text, else the local clock.
std::string ReadSystemDate();
// Sets TALLYBOOK_DATE in this process's environment, so that programs
// started from it inherit it.
void SetSystemDate(std::string_view mm_dd_yyyy);

}  // namespace tb
