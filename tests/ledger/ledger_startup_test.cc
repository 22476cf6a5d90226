/*
 * Drives the ledger's start-up on a scripted session and checks what it leaves on the screen and
 * in the session's folder. A test writes the table files, gives the keys, runs, and then compares
 * screen rows, the count of key waits, the ledger's tables or the files. In the scripts the first
 * key answers the banner and a following y confirms the date; where the book's year calls for a
 * notice, one more key answers that. A run returns -1 when the keys give out, so a short script is
 * how a test stops at the screen it wants to see.
 */
#include "ledger/ledger_startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <regex>
#include <string>

#include "ledger/ledger.h"
#include "tests/ledger/book_fixture.h"
#include "tests/support/fixed_date.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::Session;

// Six rows joined by newlines, with none after the last, as Rows(1, 6) gives them.
const char* const kBanner =
    "                  TALLYBOOK-PRO  MAIN PROGRAM\n"
    "                  (C) TallyBook Software.  All rights reserved.\n"
    "\n"
    "       Make sure the program disk is in the default disk drive\n"
    "\n"
    "                 Then press any key to continue";

// Pads with blanks to 30 bytes and would cut a longer name: "Dale Hendricks" has 14 characters and
// gets 16 blanks. Start-up keeps those blanks in the name, so expected values go through here too.
std::string Name30(const std::string& name) {
  std::string padded = name;
  padded.resize(30, ' ');
  return padded;
}

class LedgerStartupTest : public ::testing::Test {
 protected:
  // Month, day, year: today is 5 March 1987 unless a test sets a FixedDate of its own.
  void SetUp() override { setenv("TALLYBOOK_DATE", "03-05-1987", 1); }
  // The environment outlives the test, so the date is removed for tests that follow in the same
  // process.
  void TearDown() override { unsetenv("TALLYBOOK_DATE"); }

  // Writes the four files of a normal start. Call it before the run; a test of a missing file
  // removes that file again afterwards.
  static void WriteTables(Session& s) {
    // One record of 30 + 80 + 8 = 118 bytes, which start-up must count as one contractor.
    std::string contract = Name30("Dale Hendricks") + std::string(80, ' ') + std::string(8, '\0');
    s.dir.Write("CONTRACT", contract);
    std::string screen;
    // The blank inside the quotes is part of the text: entry 12 comes back as " 12 menu line".
    for (int i = 1; i <= 12; ++i) screen += "\" " + std::to_string(i) + " menu line\"\r\n";
    s.dir.Write("SCREEN", screen);
    // The first line gives the number of entries that follow.
    s.dir.Write("BANK", "2\r\nFirst National,0,0\r\nSavings Union,0,0\r\n");
    s.dir.Write("CLASS", "2\r\nSales,2,0\r\nRent,1,0\r\n");
  }
};

TEST_F(LedgerStartupTest, BannerWaitsForAKey) {
  Session s;
  WriteTables(s);
  EXPECT_EQ(s.Run(run_ledger), -1);
  EXPECT_EQ(s.Rows(1, 6), kBanner);
  // Rows 7 to 25 are 19 empty rows, and 19 rows have 18 newlines between them.
  EXPECT_EQ(s.Rows(7, 25), std::string(18, '\n'));
  EXPECT_EQ(s.terminal.WaitCount(), 1);
}

// The braces mark a key typed before it is asked for. It answers the banner and is then used up,
// so the run stops at the date screen.
TEST_F(LedgerStartupTest, KeyTypedAheadAnswersTheBannerThenTheDateScreen) {
  Session s("{x}");
  WriteTables(s);
  EXPECT_EQ(s.Run(run_ledger), -1);
  EXPECT_EQ(s.Row(1), " 5 Mar 1987");
  EXPECT_EQ(s.Row(4), " Is the Date Correct?  Y/N");
  EXPECT_EQ(s.Row(6), "");
}

