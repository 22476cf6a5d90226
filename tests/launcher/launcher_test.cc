/*
 * Runs the start program on typed keys and checks its date screen, menu, exit dialogue, program
 * starts and restarts after errors. When the keys run out the input closes and Run gives -1;
 * leaving or starting a program gives 0. Screen, started programs and terminal releases are
 * compared afterwards, while on_wait and on_start look at the state in the middle of a run.
 * on_wait goes by the number of the wait, so a key added early in a string shifts the numbers its
 * hook tests.
 */
#include "launcher/launcher.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/launcher/suite_fixture.h"

namespace tb {
namespace {

using test::LauncherRun;

// Screen rows 1 to 22 in order. ExpectMenu loops over exactly 22 entries, so a row added or
// removed here must change that loop too.
const char* const kMenuRows[] = {
    " Which Program Do You Want To Use?",
    " Program Files Must Be In the Default Disk Drive.",
    "",
    "    0 - EXIT TO OPERATING SYSTEM",
    "",
    "    A - Entry Program - Enter / Change Transactions",
    "             Invoices, Purchase Orders, Checks, Packing Slips",
    "",
    "    B - Initialization Program",
    "             Enter or Change Products, Accounts, AR/AP",
    "             Balance Sheets, Inventory Back Orders, Accounts Late",
    "",
    "    C - Summary Program",
    "             Statements, End of Year, Post, 1099 forms, Print General Ledger",
    "",
    "    D - Payroll Program",
    "",
    "    E - Secondary Program",
    "             Initialize/Change Contractors, Company Name, Employees",
    "             Tax Tables, Depreciation Calculations, Etc.",
    "",
    "    F - Print Journal, Transactions (Part of Start Program)",
};

class LauncherTest : public ::testing::Test {
 protected:
  // The date is written month-day-year, so this is 5 March. It is set again before each test,
  // which undoes the different date one of the tests puts there.
  void SetUp() override { setenv("TALLYBOOK_DATE", "03-05-1987", 1); }

  static void ExpectMenu(const LauncherRun& run) {
    for (int row = 1; row <= 22; ++row) EXPECT_EQ(run.Row(row), kMenuRows[row - 1]) << "row " << row;
    EXPECT_EQ(run.Row(23), "");
    EXPECT_EQ(run.Row(24), "");
    // Only the first 50 characters are compared, on the untrimmed row, so the two blanks after
    // "DOS." count as well.
    EXPECT_EQ(run.con.screen.RowText(25).substr(0, 50), "Note: All Programs can be run directly from DOS.  ");
  }

  static void MakeProgram(const LauncherRun& run, const std::string& name, bool executable = true) {
    run.dir.Write(name, "#!/bin/sh\necho started\n");
    ::chmod(run.dir.File(name).c_str(), executable ? 0755 : 0644);
  }

  // Files of the test directory that this process holds open.
  static int OpenFilesIn(const LauncherRun& run) {
    // Each entry of /proc/self/fd is a link to what a descriptor has open. A link that cannot be
    // read is skipped through the error code instead of throwing.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      auto target = std::filesystem::read_symlink(entry.path(), error);
      // The added slash keeps a directory whose name merely begins with the same characters from
      // being counted.
      if (!error && target.string().rfind(run.dir.path() + "/", 0) == 0) ++count;
    }
    return count;
  }

  static bool DateScreenShown(const LauncherRun& run) {
    // 5 March 1987 is day 31 + 28 + 5 = 64 of the year.
    return run.Row(1) == " 5 Mar 1987" && run.Row(4) == "Sequential day number 64" &&
           run.Row(6) == "Is the Date Correct?  Y/N";
  }
};

TEST_F(LauncherTest, StartsWithTheDateScreenThenTheMenu) {
  // Without any keys the run stops at its first question, which leaves the date screen in view.
  LauncherRun date;
  EXPECT_EQ(date.Run(), -1);
  EXPECT_TRUE(DateScreenShown(date)) << date.Row(1);

  LauncherRun run("y");
  EXPECT_EQ(run.Run(), -1);
  ExpectMenu(run);
  EXPECT_EQ(run.con.screen.Row(), 23);
  EXPECT_EQ(run.con.screen.Column(), 1);
  EXPECT_TRUE(run.con.screen.CursorVisible());
}

TEST_F(LauncherTest, OtherKeysAreIgnoredWithoutRedraw) {
  LauncherRun run("yGzQ5!<esc>");
  EXPECT_EQ(run.Run(), -1);
  // Waits: the date question, then G, z, Q, 5, !, Escape, then the end.
  ASSERT_EQ(run.terminal.versions.size(), 8u);
  // versions[1] is the screen at the first menu wait. Equal versions show that nothing was drawn
  // again, which a look at the final text alone could not tell.
  for (size_t i = 2; i < 8; ++i) EXPECT_EQ(run.terminal.versions[i], run.terminal.versions[1]) << i;
  ExpectMenu(run);
  EXPECT_TRUE(run.started.empty());
}

TEST_F(LauncherTest, EnterAndZeroOpenTheExitDialogue) {
  for (const char* keys : {"y<ret>", "y0"}) {
    LauncherRun run(keys);
    EXPECT_EQ(run.Run(), -1);
    EXPECT_EQ(run.Row(1), "Do you want to exit? Y/N");
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(run.Row(row), "");
  }
  // The x is ignored by the exit question and n brings the whole menu back.
  LauncherRun no("y<ret>xn");
  EXPECT_EQ(no.Run(), -1);
  ExpectMenu(no);
}

TEST_F(LauncherTest, YesSaysGoodbyeAndEnds) {
  // Zero and then n return to the menu, where the y does nothing; Enter asks again and the capital
  // Y ends the program.
  LauncherRun run("y0ny<ret>Y");
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Row(1), " -BYE, Have a nice day");
  EXPECT_EQ(run.con.screen.Row(), 2);
  EXPECT_TRUE(run.started.empty());
}

