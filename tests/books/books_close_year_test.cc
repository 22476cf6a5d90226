// tallybook close-year: the dry run lists what the close carries and
// changes no byte; the close leaves two folders that check finds
// consistent; a refusal says why, with check's finding, exit status 1.
#include <gtest/gtest.h>

#include <string>

#include "tests/book/year_close_fixture.h"
#include "tests/books/books_fixture.h"

namespace tb::test {
namespace {

using year_close::Closes;
using year_close::Company;
using year_close::Tree;

// What follows the heading of a dry run. Each opening is the closing balance with the checks not
// cleared added back: 640.00 + 300.00 + 60.00 = 1000.00 for bank 1, and 200.00 + 0.00 for bank 2.
// The real close prints the same text without the two check lines, so its test spells out its own
// copy.
constexpr const char* kCarried =
    "Bank 1: closing balance 640.00, 2 checks not cleared 360.00, opening 1000.00\n"
    "  check   101  12/20/2026  Landlord                      300.00\n"
    "  check   104  12/31/2026  Gas Co                         60.00\n"
    "Bank 2: closing balance 200.00, 0 checks not cleared 0.00, opening 200.00\n"
    "Entries of 2027 moved to the new book: 2\n"
    "Contractors whose totals go to zero: 1\n"
    "    1 Ace Plumbing                        1800.00\n";

TEST(BooksCloseYear, TheDryRunListsWhatTheCloseCarriesAndChangesNoByte) {
  Company company(Closes()[2].old_book);
  // Taken before the run and compared after it, so a file added, removed or rewritten would show.
  const auto before = Tree(company.dir.path());
  const BooksResult r = RunBooks({"--dir", company.dir.path(), "close-year", "2026", "--dry-run"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("Closing 2026 would carry into 2027's book (nothing changed):\n") + kCarried);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Tree(company.dir.path()), before);
}

TEST(BooksCloseYear, BothFoldersCheckConsistentAfterTheClose) {
  Company company(Closes()[2].old_book);
  const BooksResult r = RunBooks({"--dir", company.dir.path(), "close-year", "2026"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Without the dry run's list of checks, which a large book would make
  // long: their count stays.
  EXPECT_EQ(r.out,
            "Closed 2026 into 2026/; the book here is now 2027's:\n"
            "Bank 1: closing balance 640.00, 2 checks not cleared 360.00, opening 1000.00\n"
            "Bank 2: closing balance 200.00, 0 checks not cleared 0.00, opening 200.00\n"
            "Entries of 2027 moved to the new book: 2\n"
            "Contractors whose totals go to zero: 1\n"
            "    1 Ace Plumbing                        1800.00\n");
  // The close splits one book into two, and each half has to stand by itself: the new book in the
  // company's folder and the closed one in the folder named after its year.
  for (const std::string& folder : {company.dir.path(), company.dir.File("2026")}) {
    const BooksResult check = RunBooks({"--dir", folder, "check"});
    EXPECT_EQ(check.status, 0) << folder << check.out;
  }
  EXPECT_EQ(company.dir.Read("YEAR"), "2027\r\n");
  EXPECT_EQ(company.dir.Read("2026/YEAR"), "2026,closed\r\n");

  // Run again: refused, nothing changed.
  const auto after = Tree(company.dir.path());
  // YEAR here reads 2027 by now, yet the refusal names the closed year and not a book of another
  // year, as the first case of the next test does.
  const BooksResult again = RunBooks({"--dir", company.dir.path(), "close-year", "2026"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.out, "");
  EXPECT_EQ(again.err, "tallybook: close-year 2026: the year is closed already; nothing changed\n");
  EXPECT_EQ(Tree(company.dir.path()), after);
}

TEST(BooksCloseYear, ARefusalSaysWhyWithExitStatus1) {
  auto wrong = Closes()[1].old_book;
  // One cent on record 4 gives two findings. Record 4 disagrees with record 3 (487.50 expected,
  // 487.51 stored), and record 5, reckoned from the stored 487.51, disagrees in turn with its own
  // correct 487.50.
  wrong[3].bank2_balance += 0.01;
  struct Case {
    std::vector<TransactionRecord> book;
    std::string year;
    // The findings of the check go to the output, the reason for the refusal to the error stream;
    // a wrong year is refused without findings.
    const char* out;
    const char* err;
  } cases[] = {
      {Closes()[1].old_book, "2025\r\n", "",
       "tallybook: close-year 2026: the book is of 2025, not the year asked; nothing changed\n"},
      {wrong, "2026\r\n",
       "TRANSACT: 7 records\n"
       "record 4: bank 2 balance expected 487.50, stored 487.51\n"
       "record 5: bank 2 balance expected 487.51, stored 487.50\n"
       "not consistent: 2 records disagree with the record before them\n",
       "tallybook: close-year 2026: the book's stored balances are wrong, as the check finds; nothing "
       "changed\n"},
  };
  for (const Case& c : cases) {
    Company company(c.book, c.year);
    const auto before = Tree(company.dir.path());
    // The dry run has to refuse just as the close does, or it would promise a close that then
    // fails. Both run on one company and are compared with one earlier state, so a change by
    // either shows.
    for (const bool dry_run : {false, true}) {
      std::vector<std::string> args{"--dir", company.dir.path(), "close-year", "2026"};
      if (dry_run) args.emplace_back("--dry-run");
      const BooksResult r = RunBooks(args);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, c.out);
      EXPECT_EQ(r.err, c.err);
      EXPECT_EQ(Tree(company.dir.path()), before);
    }
  }
}

}  // namespace
}  // namespace tb::test
