#include "console/error_report.h"

#include <string>

#include "console/number_pictures.h"
#include "console/print_target.h"
#include "console/readers.h"

namespace tb {

namespace {

// The report is written over whatever screen was showing: the rest of each
// of its rows is blanked so that no old text runs on after a line.
void EndReportLine(Screen& screen) {
  screen.BlankToRowEnd();
  screen.EndLine();
}

// The file line: what became of the file, where, and the advice; the
// folder shortened from its start ("...") so that the line keeps to one
// row.
std::string failed_file_line(int code, const FailedFile& file) {
  const bool missing = code == kFileNotFound || code == kPathNotFound;
  const std::string before = missing ? file.name + " not found in " : file.name + " in ";
  std::string after = missing ? "" : code == kInputPastEnd ? " ends too soon" : " cannot be read";
  if (!file.advice.empty()) after += "; " + file.advice;
  // Column 80 is left free: a character there would move the cursor on.
  constexpr size_t kWidth = kColumns - 1;
  const size_t room = kWidth > before.size() + after.size() + 3 ? kWidth - before.size() - after.size() : 3;
  std::string folder = file.folder;
  if (folder.size() > room) folder = "..." + folder.substr(folder.size() - (room - 3));
  std::string line = before + folder + after;
  if (line.size() > kWidth) line.resize(kWidth);
  return line;
}

// The file line beside the report: below it, or above it when the report
// stands at the foot of the screen and a line below would scroll it.
void show_failed_file(Screen& screen, const std::string& line, int report_rows) {
  const int row = screen.Row();
  if (row < kRows) {
    Out(screen).Text(line);
    EndReportLine(screen);
    return;
  }
  screen.MoveCursor(row - report_rows - 1, 1);
  Out(screen).Text(line);
  screen.BlankToRowEnd();
  screen.MoveCursor(row, 1);
}

}  // namespace

void ErrorReport(Console& con, const Failure& failure, const std::function<void()>& close_all) {
  static constexpr std::string_view kStars = "********  ERROR  ***********";
  // Started late in a row, the first line takes two rows.
  const int report_rows = con.screen.Column() - 1 + static_cast<int>(kStars.size()) >= kColumns ? 4 : 3;
  Out(con.screen).Text(kStars);
  EndReportLine(con.screen);
  Out(con.screen)
      .Text(ErrorMessage(failure.code))
      .Text(" ")
      .Plain(failure.code)
      .Text(" ON LINE ")
      .Plain(LocationNumber(failure, con.source_files));
  EndReportLine(con.screen);
  con.printer.CloseAfterFailure();
  if (close_all) close_all();
  con.printer.Close();
  Out(con.screen).Text(" PRESS ANY KEY TO CONTINUE");
  EndReportLine(con.screen);
  if (failure.failed_file) {
    show_failed_file(con.screen, failed_file_line(failure.code, *failure.failed_file), report_rows);
  }
  WaitAnyKey(con);
}

}  // namespace tb
