#include "console/error_report.h"

#include "console/formats.h"
#include "console/print_target.h"
#include "console/readers.h"

namespace tb {

void ErrorReport(Console& con, const Failure& failure, const std::function<void()>& close_all) {
  Out(con.screen).Text("********  ERROR  ***********").End();
  Out(con.screen)
      .Text(ErrorMessage(failure.code))
      .Text(" ")
      .Plain(failure.code)
      .Text(" ON LINE ")
      .Plain(failure.location)
      .End();
  con.printer.CloseAfterFailure();
  if (close_all) close_all();
  con.printer.Close();
  Out(con.screen).Text(" PRESS ANY KEY TO CONTINUE").End();
  WaitAnyKey(con);
}

}  // namespace tb
