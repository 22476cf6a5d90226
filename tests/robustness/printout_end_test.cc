// Every printout that ends before a prompt, with a print command that fails
// at once and one that fails only when its input ends: the printout is
// ended before the screen says it is done, and the report begins on a row
// of its own.
#include <gtest/gtest.h>

#include <string>

#include "storage/failure.h"
#include "tests/robustness/good_files.h"
#include "tests/robustness/program_run.h"

namespace tb {
namespace {

using test::FixedDate;
using test::Program;
using test::ProgramRun;

struct Printout {
  const char* name;
  Program program;
  const char* keys;
  // Shown once the printout is done: never on the screen of its report.
  const char* done_text;
  // The screen row the printout ends after (trimmed).
  const char* last_row;
};

const Printout kPrintouts[] = {
    {"journal", Program::kLauncher, "xYF1<ret>nnnn0<ret>x", " End of File.", "       $589.50       $330.50"},
    {"journal quit at a pause", Program::kLauncher, "xYF1<ret>nnnn0<ret>{q}Yx", "Journal",
     "Y-Quit Printing  N-Continue Printing"},
    {"scan stopped at its end", Program::kLedger, "xYAAC1<ret>N0B0x", " 0 - return to main menu",
     "A-Continue Scanning 0-Stop B-Show Subtotals C-Print Subtotals D-View last"},
    {"reconciliation", Program::kLedger,
     "xYBA12<ret>31<ret>0<ret>1<ret>xNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", "    A - Transactions ",
     " Current Balance if no difference          -$1650.00"},
    {"car log scan", Program::kLedger, "xYCB1<ret>Y0x", "     0 - Return to main menu",
     " A - continue scanning  B - single record  0 - return"},
    {"1099 form", Program::kLedger, "xYDB1<ret>0<ret>x", " Contractor Sub Menu ", ">0_______<"},
    {"printed transaction", Program::kLedger, "xYAAB1<ret>DYx",
     " Options :", "Do want to print this record on paper Y/N"},
    {"check during an entry", Program::kLedger,
     "xYAAAFuel<ret>Gas Co<ret>20.5<ret>1<ret>1<ret>106<ret>0<ret>-2<ret>YN<ret><ret>x", "Changes?",
     ">______________________________<"},
};

TEST(PrintoutEndTest, TheReportOfAFailedCommandComesBeforeTheDoneScreenOnARowOfItsOwn) {
  for (const bool at_end : {false, true}) {
    const char* command = at_end ? "cat > /dev/null; exit 1" : "exit 1";
    for (const Printout& p : kPrintouts) {
      SCOPED_TRACE(std::string(p.name) + " with " + command);
      FixedDate date;
      ProgramRun run(p.program);
      test::WriteGoodFiles(run.dir);
      run.con.settings.printer_path = std::string("|") + command;
      run.con.printer.SetPath(run.con.settings.printer_path);
      run.terminal.Type(p.keys);
      run.Run();
      EXPECT_FALSE(run.terminal.reports.empty());
      if (run.terminal.reports.empty()) continue;
      const test::ShownReport& report = run.terminal.reports.front();
      EXPECT_EQ(report.code, kDeviceFault) << report.screen;
      EXPECT_TRUE(report.row_above.starts_with("********  ERROR  ***********")) << report.screen;
      EXPECT_EQ(report.screen.find(p.done_text), std::string::npos) << report.screen;
      // A command that fails only at its end is found exactly where the
      // printout ends: the report follows the printout's last screen row.
      if (at_end) {
        const std::string before = report.screen.substr(0, report.screen.find("\n********  ERROR"));
        EXPECT_EQ(before.substr(before.rfind('\n') + 1), p.last_row) << report.screen;
      }
    }
  }
}

}  // namespace
}  // namespace tb
