// tallybook statement walks the book as main menu B does: each record of
// the bank by its own date, whatever its place in the book, and its
// summary is the ledger's for the same book and answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/reconciliation.h"
#include "tests/books/books_fixture.h"
#include "tests/ledger/book_fixture.h"

namespace tb::test {
namespace {

constexpr const char* kProfile =
    "date = Date\namount = Amount\ncheck = Check\nbalance = Balance\nstatement end = month end\n";

TransactionRecord Entry(int month, int day, int check_number, double amount, const char* description,
                        double balance) {
  return TransactionRecord{.month = month,
                           .day = day,
                           .description = description,
                           .payee = "",
                           .amount = amount,
                           .class_number = 1,
                           .check_number = check_number,
                           .bank_number = 1,
                           .bank1_balance = balance};
}

// The report's twelve summary lines, after its heading.
std::vector<std::string> SummaryOf(const std::string& out) {
  const std::vector<std::string> lines = Lines(out);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with("The reconciliation for ") && i + 12 < lines.size())
      return {lines.begin() + static_cast<long>(i) + 1, lines.begin() + static_cast<long>(i) + 13};
  }
  return {};
}

// Main menu B's printed summary of the book for the 31st of the month (31
// January unless told), each check answered in turn.
std::vector<std::string> LedgerSummary(const std::string& transact, const std::string& statement,
                                       const std::string& answers, int month = 1) {
  Session s("A" + std::to_string(month) + "<ret>31<ret>" + statement + "<ret>1<ret>x" + answers + "N" + "x");
  Ledger ledger{s.con};
  FillTables(ledger.tables, kBookTables);
  s.dir.Write("TRANSACT", transact);
  s.Run([&](Console&) {
    compare_bank_statement(ledger);
    return 0;
  });
  const std::vector<std::string> printed = Lines(s.Printed());
  if (printed.size() < 12) return {};
  return {printed.end() - 12, printed.end()};
}

TEST(StatementWalkTest, RecordsOutOfDateOrderCountByTheirOwnDate) {
  struct Case {
    const char* what;
    std::vector<TransactionRecord> book;
    const char* csv;      // January's statement
    const char* balance;  // its ending balance
    const char* answers;  // main menu B's, the matched checks cleared
    const char* difference;
    int status;
  };
  const Case cases[] = {
      {"a post-dated deposit entered before an earlier check",
       {Entry(1, 2, 0, 1000, "Takings", 1000), Entry(2, 15, 0, 100, "Post-dated", 1100),
        Entry(1, 20, 401, 900, "Truck", 200)},
       "Date,Check,Amount,Balance\n01/02/2026,,1000.00,1000.00\n01/22/2026,401,-900.00,100.00\n",
       "100",
       "Y",
       " Difference, Should be Zero                    $0.00",
       0},
      {"a date corrected later",
       {Entry(1, 3, 0, 500, "Takings", 500), Entry(2, 10, 501, 100, "Paint, was 1/10", 400),
        Entry(1, 25, 502, 100, "Nails", 300), Entry(1, 28, 0, 40, "Cash sale", 340)},
       "Date,Check,Amount,Balance\n01/03/2026,,500.00,500.00\n01/27/2026,502,-100.00,400.00\n"
       "01/28/2026,,40.00,440.00\n",
       "440",
       "Y",
       " Difference, Should be Zero                    $0.00",
       0},
      {"an opening balance dated the day before the book's first day",
       {Entry(12, 31, 0, 1000, "Balance from last year", 1000), Entry(1, 5, 301, 300, "Rent", 700),
        Entry(1, 20, 302, 600, "Lumber", 100)},
       "Date,Check,Amount,Balance\n01/07/2026,301,-300.00,700.00\n",
       "700",
       "YN",
       // Dated 31 December, the opening is after a January statement, in
       // the statement as in main menu B.
       " Difference, Should be Zero                -$1000.00",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DemoBooks books(c.book);
    books.dir.Write("jan.csv", c.csv);
    books.dir.Write("bank1.profile", kProfile);
    const BooksResult r = books.Run({"statement", books.dir.path() + "/jan.csv", "--bank", "1"});
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    const std::vector<std::string> summary = SummaryOf(r.out);
    ASSERT_EQ(summary.size(), 12u) << r.out;
    EXPECT_EQ(summary[6], c.difference) << r.out;
    EXPECT_EQ(summary, LedgerSummary(EncodeBook(c.book), c.balance, c.answers));
  }
}

// A book not yet closed that goes on into January: the next year's check
// and deposit are after December's statement, as in main menu B.
TEST(StatementWalkTest, NextYearsEntriesAreAfterADecemberStatement) {
  const std::vector<TransactionRecord> book{
      Entry(11, 28, 0, 1000, "Takings", 1000), Entry(12, 10, 601, 200, "Stain", 800),
      Entry(12, 31, 0, 50, "Cash sale", 850), Entry(1, 3, 602, 300, "Rent", 550),
      Entry(1, 5, 0, 100, "Takings", 650)};
  DemoBooks books(book);
  books.dir.Write("dec.csv",
                  "Date,Check,Amount,Balance\n12/12/2026,601,-200.00,800.00\n"
                  "12/31/2026,,50.00,850.00\n");
  books.dir.Write("bank1.profile", kProfile);
  const BooksResult r = books.Run({"statement", books.dir.path() + "/dec.csv", "--bank", "1"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const std::vector<std::string> summary = SummaryOf(r.out);
  ASSERT_EQ(summary.size(), 12u) << r.out;
  EXPECT_EQ(summary[0], " Bank Balance on Computer Statement Date     $850.00") << r.out;
  EXPECT_EQ(summary[6], " Difference, Should be Zero                    $0.00") << r.out;
  EXPECT_EQ(summary[9], " Checks withdrawn after statement date       $300.00") << r.out;
  EXPECT_EQ(summary, LedgerSummary(EncodeBook(book), "850", "Y", 12));
}

// A December statement against a book whose first record is the balance
// from last year (2 January) and which holds a deposit of 3 January: both
// are of the statement's year, the one no deposit in transit, the other no
// match for a 30 December line of its amount.
TEST(StatementWalkTest, BookRecordsAreOfTheStatementsYear) {
  DemoBooks books({Entry(1, 2, 0, 6412.37, "Balance from last year", 6412.37),
                   Entry(1, 3, 0, 529.75, "Takings", 6942.12), Entry(12, 10, 3100, 100, "Stain", 6842.12)});
  books.dir.Write("dec.csv",
                  "Date,Check,Amount,Balance\n12/12/2026,3100,-100.00,6842.12\n"
                  "12/30/2026,,529.75,7371.87\n");
  books.dir.Write("bank1.profile", kProfile);
  const BooksResult r = books.Run({"statement", books.dir.path() + "/dec.csv", "--bank", "1"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("MATCHED: 1\n  check 3100, 2026-12-12, 100.00\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ON THE STATEMENT ONLY: 1\n  deposit, 2026-12-30, 529.75\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("IN THE BOOK ONLY: 0\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("in transit:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" Difference, Should be Zero                 -$529.75\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tb::test
