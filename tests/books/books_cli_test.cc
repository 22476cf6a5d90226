/*
 * Checks the tallybook command line by exit status and by the text on the output and error
 * streams. Three outcomes are told apart: status 0 with the result on the output, status 2 for
 * arguments that are refused, and status 1 for a command that was understood but could not do its
 * work. Refused arguments print the usage on the error stream and a failed command does not, so
 * searching the error text for "Usage:" tells the two apart. Tests that need files make their own
 * directory and share nothing with each other.
 */
#include <gtest/gtest.h>

#include "tests/books/books_fixture.h"

namespace tb::test {
namespace {

TEST(BooksCli, HelpAndVersion) {
  // Help that is asked for is a result: it goes to the output with status 0. The same usage after
  // a mistake goes to the error stream with status 2.
  for (const char* help : {"--help", "-h"}) {
    const BooksResult r = RunBooks({help});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("Usage: tallybook [--dir DIR] export [--year YYYY] [--drive A|B|C]\n"))
        << r.out;
    // The heading and the entry are one search string, so export has to be the first command
    // listed under it.
    EXPECT_NE(r.out.find("\nCommands:\n  export "), std::string::npos);
    EXPECT_EQ(r.err, "");
  }
  const BooksResult version = RunBooks({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tallybook (TALLYBOOK-PRO) 1.0.0\n");
}

TEST(BooksCli, UsageErrorsExitWithStatus2) {
  struct Case {
    // The arguments as typed after the program name; an empty list is a bare call.
    std::vector<std::string> args;
    // The complete first line of the error text, without its newline.
    const char* first_line;
  };
  // The years fail for different reasons: "0", "26" and "026" are too short though they are
  // numbers, "0000" has the length but not the range, "2O24" holds a letter O, and "-999" and "
  // 2024" have four or more characters but not four digits. YEAR of close-year ends at 9998
  // because the close opens the book of the year after it, and 10000 would not fit four digits. An
  // option that exists but belongs to other commands is refused with the names of its commands,
  // not as unknown.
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
      {{"check", "--year", "2024"}, "tallybook: --year is an option of export and 1099"},
      {{"dump", "--drive", "B", "TRANSACT"},
       "tallybook: --drive is an option of export, check, statement and 1099"},
      {{"import", "x.csv", "--as", "BANK", "--drive", "B"},
       "tallybook: --drive is an option of export, check, statement and 1099"},
      {{"check", "--as", "CARLOG"}, "tallybook: --as is an option of dump and import"},
      {{"export", "--dry-run"}, "tallybook: --dry-run is an option of import and close-year"},
      {{"close-year"}, "tallybook: close-year needs a YEAR"},
      {{"close-year", "26"}, "tallybook: YEAR takes four digits, a year from 0001 to 9998"},
      {{"close-year", "9999"}, "tallybook: YEAR takes four digits, a year from 0001 to 9998"},
      {{"close-year", "2026", "--drive", "B"},
       "tallybook: --drive is an option of export, check, statement and 1099"},
      {{"dump", "CLASS", "--mark"}, "tallybook: --mark is an option of statement"},
      {{"check", "--bank", "1"}, "tallybook: --bank is an option of statement"},
      {{"check", "--mark=yes"}, "tallybook: option '--mark' takes no value"},
      {{"check", "--help=all"}, "tallybook: option '--help' takes no value"},
      {{"check", "--"}, "tallybook: unknown option '--'"},
      {{"--dir"}, "tallybook: option '--dir' needs a value"},
      {{"statement"}, "tallybook: statement needs a FILE"},
      {{"import"}, "tallybook: import needs a FILE.csv"},
      {{"import", "a.csv", "b.csv"}, "tallybook: unexpected argument 'b.csv'"},
      {{"balance", "extra"}, "tallybook: unexpected argument 'extra'"},
      {{"statement", "x.ofx", "--bank", "3"}, "tallybook: --bank takes 1 or 2"},
      {{"statement", "x.ofx"}, "tallybook: statement needs --bank 1|2"},
      {{"statement", "x.csv", "--guess", "--mark", "--bank", "1"},
       "tallybook: --guess and --mark do not go together"},
      {{"statement", "x.ofx", "--bank", "1", "--payroll", "maybe"}, "tallybook: --payroll takes yes or no"},
      {{"statement", "x.ofx", "--bank", "1", "--drive", "Q"}, "tallybook: --drive takes A, B or C"},
      {{"import", "x.csv"}, "tallybook: import needs --as TABLE (CLASS, BANK, SCREEN, company or CONTRACT)"},
      {{"dump"}, "tallybook: dump needs a FILE"},
      {{"dump", "TRANSACT", "CARLOG"}, "tallybook: unexpected argument 'CARLOG'"},
  };
  for (const Case& c : cases) {
    const BooksResult r = RunBooks(c.args);
    EXPECT_EQ(r.status, 2) << c.first_line;
    // Nothing may reach the output, so a script that redirects it never takes a refused call for a
    // result.
    EXPECT_EQ(r.out, "") << c.first_line;
    // The newline after the message makes this a match of the whole line: a message with extra
    // words at its end would fail.
    EXPECT_TRUE(r.err.starts_with(std::string(c.first_line) + "\nUsage: tallybook ")) << r.err;
    EXPECT_TRUE(r.err.ends_with("Try 'tallybook --help' for more information.\n")) << r.err;
  }
}

TEST(BooksCli, TheUsageListsEveryCommandAndTheHelpEveryOption) {
  // A call without arguments is the shortest way to the usage. The text is compared whole, so a
  // change to a command's options has to be made here as well.
  const BooksResult r = RunBooks({});
  EXPECT_EQ(r.err,
            "tallybook: no command given\n"
            "Usage: tallybook [--dir DIR] export [--year YYYY] [--drive A|B|C]\n"
            "       tallybook [--dir DIR] check [--drive A|B|C]\n"
            "       tallybook [--dir DIR] dump [--as KIND] FILE\n"
            "       tallybook [--dir DIR] statement FILE --bank 1|2 [--drive A|B|C] [--profile PROFILE]\n"
            "                 [--mark] [--payroll yes|no] [--ending-balance AMOUNT] [--account NUMBER]\n"
            "                 | statement FILE.csv --guess [--bank N | --profile P]\n"
            "       tallybook [--dir DIR] 1099 [--year YYYY] [--drive A|B|C] [--threshold AMOUNT]\n"
            "                 [--pdf FILE.pdf] [--iris FILE.csv [--template HEADER.csv]]\n"
            "       tallybook [--dir DIR] import FILE.csv --as TABLE [--dry-run]\n"
            "       tallybook [--dir DIR] close-year YEAR [--dry-run]\n"
            "       tallybook --help | --version\n"
            "Try 'tallybook --help' for more information.\n");
  const std::string help = RunBooks({"--help"}).out;
  // One unbroken string from the heading to the paragraph on the drives fixes the order of these
  // options and leaves no room for another between them.
  EXPECT_NE(help.find("\nOptions:\n"
                      "  --dir DIR        the data directory\n"
                      "  --drive A|B|C    the drive TRANSACT is on (default A, the data directory)\n"
                      "  --year YYYY      the year of the book, four digits\n"
                      "  --as KIND        the layout of the dumped file; the table imported\n"
                      "  --dry-run        import, close-year: check and list the changes, write nothing\n"
                      "\nDrives B and C"),
            std::string::npos)
      << help;
  // The newline and the two blanks tie each name to the start of its entry; a mention of the
  // command inside another entry does not match.
  for (const char* command : {"\n  export  the", "\n  check   checks", "\n  dump    a record",
                              "\n  statement  a bank", "\n  import  writes", "\n  close-year  closes"}) {
    EXPECT_NE(help.find(command), std::string::npos) << command;
  }
  EXPECT_NE(help.find("\n          total_paid stays as the file holds it."), std::string::npos) << help;
  // The search runs on into the close-year entry, which makes this sentence the last one before
  // it.
  EXPECT_NE(help.find("lists only. A CSV\n          that cannot be read, or larger than any table, is exit "
                      "status 2.\n  close-year"),
            std::string::npos)
      << help;
}

// Every option a command takes reaches the command: none is refused as
// unknown or as another command's.
TEST(BooksCli, EachCommandTakesItsOwnOptions) {
  struct Case {
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {{"export", "--year", "2024", "--drive", "A"}},
      {{"check", "--drive", "B"}},
      {{"dump", "--as", "CLASS", "CLASS"}},
      {{"statement", "none.ofx", "--bank", "1", "--drive", "A", "--profile", "p", "--payroll", "no",
        "--mark"}},
      {{"statement", "none.csv", "--guess", "--bank", "2"}},
      {{"import", "none.csv", "--as", "BANK", "--dry-run"}},
      // No book here, so no file is written.
      {{"1099", "--year", "2026", "--drive", "A", "--threshold", "1", "--pdf", "none.pdf", "--iris",
        "none.csv", "--template", "none-header.csv"}},
  };
  // An empty directory shared by the cases. The commands may fail in it, so their exit status is
  // left unchecked; what counts is how they fail.
  TempDir dir;
  for (const Case& c : cases) {
    // The directory goes in front of the command, in the equals form, and the case's own arguments
    // follow unchanged.
    std::vector<std::string> args{"--dir=" + dir.path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const BooksResult r = RunBooks(args);
    // Refused arguments print the usage, as UsageErrorsExitWithStatus2 fixes, so its absence shows
    // that the command accepted its options.
    EXPECT_EQ(r.err.find("Usage:"), std::string::npos) << c.args[0] << ": " << r.err;
  }
}

TEST(BooksCli, OptionsMayStandAnywhereAndTakeTheEqualsForm) {
  DemoBooks books;
  // The same check twice, with --dir after the command in the equals form and before it as two
  // arguments; the outputs have to be identical.
  const BooksResult a = RunBooks({"check", "--dir=" + books.dir.path()});
  const BooksResult b = RunBooks({"--dir", books.dir.path(), "check"});
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  const BooksResult c = RunBooks({"export", "--year=2024", "--dir", books.dir.path()});
  EXPECT_EQ(c.status, 0) << c.err;
  // This line needs both values: the directory supplies the deposit and --year its 2024.
  EXPECT_NE(c.out.find("\n2024-01-02 Opening deposit"), std::string::npos);
}

TEST(BooksCli, MissingDataDirectoryIsAFailure) {
  TempDir dir;
  // TempDir makes the directory but not "nowhere" inside it. The arguments are well formed, so the
  // status is 1 and the error text is the one line, without the usage.
  const BooksResult r = RunBooks({"--dir", dir.File("nowhere"), "check"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tallybook: " + dir.File("nowhere") + ": PATH NOT FOUND (code 76)\n");
}

TEST(BooksCli, AnUnwritableOutputIsAFailure) {
  DemoBooks books;
  std::ostringstream out;
  std::ostringstream err;
  // With badbit set beforehand, each write to the stream fails, as on a full disk or a closed
  // pipe.
  out.setstate(std::ios::badbit);
  // The qualified name reaches the function that takes the two streams; the helper used in the
  // other tests hands back captured text and offers no stream to break. The books are consistent,
  // so the status 1 comes from the output alone.
  EXPECT_EQ(::tb::RunBooks({"--dir", books.dir.path(), "check"}, out, err), 1);
  EXPECT_EQ(err.str(), "tallybook: cannot write the output\n");
}

}  // namespace
}  // namespace tb::test
