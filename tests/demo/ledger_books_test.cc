// The ledger's demo company as make_demo writes it from demo/books.txt:
// last year's whole book closed into its folder, and this year's so far,
// which the ledger's own functions and the books tool find sound.
#include "demo/tool/ledger_books.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "book/year_end_records.h"
#include "ledger/contractors.h"
#include "ledger/ledger.h"
#include "ledger/reference_tables.h"
#include "tests/books/books_fixture.h"
#include "tests/demo/demo_fixture.h"

namespace tb {
namespace {

using test::MakeLedgerDemo;
using test::ReadBook;
using test::ReadPayck;
using test::Session;

// Bank 0 entries and deposits, whose check number is 0, are left out; so is a negative check
// number.
bool IsCheck(const TransactionRecord& t) { return t.bank_number >= 1 && t.check_number > 0; }

TEST(LedgerBooksTest, LastYearIsAWholeYearReconciledToDecember) {
  Session s;
  const demo::LedgerBooks books = MakeLedgerDemo(s.dir);
  EXPECT_EQ(books.last_year_dir, s.dir.File("2023"));
  const std::vector<TransactionRecord> book = ReadBook(books.last_year_dir);
  ASSERT_EQ(static_cast<long>(book.size()), books.last_year_transactions);
  EXPECT_EQ(book.size(), 171u);
  EXPECT_EQ(book.back().month, 12);
  EXPECT_EQ(book.back().day, 31);
  const auto count = [&](auto&& wanted) { return std::count_if(book.begin(), book.end(), wanted); };
  EXPECT_GE(count([](const TransactionRecord& t) { return t.bank_number == 1 && t.check_number == 0; }), 20);
  EXPECT_GE(count([](const TransactionRecord& t) { return t.bank_number == 1 && t.check_number > 0; }), 60);
  EXPECT_GE(count([](const TransactionRecord& t) { return t.bank_number == 2 && t.check_number == 0; }), 3);
  EXPECT_GE(count([](const TransactionRecord& t) { return t.bank_number == 2 && t.check_number > 0; }), 5);
  EXPECT_GE(count([](const TransactionRecord& t) { return t.bank_number == 0; }), 3);
  // December's statement found every check paid but the lost one and those
  // of the year's last days, which the close carries.
  std::vector<int> open_checks;
  for (const TransactionRecord& t : book) {
    if (IsCheck(t) && t.cleared != "Y") open_checks.push_back(t.check_number);
  }
  EXPECT_EQ(open_checks, (std::vector<int>{3047, 3081, 3082, 2011}));
  // Adjusting entries: checks and deposits of negative amounts.
  EXPECT_GE(count([](const TransactionRecord& t) { return IsCheck(t) && t.amount < 0; }), 3);
  EXPECT_GE(count([](const TransactionRecord& t) { return t.check_number == 0 && t.amount < 0; }), 2);
  std::set<int> contractors;
  for (const TransactionRecord& t : book) contractors.insert(t.contractor_number);
  EXPECT_EQ(contractors, (std::set<int>{0, 1, 2, 3, 4, 5}));
  std::set<int> classes;
  for (const TransactionRecord& t : book) classes.insert(t.class_number);
  EXPECT_EQ(classes.size(), 19u);  // every class of the demo's table

  EXPECT_EQ(test::ReadFolderFile(books.last_year_dir, "CARLOG").size(), 38u * 64);
  EXPECT_EQ(books.last_year_statements, (std::vector<demo::MonthDay>{{11, 30}, {12, 31}}));
  for (const char* file : {"statements.txt", "bank1-2023-12.ofx", "bank1-2023-12.csv", "bank2-2023-12.ofx",
                           "bank1.profile", "YEAR", "Payck", "CONTRACT", "company"}) {
    EXPECT_FALSE(test::ReadFolderFile(books.last_year_dir, file).empty()) << file;
  }
  const std::vector<uint8_t> year = test::ReadFolderFile(books.last_year_dir, "YEAR");
  EXPECT_EQ(std::string(year.begin(), year.end()), "2023,closed\r\n");
  EXPECT_EQ(s.dir.Read("YEAR"), "2024\r\n");
}

TEST(LedgerBooksTest, ThisYearGoesOnFromTheClose) {
  Session s;
  const demo::LedgerBooks books = MakeLedgerDemo(s.dir);
  const std::vector<TransactionRecord> book = ReadBook(s.dir);
  ASSERT_EQ(static_cast<long>(book.size()), books.transactions);
  ASSERT_GE(book.size(), 140u);
  // The close's records first, then the year's entries, none of last
  // year's openings among them.
  size_t carried = 0;
  while (carried < book.size() && (is_opening_record(book[carried]) || is_carried_check(book[carried])))
    ++carried;
  EXPECT_EQ(carried, 6u);
  std::set<std::pair<int, int>> carried_checks;
  for (size_t i = 0; i < carried; ++i) {
    if (IsCheck(book[i])) carried_checks.insert({book[i].bank_number, book[i].check_number});
  }
  EXPECT_EQ(carried_checks.size(), 4u);
  std::map<int, int> first_of_series;
  for (size_t i = carried; i < book.size(); ++i) {
    const TransactionRecord& t = book[i];
    EXPECT_FALSE(is_opening_record(t) || is_carried_check(t)) << i + 1;
    EXPECT_NE(t.description, "Balance from last year") << i + 1;
    if (!IsCheck(t)) continue;
    EXPECT_EQ(carried_checks.count({t.bank_number, t.check_number}), 0u) << i + 1 << ": " << t.check_number;
    first_of_series.try_emplace(t.check_number / 1000, t.check_number);
  }
  // The checkbooks go on from last year's last numbers.
  EXPECT_EQ(first_of_series, (std::map<int, int>{{2, 2012}, {3, 3083}, {5, 5025}}));

  // The lost check is still out; those of December's last days were paid
  // in January.
  for (size_t i = 0; i < carried; ++i) {
    if (IsCheck(book[i])) {
      EXPECT_EQ(book[i].cleared, book[i].check_number == 3047 ? "N" : "Y") << i + 1;
    }
  }
  // Payck: last year's payroll checks, then this year's.
  const std::vector<PayrollCheckRecord> payroll = ReadPayck(s.dir);
  EXPECT_EQ(static_cast<long>(payroll.size()), books.payroll_checks);
  ASSERT_GE(payroll.size(), 40u);
  EXPECT_EQ(std::abs(payroll[0].check_number), 5001);
  EXPECT_EQ(std::abs(payroll[24].check_number), 5025);
  EXPECT_EQ(payroll[23].check_number, -5024);  // paid in January
  EXPECT_EQ(payroll[10].check_number, 5011);   // never cashed
  EXPECT_GE(books.trips, 30);
  EXPECT_EQ(s.dir.ReadBytes("CARLOG").size(), static_cast<size_t>(books.trips) * 64);
  EXPECT_EQ(books.statements, (std::vector<demo::MonthDay>{{10, 31}, {11, 30}}));
}

TEST(LedgerBooksTest, TallybookCheckFindsBothBooksConsistent) {
  Session s;
  const demo::LedgerBooks books = MakeLedgerDemo(s.dir);
  for (const std::string& folder : {s.dir.path(), books.last_year_dir}) {
    const test::BooksResult r = test::RunBooks({"--dir", folder, "check"});
    EXPECT_EQ(r.status, 0) << folder << r.out << r.err;
    EXPECT_NE(r.out.find("consistent"), std::string::npos) << r.out;
  }
}

// Made on any day, this year's book holds what is dated up to that day:
// an earlier day's book is the first records of a later day's. Last year
// is the same whole year whatever the day.
TEST(LedgerBooksTest, TheBookEndsAtToday) {
  const CalendarDate days[] = {{1, 1, 2025}, {4, 1, 2025}, {14, 2, 2025}, {15, 6, 2025}, {31, 12, 2025}};
  std::vector<std::string> earlier;
  std::vector<uint8_t> last_year;
  for (const CalendarDate& today : days) {
    Session s;
    const demo::LedgerBooks books = MakeLedgerDemo(s.dir, today);
    const std::vector<TransactionRecord> book = ReadBook(s.dir);
    const std::string when = std::to_string(today.month) + "/" + std::to_string(today.day);
    ASSERT_GE(book.size(), earlier.size()) << when;
    for (size_t i = 0; i < book.size(); ++i) {
      const TransactionRecord& t = book[i];
      EXPECT_TRUE(t.month < today.month || (t.month == today.month && t.day <= today.day))
          << when << " " << i + 1;
      if (i < earlier.size()) {
        EXPECT_EQ(t.description, earlier[i]) << when << " " << i + 1;
      }
    }
    earlier.clear();
    for (const TransactionRecord& t : book) earlier.push_back(t.description);
    EXPECT_EQ(books.statements.size(), today.month == 1 ? 0u : today.month == 2 ? 1u : 2u) << when;
    if (books.statements.empty()) {
      EXPECT_TRUE(
          std::none_of(book.begin(), book.end(), [](auto& t) { return IsCheck(t) && t.cleared == "Y"; }));
    }
    const std::vector<uint8_t> closed = test::ReadFolderFile(books.last_year_dir, "TRANSACT");
    if (!last_year.empty()) {
      EXPECT_EQ(closed, last_year) << when;
    }
    last_year = closed;
    for (const std::string& folder : {s.dir.path(), books.last_year_dir}) {
      const test::BooksResult r = test::RunBooks({"--dir", folder, "check"});
      EXPECT_EQ(r.status, 0) << when << " " << folder << r.out;
    }
  }
  EXPECT_EQ(earlier.size(), 175u);  // the close's six records and the whole year
}

// A folder that holds the demo already keeps it: the close is not made
// twice over one folder.
TEST(LedgerBooksTest, ASecondDemoInTheSameFolderIsRefused) {
  Session s;
  MakeLedgerDemo(s.dir);
  const std::vector<uint8_t> book = s.dir.ReadBytes("TRANSACT");
  EXPECT_THROW(MakeLedgerDemo(s.dir), demo::DemoError);
  EXPECT_EQ(s.dir.ReadBytes("TRANSACT"), book);
}

// The totals written into CONTRACT are those the ledger's own function A
// works out: running it changes no byte.
TEST(LedgerBooksTest, ContractorTotalsAreTheLedgersOwn) {
  // The keys go straight to contractor_menu on a Ledger built over the session's console, without
  // the banner and date questions of run_ledger.
  Session s("AA ");
  MakeLedgerDemo(s.dir);
  // The bytes must be read before the menu runs, because function A writes its totals to the same
  // file.
  const std::vector<uint8_t> before = s.dir.ReadBytes("CONTRACT");
  Ledger ledger(s.con);
  s.Run([&](Console&) {
    contractor_menu(ledger);
    return 0;
  });
  EXPECT_EQ(s.dir.ReadBytes("CONTRACT"), before);
  Record record(contract_layout::kLength);
  // Takes the second record, the bytes from kLength up to twice kLength. Its total must be above
  // zero, since a file of nothing but zero totals could pass the comparison above without proving
  // anything.
  std::copy(before.begin() + contract_layout::kLength, before.begin() + 2 * contract_layout::kLength,
            record.Bytes().begin());
  EXPECT_GT(record.GetDouble(contract_layout::total_paid), 0);
}

// On 20 January the first month-end, the 31st, is still to come.
TEST(LedgerBooksTest, StatementsBeforeTheFirstMonthEnd) {
  Session s;
  MakeLedgerDemo(s.dir, {20, 1, 2025});
  EXPECT_NE(s.dir.Read("statements.txt").find("No statement yet this year."), std::string::npos);
}

// GTEST_SKIP in SetUp keeps the test body from running, so a machine without hledger reports a
// skip and not a failure.
class LedgerBooksHledger : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveHledger()) GTEST_SKIP() << "hledger is not installed (scripts/setup installs it)";
  }
};

