#include "launcher/launcher.h"

#include "console/date_entry.h"
#include "console/error_report.h"
#include "console/readers.h"
#include "launcher/launcher_forms.h"
#include "launcher/launcher_menu.h"
#include "launcher/source_files.h"

namespace tb {

int run_launcher(Console& con, const ProgramStarter& starter) {
  con.number_fields = kLauncherNumberFields;
  con.source_files = kLauncherSourceFiles;
  // The error messages and the month lengths are constant tables, so there
  // is nothing to fill before the restart point.
  LauncherSession session(con, starter);
  // The restart point: after a failure is reported the start-up runs again
  // and the suite's files are read afresh at the next journal.
  for (;;) {
    try {
      fill_status_names(session.status_names);
      EnterTodaysDate(con, kLauncherDateScreen);
      show_program_menu(session);
      return 0;
    } catch (const Failure& failure) {
      ErrorReport(con, failure, [&session] { session.close_all(); });
      session.data_loaded = false;
    }
  }
}

void load_suite_data(LauncherSession& session) {
  if (session.data_loaded) return;
  Console& con = session.con;
  con.screen.ClearScreen();
  ShowLine(con, "                  TALLYBOOK-PRO II START PROGRAM ");
  ShowLine(con, std::string(21, ' ') + "(C) TallyBook Software.  All rights reserved.");
  ShowLine(con, "");
  ShowLine(con, "           All files must be in the default disk drive.");
  ShowLine(con, "");
  ShowLine(con, "                   Reading Data,  Please Wait. ");
  // Shown now: reading large files takes a while and nothing waits for a key.
  con.terminal.Flush(con.screen);
  session.files.close_all();
  session.data = SuiteData{};
  read_contractor_names(con, session.data);
  read_account_names(con, session.files, session.data);
  open_arap(con, session.files, session.data);
  open_trans(con, session.files, session.data);
  open_dbcr(con, session.files);
  open_invent(con, session.files);
  session.data_loaded = true;
}

}  // namespace tb
