// Settling today's date at start-up.
#pragma once

#include <string_view>

#include "console/calendar.h"
#include "console/console.h"

namespace tb {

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

}  // namespace tb
