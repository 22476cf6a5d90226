// CSV statements as banks in the US, the UK, Canada, Australia, Germany,
// the Netherlands and France let them be downloaded (tests/books/statements, one
// file each), all of the same February of the demo book's bank 1: each is
// read through the draft --guess writes, unchanged, to the same lines, and
// matched to the same records.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "books/statement/csv_profile.h"
#include "books/statement/csv_statement.h"
#include "tests/books/books_fixture.h"

namespace tb::test {
namespace {

using books::StatementDate;

// Read as binary so that line ends and characters beyond ASCII reach the reader just as the bank
// wrote them. A file that is missing fails the test under its name.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(TALLYBOOK_SOURCE_DIR) + "/tests/books/statements/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only what differs from bank to bank is kept here; the lines they have in common are in kLines.
struct Truth {
  const char* file;
  bool balances;  // the file has a running balance
  // The first day the statement covers, which is the first line's date unless a balance row comes
  // earlier.
  StatementDate start;
};

constexpr StatementDate kFirstLine{2026, 2, 6};

// Both tests that go through the banks use this table, so a new file needs just a row here,
// provided it holds the same February.
const Truth kBanks[] = {
    {"us-chase.csv", true, kFirstLine},
    // The opening balance row is dated the 1st.
    {"us-bofa.csv", true, {2026, 2, 1}},
    {"us-wellsfargo.csv", false, kFirstLine},
    {"us-capitalone.csv", true, kFirstLine},
    {"us-creditunion.csv", true, kFirstLine},
    {"uk-lloyds.csv", true, kFirstLine},
    {"uk-nationwide.csv", true, kFirstLine},
    {"ca-rbc.csv", false, kFirstLine},
    {"ca-td.csv", true, kFirstLine},
    {"au-commbank.csv", true, kFirstLine},
    {"au-westpac.csv", true, kFirstLine},
    {"de-sparkasse.csv", false, kFirstLine},
    {"de-dkb.csv", false, kFirstLine},
    {"de-deutschebank.csv", false, kFirstLine},
    {"nl-ing.csv", false, kFirstLine},
    {"nl-rabobank.csv", true, kFirstLine},
    {"fr-creditagricole.csv", false, kFirstLine},
};

// The bank's lines of February, oldest first: checks 1003 and 1006 paid,
// one deposit, and 2,643.75 left.
struct Line {
  StatementDate date;
  // Below zero for money that left the account.
  long long cents;
  // Zero when the line is not a check.
  long check;
};
// The balances fit the book: 4,603.75 - 1,200.00 - 1,000.00 + 240.00 = 2,643.75.
const Line kLines[] = {
    {{2026, 2, 6}, -120000, 1003},
    {{2026, 2, 13}, -100000, 1006},
    {{2026, 2, 16}, 24000, 0},
};

// A problem fails the test but the draft is still returned, so the caller's messages can show it.
std::string Draft(const std::string& csv) {
  std::string problem;
  const std::string draft = books::GuessProfile(csv, problem);
  EXPECT_TRUE(problem.empty()) << problem;
  return draft;
}

// Follows one file through the steps in their order: GuessProfile drafts a profile from the CSV
// text, ParseProfile reads that draft as it stands, and ReadCsvStatement reads the same text with
// the result. The trace names the bank's file in each failure.
TEST(StatementBanksTest, EachBankReadsTheSameThroughItsDraft) {
  for (const Truth& bank : kBanks) {
    SCOPED_TRACE(bank.file);
    const std::string csv = Fixture(bank.file);
    const std::string draft = Draft(csv);
    const books::ProfileRead profile = books::ParseProfile(draft);
    ASSERT_TRUE(profile.Ok()) << profile.problem << "\n" << draft;
    // A common layout leaves nothing to check.
    EXPECT_TRUE(profile.unchecked.empty()) << draft;
    EXPECT_EQ(draft.find("# Read with this draft"), std::string::npos) << draft;
    const books::StatementRead read = books::ReadCsvStatement(csv, profile.profile);
    ASSERT_TRUE(read.Ok()) << read.problem << " at line " << read.problem_line << "\n" << draft;
    std::vector<books::StatementLine> lines = read.statement.lines;
    // The statement's lines may run from newest to oldest, while kLines is oldest first, so a copy
    // is sorted by day before the two are compared.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
      return books::DayNumber(a.date) < books::DayNumber(b.date);
    });
    // Must stop the test when it fails, since the loop uses the same index in kLines.
    ASSERT_EQ(lines.size(), std::size(kLines)) << draft;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].date, kLines[i].date) << i;
      EXPECT_EQ(lines[i].cents, kLines[i].cents) << i << "\n" << draft;
      // From a column of its own, or from the line's text.
      if (kLines[i].check != 0) {
        EXPECT_EQ(lines[i].check_number, kLines[i].check) << i << "\n" << draft;
      } else {
        // A line without a check has no number at all, which is not the same as a number of zero.
        EXPECT_FALSE(lines[i].check_number) << i << "\n" << draft;
      }
    }
    EXPECT_EQ(read.statement.start, bank.start);
    // The last line's date.
    EXPECT_EQ(read.statement.end, (StatementDate{2026, 2, 16}));
    if (bank.balances) {
      EXPECT_EQ(read.statement.ending_balance, 264375) << draft;
    } else {
      // A file with no running balance must leave this unset. A zero or a sum of the lines would
      // look like a balance the bank had given.
      EXPECT_FALSE(read.statement.ending_balance);
    }
  }
}