TEST_F(LauncherTest, LettersAToEStartTheirPrograms) {
  const struct {
    const char* key;
    const char* program;
  } cases[] = {{"a", "ENTRY"}, {"B", "INITIAL"}, {"c", "SUMMARY"}, {"D", "PAY"}, {"e", "SECOND"}};
  for (const auto& c : cases) {
    LauncherRun run(std::string("y") + c.key);
    // All five programs exist, so a letter tied to the wrong one would start it and show up in
    // started instead of ending in an error.
    for (const char* name : {"ENTRY", "INITIAL", "SUMMARY", "PAY", "SECOND"}) MakeProgram(run, name);
    EXPECT_EQ(run.Run(), 0) << c.key;
    EXPECT_EQ(run.started, std::vector<std::string>{run.dir.File(c.program)}) << c.key;
    EXPECT_EQ(run.terminal.releases, 1);
    ExpectMenu(run);  // the screen is left as it was
  }
}

TEST_F(LauncherTest, ProgramStartsWithEveryFileClosedAndTheTerminalGivenBack) {
  LauncherRun run("yF0<ret>A");
  MakeProgram(run, "ENTRY");
  // -1 is no possible count, so a hook that never ran fails the checks below.
  int open_at_menu = -1;
  run.terminal.on_wait = [&](int wait, const Screen&) {
    // The waits are the date question, the menu, the start number and the menu again; a whole
    // number field counts as one wait.
    if (wait == 4) open_at_menu = OpenFilesIn(run);  // back at the menu after the journal
  };
  int open_at_start = -1;
  int releases_at_start = -1;
  run.on_start = [&](const std::string&) {
    open_at_start = OpenFilesIn(run);
    releases_at_start = run.terminal.releases;
  };
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(open_at_menu, 5);  // accounts, arap, trans, dbcr, INVENT
  // The journal keeps its five files open between uses, so they must be closed before the program
  // is started and not left for the end of the run.
  EXPECT_EQ(open_at_start, 0);
  EXPECT_EQ(releases_at_start, 1);
  EXPECT_EQ(run.started, std::vector<std::string>{run.dir.File("ENTRY")});
}

TEST_F(LauncherTest, TheStartedProgramFindsTheDateTypedOnTheDateScreen) {
  setenv("TALLYBOOK_DATE", "01-01-1990", 1);
  // The date is refused with n, typed as month, day and year, and accepted with y. The program
  // reads it from the environment, so it must be stored there before the start, in the same
  // month-day-year form.
  LauncherRun run("n3<ret>5<ret>1987<ret>yD");
  MakeProgram(run, "PAY");
  std::string seen;
  run.on_start = [&](const std::string&) { seen = getenv("TALLYBOOK_DATE"); };
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(seen, "03-05-1987");
}

