// The demo's bank statement files agree with its book: the last month-end's
// statements of both banks, in OFX and in CSV, match line for line and
// balance to the cent; marking them again marks nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/books/books_fixture.h"
#include "tests/demo/demo_fixture.h"

namespace tb::test {
namespace {

// The tool runs on the day the demo was made for, as a user of it would:
// the payroll checks' years are told from today's date.
class BankStatementsTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("TALLYBOOK_DATE", "12-24-2024", 1); }
  void TearDown() override { unsetenv("TALLYBOOK_DATE"); }
};

TEST_F(BankStatementsTest, TheLastStatementsMatchTheBook) {
  TempDir dir;
  MakeLedgerDemo(dir);
  const std::string transact = dir.Read("TRANSACT");
  const std::string payck = dir.Read("Payck");
  for (const char* file :
       {"bank1-2024-11.ofx", "bank1-2024-11.csv", "bank2-2024-11.ofx", "bank2-2024-11.csv"}) {
    SCOPED_TRACE(file);
    const std::string bank(1, file[4]);
    const BooksResult r =
        RunBooks({"--dir", dir.path(), "statement", dir.path() + "/" + file, "--bank", bank, "--mark"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(" Difference, Should be Zero                    $0.00\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("ON THE STATEMENT ONLY: 0\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("marked cleared"), std::string::npos) << r.out;
  }
  EXPECT_EQ(dir.Read("TRANSACT"), transact);
  EXPECT_EQ(dir.Read("Payck"), payck);
}

TEST_F(BankStatementsTest, EachBanksProfileKnowsItsAccount) {
  TempDir dir;
  MakeLedgerDemo(dir);
  const std::string transact = dir.Read("TRANSACT");
  const BooksResult r = RunBooks(
      {"--dir", dir.path(), "statement", dir.path() + "/bank1-2024-11.ofx", "--bank", "2", "--mark"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("the statement is of account 1002003001, not of account 2004005002"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(dir.Read("TRANSACT"), transact);
}

TEST_F(BankStatementsTest, TheEarlierStatementBeforeItsChecksWereMarked) {
  // October's statement found checks paid that were cleared since; the
  // statement still matches every one of its lines.
  TempDir dir;
  MakeLedgerDemo(dir);
  const BooksResult r =
      RunBooks({"--dir", dir.path(), "statement", dir.path() + "/bank1-2024-10.csv", "--bank", "1"});
  EXPECT_NE(r.out.find("ON THE STATEMENT ONLY: 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("NEEDS A CHOICE (never decided for you): 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("AMOUNT DIFFERS (never marked): 0\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tb::test
