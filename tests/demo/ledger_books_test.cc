// The ledger's demo company as make_demo writes it from demo/books.txt: a
// year's history that the ledger's own functions and the books tool find
// sound.
#include "demo/tool/ledger_books.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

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

bool IsCheck(const TransactionRecord& t) { return t.bank_number >= 1 && t.check_number > 0; }

TEST(LedgerBooksTest, AYearOfHistoryInBothBanks) {
  Session s;
  const demo::LedgerBooks books = MakeLedgerDemo(s.dir);
  const std::vector<TransactionRecord> book = ReadBook(s.dir);
  ASSERT_EQ(static_cast<long>(book.size()), books.transactions);
  EXPECT_GE(book.size(), 140u);
  EXPECT_LE(book.size(), 180u);
  const auto count = [&](auto&& wanted) { return std::count_if(book.begin(), book.end(), wanted); };
  EXPECT_GE(count([](const TransactionRecord& t) { return t.bank_number == 1 && t.check_number == 0; }), 20);
  EXPECT_GE(count([](const TransactionRecord& t) { return t.bank_number == 1 && t.check_number > 0; }), 60);
  EXPECT_GE(count([](const TransactionRecord& t) { return t.bank_number == 2 && t.check_number == 0; }), 3);
  EXPECT_GE(count([](const TransactionRecord& t) { return t.bank_number == 2 && t.check_number > 0; }), 5);
  EXPECT_GE(count([](const TransactionRecord& t) { return t.bank_number == 0; }), 3);
  // Cleared by the past reconciliations, and still out after them.
  EXPECT_GE(count([](const TransactionRecord& t) { return IsCheck(t) && t.cleared == "Y"; }), 50);
  EXPECT_GE(count([](const TransactionRecord& t) { return IsCheck(t) && t.cleared == "N"; }), 5);
  // Adjusting entries: checks and deposits of negative amounts.
  EXPECT_GE(count([](const TransactionRecord& t) { return IsCheck(t) && t.amount < 0; }), 3);
  EXPECT_GE(count([](const TransactionRecord& t) { return t.check_number == 0 && t.amount < 0; }), 2);
  std::set<int> contractors;
  for (const TransactionRecord& t : book) contractors.insert(t.contractor_number);
  EXPECT_EQ(contractors, (std::set<int>{0, 1, 2, 3, 4, 5}));
  std::set<int> classes;
  for (const TransactionRecord& t : book) classes.insert(t.class_number);
  EXPECT_EQ(classes.size(), 19u);  // every class of the demo's table

  const std::vector<PayrollCheckRecord> payroll = ReadPayck(s.dir);
  EXPECT_EQ(static_cast<long>(payroll.size()), books.payroll_checks);
  EXPECT_GE(payroll.size(), 20u);
  const auto cleared =
      std::count_if(payroll.begin(), payroll.end(), [](auto& c) { return c.check_number < 0; });
  EXPECT_GE(cleared, 15);
  EXPECT_LT(cleared, static_cast<long>(payroll.size()));
  EXPECT_GE(books.trips, 30);
  EXPECT_EQ(s.dir.ReadBytes("CARLOG").size(), static_cast<size_t>(books.trips) * 64);
  EXPECT_EQ(books.statements, (std::vector<demo::MonthDay>{{10, 31}, {11, 30}}));
}

TEST(LedgerBooksTest, TallybookCheckFindsTheBookConsistent) {
  Session s;
  MakeLedgerDemo(s.dir);
  const test::BooksResult r = test::RunBooks({"--dir", s.dir.path(), "check"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("consistent"), std::string::npos) << r.out;
}

// Made on any day, the book holds what is dated up to that day: an earlier
// day's book is the first records of a later day's.
TEST(LedgerBooksTest, TheBookEndsAtToday) {
  const CalendarDate days[] = {{1, 1, 2025}, {14, 2, 2025}, {30, 6, 2025}, {31, 12, 2025}};
  std::vector<std::string> earlier;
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
    const test::BooksResult r = test::RunBooks({"--dir", s.dir.path(), "check"});
    EXPECT_EQ(r.status, 0) << when << r.out;
  }
  EXPECT_EQ(earlier.size(), 168u);  // the whole year
}

// The totals written into CONTRACT are those the ledger's own function A
// works out: running it changes no byte.
TEST(LedgerBooksTest, ContractorTotalsAreTheLedgersOwn) {
  Session s("AA ");
  MakeLedgerDemo(s.dir);
  const std::vector<uint8_t> before = s.dir.ReadBytes("CONTRACT");
  Ledger ledger(s.con);
  s.Run([&](Console&) {
    contractor_menu(ledger);
    return 0;
  });
  EXPECT_EQ(s.dir.ReadBytes("CONTRACT"), before);
  Record record(contract_layout::kLength);
  std::copy(before.begin() + contract_layout::kLength, before.begin() + 2 * contract_layout::kLength,
            record.Bytes().begin());
  EXPECT_GT(record.GetDouble(contract_layout::total_paid), 0);
}

TEST(LedgerBooksTest, StatementsBeforeTheFirstMonthEnd) {
  Session s;
  MakeLedgerDemo(s.dir, {20, 1, 2025});
  EXPECT_NE(s.dir.Read("statements.txt").find("No statement yet this year."), std::string::npos);
}

class LedgerBooksHledger : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveHledger()) GTEST_SKIP() << "hledger is not installed (scripts/setup installs it)";
  }
};

TEST_F(LedgerBooksHledger, TheExportPassesHledgersChecks) {
  Session s;
  MakeLedgerDemo(s.dir);
  const test::BooksResult r = test::RunBooks({"--dir", s.dir.path(), "export", "--year", "2024"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string journal = s.dir.File("books.journal");
  std::ofstream(journal, std::ios::binary) << r.out;
  const test::BooksResult check = test::Hledger(journal, "check");
  EXPECT_EQ(check.status, 0) << check.out;
  const test::BooksResult strict = test::Hledger(journal, "check --strict ordereddates");
  EXPECT_EQ(strict.status, 0) << strict.out;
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
