// A deposit the book has and the statement does not show, dated in the
// statement's period, is in transit: below main menu B's summary the report
// takes it off the difference, and the exit status follows what is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/books/books_fixture.h"

namespace tb::test {
namespace {

// February's checks 1003 and 1006 of DemoBook paid; the service call's
// deposit of 2/14 (240.00) shown or not.
std::string February(bool with_deposit, const std::string& balance) {
  std::string csv = "Date,Check,Amount,Balance\n02/06/2026,1003,-1200.00,\n";
  if (with_deposit) csv += "02/14/2026,,240.00,\n";
  return csv + "02/13/2026,1006,-1000.00," + balance + "\n";
}

// The lines after the twelve of the summary.
std::vector<std::string> AfterSummary(const std::string& out) {
  const std::vector<std::string> lines = Lines(out);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with("The reconciliation for ") && i + 13 <= lines.size())
      return {lines.begin() + static_cast<long>(i) + 13, lines.end()};
  }
  return {};
}

TEST(StatementInTransit, DepositsInTransitComeOffTheDifference) {
  struct Case {
    const char* what;
    bool with_deposit;
    const char* balance;
    const char* difference;  // main menu B's line
    std::vector<std::string> after;
    int status;
  };
  const Case cases[] = {
      {"the deposit in transit",
       false,
       "2403.75",
       " Difference, Should be Zero                  $240.00",
       {"", " - Deposits in transit                       $240.00",
        " Difference after deposits in transit          $0.00"},
       0},
      {"in transit and five dollars short",
       false,
       "2398.75",
       " Difference, Should be Zero                  $245.00",
       {"", " - Deposits in transit                       $240.00",
        " Difference after deposits in transit          $5.00"},
       1},
      {"the deposit on the statement",
       true,
       "2643.75",
       " Difference, Should be Zero                    $0.00",
       {"", " - Deposits in transit                         $0.00",
        " Difference after deposits in transit          $0.00"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DemoBooks books;
    books.dir.Write("feb.csv", February(c.with_deposit, c.balance));
    books.dir.Write(
        "bank1.profile",
        "date = Date\namount = Amount\ncheck = Check\nbalance = Balance\nstatement end = month end\n");
    const BooksResult r = books.Run({"statement", books.dir.path() + "/feb.csv", "--bank", "1"});
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE(r.out.find("\n" + std::string(c.difference) + "\n"), std::string::npos) << r.out;
    EXPECT_EQ(AfterSummary(r.out), c.after) << r.out;
    const bool listed = r.out.find("  in transit: deposit of 2/14, 240.00: record 12") != std::string::npos;
    EXPECT_EQ(listed, !c.with_deposit) << r.out;
  }
}

// A new book's opening records are the balances the banks already show,
// never a deposit a statement lists: January's statement, which pays the
// check carried from December, leaves them out of the deposits in transit.
TEST(StatementInTransit, AnOpeningIsNoDepositInTransit) {
  const std::vector<TransactionRecord> book = {
      {.month = 1,
       .day = 1,
       .description = "Opening balance",
       .payee = "",
       .amount = 1500,
       .cleared = "Y",
       .bank_number = 1,
       .bank1_balance = 1500},
      {.month = 1,
       .day = 1,
       .description = "Opening balance",
       .payee = "",
       .amount = 300,
       .cleared = "Y",
       .bank_number = 2,
       .bank1_balance = 1500,
       .bank2_balance = 300},
      {.month = 1,
       .day = 1,
       .description = "Carried from 12/30/2026",
       .payee = "Prairie Lumber Co",
       .amount = 400,
       .check_number = 3082,
       .bank_number = 1,
       .bank1_balance = 1100,
       .bank2_balance = 300},
      {.month = 1,
       .day = 12,
       .description = "Sales",
       .payee = "",
       .amount = 250,
       .class_number = 1,
       .bank_number = 1,
       .bank1_balance = 1350,
       .bank2_balance = 300},
  };
  DemoBooks books(book);
  books.dir.Write("jan.csv",
                  "Date,Check,Amount,Balance\n01/04/2027,3082,-400.00,\n01/13/2027,,250.00,1350.00\n");
  books.dir.Write(
      "bank1.profile",
      "date = Date\namount = Amount\ncheck = Check\nbalance = Balance\nstatement end = month end\n");
  const BooksResult r = books.Run({"statement", books.dir.path() + "/jan.csv", "--bank", "1"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("in transit: deposit of 1/1"), std::string::npos) << r.out;
  EXPECT_EQ(AfterSummary(r.out),
            (std::vector<std::string>{"", " - Deposits in transit                         $0.00",
                                      " Difference after deposits in transit          $0.00"}))
      << r.out;
}

}  // namespace
}  // namespace tb::test