// The book's side of that February: the balance brought in, the two checks
// and the deposit, each entered a few days before the bank has it.
std::vector<TransactionRecord> FebruaryBook() {
  // Amounts are positive both for money in and money out, and the running balance shows the
  // direction: 4603.75, 3403.75, 2403.75, 2643.75. The entries are two to four days ahead of the
  // bank's, as check 1003 on 2/2 against 2/6, so a match cannot depend on equal dates.
  return {
      TransactionRecord{.month = 1,
                        .day = 31,
                        .description = "Balance brought in",
                        .payee = "",
                        .amount = 4603.75,
                        .class_number = 12,
                        .bank_number = 1,
                        .bank1_balance = 4603.75},  // 1
      TransactionRecord{.month = 2,
                        .day = 2,
                        .description = "Roof repair",
                        .payee = "Bert Olson Roofing",
                        .amount = 1200,
                        .class_number = 4,
                        .check_number = 1003,
                        .bank_number = 1,
                        .bank1_balance = 3403.75},  // 2
      TransactionRecord{.month = 2,
                        .day = 10,
                        .description = "Owner draw",
                        .payee = "",
                        .amount = 1000,
                        .class_number = 11,
                        .check_number = 1006,
                        .bank_number = 1,
                        .bank1_balance = 2403.75},  // 3
      TransactionRecord{.month = 2,
                        .day = 14,
                        .description = "Service call",
                        .payee = "",
                        .amount = 240,
                        .class_number = 2,
                        .bank_number = 1,
                        .bank1_balance = 2643.75},  // 4
  };
}