// Calls run_ledger_startup on a ledger of the test's own instead of run_ledger, so the tables can
// be looked at after it returns.
TEST_F(LedgerStartupTest, StartupFillsTheLedgerState) {
  Session s("xy");
  WriteTables(s);
  Ledger ledger(s.con);
  ASSERT_EQ(s.Run([&](Console&) {
    run_ledger_startup(ledger);
    return 0;
  }),
            0);
  // CalendarDate is day, month, year, while the environment's date has the month first.
  EXPECT_EQ(ledger.today, (CalendarDate{5, 3, 1987}));
  EXPECT_EQ(ledger.tables.contractor_count, 1);
  EXPECT_EQ(ledger.tables.ContractorName(1), Name30("Dale Hendricks"));
  // Entries count from 1, so index 12 holds the line numbered 12.
  EXPECT_EQ(ledger.tables.class_menu_text[12], " 12 menu line");
  EXPECT_EQ(ledger.tables.BankName(2), "Savings Union");
  EXPECT_EQ(ledger.tables.ClassName(1), "Sales");
  EXPECT_EQ(ledger.tables.ClassType(2), 1);
}

TEST_F(LedgerStartupTest, ABookWithoutAYearIsTakenAsTodaysYear) {
  Session s("xy");
  WriteTables(s);
  EXPECT_FALSE(s.dir.Exists("YEAR"));
  EXPECT_EQ(s.Run(run_ledger), -1);
  EXPECT_EQ(s.Row(1), " TALLYBOOK-PRO");
  EXPECT_EQ(s.dir.Read("YEAR"), "1987\r\n");
}

// The same year, an earlier one already closed and a later one must each come back byte for byte.
TEST_F(LedgerStartupTest, TheBooksYearOnceKeptStays) {
  for (const char* kept : {"1987\r\n", "1986,closed\r\n", "1988\r\n"}) {
    Session s("xy");
    WriteTables(s);
    s.dir.Write("YEAR", std::string_view(kept));
    EXPECT_EQ(s.Run(run_ledger), -1);
    EXPECT_EQ(s.dir.Read("YEAR"), kept);
  }
}

// A book of records on the 10th of each month given, bank 1.
std::string BookOfMonths(const std::vector<int>& months) {
  std::vector<TransactionRecord> book;
  for (const int month : months) {
    // On the 10th a January record is later than a today of 4 January but in the same month, which
    // the cases below rely on. Fields not named here keep the record's defaults.
    book.push_back(TransactionRecord{.month = month,
                                     .day = 10,
                                     .description = "Takings",
                                     .payee = "",
                                     .amount = 1,
                                     .class_number = 1,
                                     .bank_number = 1});
  }
  return test::EncodeBook(book);
}

