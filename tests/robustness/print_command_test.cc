// The printer as a print command in whole programs: each printout one job,
// a pause inside a printout not splitting it, and a command that cannot run
// or fails reported like a device, with the book as the steps shown done
// left it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "storage/failure.h"
#include "tests/robustness/good_files.h"
#include "tests/robustness/program_run.h"

namespace tb {
namespace {

using test::FixedDate;
using test::Program;
using test::ProgramRun;

constexpr const char* kStart = "xY";     // the banner's key, then the date is right
constexpr const char* kToEntry = "AAA";  // transactions, default drive, entry
constexpr const char* kEntryRent = "Rent<ret>Landlord<ret>100<ret>1<ret>1<ret>105<ret>0<ret>0<ret>";
// A check typed up to its changes prompt, then printed with its number and
// no address.
constexpr const char* kFuelCheckPrinted =
    "Fuel<ret>Gas Co<ret>20.5<ret>1<ret>1<ret>106<ret>0<ret>"
    "-2<ret>YN<ret><ret>";
constexpr const char* kJobEnd = "== end of job";

void UseCommand(ProgramRun& run, const std::string& command) {
  run.con.settings.printer_path = "|" + command;
  run.con.printer.SetPath(run.con.settings.printer_path);
}

// The jobs a command that appends each printout and a mark to a file took.
std::vector<std::string> Jobs(const ProgramRun& run) {
  std::vector<std::string> jobs;
  std::string text = run.dir.Exists("jobs") ? run.dir.Read("jobs") : "";
  const std::string mark = std::string(kJobEnd) + "\n";
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
    jobs.push_back(text.substr(0, at));
    text.erase(0, at + mark.size());
  }
  EXPECT_EQ(text, "") << "bytes after the last job's end";
  return jobs;
}

void UseJobsCommand(ProgramRun& run) {
  const std::string jobs = "'" + run.dir.File("jobs") + "'";
  UseCommand(run, "cat >> " + jobs + "; echo '" + kJobEnd + "' >> " + jobs);
}

TEST(PrintCommandProgramTest, AScanWithItsPausesIsOneJobAndTheCheckAfterItTheNext) {
  FixedDate date;
  ProgramRun run(Program::kLedger);
  test::WriteGoodFiles(run.dir);
  UseJobsCommand(run);
  // A scan on paper from record 1, paused by a key typed ahead, continued
  // to the end, its subtotals printed at the end pause (after the printer
  // ready prompt's key), stopped; then a
  // check from the entry, the entry abandoned.
  run.terminal.Type(std::string(kStart) + "AA" + "C" + "1<ret>" + "N" + "0" + "B" + "{q}" + "A" + "C" + "x" +
                    "0" + "A" + kFuelCheckPrinted + "-1<ret>" + "0");
  run.Run();
  EXPECT_TRUE(run.terminal.reports.empty()) << run.terminal.reports.front().message_row;
  const std::vector<std::string> jobs = Jobs(run);
  std::string screen;
  for (int row = 1; row <= kRows; ++row) screen += run.Row(row) + "\n";
  ASSERT_EQ(jobs.size(), 2u) << screen << run.dir.Read("jobs");
  // Paused once by the key, once at the end: two totals, then the subtotals.
  EXPECT_EQ(test::Lines(jobs[0]).size() > 10, true);
  size_t totals = 0;
  for (const std::string& line : test::Lines(jobs[0])) totals += line.starts_with("Total: ");
  EXPECT_EQ(totals, 2u) << jobs[0];
  EXPECT_NE(jobs[0].find(" Profit or Loss   "), std::string::npos) << jobs[0];
  const std::vector<std::string> check = test::Lines(jobs[1]);
  ASSERT_EQ(check.size(), 42u) << jobs[1];
  EXPECT_TRUE(check[4].starts_with("Fuel")) << check[4];
  EXPECT_TRUE(check[31].ends_with("*****$20.50**")) << check[31];
  EXPECT_FALSE(run.dir.Exists("printer.txt"));
}

// A command that is not there, one that fails at once and one that reads
// the whole check and then fails: the report, the restart, the saved entry
// kept and the one whose check was printed not written.
TEST(PrintCommandProgramTest, ACommandThatFailsIsReportedAndTheUnsavedEntryIsNotWritten) {
  struct Case {
    const char* command;
    int code;
  };
  const Case cases[] = {
      {"no-such-print-command-anywhere", kDeviceUnavailable},
      {"exit 1", kDeviceFault},
      {"cat > /dev/null; exit 1", kDeviceFault},
  };
  for (const Case& c : cases) {
    FixedDate date;
    ProgramRun run(Program::kLedger);
    test::WriteGoodFiles(run.dir);
    const std::string book = run.dir.Read("TRANSACT");
    UseCommand(run, c.command);
    run.terminal.Type(std::string(kStart) + kToEntry + kEntryRent + kFuelCheckPrinted + "x");
    run.Run();
    ASSERT_EQ(run.terminal.reports.size(), 1u) << c.command;
    EXPECT_EQ(run.terminal.reports[0].code, c.code) << c.command;
    EXPECT_TRUE(run.terminal.reports[0].message_row.starts_with(ErrorMessage(c.code))) << c.command;
    // Restarted: the banner waits for its key.
    EXPECT_NE(run.FindRow("Then press any key to continue"), 0) << c.command;
    // The rent was shown saved; the fuel check's entry never was.
    const std::string after = run.dir.Read("TRANSACT");
    ASSERT_EQ(after.size(), book.size() + 80) << c.command;
    EXPECT_EQ(after.substr(0, book.size()), book) << c.command;
    EXPECT_EQ(after.substr(book.size() + 2, 4), "Rent") << c.command;
    // The command's complaint went to the log, not to the screen.
    if (c.code == kDeviceUnavailable) {
      EXPECT_NE(run.dir.Read("printer.log").find("no-such-print-command-anywhere"), std::string::npos);
    }
  }
}

// A print command that never ends, at a check printed during an entry: Esc
// stops it, row 25 says so at the changes prompt, and the entry is saved.
TEST(PrintCommandProgramTest, EscStopsACommandThatNeverEndsAndTheEntryIsSaved) {
  FixedDate date;
  ProgramRun run(Program::kLedger);
  test::WriteGoodFiles(run.dir);
  const std::string book = run.dir.Read("TRANSACT");
  UseCommand(run, "sleep 600");
  std::vector<std::string> rows_25;
  run.terminal.on_wait = [&rows_25](long, const Screen& screen) {
    rows_25.push_back(screen.RowTrimmed(kRows));
  };
  run.terminal.Type(std::string(kStart) + kToEntry + kFuelCheckPrinted + "{<esc>}" + "0<ret>");
  run.Run();
  EXPECT_TRUE(run.terminal.reports.empty()) << run.terminal.reports.front().message_row;
  // Shown at the changes prompt's first key, and the balances row back at
  // the next.
  const auto stopped =
      std::find(rows_25.begin(), rows_25.end(), " Printout stopped - its print command was ended");
  ASSERT_NE(stopped, rows_25.end());
  ASSERT_NE(stopped, rows_25.begin());
  ASSERT_NE(stopped + 1, rows_25.end());
  EXPECT_EQ(*(stopped + 1), *(stopped - 1));
  const std::string after = run.dir.Read("TRANSACT");
  ASSERT_EQ(after.size(), book.size() + 80);
  EXPECT_EQ(after.substr(0, book.size()), book);
  EXPECT_EQ(after.substr(book.size() + 2, 4), "Fuel");
}

}  // namespace
}  // namespace tb
