// The scan's class subtotals and its profit or loss, on screen and on paper,
// against hledger's income statement of the books tool's export of the same
// records: the demo book, and a book of refunds, bank charges entered as
// negative deposits and entries that move no bank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "formats/transact.h"
#include "ledger/ledger.h"
#include "tests/books/books_fixture.h"
#include "tests/demo/demo_fixture.h"

namespace tb {
namespace {

using test::Session;

// Amounts in cents, by "expenses:NAME" or "revenue:NAME".
using Accounts = std::map<std::string, long long>;

long long Cents(const std::string& text) {
  static const std::regex kAmount(R"((-?)\$?(-?)(\d+)\.(\d\d))");
  std::smatch m;
  if (!std::regex_search(text, m, kAmount)) return 0;
  const long long cents = std::stoll(m[3]) * 100 + std::stoll(m[4]);
  return m[1].length() + m[2].length() > 0 ? -cents : cents;
}

// What the paper and hledger say: each class, the revenue, the deductions
// and the profit or loss.
struct Statement {
  Accounts classes;
  long long revenue = 0;
  long long deductions = 0;
  long long profit = 0;
};

// The printed subtotal page: "  4  Rent  ...  $7800.00  ...  Expense".
Statement FromPaper(const std::string& printed) {
  static const std::regex kClassLine(R"(^ *\d+ +(.*?) +(-?\$\d+\.\d\d) +(Expense|Revenue)$)");
  Statement statement;
  for (const std::string& line : test::Lines(printed)) {
    std::smatch m;
    if (std::regex_match(line, m, kClassLine)) {
      statement.classes[(m[3] == "Expense" ? "expenses:" : "revenue:") + std::string(m[1])] += Cents(m[2]);
    }
    if (line.starts_with(" Total Revenue ")) statement.revenue = Cents(line);
    if (line.starts_with(" Total Deductions ")) statement.deductions = Cents(line);
    if (line.starts_with(" Profit or Loss ")) statement.profit = Cents(line);
  }
  return statement;
}

// hledger's CSV income statement: account rows, two "total" rows (revenues,
// then expenses) and "Net:".
Statement FromHledger(const std::string& csv) {
  static const std::regex kRow(R"re(^"([^"]*)","([^"]*)"$)re");
  Statement statement;
  int totals = 0;
  for (const std::string& line : test::Lines(csv)) {
    std::smatch m;
    if (!std::regex_match(line, m, kRow) || std::string(m[2]).find('$') == std::string::npos) continue;
    const std::string account = m[1];
    if (account == "total") {
      (totals++ == 0 ? statement.revenue : statement.deductions) = Cents(m[2]);
    } else if (account == "Net:") {
      statement.profit = Cents(m[2]);
    } else {
      statement.classes[account] = Cents(m[2]);
    }
  }
  return statement;
}

// The subtotals on the screen (key B): "name" then its amount, two a row.
Accounts FromScreen(const Session& s, const Accounts& names) {
  static const std::regex kPair(R"((\S[^$]*?)(-?\$\d+\.\d\d))");
  Accounts shown;
  for (int row = 1; row <= 25; ++row) {
    const std::string text = s.Row(row);
    for (std::sregex_iterator it(text.begin(), text.end(), kPair), end; it != end; ++it) {
      std::string name = (*it)[1];
      name.erase(name.find_last_not_of(' ') + 1);
      for (const char* kind : {"expenses:", "revenue:"}) {
        if (names.contains(kind + name)) shown[kind + name] = Cents((*it)[2]);
      }
    }
  }
  return shown;
}

// Zero accounts left out, as hledger leaves them out.
Accounts WithoutZeros(Accounts accounts) {
  std::erase_if(accounts, [](const auto& entry) { return entry.second == 0; });
  return accounts;
}

class ScanProfitHledgerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveHledger()) GTEST_SKIP() << "hledger is not installed";
    setenv("TALLYBOOK_DATE", "12-24-2024", 1);
  }
  void TearDown() override { unsetenv("TALLYBOOK_DATE"); }

  // The scan of the whole book in the ledger, to its end: then the keys.
  static constexpr const char* kScanToTheEnd = "xyAAC1<ret>N0A";

  // Compares the ledger's subtotals in the folder with hledger's statement.
  static void ExpectAgreement(const std::function<void(const test::TempDir&)>& make_books) {
    Session paper(std::string(kScanToTheEnd) + "Cx");
    make_books(paper.dir);
    ASSERT_EQ(paper.Run(run_ledger), -1);
    const Statement printed = FromPaper(paper.Printed());
    ASSERT_FALSE(printed.classes.empty()) << paper.Printed();

    const test::BooksResult journal = test::RunBooks({"--dir", paper.dir.path(), "export", "--year", "2024"});
    ASSERT_EQ(journal.status, 0) << journal.err;
    paper.dir.Write("export.journal", journal.out);
    const test::BooksResult report =
        test::Hledger(paper.dir.File("export.journal"), "incomestatement --flat -O csv");
    ASSERT_EQ(report.status, 0) << report.out;
    const Statement hledger = FromHledger(report.out);

    EXPECT_EQ(WithoutZeros(printed.classes), WithoutZeros(hledger.classes)) << report.out;
    EXPECT_EQ(printed.revenue, hledger.revenue) << report.out;
    EXPECT_EQ(printed.deductions, hledger.deductions) << report.out;
    EXPECT_EQ(printed.profit, hledger.profit) << report.out;

    Session screen(std::string(kScanToTheEnd) + "B");
    make_books(screen.dir);
    ASSERT_EQ(screen.Run(run_ledger), -1);
    EXPECT_EQ(FromScreen(screen, printed.classes), printed.classes) << screen.Rows(1, 25);
  }
};

