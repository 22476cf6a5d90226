// Closing a year: the next year's book written from the old one (openings,
// carried checks, moved entries), the old year's folder with its own book,
// the tables carried, and the close's refusals.
#include "book/year_close.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "books/book_files.h"
#include "books/check/check.h"
#include "tests/book/year_close_fixture.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::TempDir;
using namespace test::year_close;

// The report's first line counts the records and is cut off, so books of different lengths can be
// compared with one text. If the output has no line break, find gives npos, npos + 1 wraps to 0
// and the whole output is kept.
std::string Check(const std::string& folder) {
  std::ostringstream out;
  std::ostringstream err;
  books::BooksRun run(SettingsForDirectory(folder), out, err);
  const int status = books::CheckBook(run, "TRANSACT");
  return std::to_string(status) + " " + out.str().substr(out.str().find('\n') + 1);
}

TEST(YearClose, WritesBothBooks) {
  for (const CloseCase& c : Closes()) {
    SCOPED_TRACE(c.name);
    Company company(c.old_book);
    // Read before the close, because the table loop below compares the two copies only with each
    // other and would miss the same change made to both.
    const std::string payck = company.dir.Read("Payck");
    const YearCloseOutcome outcome = company.Close();
    ASSERT_EQ(outcome.refusal, YearCloseRefusal::kNone);
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.plan.moved_entries, c.moved);
    const std::string old_folder = company.dir.File("2026");
    EXPECT_EQ(company.dir.Read("TRANSACT"), test::EncodeBook(c.next_book));
    EXPECT_EQ(company.dir.Read("2026/TRANSACT"), test::EncodeBook(c.old_year));
    // The company folder goes on as 2027, while the mark in the old folder makes a later close of
    // that folder refuse.
    EXPECT_EQ(company.dir.Read("YEAR"), "2027\r\n");
    EXPECT_EQ(company.dir.Read("2026/YEAR"), "2026,closed\r\n");
    EXPECT_EQ(company.dir.Read("CONTRACT"), ZeroedContracts());
    EXPECT_EQ(company.dir.Read("2026/CONTRACT"), kContracts);
    EXPECT_EQ(company.dir.Read("CARLOG"), "");
    EXPECT_EQ(company.dir.Read("2026/CARLOG"), std::string(64, 'c'));
    for (const char* table : {"Payck", "CLASS", "BANK", "company", "bank1.profile"}) {
      EXPECT_EQ(company.dir.Read(std::string("2026/") + table), company.dir.Read(table)) << table;
    }
    EXPECT_EQ(company.dir.Read("Payck"), payck);
    // The check works out each balance from the record before it, so it also tests the balances
    // written anew where entries moved out of the old book.
    EXPECT_EQ(Check(company.dir.path()), "0 consistent: every stored balance agrees\n");
    EXPECT_EQ(Check(old_folder), "0 consistent: every stored balance agrees\n");
    // Nothing of the close's own is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(company.dir.path())) {
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
  }
}

TEST(YearClose, OpeningIsTheBalancePlusTheChecksNotCleared) {
  const auto book = Closes()[1].old_book;
  Company company(book);
  const YearCloseOutcome dry = company.Close(true);
  ASSERT_EQ(dry.refusal, YearCloseRefusal::kNone);
  // The check numbered -5 moves no balance, so its 99 is absent, and the cleared check 103 lowers
  // the closing balance without being outstanding. For bank 1, 1000 - 300 - 45.25 - 10 = 644.75,
  // and adding back the 345.25 not cleared gives the opening of 990. The carried checks then bring
  // the new book down to 644.75 again.
  EXPECT_EQ(dry.plan.closing, (BankBalances{1000 - 300 - 45.25 - 10, 500 - 12.5}));
  EXPECT_EQ(dry.plan.outstanding, (BankBalances{345.25, 12.5}));
  EXPECT_EQ(dry.plan.opening, (BankBalances{990, 500}));
  ASSERT_EQ(dry.plan.carried_checks.size(), 3U);
  EXPECT_EQ(dry.plan.carried_checks[2].payee, "Office Co");
  // Bo Carpentry's total is zero already, so the plan does not list that contractor.
  ASSERT_EQ(dry.plan.contractors.size(), 1U);
  EXPECT_EQ(dry.plan.contractors[0].name, "Ace Plumbing");
  // The lines group the checks by bank, although the plan holds them in book order: 101, 7, 102.
  const std::vector<std::string> expected{
      "Bank 1: closing balance 644.75, 2 checks not cleared 345.25, opening 990.00",
      "  check   101  11/20/2026  Landlord                      300.00",
      "  check   102  12/18/2026  Office Co                      45.25",
      "Bank 2: closing balance 487.50, 1 check not cleared 12.50, opening 500.00",
      "  check     7  12/02/2026  Bank                           12.50",
      "Entries of 2027 moved to the new book: 0",
      "Contractors whose totals go to zero: 1",
      "    1 Ace Plumbing                        1800.00",
  };
  EXPECT_EQ(year_close_plan_lines(dry.plan), expected);
}

