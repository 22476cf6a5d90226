/*
 * Shows the system date and asks whether it is right, then takes month, day and year from the
 * keyboard until the user agrees. One CalendarDate carries the answer: it is filled from the
 * system date, overwritten field by field after each no, and returned on a yes. The wording, the
 * year range and the optional steps come from the caller's DateScreen.
 */
#include "console/date_entry.h"

#include <algorithm>
#include <cstdlib>

#include "console/print_target.h"
#include "console/readers.h"
#include "console/system_date.h"

namespace tb {
namespace {

constexpr std::string_view kMonthPrompt = "Enter the month ";

// Neither character is checked, so both must be digits inside the text: "07" gives 0 * 10 + 7 = 7.
int TwoDigits(std::string_view text, size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

// Day, month abbreviation, year, each number in its plain form.
void ShowDateLine(Console& con, const CalendarDate& date, bool extra_blank) {
  Out out(con.screen);
  out.Plain(date.day);
  if (extra_blank) out.Text(" ");
  out.Text(MonthName(date.month)).Plain(date.year).End();
}

}  // namespace

int SequentialDayNumber(int day, int month, int year) {
  // Months outside 1-12 cannot come from the date screen; they are held to
  // the table rather than read past it.
  month = std::clamp(month, 1, 12);
  int number = day;
  for (int m = 1; m < month; ++m) number += kMonthLengths[static_cast<size_t>(m - 1)];
  // The table gives February 28 days, so the leap day counts only from March on: 1 March of a leap
  // year is 1 + 31 + 28 + 1 = 61.
  if (month > 2 && IsLeapYear(year)) ++number;
  return number;
}

CalendarDate EnterTodaysDate(Console& con, const DateScreen& texts) {
  Screen& screen = con.screen;

  screen.ClearScreen();
  const std::string system_date = ReadSystemDate();
  CalendarDate today;
  today.month = TwoDigits(system_date, 0);
  today.day = TwoDigits(system_date, 3);
  today.year = std::atoi(system_date.c_str() + 6);
  ShowDateLine(con, today, false);
  screen.EndLine();

  for (;;) {
    screen.EndLine();
    if (texts.shows_day_number) {
      Out(screen)
          .Text("Sequential day number")
          .Plain(SequentialDayNumber(today.day, today.month, today.year))
          .End();
      screen.EndLine();
    }
    ShowLine(con, texts.question);
    if (YesNoKey(con)) return today;

    if (texts.shows_day_number) screen.EndLine();
    ShowLine(con, kMonthPrompt);
    ShowLine(con, texts.month_menu_1);
    ShowLine(con, texts.month_menu_2);
    screen.EndLine();
    today.month = static_cast<int>(InputFieldInRange(con, 2, 1, 12));
    ShowLine(con, texts.day_prompt);
    today.day = static_cast<int>(InputFieldInRange(con, 2, 1, 31));
    ShowLine(con, texts.year_prompt);
    today.year = static_cast<int>(InputFieldInRange(con, 8, texts.first_year, texts.last_year));

    screen.ClearScreen();
    ShowDateLine(con, today, texts.shows_day_number);
    // Runs before the question is asked again, so a typed date is passed on even if the user then
    // rejects it.
    if (texts.sets_system_date) SetSystemDate(DateText(today.month, today.day, today.year));
  }
}

}  // namespace tb
