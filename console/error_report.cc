#include "console/error_report.h"

#include "console/formats.h"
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

}  // namespace

void ErrorReport(Console& con, const Failure& failure, const std::function<void()>& close_all) {
  Out(con.screen).Text("********  ERROR  ***********");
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
  WaitAnyKey(con);
}

}  // namespace tb
