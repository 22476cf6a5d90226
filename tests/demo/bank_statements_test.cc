// The demo's bank statement files agree with its books: the last
// month-end's statements of both banks, in OFX and in CSV, match line for
// line and balance to the cent in each year's folder; marking them again
// marks nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/books/books_fixture.h"
#include "tests/demo/demo_fixture.h"

namespace tb::test {
namespace {

std::string Read(const std::string& folder, const std::string& name) {
  const std::vector<uint8_t> bytes = ReadFolderFile(folder, name);
  return {bytes.begin(), bytes.end()};
}

// The tool runs on the day the demo was made for, as a user of it would:
// the payroll checks' years are told from today's date.
class BankStatementsTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("TALLYBOOK_DATE", "12-24-2024", 1); }
  void TearDown() override { unsetenv("TALLYBOOK_DATE"); }
};

// This year's last month-end in the company folder, and December's in last
// year's closed folder.
TEST_F(BankStatementsTest, TheLastStatementsMatchTheBook) {
  TempDir dir;
  const std::string closed = MakeLedgerDemo(dir).last_year_dir;
  const struct {
    std::string folder;
    const char* month;
  } years[] = {{dir.path(), "2024-11"}, {closed, "2023-12"}};
  for (const auto& year : years) {
    const std::string transact = Read(year.folder, "TRANSACT");
    const std::string payck = Read(year.folder, "Payck");
    for (const char* bank : {"1", "2"}) {
      for (const char* extension : {"ofx", "csv"}) {
        const std::string file = year.folder + "/bank" + bank + "-" + year.month + "." + extension;
        SCOPED_TRACE(file);
        const BooksResult r = RunBooks({"--dir", year.folder, "statement", file, "--bank", bank, "--mark"});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find(" Difference, Should be Zero                    $0.00\n"), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("ON THE STATEMENT ONLY: 0\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("marked cleared"), std::string::npos) << r.out;
      }
    }
    EXPECT_EQ(Read(year.folder, "TRANSACT"), transact);
    EXPECT_EQ(Read(year.folder, "Payck"), payck);
  }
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

// January's statement, the new book's first, pays the checks carried from
// December: half a year later its file still matches every line.
TEST_F(BankStatementsTest, JanuaryPaysTheChecksCarriedFromDecember) {
  setenv("TALLYBOOK_DATE", "06-15-2027", 1);
  TempDir dir;
  MakeLedgerDemo(dir, {15, 6, 2027});
  const BooksResult r =
      RunBooks({"--dir", dir.path(), "statement", dir.path() + "/bank1-2027-01.ofx", "--bank", "1"});
  EXPECT_NE(r.out.find("ON THE STATEMENT ONLY: 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("NEEDS A CHOICE (never decided for you): 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("AMOUNT DIFFERS (never marked): 0\n"), std::string::npos) << r.out;
  for (const char* carried : {"(1/1 Carried from 12/29/2026 / Prairie Lumber Co)",
                              "(1/1 Carried from 12/30/2026 / Illinois Dept. Revenue)"}) {
    EXPECT_NE(r.out.find(carried), std::string::npos) << r.out;
  }
  // The check lost in July stays lost.
  EXPECT_NE(r.out.find("not paid yet: check 3047 of 1/1, 318.75"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tb::test
