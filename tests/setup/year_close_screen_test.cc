// The set-up menu's "Close the year": it shows what the close carries and
// asks; yes closes as the books tool does, no changes nothing, and a book
// the check finds wrong is refused with the check's finding.
#include <gtest/gtest.h>

#include <string>

#include "setup/setup.h"
#include "tests/book/year_close_fixture.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::year_close::Closes;
using test::year_close::Tree;
using test::year_close::WriteCompany;

// Gives 0 when the menu is left with 0 and -1 when the keys run out, as the tests that stop at a
// screen expect.
int RunSetup(test::Session& s) {
  return s.Run([](Console& con) { return run_setup(con); });
}

TEST(YearCloseScreenTest, ShowsWhatIsCarriedAndClosesOnYes) {
  // The banner, F, yes, a key, and out.
  test::Session s("xFyx0");
  WriteCompany(s.dir, Closes()[2].old_book);
  EXPECT_EQ(RunSetup(s), 0);
  // The folder itself moves on to the new year, while the old book's copy is marked closed in its
  // own folder.
  EXPECT_EQ(s.dir.Read("YEAR"), "2027\r\n");
  EXPECT_EQ(s.dir.Read("2026/YEAR"), "2026,closed\r\n");
  // Six matches what the screen test below lists for the same book: two bank openings, two checks
  // not cleared and two entries moved.
  EXPECT_EQ(s.dir.Read("TRANSACT").size(), 6U * transaction_layout::kLength);
}

TEST(YearCloseScreenTest, TheScreenBeforeTheQuestion) {
  test::Session s("xF");
  WriteCompany(s.dir, Closes()[2].old_book);
  // Taken after the company is written and before the run, so any difference later is set-up's
  // doing.
  const auto before = Tree(s.dir.path());
  EXPECT_EQ(RunSetup(s), -1);
  // Bank 1 opens at 1000.00 because the checks not cleared, 300.00 + 60.00, are added back to the
  // closing 640.00 and are carried as entries of their own.
  EXPECT_EQ(s.Rows(1, 15),
            " CLOSE THE YEAR 2026\n"
            "\n"
            " The book of 2026 goes whole to the folder 2026; this folder goes on\n"
            " with 2027's book, carrying:\n"
            " Bank 1: closing balance 640.00, 2 checks not cleared 360.00, opening 1000.00\n"
            "   check   101  12/20/2026  Landlord                      300.00\n"
            "   check   104  12/31/2026  Gas Co                         60.00\n"
            " Bank 2: closing balance 200.00, 0 checks not cleared 0.00, opening 200.00\n"
            " Entries of 2027 moved to the new book: 2\n"
            " Contractors whose totals go to zero: 1\n"
            "     1 Ace Plumbing                        1800.00\n"
            "\n"
            " Close 2026 now?  Y/N\n"
            "\n");
  // Showing the close writes nothing; only the answer may.
  EXPECT_EQ(Tree(s.dir.path()), before);
}

TEST(YearCloseScreenTest, NoChangesNothing) {
  test::Session s("xFn0");
  WriteCompany(s.dir, Closes()[1].old_book);
  const auto before = Tree(s.dir.path());
  EXPECT_EQ(RunSetup(s), 0);
  EXPECT_EQ(Tree(s.dir.path()), before);
}

TEST(YearCloseScreenTest, ABookTheCheckFindsWrongIsRefusedWithTheFinding) {
  test::Session s("xF");
  auto book = Closes()[1].old_book;
  // One wrong balance in record 4 gives two findings. Record 4 is 0.01 above what record 3 leads
  // to, and record 5, reckoned from the stored 487.51, then seems 0.01 too low.
  book[3].bank2_balance += 0.01;
  WriteCompany(s.dir, book);
  const auto before = Tree(s.dir.path());
  EXPECT_EQ(RunSetup(s), -1);
  EXPECT_EQ(s.Rows(1, 8),
            " CLOSE THE YEAR 2026\n"
            "\n"
            " TRANSACT: 7 records\n"
            " record 4: bank 2 balance expected 487.50, stored 487.51\n"
            " record 5: bank 2 balance expected 487.51, stored 487.50\n"
            " not consistent: 2 records disagree with the record before them\n"
            " The year is not closed:\n"
            " the book's stored balances are wrong, as the check finds; nothing changed");
  EXPECT_EQ(Tree(s.dir.path()), before);
}

}  // namespace
}  // namespace tb