TEST_F(LauncherTest, AProgramThatCannotBeStartedIsReportedThenTheDateScreenReturns) {
  enum Kind { kMissing, kNotExecutable, kDirectory };
  // A missing file, one without execute permission and a directory must all give the same report,
  // so finding the name is not enough to start it.
  for (Kind kind : {kMissing, kNotExecutable, kDirectory}) {
    LauncherRun run("yCx");
    if (kind == kNotExecutable) MakeProgram(run, "SUMMARY", false);
    if (kind == kDirectory) std::filesystem::create_directory(run.dir.File("SUMMARY"));
    std::string report;
    run.terminal.on_wait = [&](int wait, const Screen& screen) {
      // The third wait, after the date question and the menu, is the error report's; the date
      // screen that follows would wipe it out.
      if (wait != 3) return;
      for (int row = 1; row < kRows; ++row) {
        if (screen.RowTrimmed(row) == "********  ERROR  ***********") {
          report = screen.RowTrimmed(row + 1) + "|" + screen.RowTrimmed(row + 2);
        }
      }
    };
    EXPECT_EQ(run.Run(), -1);
    // The text is compared only up to " ON LINE", which leaves the line number open.
    EXPECT_EQ(report.substr(0, report.find(" ON LINE")), "FILE NOT FOUND   53 ") << kind;
    // Written over the menu's bottom line, which must not run on after it.
    EXPECT_EQ(report.substr(report.find('|')), "| PRESS ANY KEY TO CONTINUE") << kind;
    EXPECT_TRUE(run.started.empty());
    EXPECT_EQ(run.terminal.releases, 0);  // the terminal was never given up
    EXPECT_TRUE(DateScreenShown(run)) << kind;
  }
}

TEST_F(LauncherTest, AStarterThatFailsIsFileNotFoundToo) {
  test::TempDir dir;
  test::RecordingTerminal terminal;
  terminal.Type("yAx");
  Console con(terminal, SettingsForDirectory(dir.path()));
  // ENTRY exists and is made executable, so it passes the checks before the start and the failure
  // comes from the starter itself.
  dir.Write("ENTRY", "");
  ::chmod(dir.File("ENTRY").c_str(), 0755);
  try {
    run_launcher(con, [](const std::string&) { return false; });
  } catch (const InputClosed&) {
  }
  EXPECT_EQ(con.screen.RowTrimmed(6), "Is the Date Correct?  Y/N");
  // The waits are the date question, the menu, the error report and the date question again.
  EXPECT_EQ(terminal.WaitCount(), 4);
}

TEST_F(LauncherTest, FilesAreReadAtTheFirstJournalAndAgainOnlyAfterAnErrorRestart) {
  // There is no ENTRY, so A ends in an error report. x dismisses it, y accepts the date, and the
  // last F loads the files anew.
  LauncherRun run("yF0<ret>F0<ret>AxyF");
  run.dir.Write("trans", test::TransBytes({}) + test::TransBytes({}));
  std::vector<std::string> maximum;  // row 3 at the start-number prompts
  run.terminal.on_wait = [&](int wait, const Screen& screen) {
    if (screen.RowTrimmed(3).rfind("Maximum Transaction Number", 0) == 0 &&
        screen.RowTrimmed(6) == ">__________<") {
      maximum.push_back(screen.RowTrimmed(3));
    }
    // The file grows to three records while two are loaded: the second journal still shows 2, and
    // only the one after the restart shows 3.
    if (wait == 4) run.dir.Write("trans", std::string(100 * 3, '\x01'));  // at the menu after the first F
  };
  EXPECT_EQ(run.Run(), -1);
  EXPECT_EQ(maximum,
            (std::vector<std::string>{"Maximum Transaction Number  2", "Maximum Transaction Number  2",
                                      "Maximum Transaction Number  3"}));
}

TEST_F(LauncherTest, FailureWhileLoadingReportsBelowTheLoadingScreenAndRestarts) {
  // An INVENT that cannot be opened stops the load with its screen in view.
  LauncherRun run("yFx");
  // A directory with the file's name makes the open fail whatever the permissions are.
  std::filesystem::create_directory(run.dir.File("INVENT"));
  std::vector<std::string> report;
  run.terminal.on_wait = [&](int wait, const Screen& screen) {
    for (int row = 1; wait == 3 && row <= 9; ++row) report.push_back(screen.RowTrimmed(row));
  };
  EXPECT_EQ(run.Run(), -1);
  ASSERT_EQ(report.size(), 9u);
  EXPECT_EQ(report[0], "                  TALLYBOOK-PRO II START PROGRAM");
  EXPECT_EQ(report[1].substr(0, 22), std::string(21, ' ') + "(");
  EXPECT_EQ(report[2], "");
  EXPECT_EQ(report[3], "           All files must be in the default disk drive.");
  EXPECT_EQ(report[4], "");
  EXPECT_EQ(report[5], "                   Reading Data,  Please Wait.");
  // The report starts on row 7, right under the loading text, so the screen was not cleared in
  // between.
  EXPECT_EQ(report[6], "********  ERROR  ***********");
  EXPECT_EQ(report[8], " PRESS ANY KEY TO CONTINUE");
  EXPECT_TRUE(DateScreenShown(run));
}

}  // namespace
}  // namespace tb