// The same February through the whole tool. The first run writes the draft profile beside the
// books and the second reads the statement with it, so their order matters. Each bank gets new
// books, which keeps one bank's profile from being used for the next.
TEST(StatementBanksTest, EachBankMatchesTheSameRecords) {
  for (const Truth& bank : kBanks) {
    SCOPED_TRACE(bank.file);
    DemoBooks books(FebruaryBook());
    books.dir.Write(bank.file, Fixture(bank.file));
    const BooksResult guess =
        books.Run({"statement", books.dir.path() + "/" + bank.file, "--bank", "1", "--guess"});
    ASSERT_EQ(guess.status, 0) << guess.err;
    const BooksResult r = books.Run({"statement", books.dir.path() + "/" + bank.file, "--bank", "1"});
    // The two checks and the deposit. Record 1, the balance brought in, is dated before the
    // statement and must not turn up as being in the book only.
    EXPECT_NE(r.out.find("MATCHED: 3\n"), std::string::npos) << r.out << r.err;
    for (const char* record :
         {"check 1003 of 2/2, 1200.00: record 2 ", "check 1006 of 2/10, 1000.00: record 3 ",
          "deposit of 2/14, 240.00: record 4 "})
      EXPECT_NE(r.out.find(record), std::string::npos) << record << "\n" << r.out;
    EXPECT_NE(r.out.find("ON THE STATEMENT ONLY: 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("IN THE BOOK ONLY: 0\n"), std::string::npos) << r.out;
    // With a balance the reconciliation can be carried through: the bank's 2,643.75 equals the
    // book's, and the status is 0. Without one the report has to say so, and the status is not
    // checked.
    if (bank.balances) {
      EXPECT_EQ(r.status, 0) << r.out << r.err;
      EXPECT_NE(r.out.find(" Difference, Should be Zero                    $0.00\n"), std::string::npos)
          << r.out;
    } else {
      EXPECT_NE(r.out.find("the statement file gives no ending balance"), std::string::npos) << r.out;
    }
    // Only reading.
    EXPECT_EQ(books.dir.Read("TRANSACT"), EncodeBook(FebruaryBook()));
  }
}

TEST(StatementBanksTest, ADraftLineToCheckStopsTheMarksUntilChecked) {
  // No day above 12: the file cannot say which is the day.
  DemoBooks books(FebruaryBook());
  const std::string file = books.dir.path() + "/feb.csv";
  books.dir.Write("feb.csv",
                  "Date,Description,Amount,Balance\n02/06/2026,CHECK 1003,-1200.00,3403.75\n"
                  "02/11/2026,CHECK 1006,-1000.00,2403.75\n02/12/2026,DEPOSIT,240.00,2643.75\n");
  // A line left to check does not make the guess itself fail.
  ASSERT_EQ(books.Run({"statement", file, "--bank", "1", "--guess"}).status, 0);
  const std::string draft = books.dir.Read("bank1.profile");
  const size_t at = draft.find("?date format = MM/DD/YYYY  # no date in the file has a day above 12");
  ASSERT_NE(at, std::string::npos) << draft;
  // The line number the message should give: the line breaks before the match, plus one because
  // lines count from 1.
  const long line = 1 + std::count(draft.begin(), draft.begin() + static_cast<long>(at), '\n');

  // The report is still made with the assumed date format, so its matches can help to judge the
  // draft. Status 1 and the message say that a line is open.
  const BooksResult report = books.Run({"statement", file, "--bank", "1"});
  EXPECT_EQ(report.status, 1) << report.out << report.err;
  EXPECT_NE(report.out.find("MATCHED: 3\n"), std::string::npos) << report.out;
  EXPECT_NE(
      report.err.find("bank1.profile: line " + std::to_string(line) +
                      ": 'date format' is not checked yet: look at it, then take the '?' before it away"),
      std::string::npos)
      << report.err;
  // Marking writes to the book, so here the open line refuses the whole run with status 2.
  const BooksResult refused = books.Run({"statement", file, "--bank", "1", "--mark"});
  EXPECT_EQ(refused.status, 2) << refused.out << refused.err;
  EXPECT_NE(refused.err.find("nothing is marked while the profile has lines not checked"), std::string::npos)
      << refused.err;
  // Neither the report nor the refused run may have changed a byte of the ledger.
  EXPECT_EQ(books.dir.Read("TRANSACT"), EncodeBook(FebruaryBook()));

  // Looked at and settled: the marks are made.
  std::string checked = draft;
  // The match begins with the question mark, so erasing one character there settles the line and
  // leaves the rest of the draft alone.
  checked.erase(at, 1);
  books.dir.Write("bank1.profile", checked);
  const BooksResult marked = books.Run({"statement", file, "--bank", "1", "--mark"});
  EXPECT_EQ(marked.err, "");
  // Records 2 and 3 are the two checks, matched as before, only now written to the book.
  EXPECT_NE(marked.out.find("      marked cleared: record 2\n"), std::string::npos) << marked.out;
  EXPECT_NE(marked.out.find("      marked cleared: record 3\n"), std::string::npos) << marked.out;
}

TEST(StatementBanksTest, APositiveOnlyFileAsksWhichWayItsAmountsRun) {
  std::string problem;
  // With 45.10 and 200.00 both positive, nothing in the file shows whether they are charges or
  // payments, so the draft proposes a sign and puts a question mark before it.
  const std::string draft = books::GuessProfile(
      "Date,Description,Amount\n01/05/2026,HARDWARE,45.10\n01/19/2026,PAYMENT THANK YOU,200.00\n", problem);
  EXPECT_NE(draft.find("?amount sign = credit positive  # every amount is positive"), std::string::npos)
      << draft;
  // And a day-first file says which way its dates run once one day is
  // above 12; the decimal mark and the order too.
  const std::string european = books::GuessProfile(
      "Datum;Omschrijving;Bedrag\n05-01-2026;Huur;-1.400,00\n19-01-2026;Storting;200,00\n", problem);
  // The line break in front of each searched key shows that no question mark stands before it.
  // 19-01 can only be day first, -1.400,00 settles the decimal mark, and 5 January before 19
  // January gives the order.
  EXPECT_NE(european.find("\ndate format = DD-MM-YYYY\n"), std::string::npos) << european;
  EXPECT_NE(european.find("\ndecimal mark = comma\n"), std::string::npos) << european;
  EXPECT_NE(european.find("\norder = oldest first\n"), std::string::npos) << european;
  EXPECT_NE(european.find("\ndelimiter = semicolon\n"), std::string::npos) << european;
  // The negative amount also settles the sign, so no line at all is left to check.
  EXPECT_EQ(european.find("\n?"), std::string::npos) << european;
}

}  // namespace
}  // namespace tb::test
