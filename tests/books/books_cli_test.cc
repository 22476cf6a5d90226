/*
 * Passes argument lists to the command line and checks what comes back on which stream. Status 0
 * goes with a finished command, 2 with a command line that is not understood, and 1 with a command
 * that was understood but failed while running.
 */
#include <gtest/gtest.h>

#include "tests/books/books_fixture.h"

namespace tb::test {
namespace {

// Help that was asked for is a result, so it goes to the output with status 0 and not to the error
// stream.
TEST(BooksCli, HelpAndVersion) {
  for (const char* help : {"--help", "-h"}) {
    const BooksResult r = RunBooks({help});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("Usage: tallybook [--dir DIR] export [--year YYYY] [--drive A|B|C]\n"))
        << r.out;
    EXPECT_NE(r.out.find("\nCommands:\n  export "), std::string::npos);
    EXPECT_EQ(r.err, "");
  }
  const BooksResult version = RunBooks({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tallybook (TALLYBOOK-PRO) 1.0.0\n");
}

TEST(BooksCli, UsageErrorsExitWithStatus2) {
  struct Case {
    std::vector<std::string> args;
    const char* first_line;
  };
  // The year cases each break the rule in another way: 0000 has four digits but is below 0001, 026
  // is too short, 2O24 holds the letter O, and a leading blank or minus sign is no digit.
  const Case cases[] = {
      {{}, "tallybook: no command given"},
      {{"balance"}, "tallybook: unknown command 'balance'"},
      {{"check", "--frobnicate"}, "tallybook: unknown option '--frobnicate'"},
      {{"check", "-x"}, "tallybook: unknown option '-x'"},
      {{"check", "extra"}, "tallybook: unexpected argument 'extra'"},
      {{"export", "--year"}, "tallybook: option '--year' needs a value"},
      {{"export", "--year="}, "tallybook: option '--year' needs a value"},
      {{"export", "--year", "24x"}, "tallybook: --year takes four digits, a year from 0001 to 9999"},
      {{"export", "--year", "0"}, "tallybook: --year takes four digits, a year from 0001 to 9999"},
      {{"export", "--year", "0000"}, "tallybook: --year takes four digits, a year from 0001 to 9999"},
      {{"export", "--year", "10000"}, "tallybook: --year takes four digits, a year from 0001 to 9999"},
      {{"export", "--year", "26"}, "tallybook: --year takes four digits, a year from 0001 to 9999"},
      {{"export", "--year", "026"}, "tallybook: --year takes four digits, a year from 0001 to 9999"},
      {{"export", "--year", "-999"}, "tallybook: --year takes four digits, a year from 0001 to 9999"},
      {{"export", "--year", "2O24"}, "tallybook: --year takes four digits, a year from 0001 to 9999"},
      {{"export", "--year", " 2024"}, "tallybook: --year takes four digits, a year from 0001 to 9999"},
      {{"export", "--drive", "D"}, "tallybook: --drive takes A, B or C"},
      {{"check", "--year", "2024"}, "tallybook: --year is an option of export"},
      {{"dump", "--drive", "B", "TRANSACT"}, "tallybook: --drive is an option of export and check"},
      {{"check", "--as", "CARLOG"}, "tallybook: --as is an option of dump"},
      {{"dump"}, "tallybook: dump needs a FILE"},
      {{"dump", "TRANSACT", "CARLOG"}, "tallybook: unexpected argument 'CARLOG'"},
  };
  for (const Case& c : cases) {
    const BooksResult r = RunBooks(c.args);
    // A usage error leaves the output empty, so a script that captures it gets no half result. The
    // expected first line is printed with a failure to tell the cases apart.
    EXPECT_EQ(r.status, 2) << c.first_line;
    EXPECT_EQ(r.out, "") << c.first_line;
    EXPECT_TRUE(r.err.starts_with(std::string(c.first_line) + "\nUsage: tallybook ")) << r.err;
    EXPECT_TRUE(r.err.ends_with("Try 'tallybook --help' for more information.\n")) << r.err;
  }
}

TEST(BooksCli, OptionsMayStandAnywhereAndTakeTheEqualsForm) {
  DemoBooks books;
  const BooksResult a = RunBooks({"check", "--dir=" + books.dir.path()});
  const BooksResult b = RunBooks({"--dir", books.dir.path(), "check"});
  EXPECT_EQ(a.status, 0) << a.err;
  // Both the place of the option and its form differ between the two runs, and the reports must
  // still be identical.
  EXPECT_EQ(a.out, b.out);
  const BooksResult c = RunBooks({"export", "--year=2024", "--dir", books.dir.path()});
  EXPECT_EQ(c.status, 0) << c.err;
  EXPECT_NE(c.out.find("\n2024-01-02 Opening deposit"), std::string::npos);
}

TEST(BooksCli, MissingDataDirectoryIsAFailure) {
  TempDir dir;
  // The name lies inside a new temporary folder, so it cannot exist. A missing folder has its own
  // code, 76, apart from the 53 of a missing file.
  const BooksResult r = RunBooks({"--dir", dir.File("nowhere"), "check"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tallybook: " + dir.File("nowhere") + ": PATH NOT FOUND (code 76)\n");
}

TEST(BooksCli, AnUnwritableOutputIsAFailure) {
  DemoBooks books;
  std::ostringstream out;
  std::ostringstream err;
  // Set before the run, so that writing fails from the first character. The demo book would give
  // status 0 otherwise, which leaves the output as the only cause of the 1. The error stream is
  // separate and still takes the message.
  out.setstate(std::ios::badbit);
  EXPECT_EQ(::tb::RunBooks({"--dir", books.dir.path(), "check"}, out, err), 1);
  EXPECT_EQ(err.str(), "tallybook: cannot write the output\n");
}

}  // namespace
}  // namespace tb::test