TEST_F(ScanProfitHledgerTest, TheDemoBook) {
  ExpectAgreement([](const test::TempDir& dir) { test::MakeLedgerDemo(dir); });
}

// The demo company's tables with a book of its own, the balances carried as
// the ledger carries them. Demo classes: 1 Sales, 4 Rent, 6 Office
// Supplies, 12 Transfer, 16 Bank Charges.
std::vector<TransactionRecord> RefundsAndCharges() {
  struct Entry {
    const char* description;
    double amount;
    int class_number;
    int check_number;
    int bank_number;
  };
  const Entry entries[] = {
      {"Opening deposit", 5000, 12, 0, 1},
      {"Sale", 1200, 1, 0, 1},
      {"Rent", 800, 4, 101, 1},
      {"Paper and toner", 150, 6, 102, 1},
      {"Toner returned", 40, 6, 0, 1},        // a refund deposited to an expense
      {"Monthly charge", -36, 16, 0, 1},      // a charge entered as a negative deposit
      {"Customer refund", 75, 1, 103, 2},     // a revenue paid back by check
      {"Sale taken back", -20, 1, 0, 2},      // a revenue as a negative deposit
      {"Cash sale", 60, 1, 0, 0},             // no bank
      {"Stamps from cash", 9.5, 6, 0, 0},     // no bank
      {"Voided check", 300, 4, -104, 1},      // a negative check number moves no bank
      {"Wrong rent check", -800, 4, 105, 2},  // a check of a negative amount
      {"Owner transfer", 500, 12, 106, 2},
  };
  std::vector<TransactionRecord> book;
  BankBalances balances{};
  for (const Entry& e : entries) {
    TransactionRecord t{.month = 3,
                        .day = 10,
                        .description = e.description,
                        .payee = "",
                        .amount = e.amount,
                        .class_number = e.class_number,
                        .check_number = e.check_number,
                        .bank_number = e.bank_number};
    balances = balances_after(balances, t);
    t.bank1_balance = balances[0];
    t.bank2_balance = balances[1];
    book.push_back(t);
  }
  return book;
}

TEST_F(ScanProfitHledgerTest, ABookOfRefundsChargesAndNonBankEntries) {
  ExpectAgreement([](const test::TempDir& dir) {
    for (const char* name : {"CLASS", "BANK", "SCREEN", "company"}) dir.Write(name, test::DemoFile(name));
    dir.Write("CONTRACT", test::DemoContract());
    dir.Write("TRANSACT", test::EncodeBook(RefundsAndCharges()));
  });
}

}  // namespace
}  // namespace tb