// The expected years follow months, not days: a record in a month after today's makes the book
// last year's. A later day in the current month does not, nor does a first record from December
// followed by January.
TEST_F(LedgerStartupTest, ABookWithoutAYearIsLastYearsWhenItsRecordsRunPastToday) {
  struct Case {
    const char* what;
    const char* today;
    std::vector<int> months;
    const char* year;
  };
  // On 4 January, months 1, 6, 12, 1 give 2026 because December is still to come; months 12, 1
  // give 2027, since there December is the opening record.
  const Case cases[] = {
      {"January to December, on 4 January", "01-04-2027", {1, 2, 3, 6, 9, 12}, "2026\r\n"},
      {"on into January, on 4 January", "01-04-2027", {1, 6, 12, 1}, "2026\r\n"},
      {"this year's first days", "01-04-2027", {1, 1}, "2027\r\n"},
      {"an opening dated the year's eve", "01-04-2027", {12, 1}, "2027\r\n"},
      {"a check dated later this month", "06-15-2027", {1, 6, 6}, "2027\r\n"},
      {"January to June, on 15 June", "06-15-2027", {1, 3, 6}, "2027\r\n"},
      {"January to December, on 15 June", "06-15-2027", {1, 6, 12}, "2026\r\n"},
      {"January to December, on 31 December", "12-31-2027", {1, 6, 12}, "2027\r\n"},
      {"no record at all", "01-04-2027", {}, "2027\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lives for one pass of the loop, so each case runs with its own date.
    const test::FixedDate today(c.today);
    Session s("xy");
    WriteTables(s);
    s.dir.Write("TRANSACT", BookOfMonths(c.months));
    EXPECT_EQ(s.Run(run_ledger), -1);
    EXPECT_EQ(s.dir.Read("YEAR"), c.year);
  }
}

// The two keys are spent on the banner and the date, which leaves the notice in view as the third
// wait.
TEST_F(LedgerStartupTest, ABookOfAnEarlierYearIsNoticedAfterTheDateScreen) {
  const test::FixedDate today("01-04-2027");
  Session s("xy");
  WriteTables(s);
  s.dir.Write("YEAR", std::string_view("2026\r\n"));
  EXPECT_EQ(s.Run(run_ledger), -1);
  EXPECT_EQ(s.Rows(1, 6),
            " This book is of 2026, and today is in 2027.\n"
            " Once 2026's last statements are reconciled, close the year:\n"
            "    tallybook close-year 2026\n"
            " or \"Close the year\" in the set-up program. Entries go on meanwhile.\n"
            "\n"
            " PRESS ANY KEY TO CONTINUE");
  // Any key goes on to the main menu.
  Session on("xyq");
  WriteTables(on);
  on.dir.Write("YEAR", std::string_view("2026\r\n"));
  // Here q is taken by the notice, so the menu is reached with no keys left. The year is not
  // changed by showing the notice.
  EXPECT_EQ(on.Run(run_ledger), -1);
  EXPECT_EQ(on.Row(1), " TALLYBOOK-PRO");
  EXPECT_EQ(on.dir.Read("YEAR"), "2026\r\n");
}

// With just two keys a notice would hold the run, and row 1 would show its text in place of the
// menu's title.
TEST_F(LedgerStartupTest, NoNoticeForTheBooksOwnYearOrAClosedOne) {
  const test::FixedDate today("01-04-2027");
  for (const char* kept : {"2027\r\n", "2026,closed\r\n", "2028\r\n"}) {
    SCOPED_TRACE(kept);
    Session s("xy");
    WriteTables(s);
    s.dir.Write("YEAR", std::string_view(kept));
    EXPECT_EQ(s.Run(run_ledger), -1);
    EXPECT_EQ(s.Row(1), " TALLYBOOK-PRO");
  }
}

TEST_F(LedgerStartupTest, TheNoticeIsShownOnceInARun) {
  const test::FixedDate today("01-04-2027");
  // The start-up again, as after a failure: the date screen, not the notice.
  Session s(
      "xyq"
      "xy");
  WriteTables(s);
  s.dir.Write("YEAR", std::string_view("2026\r\n"));
  Ledger ledger(s.con);
  // Starts at a value no count of waits can have, so the check below fails if the assignment was
  // not reached.
  int notices = -1;
  ASSERT_EQ(s.Run([&](Console&) {
    run_ledger_startup(ledger);
    // WaitCount is a running total for the session, so it is read between the two starts.
    notices = s.terminal.WaitCount();
    run_ledger_startup(ledger);
    return 0;
  }),
            0);
  // The banner, the date and the notice; then the banner and the date.
  EXPECT_EQ(notices, 3);
  // 3 + 2 = 5. The script has five keys, so a second notice would also run out of keys and fail
  // the assertion on Run.
  EXPECT_EQ(s.terminal.WaitCount(), 5);
}

// One key answers the banner and the run stops at the date question.
TEST_F(LedgerStartupTest, NoYearIsWrittenBeforeTheDateIsConfirmed) {
  Session s("x");
  WriteTables(s);
  EXPECT_EQ(s.Run(run_ledger), -1);
  EXPECT_FALSE(s.dir.Exists("YEAR"));
}

TEST_F(LedgerStartupTest, ConfirmedDateLeadsToTheMainMenu) {
  Session s("xy");
  WriteTables(s);
  EXPECT_EQ(s.Run(run_ledger), -1);
  EXPECT_EQ(s.Row(1), " TALLYBOOK-PRO");
  EXPECT_EQ(s.Row(5), "    0 - EXIT TO OPERATING SYSTEM");
}

TEST_F(LedgerStartupTest, MissingTableFileIsReportedAndStartsAgain) {
  // At the opening statement of each file's reader (formats/*_file.cc).
  const std::pair<const char*, std::regex> kReports[] = {
      {"SCREEN", std::regex("FILE NOT FOUND   53  ON LINE  36[0-9]{3}")},
      {"BANK", std::regex("FILE NOT FOUND   53  ON LINE  34[0-9]{3}")},
      {"CLASS", std::regex("FILE NOT FOUND   53  ON LINE  35[0-9]{3}")},
  };
  // CONTRACT is not among the files: a missing one is created, as a later test shows.
  for (const auto& [file, report_line] : kReports) {
    Session s("x");
    WriteTables(s);
    std::remove(s.dir.File(file).c_str());
    EXPECT_EQ(s.Run(run_ledger), -1);
    // The report follows the banner on the rows below it.
    EXPECT_EQ(s.Rows(1, 6), kBanner) << file;
    EXPECT_EQ(s.Row(7), "********  ERROR  ***********") << file;
    // regex_match has to cover the whole string, so the row is cut to the 35 columns of the
    // pattern, 30 of fixed text and 5 digits.
    EXPECT_TRUE(std::regex_match(s.con.screen.RowText(8).substr(0, 35), report_line))
        << file << ": " << s.Row(8);
    EXPECT_EQ(s.Row(9), " PRESS ANY KEY TO CONTINUE") << file;
  }
}

// Below the report a fourth line names the table and the folder; in an
// empty folder it also says how a new company is started.
TEST_F(LedgerStartupTest, TheReportNamesTheMissingTable) {
  Session missing("x");
  WriteTables(missing);
  std::remove(missing.dir.File("BANK").c_str());
  EXPECT_EQ(missing.Run(run_ledger), -1);
  EXPECT_EQ(missing.Row(9), " PRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(missing.Row(10), "BANK not found in " + missing.dir.path());

  // No tables at all: SCREEN is the one reported.
  Session empty("x");
  EXPECT_EQ(empty.Run(run_ledger), -1);
  EXPECT_EQ(empty.Row(7), "********  ERROR  ***********");
  const std::string line = empty.Row(10);
  EXPECT_TRUE(line.starts_with("SCREEN not found in ")) << line;
  EXPECT_TRUE(line.ends_with("; tallybook-setup starts a new company")) << line;
  // The fixed text before the folder has 20 characters and that after it 38. What is left may be
  // the whole path or "..." and the path's end.
  const std::string folder = line.substr(20, line.size() - 20 - 38);
  EXPECT_TRUE(folder == empty.dir.path() ||
              (folder.starts_with("...") && empty.dir.path().ends_with(folder.substr(3))))
      << line;
}

TEST_F(LedgerStartupTest, RestartComesBackToTheBanner) {
  for (const char* file : {"SCREEN", "BANK", "CLASS"}) {
    Session s("xk");
    WriteTables(s);
    std::remove(s.dir.File(file).c_str());
    EXPECT_EQ(s.Run(run_ledger), -1);
    EXPECT_EQ(s.Rows(1, 6), kBanner) << file;
    EXPECT_EQ(s.Row(7), "") << file;
    // Banner, report, and the banner again, where the two keys have run out.
    EXPECT_EQ(s.terminal.WaitCount(), 3) << file;
  }
  // The report keeps coming back, once per pass, until the file is there.
  Session s("xkxkx");
  WriteTables(s);
  std::remove(s.dir.File("CLASS").c_str());
  EXPECT_EQ(s.Run(run_ledger), -1);
  EXPECT_EQ(s.Row(7), "********  ERROR  ***********");
  // Five keys answer banner and report in turn, and the sixth wait is the third report.
  EXPECT_EQ(s.terminal.WaitCount(), 6);
}

// Start-up makes an empty file and goes on to the other tables, so no contractors are counted but
// the classes are read.
TEST_F(LedgerStartupTest, MissingContractIsCreatedEmptyAndStartUpGoesOn) {
  Session s("xy");
  WriteTables(s);
  std::remove(s.dir.File("CONTRACT").c_str());
  Ledger ledger(s.con);
  ASSERT_EQ(s.Run([&](Console&) {
    run_ledger_startup(ledger);
    return 0;
  }),
            0);
  EXPECT_TRUE(s.dir.Exists("CONTRACT"));
  EXPECT_TRUE(s.dir.ReadBytes("CONTRACT").empty());
  EXPECT_EQ(ledger.tables.contractor_count, 0);
  EXPECT_EQ(ledger.tables.ClassName(1), "Sales");
}

}  // namespace
}  // namespace tb