TEST(YearClose, DryRunChangesNoByte) {
  Company company(Closes()[2].old_book);
  // The tree holds folder names too, so even an empty 2026 folder left by a dry run would show.
  const auto before = Tree(company.dir.path());
  const YearCloseOutcome dry = company.Close(true);
  EXPECT_EQ(dry.refusal, YearCloseRefusal::kNone);
  EXPECT_FALSE(dry.closed);
  EXPECT_EQ(dry.plan.moved_entries, 2);
  EXPECT_EQ(Tree(company.dir.path()), before);
}

TEST(YearClose, RefusesAndChangesNothing) {
  const auto book = Closes()[1].old_book;
  struct Refused {
    const char* name;
    std::string year;
    bool closed_folder;
    YearCloseRefusal refusal;
  };
  const Refused cases[] = {
      {"YEAR says closed", "2026,closed\r\n", false, YearCloseRefusal::kAlreadyClosed},
      {"the year's folder is there", "2026\r\n", true, YearCloseRefusal::kAlreadyClosed},
      {"another year's book", "2025\r\n", false, YearCloseRefusal::kNotTheBooksYear},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    Company company(book, c.year);
    if (c.closed_folder) std::filesystem::create_directory(company.dir.File("2026"));
    // Taken after the 2026 folder is made, so that folder is part of the state that must stay. It
    // is empty: being there is enough for the refusal.
    const auto before = Tree(company.dir.path());
    const YearCloseOutcome outcome = company.Close();
    EXPECT_EQ(outcome.refusal, c.refusal);
    EXPECT_FALSE(outcome.closed);
    EXPECT_EQ(Tree(company.dir.path()), before);
  }
  TempDir empty;
  EXPECT_EQ(close_year(HostFileAccess(), SettingsForDirectory(empty.path()), 2026, false).refusal,
            YearCloseRefusal::kNoBook);
}

TEST(YearClose, ABookWithAWrongStoredBalanceIsRefusedWithTheCheckFinding) {
  auto book = Closes()[1].old_book;
  // Record 4 is the bank 2 check: 500 - 12.50 = 487.50, now stored as 487.51. Record 5 is on bank
  // 1 but carries bank 2's balance on, so 487.51 is expected there and 487.50 found. Later records
  // agree with the stored balance before them, so one wrong balance gives two lines.
  book[3].bank2_balance += 0.01;
  for (const bool dry_run : {false, true}) {
    Company company(book);
    const auto before = Tree(company.dir.path());
    const YearCloseOutcome outcome = company.Close(dry_run);
    EXPECT_EQ(outcome.refusal, YearCloseRefusal::kStoredBalancesWrong);
    EXPECT_EQ(outcome.finding,
              "TRANSACT: 7 records\n"
              "record 4: bank 2 balance expected 487.50, stored 487.51\n"
              "record 5: bank 2 balance expected 487.51, stored 487.50\n"
              "not consistent: 2 records disagree with the record before them\n");
    EXPECT_EQ(Tree(company.dir.path()), before);
  }
}

TEST(YearClose, ASecondCloseRefusesAndChangesNothing) {
  Company company(Closes()[2].old_book);
  ASSERT_TRUE(company.Close().closed);
  const auto after = Tree(company.dir.path());
  // YEAR now says 2027, yet closing 2026 again must give kAlreadyClosed and not kNotTheBooksYear,
  // which tells a repeated close from a close of the wrong book.
  const YearCloseOutcome again = company.Close();
  EXPECT_EQ(again.refusal, YearCloseRefusal::kAlreadyClosed);
  EXPECT_EQ(Tree(company.dir.path()), after);
  // The old year's folder itself is closed too.
  EXPECT_EQ(close_year(HostFileAccess(), SettingsForDirectory(company.dir.File("2026")), 2026, false).refusal,
            YearCloseRefusal::kAlreadyClosed);
}

TEST(YearClose, WithoutYearTheGivenYearIsTaken) {
  // With an empty year text the fixture writes no YEAR, so 2026 comes only from the argument to
  // close_year, and the close itself makes both YEAR files.
  Company company(Closes()[0].old_book, "");
  ASSERT_TRUE(company.Close().closed);
  EXPECT_EQ(company.dir.Read("YEAR"), "2027\r\n");
  EXPECT_EQ(company.dir.Read("2026/YEAR"), "2026,closed\r\n");
}

}  // namespace
}  // namespace tb
