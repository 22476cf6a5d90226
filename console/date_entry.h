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

// What a program's date screen says and does.
struct DateScreen {
  std::string_view question;
  std::string_view month_menu_1;
  std::string_view month_menu_2;
  std::string_view day_prompt;
  std::string_view year_prompt;
  int first_year;
  int last_year;
  // The sequential day number under the date, a blank line before the
  // month prompt, and a blank after the day of a date typed in.
  bool shows_day_number;
  // A date typed in becomes the system date, for the programs started next.
  bool sets_system_date;
};

// The date screen in the program's own form; returns the confirmed date.
CalendarDate EnterTodaysDate(Console& con, const DateScreen& form);

// The day of the year, 1 to 366.
int SequentialDayNumber(int day, int month, int year);

// The system date as MM-DD-YYYY: TALLYBOOK_DATE when it is a valid date
// text, else the local clock.
std::string ReadSystemDate();
// Sets TALLYBOOK_DATE in this process's environment, so that programs
// started from it inherit it.
void SetSystemDate(std::string_view mm_dd_yyyy);

}  // namespace tb
