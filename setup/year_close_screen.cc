#include "setup/year_close_screen.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "book/year_close.h"
#include "book/year_end_records.h"
#include "console/readers.h"
#include "console/system_date.h"
#include "setup/company_files.h"
#include "setup/fields.h"

namespace tb {
namespace {

// The rows the screen gives the list of what is carried; the dry run of
// the books tool lists a longer one whole.
constexpr size_t kListedLines = 15;

// The year of today's date (TALLYBOOK_DATE or the clock).
int year_of_today() {
  const std::string date = ReadSystemDate();
  return date.size() == 10 ? std::atoi(date.c_str() + 6) : 0;
}

void show_lines(Console& con, const std::vector<std::string>& lines, int year) {
  for (size_t n = 0; n < lines.size() && n < kListedLines; ++n) ShowLine(con, " " + lines[n]);
  if (lines.size() > kListedLines) {
    ShowLine(con, " ... and " + std::to_string(lines.size() - kListedLines) +
                      " lines more: tallybook close-year " + closed_year_folder_name(year) +
                      " --dry-run lists them");
  }
}

void show_refusal(Console& con, const YearCloseOutcome& outcome) {
  std::vector<std::string> finding;
  std::string line;
  for (const char c : outcome.finding) {
    if (c != '\n') {
      line += c;
      continue;
    }
    finding.push_back(line);
    line.clear();
  }
  for (size_t n = 0; n < finding.size() && n < kListedLines; ++n) ShowLine(con, " " + finding[n]);
  ShowLine(con, " The year is not closed:");
  ShowLine(con, " " + year_close_refusal_text(outcome));
}

}  // namespace

void close_the_year(Console& con) {
  // The book's year; without YEAR, the year before today's, as a year is
  // closed once it is over.
  const int year = read_book_year_number(con).value_or(year_of_today() - 1);
  const std::string name = closed_year_folder_name(year);
  con.screen.ClearScreen();
  ShowLine(con, " CLOSE THE YEAR " + name);
  ShowLine(con, "");
  const YearCloseOutcome plan = close_year(con.files, con.settings, year, true);
  if (plan.refusal != YearCloseRefusal::kNone) {
    show_refusal(con, plan);
    press_any_key(con);
    return;
  }
  ShowLine(con, " The book of " + name + " goes whole to the folder " + name + "; this folder goes on");
  ShowLine(con, " with " + closed_year_folder_name(year + 1) + "'s book, carrying:");
  show_lines(con, year_close_plan_lines(plan.plan), year);
  ShowLine(con, "");
  if (!ask_yes_no(con, " Close " + name + " now?  Y/N")) return;
  const YearCloseOutcome closed = close_year(con.files, con.settings, year, false);
  if (closed.refusal != YearCloseRefusal::kNone) {
    con.screen.ClearScreen();
    ShowLine(con, " CLOSE THE YEAR " + name);
    ShowLine(con, "");
    show_refusal(con, closed);
  } else {
    ShowLine(con, " " + name + " is closed: its book is in the folder " + name + ".");
  }
  press_any_key(con);
}

}  // namespace tb
