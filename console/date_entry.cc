#include "console/date_entry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "console/failure.h"
#include "console/field_editor.h"
#include "console/print_target.h"
#include "console/readers.h"

namespace tb {
namespace {

constexpr const char* kDateVariable = "TALLYBOOK_DATE";

constexpr std::string_view kMonthPrompt = "Enter the month ";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int TwoDigits(std::string_view text, size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

// MM-DD-YYYY with a month of 01-12 and a day of 01-31.
bool IsDateText(std::string_view text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (!IsDigit(text[i])) return false;
  }
  const int month = TwoDigits(text, 0);
  const int day = TwoDigits(text, 3);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string DateText(int month, int day, int year) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", month, day, year);
  return buffer;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Day, month abbreviation, year, each number in its plain form.
void ShowDateLine(Console& con, const CalendarDate& date, bool extra_blank) {
  Out out(con.screen);
  out.Plain(date.day);
  if (extra_blank) out.Text(" ");
  out.Text(MonthName(date.month)).Plain(date.year).End();
}

// InputField of the width until its value is within first..last; each
// refusal leaves its field on the screen and draws the next one below.
int AskNumber(Console& con, int width, int first, int last) {
  for (;;) {
    const double value = InputField(con, width);
    if (value >= first && value <= last) return static_cast<int>(value);
  }
}

}  // namespace

int SequentialDayNumber(int day, int month, int year) {
  // Months outside 1-12 cannot come from the date screen; they are held to
  // the table rather than read past it.
  month = std::clamp(month, 1, 12);
  int number = day;
  for (int m = 1; m < month; ++m) number += kMonthLengths[static_cast<size_t>(m - 1)];
  if (month > 2 && IsLeapYear(year)) ++number;
  return number;
}

std::string ReadSystemDate() {
  if (const char* set = std::getenv(kDateVariable); set != nullptr && IsDateText(set)) return set;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
    // No clock at all: a date the user is then asked to confirm or correct.
    return "01-01-1980";
  }
  const int year = local.tm_year + 1900;
  return DateText(local.tm_mon + 1, local.tm_mday, year < 0 ? 0 : (year > 9999 ? 9999 : year));
}

void SetSystemDate(std::string_view mm_dd_yyyy) {
  // As the operating system does, a text that is no date is refused.
  if (!IsDateText(mm_dd_yyyy)) Fail(kIllegalFunctionCall);
  const std::string text(mm_dd_yyyy);
  if (setenv(kDateVariable, text.c_str(), 1) != 0) Fail(kIllegalFunctionCall);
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
    today.month = AskNumber(con, 2, 1, 12);
    ShowLine(con, texts.day_prompt);
    today.day = AskNumber(con, 2, 1, 31);
    ShowLine(con, texts.year_prompt);
    today.year = AskNumber(con, 8, texts.first_year, texts.last_year);

    screen.ClearScreen();
    ShowDateLine(con, today, texts.shows_day_number);
    if (texts.sets_system_date) SetSystemDate(DateText(today.month, today.day, today.year));
  }
}

}  // namespace tb
