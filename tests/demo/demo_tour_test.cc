// The tour of the demo that README gives a newcomer, key for key: a scan
// with subtotals, a reconciliation in each year's folder, a check printed
// and the launcher's journal, on the demo folders make_demo writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>

#include "demo/tool/launcher_books.h"
#include "ledger/ledger.h"
#include "tests/demo/demo_fixture.h"
#include "tests/launcher/suite_fixture.h"

namespace tb {
namespace {

using test::Session;

// The ledger's start: any key for the banner, Y for the date.
constexpr const char* kToTheMainMenu = "xy";

// The date pinned here is the day kLateInTheYear holds, which MakeLedgerDemo takes by default, so
// the program's day and the generated books belong together; change one and the other must follow.
class DemoTourTest : public ::testing::Test {
 protected:
  // The last argument, 1, replaces a value already in the environment, so a developer's own
  // setting cannot move the day.
  void SetUp() override { setenv("TALLYBOOK_DATE", "12-24-2024", 1); }
  void TearDown() override { unsetenv("TALLYBOOK_DATE"); }

  // The screen's rows, trimmed, one a line.
  static std::string Screen(const Session& s) { return s.Rows(1, 25); }
};

// Three sessions share the keys up to the end of the scan and then part: B shows the subtotals, C
// prints them, and B with two zeros goes back to the menu. Each session has a folder of its own,
// which must be filled before Run.
TEST_F(DemoTourTest, AScanWithSubtotals) {
  const std::string scan = std::string(kToTheMainMenu) + "AAC" + "1<ret>" + "N0A";
  Session s(scan + "B");
  test::MakeLedgerDemo(s.dir);
  EXPECT_EQ(s.Run(run_ledger), -1);
  const std::string screen = Screen(s);
  EXPECT_NE(screen.find("Materials "), std::string::npos) << screen;
  EXPECT_NE(screen.find("Total Deposits, Withdraws, Change"), std::string::npos) << screen;
  EXPECT_NE(screen.find("A-Continue Scanning 0-Stop B-Show Subtotals C-Print Subtotals"), std::string::npos);

  Session printed(scan + "Cx");
  test::MakeLedgerDemo(printed.dir);
  EXPECT_EQ(printed.Run(run_ledger), -1);
  EXPECT_NE(printed.Printed().find(" Profit or Loss"), std::string::npos) << Screen(printed);

  Session back(scan + "B00");
  test::MakeLedgerDemo(back.dir);
  EXPECT_EQ(back.Run(run_ledger), -1);
  EXPECT_NE(Screen(back).find("DO YOU WANT TO"), std::string::npos) << Screen(back);
}

// What statements.txt says of the last statement of bank 1.
struct Statement {
  std::string month_day;  // the keys: month, Enter, day, Enter
  std::string balance;
  int checks_out = 0;
  int payroll_out = 0;
};

// Cuts statements.txt down to its last statement and picks the figures out with regular
// expressions. Whatever is not found keeps its default, an empty text or zero, so the caller
// checks the fields before typing them.
Statement LastStatementOfBank1(const test::TempDir& dir) {
  static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
  const std::string text = dir.Read("statements.txt");
  // Without the cut, regex_search would stop at the first statement in the file. With no heading
  // at all rfind gives npos and substr throws std::out_of_range, so the folder must hold at least
  // one statement.
  const std::string tail = text.substr(text.rfind("\nStatement of "));
  Statement statement;
  std::smatch m;
  if (std::regex_search(tail, m, std::regex("Statement of ([A-Za-z]+) ([0-9]+),"))) {
    // A heading of November 30 becomes the keys 11, Enter, 30, Enter.
    for (int month = 1; month <= 12; ++month) {
      if (m[1] == kMonths[month - 1])
        statement.month_day = std::to_string(month) + "<ret>" + std::string(m[2]) + "<ret>";
    }
  }
  if (std::regex_search(tail, m, std::regex("1 First National Bank: ending balance \\$([0-9.]+)"))) {
    statement.balance = m[1];
  }
  // Counts the numbers after a label by their leading blanks: " 3050 3052" has two blanks and
  // gives 2. The newline and four blanks before the label keep "checks not paid yet" from matching
  // inside the payroll line; a missing line counts as 0.
  const auto count_numbers = [&](const std::string& label) {
    std::smatch found;
    if (!std::regex_search(tail, found, std::regex("\n    " + label + ":([ 0-9]+)\n"))) return 0;
    const std::string numbers = found[1];
    return static_cast<int>(std::count(numbers.begin(), numbers.end(), ' '));
  };
  statement.checks_out = count_numbers("checks not paid yet");
  statement.payroll_out = count_numbers("payroll checks not paid yet");
  return statement;
}

// The statement of statements.txt reconciled again with its figures, N for
// each check it lists as not paid: the difference is zero.
void ExpectReconciled(const std::string& when, const std::string& folder, const std::string& month_day) {
  SCOPED_TRACE(when + " " + folder);
  Session s;
  test::CopyFolderFiles(folder, s.dir);
  const Statement statement = LastStatementOfBank1(s.dir);
  ASSERT_EQ(statement.month_day, month_day) << s.dir.Read("statements.txt");
  ASSERT_FALSE(statement.balance.empty()) << s.dir.Read("statements.txt");
  EXPECT_GE(statement.checks_out, 1);
  EXPECT_GE(statement.payroll_out, 1);
  s.Type(std::string(kToTheMainMenu) + "BA" + statement.month_day + statement.balance + "<ret>1<ret>x" +
         std::string(statement.checks_out, 'N') + "Y" + std::string(statement.payroll_out, 'N') + "x");
  EXPECT_EQ(s.Run(run_ledger), -1);
  const std::string printed = s.Printed();
  EXPECT_TRUE(std::regex_search(printed, std::regex("\n Difference, Should be Zero +\\$0\\.00\n")))
      << printed;
  EXPECT_TRUE(std::regex_search(printed, std::regex("\n Adjusted Balance +\\$" + statement.balance + "\n")))
      << printed;
  // Nothing was left to answer: the ledger is back at its main menu.
  EXPECT_NE(s.Rows(1, 25).find("DO YOU WANT TO"), std::string::npos) << s.Rows(1, 25);
}

// Whatever the day, December's statement reconciles in last year's closed
// folder, and this year's last statement, once there is one, in the
// company folder.
TEST_F(DemoTourTest, TheReconciliationsOfBothYears) {
  // 10 February: January's statement, the new book's first, is the last.
  std::vector<CalendarDate> days(std::begin(test::kDemoDays), std::end(test::kDemoDays));
  days.push_back({10, 2, 2027});
  for (const CalendarDate& today : days) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", today.month, today.day, today.year);
    setenv("TALLYBOOK_DATE", date, 1);
    test::TempDir demo;
    const demo::LedgerBooks books = test::MakeLedgerDemo(demo, today);
    ExpectReconciled(date, books.last_year_dir, "12<ret>31<ret>");
    if (books.statements.empty()) {
      EXPECT_NE(demo.Read("statements.txt").find("No statement yet this year."), std::string::npos);
      continue;
    }
    const demo::MonthDay last = books.statements.back();
    ExpectReconciled(date, demo.path(),
                     std::to_string(last.month) + "<ret>" + std::to_string(last.day) + "<ret>");
  }
}

// Of the answers typed, 412.50, 13 and 4001 come back below as the record's amount, class and
// check number.
TEST_F(DemoTourTest, ACheckPrintedAndSaved) {
  Session s(std::string(kToTheMainMenu) + "AAA" + "Lumber for the deck<ret>" + "Prairie Lumber Co<ret>" +
            "412.50<ret>" + "13<ret>" + "1<ret>" + "4001<ret>" + "0<ret>" + "-2<ret>" + "YN" +
            "2201 Dirksen Parkway<ret>" + "Springfield, IL 62703<ret>" + "0<ret>" + "<ret>");
  const demo::LedgerBooks books = test::MakeLedgerDemo(s.dir);
  EXPECT_EQ(s.Run(run_ledger), -1);
  const std::string printed = s.Printed();
  EXPECT_NE(printed.find("Four Hundred Twelve Dollars and 50 Cents"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Prairie Lumber Co"), std::string::npos) << printed;
  const std::vector<TransactionRecord> book = test::ReadBook(s.dir);
  // The generator counted its records before the run, so exactly one may have been added, and
  // back() is that one.
  ASSERT_EQ(static_cast<long>(book.size()), books.transactions + 1);
  EXPECT_EQ(book.back().check_number, 4001);
  EXPECT_EQ(book.back().class_number, 13);
  EXPECT_EQ(book.back().amount, 412.5);
  EXPECT_NE(Screen(s).find("C - Scan Transactions"), std::string::npos) << Screen(s);
}

TEST_F(DemoTourTest, TheJournal) {
  test::LauncherRun run(std::string("Y") + "F" + "1<ret>" + "YYYY" + "0<ret>");
  demo::MakeLauncherBooks(test::DemoSource(), run.dir.path(), test::kLateInTheYear);
  EXPECT_EQ(run.Run(), -1);
  const std::string printed = run.Printed();
  EXPECT_NE(printed.find("Invoice 1001 store front"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Roof over the loading dock"), std::string::npos) << printed;
  // FindRow is held against 0 because the screen's rows count from 1.
  EXPECT_NE(run.FindRow(" End of File.  Press any key to continue."), 0);
}

}  // namespace
}  // namespace tb