TEST_F(LedgerBooksHledger, EachYearsExportPassesHledgersChecks) {
  Session s;
  const demo::LedgerBooks books = MakeLedgerDemo(s.dir);
  for (const std::string& folder : {s.dir.path(), books.last_year_dir}) {
    const test::BooksResult r = test::RunBooks({"--dir", folder, "export"});
    ASSERT_EQ(r.status, 0) << folder << r.err;
    const std::string journal = s.dir.File("books.journal");
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << r.out;
    const test::BooksResult check = test::Hledger(journal, "check");
    EXPECT_EQ(check.status, 0) << folder << check.out;
    const test::BooksResult strict = test::Hledger(journal, "check --strict ordereddates");
    EXPECT_EQ(strict.status, 0) << folder << strict.out;
  }
}

// A description that the generator refuses names the file, the line and
// what is wrong with it, and writes nothing.
TEST(LedgerBooksTest, FaultsInTheDescriptionAreNamed) {
  const struct {
    const char* line;
    const char* message;
    int line_number = 3;
  } cases[] = {
      {"1/5 | 1 | 3001 | 10.00 | Lumber | | Lumber | Prairie Lumber Co", "no class starts with 'Lumber'"},
      {"1/5 | 1 | 3001 | 10.00 | Loan | | Lumber | Prairie Lumber Co",
       "more than one class starts with 'Loan'"},
      {"1/5 | 1 | 3001 | 10.00 | Materials | Zed | Lumber | Prairie", "no contractor starts with 'Zed'"},
      {"2/30 | 1 | 3001 | 10.00 | Materials | | Lumber | Prairie", "'2/30' is not a date"},
      {"1/5 | 3 | 3001 | 10.00 | Materials | | Lumber | Prairie", "no bank 3"},
      {"1/5 | 1 | 3001 | ten | Materials | | Lumber | Prairie", "'ten' is not an amount"},
      {"1/5 | 1 | | 10.00 | Materials | | Lumber | Prairie | out", "only a check can be out or payroll"},
      {"1/5 | 1 | 3001 | 10.00 | Transfer | | Balance | Bank | opening", "an opening is a deposit in a bank"},
      {"1/5 | 0 | | 10.00 | Transfer | | Balance | Bank | opening", "an opening is a deposit in a bank"},
      {"1/5 | 1 | | 10.00 | Transfer | | Balance | Bank | opened", "not 'opened'"},
      {"1/5 | 1 | 3001 | 10.00 | Materials | | Lumber for the whole house | Prairie", "longer than 25"},
      {"1/5 | 1 | 3001 | 10.00 | Materials | | Lumber", "want date|bank|check"},
      {"1/9 | 1 | 3001 | 1 | Materials | | A | B\n1/5 | 1 | 3002 | 1 | Materials | | C | D",
       "not in date order", 4},
  };
  for (const auto& c : cases) {
    test::TempDir source;
    for (const char* name : {"CLASS", "BANK", "SCREEN", "company", "contractors.txt"}) {
      source.Write(name, test::DemoFile(name));
    }
    source.Write("books.txt", std::string("# a book\n[transactions]\n") + c.line + "\n");
    Session s;
    try {
      demo::MakeLedgerBooks(source.path(), s.dir.path(), test::kLateInTheYear);
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const demo::DemoError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("/books.txt:" + std::to_string(c.line_number) + ": "), std::string::npos)
          << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    EXPECT_FALSE(s.dir.Exists("TRANSACT")) << c.line;
  }
}

}  // namespace
}  // namespace tb
