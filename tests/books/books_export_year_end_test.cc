// The export across a year's end: the openings and carried checks of a
// book are set against the opening balances' equity, a closed year ends
// with its closing, and the two years' journals read together give each
// bank's balance and each year's profit or loss.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/year_close.h"
#include "book/year_end_records.h"
#include "tests/books/books_fixture.h"

namespace tb::test {
namespace {

// Demo classes: 1 Sales, 3 Interest Income, 4 Rent, 5 Utilities,
// 6 Office Supplies, 9 Insurance.
TransactionRecord Entry(int month, int day, std::string description, std::string payee, double amount,
                        int class_number, int check_number, int bank, double bank1, double bank2,
                        std::string cleared = "N") {
  return TransactionRecord{.month = month,
                           .day = day,
                           .description = std::move(description),
                           .payee = std::move(payee),
                           .amount = amount,
                           .class_number = class_number,
                           .contractor_number = 0,
                           .check_number = check_number,
                           .cleared = std::move(cleared),
                           .bank_number = bank,
                           .bank1_balance = bank1,
                           .bank2_balance = bank2};
}

// 2026, the company's first year from the set-up program's openings, closed
// with checks 102 and 2001 not cleared; check 103 was found cleared in
// December after the close.
std::vector<TransactionRecord> ClosedYear() {
  const std::string opening(kOpeningDescription);
  return {
      Entry(1, 2, opening, "", 1000, 0, 0, 1, 1000, 0),                       // 1
      Entry(1, 2, opening, "", 500, 0, 0, 2, 1000, 500),                      // 2
      Entry(3, 10, "Sales", "", 2000, 1, 0, 1, 3000, 500),                    // 3
      Entry(6, 15, "Rent", "Landlord", 800, 4, 101, 1, 2200, 500, "Y"),       // 4
      Entry(12, 18, "Paper", "Office Mart", 300, 6, 102, 1, 1900, 500),       // 5
      Entry(12, 20, "Policy", "Prairie Mutual", 100, 9, 2001, 2, 1900, 400),  // 6
      Entry(12, 28, "Power", "City Power", 50, 5, 103, 1, 1850, 400, "Y"),    // 7
      Entry(12, 31, "Interest", "", 1.25, 3, 0, 2, 1850, 401.25),             // 8
  };
}

// 2027 opened from it: the openings at what the banks will show, the
// carried checks (103 no longer moving its bank), then January. Check 102
// cleared on the January statement.
std::vector<TransactionRecord> OpenedYear() {
  const std::string opening(kOpeningDescription);
  return {
      Entry(1, 1, opening, "", 2150, 0, 0, 1, 2150, 0, "Y"),         // 1
      Entry(1, 1, opening, "", 501.25, 0, 0, 2, 2150, 501.25, "Y"),  // 2
      Entry(1, 1, carried_check_description(12, 18, 2026), "Office Mart", 300, 0, 102, 1, 1850, 501.25,
            "Y"),  // 3
      Entry(1, 1, carried_check_description(12, 20, 2026), "Prairie Mutual", 100, 0, 2001, 2, 1850,
            401.25),  // 4
      Entry(1, 1, carried_check_description(12, 28, 2026), "City Power", 50, 0, -103, 1, 1850, 401.25,
            "Y"),                                                     // 5
      Entry(1, 5, "Sales", "", 500, 1, 0, 1, 2350, 401.25),           // 6
      Entry(1, 8, "Rent", "Landlord", 800, 4, 104, 1, 1550, 401.25),  // 7
  };
}

struct YearBooks {
  YearBooks(const std::vector<TransactionRecord>& book, const char* year) : books(book) {
    books.dir.Write("YEAR", year);
  }
  std::string Export() {
    const BooksResult r = books.Run({"export"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    books.dir.Write("journal", r.out);
    return r.out;
  }
  std::string Journal() const { return books.dir.File("journal"); }
  DemoBooks books;
};

// From a record's date line (or the closing's) to the empty line after it.
std::string Block(const std::string& journal, const std::string& line_part) {
  const auto at = journal.find(line_part);
  if (at == std::string::npos) return "";
  const auto start = journal.rfind('\n', at) + 1;
  const auto end = journal.find("\n\n", at);
  return journal.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
}

TEST(BooksExportYearEnd, OpeningsAndCarriedChecksAreSetAgainstTheOpeningBalances) {
  YearBooks opened(OpenedYear(), "2027\r\n");
  const std::string journal = opened.Export();
  struct Case {
    const char* record;
    const char* block;
  };
  const Case cases[] = {
      {"; record: 1\n",
       "2027-01-01 * Opening balance  ; record: 1\n"
       "    ; clopen: 2027\n"
       "    equity:opening balances                     $-2150.00\n"
       "    assets:bank:First National Bank             $2150.00 = $2150.00\n"},
      {"; record: 2\n",
       "2027-01-01 * Opening balance  ; record: 2\n"
       "    ; clopen: 2027\n"
       "    equity:opening balances                     $-501.25\n"
       "    assets:bank:Farmers Savings and Loan        $501.25 = $501.25\n"},
      {"; record: 4\n",
       "2027-01-01 (2001) Prairie Mutual | Carried from 12/20/2026  ; record: 4\n"
       "    ; clopen: 2027\n"
       "    equity:opening balances                     $100.00\n"
       "    assets:bank:Farmers Savings and Loan        $-100.00 = $401.25\n"},
      // Found cleared in the closed year: it moves nothing now.
      {"; record: 5\n",
       "2027-01-01 * (-103) City Power | Carried from 12/28/2026  ; record: 5\n"
       "    ; clopen: 2027\n"
       "    equity:opening balances                     $0.00\n"
       "    assets:bank:First National Bank             $0.00 = $1850.00\n"},
      {"; record: 6\n",
       "2027-01-05 Sales  ; record: 6\n"
       "    revenue:Sales                               $-500.00\n"
       "    assets:bank:First National Bank             $500.00 = $2350.00\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Block(journal, c.record), c.block) << c.record;
  EXPECT_NE(journal.find("tag book-date\ntag clopen\n\n"), std::string::npos) << journal.substr(0, 600);
  // An open year has no closing.
  EXPECT_EQ(journal.find("closing balances"), std::string::npos);
}

TEST(BooksExportYearEnd, AClosedYearEndsWithItsClosing) {
  YearBooks closed(ClosedYear(), "2026,closed\r\n");
  const std::string journal = closed.Export();
  EXPECT_EQ(Block(journal, "; record: 1\n"),
            "2026-01-02 Opening balance  ; record: 1\n"
            "    ; clopen: 2026\n"
            "    equity:opening balances                     $-1000.00\n"
            "    assets:bank:First National Bank             $1000.00 = $1000.00\n");
  const std::string closing =
      "\n2026-12-31 closing balances\n"
      "    ; clopen: 2027\n"
      "    assets:bank:First National Bank             $-1850.00 = $0.00\n"
      "    assets:bank:Farmers Savings and Loan        $-401.25 = $0.00\n"
      "    equity:opening balances                     $2251.25\n";
  ASSERT_GE(journal.size(), closing.size());
  EXPECT_EQ(journal.substr(journal.size() - closing.size()), closing);

  // The same book not marked closed has none.
  YearBooks open(ClosedYear(), "2026\r\n");
  EXPECT_EQ(open.Export().find("closing balances"), std::string::npos);
}

TEST(BooksExportYearEnd, ABankEmptyAtTheYearsEndIsNotClosed) {
  std::vector<TransactionRecord> book = ClosedYear();
  book.resize(2);
  book.push_back(Entry(2, 1, "Move out", "", 500, 4, 2002, 2, 1000, 0));
  YearBooks closed(book, "2026,closed\r\n");
  const std::string journal = closed.Export();
  EXPECT_EQ(Block(journal, " closing balances\n"),
            "2026-12-31 closing balances\n"
            "    ; clopen: 2027\n"
            "    assets:bank:First National Bank             $-1000.00 = $0.00\n"
            "    equity:opening balances                     $1000.00\n");

  // Nothing in either bank: nothing to close.
  book.resize(2);
  book[0].amount = 0;
  book[0].bank1_balance = 0;
  book[1] = Entry(2, 1, "Fee", "", 0, 4, 2002, 2, 0, 0);
  YearBooks empty(book, "2026,closed\r\n");
  EXPECT_EQ(empty.Export().find("closing balances"), std::string::npos);
}

// hledger and ledger-cli read each year alone and both together.

// The total under a balance report's rule, without its blanks.
std::string TotalOf(const std::string& report) {
  const std::string rule = "--------------------\n";
  const auto at = report.rfind(rule);
  if (at == std::string::npos) return "";
  std::string total = report.substr(at + rule.size());
  std::erase(total, ' ');
  std::erase(total, '\n');
  return total;
}

class BooksExportYearEndPeers : public ::testing::Test {
 protected:
  void SetUp() override {
    closed.Export();
    opened.Export();
  }
  std::string Both() const { return "-f '" + closed.Journal() + "' -f '" + opened.Journal() + "'"; }
  YearBooks closed{ClosedYear(), "2026,closed\r\n"};
  YearBooks opened{OpenedYear(), "2027\r\n"};
};

TEST_F(BooksExportYearEndPeers, HledgerChecksEachYearAndReadsBothTogether) {
  if (!HaveHledger()) GTEST_SKIP() << "hledger is not installed (scripts/setup installs it)";
  for (const YearBooks* year : {&closed, &opened}) {
    const BooksResult strict = Hledger(year->Journal(), "check --strict ordereddates");
    EXPECT_EQ(strict.status, 0) << strict.out;
  }
  // Each bank's balance at the end of a day, the year's end transactions
  // left out: on 31 December, on 1 January after the openings, after a
  // January deposit, and the day the carried check 102 cleared.
  struct Day {
    const char* end;  // the day after
    const char* bank1;
    const char* bank2;
  };
  const Day days[] = {
      {"2026-12-19", "$1900.00", "$500.00"}, {"2027-01-01", "$1850.00", "$401.25"},
      {"2027-01-02", "$1850.00", "$401.25"}, {"2027-01-06", "$2350.00", "$401.25"},
      {"2027-01-09", "$1550.00", "$401.25"},
  };
  for (const Day& d : days) {
    const BooksResult both = Shell("hledger " + Both() + " balance --flat --no-total assets:bank -e " +
                                   d.end + " not:tag:clopen=2027");
    EXPECT_EQ(both.status, 0) << both.out;
    EXPECT_NE(both.out.find(std::string(d.bank1) + "  assets:bank:First National Bank\n"), std::string::npos)
        << d.end << "\n"
        << both.out;
    EXPECT_NE(both.out.find(std::string(d.bank2) + "  assets:bank:Farmers Savings and Loan\n"),
              std::string::npos)
        << d.end << "\n"
        << both.out;
  }
  // Read whole, the closing and the openings cancel from 1 January on; the
  // assertions of both years hold together.
  const BooksResult whole = Shell("hledger " + Both() + " balance --flat --no-total assets:bank");
  EXPECT_EQ(whole.status, 0) << whole.out;
  EXPECT_NE(whole.out.find("$1550.00  assets:bank:First National Bank\n"), std::string::npos) << whole.out;
  EXPECT_NE(whole.out.find("$401.25  assets:bank:Farmers Savings and Loan\n"), std::string::npos)
      << whole.out;

  // Each year's profit or loss: revenue and expenses of the year, none of
  // the carried checks among them.
  const struct {
    const char* period;
    const char* total;
  } years[] = {{"2026", "$-751.25"}, {"2027", "$300.00"}};
  for (const auto& y : years) {
    const BooksResult profit =
        Shell("hledger " + Both() + " balance revenue expenses -p " + y.period + " not:tag:clopen");
    EXPECT_EQ(profit.status, 0) << profit.out;
    EXPECT_EQ(TotalOf(profit.out), y.total) << y.period << "\n" << profit.out;
  }

  // One year alone, its year's end transactions left out: what the year
  // itself moved.
  const BooksResult moved = Hledger(opened.Journal(), "balance --flat --no-total assets:bank not:tag:clopen");
  EXPECT_EQ(moved.status, 0) << moved.out;
  EXPECT_NE(moved.out.find("$-300.00  assets:bank:First National Bank\n"), std::string::npos) << moved.out;
}

TEST_F(BooksExportYearEndPeers, LedgerCliReadsEachYearAndBothInPedanticMode) {
  if (!HaveLedger()) GTEST_SKIP() << "ledger-cli is not installed (scripts/setup installs it)";
  for (const YearBooks* year : {&closed, &opened}) {
    const BooksResult pedantic = LedgerCli(year->Journal(), "--pedantic --flat balance assets:bank");
    EXPECT_EQ(pedantic.status, 0) << pedantic.out;
  }
  const BooksResult closed_alone = LedgerCli(closed.Journal(), "--pedantic --flat balance assets:bank");
  EXPECT_EQ(closed_alone.out.find("First National"), std::string::npos) << closed_alone.out;  // closed to 0
  const BooksResult both = Shell("ledger " + Both() + " --pedantic --flat balance assets:bank");
  EXPECT_EQ(both.status, 0) << both.out;
  EXPECT_NE(both.out.find("$1550.00  assets:bank:First National Bank"), std::string::npos) << both.out;
  EXPECT_NE(both.out.find("$401.25  assets:bank:Farmers Savings and Loan"), std::string::npos) << both.out;
}

// The year's close itself, then each folder exported: the two journals
// agree as the ones made by hand do.
TEST(BooksExportYearEndClose, TheTwoBooksOfACloseExportedReadTogether) {
  if (!HaveHledger()) GTEST_SKIP() << "hledger is not installed (scripts/setup installs it)";
  std::vector<TransactionRecord> book = ClosedYear();
  book[6].cleared = "N";                                                 // check 103 outstanding too
  book.push_back(Entry(1, 3, "Sales", "", 500, 1, 0, 1, 2350, 401.25));  // typed in before the close
  DemoBooks company(book);
  company.dir.Write("YEAR", "2026\r\n");
  const YearCloseOutcome outcome =
      close_year(HostFileAccess(), SettingsForDirectory(company.dir.path()), 2026, false);
  ASSERT_TRUE(outcome.closed) << year_close_refusal_text(outcome);

  const std::string old_folder = company.dir.File(closed_year_folder_name(2026));
  const BooksResult old_year = RunBooks({"--dir", old_folder, "export"});
  const BooksResult new_year = company.Run({"export"});
  ASSERT_EQ(old_year.status, 0) << old_year.err;
  ASSERT_EQ(new_year.status, 0) << new_year.err;
  company.dir.Write("2026.journal", old_year.out);
  company.dir.Write("2027.journal", new_year.out);
  for (const char* journal : {"2026.journal", "2027.journal"}) {
    const BooksResult strict = Hledger(company.dir.File(journal), "check --strict ordereddates");
    EXPECT_EQ(strict.status, 0) << journal << "\n" << strict.out;
  }
  EXPECT_NE(old_year.out.find("\n2026-12-31 closing balances\n    ; clopen: 2027\n"), std::string::npos)
      << old_year.out;
  const std::string both =
      "hledger -f '" + company.dir.File("2026.journal") + "' -f '" + company.dir.File("2027.journal") + "'";
  const struct {
    const char* end;
    const char* bank1;
  } days[] = {{"2027-01-01", "$1850.00"}, {"2027-01-02", "$1850.00"}, {"2027-01-04", "$2350.00"}};
  for (const auto& d : days) {
    const BooksResult balance =
        Shell(both + " balance --flat --no-total assets:bank -e " + d.end + " not:tag:clopen=2027");
    EXPECT_NE(balance.out.find(std::string(d.bank1) + "  assets:bank:First National Bank\n"),
              std::string::npos)
        << d.end << "\n"
        << balance.out;
    EXPECT_NE(balance.out.find("$401.25  assets:bank:Farmers Savings and Loan\n"), std::string::npos)
        << d.end << "\n"
        << balance.out;
  }
  const BooksResult whole = Shell(both + " balance --flat --no-total assets:bank");
  EXPECT_EQ(whole.status, 0) << whole.out;
  EXPECT_NE(whole.out.find("$2350.00  assets:bank:First National Bank\n"), std::string::npos) << whole.out;
  const BooksResult profit = Shell(both + " balance revenue expenses -p 2027 not:tag:clopen");
  EXPECT_EQ(TotalOf(profit.out), "$-500.00") << profit.out;
}

// Year's end records no close writes, as a hand or another program might:
// each still makes a journal both peers read, and one of no bank moves
// nothing.
TEST_F(BooksExportYearEndPeers, UnusualYearEndRecordsStillPass) {
  std::vector<TransactionRecord> book = OpenedYear();
  book.push_back(Entry(1, 9, std::string(kOpeningDescription), "", 75, 0, 0, 0, 1550, 401.25));  // no bank
  book.push_back(Entry(1, 9, std::string(kOpeningDescription), "", 60, 0, 0, 3, 1550, 401.25));  // bank 3
  book.push_back(Entry(1, 10, "Carried from last year", "Petty cash", 20, 0, 3001, 3, 1550, 401.25));
  book.push_back(Entry(1, 11, "Carried from 12/30/2026", "", 25, 0, -3002, 0, 1550, 401.25));
  YearBooks unusual(book, "2027,closed\r\n");
  const std::string journal = unusual.Export();
  EXPECT_EQ(Block(journal, "; record: 8\n"),
            "2027-01-09 Opening balance  ; record: 8\n"
            "    ; clopen: 2027\n"
            "    equity:opening balances                     $0.00\n");
  EXPECT_EQ(Block(journal, "; record: 10\n"),
            "2027-01-10 (3001) Petty cash | Carried from last year  ; record: 10\n"
            "    ; clopen: 2027\n"
            "    equity:opening balances                     $20.00\n"
            "    assets:bank:bank 3                          $-20.00\n");
  if (HaveHledger()) {
    const BooksResult strict = Hledger(unusual.Journal(), "check --strict ordereddates");
    EXPECT_EQ(strict.status, 0) << strict.out;
  }
  if (HaveLedger()) {
    const BooksResult pedantic = LedgerCli(unusual.Journal(), "--pedantic balance");
    EXPECT_EQ(pedantic.status, 0) << pedantic.out;
  }
}

}  // namespace
}  // namespace tb::test
