/*
 * Runs the 1099 command on small sets of books and checks what a user sees: the report, the error
 * messages and the exit status. Each test makes its own Form1099Books, changes or removes files in
 * its directory where the case needs it, and then calls Run with the options. The status is 0 when
 * nothing is left to put right, 1 when something is or a book is missing, and 2 when the command
 * line is refused. TALLYBOOK_DATE stands in for the system date and belongs to the whole process,
 * so it is unset right after each run that sets it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/books/form1099_fixture.h"

namespace tb::test {
namespace {

TEST(Form1099Report, TheYearsFormsAndWhatMustBePutRight) {
  Form1099Books books;
  const BooksResult r = books.Run({"--year", "2026"});
  // The report is complete, yet the status is 1 because the list at its end is not empty. Those
  // findings belong to the report, so standard error stays empty.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  // Compared as one string, so column widths, row order and the order of the findings all count.
  // Ace is paid exactly the threshold and is due; Bea is one cent below and is not. Eve is due, so
  // her gaps are listed, while a negative total such as Fay's is listed although no form is due.
  EXPECT_EQ(
      r.out,
      "Form 1099-NEC for payments made in 2026, from the book TRANSACT\n"
      "A form is due for $2,000.00 or more.\n"
      "Payer: Prairie Hardware Co, EIN 37-1234567\n"
      "       100 Main Street, Peoria, IL 61602\n"
      "\n"
      " No.  Contractor                              Paid  Form     TIN\n"
      "   1  Ace Plumbing                       $2,000.00  due      EIN 36-1234567\n"
      "   2  Bea Smith                          $1,999.99  not due  SSN 123-45-6789\n"
      "   3  Cal Ortiz                            $600.00  not due  ITIN 912-70-1234\n"
      "   4  Dee Tran                             $599.99  not due  SSN 123-45-6788\n"
      "   5  Eve Stone                          $2,500.00  due      -\n"
      "   6  Fay Glass                            -$50.00  not due  SSN 321-54-9876\n"
      "\n"
      "2 forms due, 2 information returns of Form 1099-NEC.\n"
      "Due to the recipients (Copy B) and to the IRS (Copy A): Monday 1 February 2027 (31 January 2027 falls "
      "on a weekend).\n"
      "Copy A through IRIS (--iris), or on paper on the red scannable form with Form 1096; 10 or more "
      "information returns of all kinds together must be filed electronically.\n"
      "The ledger's own forms (main menu D, B) print the lines of the older pre-printed 1099-MISC\n"
      "stock; payments from 2020 on are reported on Form 1099-NEC, made here.\n"
      "\n"
      "To put right before the forms are made:\n"
      "  contractor 5 Eve Stone: street missing\n"
      "  contractor 5 Eve Stone: address: 'Springfield' ends in no ZIP code (12345 or 12345-6789): a foreign "
      "address, or one that cannot be split into city, state and ZIP\n"
      "  contractor 5 Eve Stone: TIN missing\n"
      "  contractor 6 Fay Glass: a negative total, -$50.00: more came back by deposit than was paid; no form "
      "can report it, see the book\n");
}

// Which contractors are due a form, by the year's threshold, to the cent.
TEST(Form1099Report, TheThresholdOfTheYearDecidesToTheCent) {
  std::vector<ContractRecord> contractors = Form1099Contractors();
  // Contractors 5 and 6 have findings of their own, which would make the status 1 in every case
  // below. The book is cut to its first six records to go with the four who stay.
  contractors.resize(4);
  std::vector<TransactionRecord> book = Form1099Book();
  book.resize(6);
  Form1099Books books(contractors, book);
  struct Case {
    std::vector<std::string> args;
    // One flag for each contractor in number order; its length also sets how many report rows are
    // checked.
    std::vector<bool> due;
    int status;
  };
  // The same book is run each time, so only the threshold moves the line. At $600.00 the totals
  // 1,999.99 and 600.00 are due and 599.99 is not; with --threshold $599.99 the last one is due as
  // well, since an equal amount counts.
  for (const Case& c : {
           Case{{"--year", "2026"}, {true, false, false, false}, 0},
           Case{{"--year", "2025"}, {true, true, true, false}, 0},
           Case{{"--year", "2020"}, {true, true, true, false}, 0},
           Case{{"--year", "2027", "--threshold", "1999.99"}, {true, true, false, false}, 0},
           // Now the foreign address must be put right.
           Case{{"--year", "2026", "--threshold", "$599.99"}, {true, true, true, true}, 1},
       }) {
    const BooksResult r = books.Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1];
    for (size_t i = 0; i < c.due.size(); ++i) {
      // A row starts with its number right-aligned in four columns and two spaces. The line break
      // searched for before it keeps the match at the start of a row.
      const std::string number = "   " + std::to_string(i + 1) + "  ";
      const size_t at = r.out.find("\n" + number);
      ASSERT_NE(at, std::string::npos) << r.out;
      // The match begins at the line break, so the row itself starts one character later and runs
      // up to the next break.
      const std::string line = r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
      // The two spaces before "due" tell the answers apart: "not due" has only one there, so a row
      // that is not due can never match the first pattern.
      EXPECT_EQ(line.find(c.due[i] ? "  due  " : "  not due  ") != std::string::npos, true)
          << c.args[1] << ": " << line;
    }
  }
}

TEST(Form1099Report, AYearTheTableLacksNeedsTheThresholdGiven) {
  Form1099Books books;
  // Without a threshold nothing is assumed from the neighbouring years: the run is refused before
  // any of the report is written.
  const BooksResult missing = books.Run({"--year", "2027"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err,
            "tallybook: the threshold table has no entry for 2027 (it knows 2020 to 2026); give the year's "
            "threshold with --threshold AMOUNT\n");
  // The amount may carry a thousands comma: 2,100 is read as $2,100.00.
  const BooksResult given = books.Run({"--year", "2027", "--threshold", "2,100"});
  EXPECT_TRUE(
      given.out.starts_with("Notice: the threshold table has no entry for 2027; $2,100.00 is "
                            "--threshold's.\n"))
      << given.out;
  EXPECT_NE(given.out.find("A form is due for $2,100.00 or more.\n"), std::string::npos);
  // 31 January 2028 is a Monday, so the date ends the sentence without the remark about a weekend.
  EXPECT_NE(given.out.find("Monday 31 January 2028.\n"), std::string::npos) << given.out;
  const BooksResult other = books.Run({"--year", "2026", "--threshold", "600"});
  // A threshold given for a year the table does know wins over the table, and the notice names
  // both amounts.
  EXPECT_TRUE(
      other.out.starts_with("Notice: --threshold $600.00 instead of the table's $2,000.00 for 2026.\n"));
}

TEST(Form1099Report, UsageErrors) {
  Form1099Books books;
  // Each case pairs the options with the first line of the error; what follows that line is left
  // open. A third decimal, as in 20.001, is refused rather than rounded.
  for (const auto& [args, line] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--threshold", "twenty"}, "tallybook: --threshold takes an amount in dollars, as 2000.00"},
           {{"--threshold", "20.001"}, "tallybook: --threshold takes an amount in dollars, as 2000.00"},
           {{"--year", "26"}, "tallybook: --year takes four digits, a year from 0001 to 9999"},
           {{"--template", "h.csv"}, "tallybook: --template goes with --iris"},
           {{"--drive", "D"}, "tallybook: --drive takes A, B or C"},
       }) {
    const BooksResult r = books.Run(args);
    EXPECT_EQ(r.status, 2) << line;
    EXPECT_TRUE(r.err.starts_with(line + "\n")) << r.err;
  }
  // Run is for the 1099 command, so another command goes through RunBooks with the directory given
  // by hand.
  const BooksResult r = RunBooks({"--dir", books.dir.path(), "check", "--pdf", "x.pdf"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.starts_with("tallybook: --pdf is an option of 1099\n"));
}

// Without --year the forms are for the year before the system date's.
TEST(Form1099Report, TheYearIsLastYearByDefault) {
  Form1099Books books;
  for (const auto& [date, year] : std::vector<std::pair<std::string, std::string>>{
           {"01-04-2027", "2026"}, {"06-15-2026", "2025"}, {"12-31-2026", "2025"}}) {
    ::setenv("TALLYBOOK_DATE", date.c_str(), 1);
    // The year is simply the date's year less one: 31 December 2026 still gives 2025, and 4
    // January 2027 gives 2026.
    const BooksResult r = books.Run({});
    ::unsetenv("TALLYBOOK_DATE");
    EXPECT_NE(r.out.find("payments made in " + year + ","), std::string::npos) << date << r.out;
  }
}

TEST(Form1099Report, TheYearIsTheBooksYearWhenItKeepsOne) {
  Form1099Books books;
  // The YEAR file outranks the system date, whether that date lies in the same year, the next one
  // or three years on.
  books.dir.Write("YEAR", std::string_view("2026\r\n"));
  for (const char* date : {"01-04-2027", "06-15-2026", "12-31-2026", "06-15-2029"}) {
    ::setenv("TALLYBOOK_DATE", date, 1);
    const BooksResult r = books.Run({});
    ::unsetenv("TALLYBOOK_DATE");
    EXPECT_NE(r.out.find("payments made in 2026,"), std::string::npos) << date << r.out;
  }
}

TEST(Form1099Report, ThePayersGapsCountOnlyWhenAFormIsDue) {
  Form1099Books books;
  // The third line has no ZIP code and the fourth is a TIN of nine digits without dashes, so each
  // gap gives a finding of its own.
  books.dir.Write("company", "Prairie Hardware Co\r\n\"\"\r\nPeoria\r\n371234567\r\n\"\"\r\n");
  const BooksResult r = books.Run({"--year", "2026"});
  EXPECT_NE(r.out.find("  payer (company): street missing\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  payer (company): address: 'Peoria' ends in no ZIP code"), std::string::npos);
  EXPECT_NE(r.out.find("  payer (company): TIN has no dashes"), std::string::npos);

  // Bea is the only contractor here and so has number 1. Her $10 is far below $2,000.00, so no
  // form needs the payer and the emptied company file goes unmentioned.
  Form1099Books none({Form1099Contractors()[1]}, {Payment(1, 10)});
  none.dir.Write("company", "");
  const BooksResult quiet = none.Run({"--year", "2026"});
  EXPECT_EQ(quiet.status, 0) << quiet.out;
  EXPECT_EQ(quiet.out.find("payer (company)"), std::string::npos) << quiet.out;

  Form1099Books missing({Form1099Contractors()[0]}, {Payment(1, 2000)});
  // The fixture has already written the company file, so it is removed after the books are made.
  // The one payment of $2,000 makes a form due, which is what brings the payer into the findings.
  std::remove(missing.dir.File("company").c_str());
  const BooksResult lacking = missing.Run({"--year", "2026"});
  EXPECT_EQ(lacking.status, 1);
  EXPECT_NE(lacking.out.find("  payer (company): the company file is missing (tallybook-setup writes it)\n"),
            std::string::npos)
      << lacking.out;
}

TEST(Form1099Report, AMissingBookIsNamed) {
  Form1099Books books;
  std::remove(books.dir.File("TRANSACT").c_str());
  const BooksResult r = books.Run({"--year", "2026"});
  // A missing ledger gives 1, not the 2 of a refused command line.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("TRANSACT: FILE NOT FOUND"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tb::test
