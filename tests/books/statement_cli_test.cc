// tallybook statement on a small book: the report's sections, the exit
// status, --mark and marking again, and the summary against the ledger's
// own reconciliation of the same book.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ledger/reconciliation.h"
#include "tests/books/books_fixture.h"
#include "tests/ledger/book_fixture.h"
#include "tests/ledger/payck_fixture.h"
#include "tests/support/fixed_date.h"

namespace tb::test {
namespace {

// February's statement of bank 1 for DemoBook: checks 1003 and 1006 paid,
// the service call deposited, and a charge the book does not have. The
// computer balance on 2/28 is 2544.75; the check numbered -7 (99.00) is
// asked about by the reconciliation and stays out.
std::string FebruaryOfx(const std::string& balance, bool with_charge) {
  // The header and the three lines are fixed: withdrawals of 1200.00 and 1000.00 and a deposit of
  // 240.00. A test that needs other lines or another account edits the returned text by searching
  // for its tags, so a change of a tag or an amount here reaches those tests too.
  std::string ofx =
      "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
      "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n"
      "<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
      "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>77<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
      "<BANKTRANLIST><DTSTART>20260201<DTEND>20260228\n"
      "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20260206<TRNAMT>-1200.00<FITID>1<CHECKNUM>1003<NAME>CHECK</STMTTRN>\n"
      "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20260213<TRNAMT>-1000.00<FITID>2<CHECKNUM>1006<NAME>CHECK</STMTTRN>\n"
      "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20260216<TRNAMT>240.00<FITID>3<NAME>DEPOSIT</STMTTRN>\n";
  // The charge is added without touching the balance, which stays whatever the caller passed. A
  // test can thus have an unexplained line while the difference still comes to zero.
  if (with_charge)
    ofx += "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260228<TRNAMT>-5.00<FITID>4<NAME>FEE</STMTTRN>\n";
  // The balance goes in as text, unparsed, so a caller can pass a form such as 2,643.75 to see how
  // the tool reads it.
  ofx += "</BANKTRANLIST><LEDGERBAL><BALAMT>" + balance +
         "<DTASOF>20260228</LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
  return ofx;
}

// The ending balance at which February reconciles: the computer balance 2544.75 plus the 99.00 of
// the check numbered -7, which the bank has not paid. 2643.75 - 99.00 = 2544.75, so the difference
// is zero.
constexpr const char* kBalanced = "2643.75";

// Collects one byte per 80-byte record of TRANSACT, the cleared flag at offset 62. Record n's flag
// lands at index n - 1 of the result, so record 9 (file offset 8 * 80 + 62 = 702) is flags[8].
std::string Flags(const std::string& transact) {
  std::string flags;
  for (size_t at = 62; at < transact.size(); at += 80) flags += transact[at];
  return flags;
}

// The twelve summary lines, after the reconciliation's heading.
std::vector<std::string> ReportSummary(const std::string& out) {
  // Finds the heading by its opening words, since the rest of that line varies, and copies the
  // lines at i + 1 through i + 12. The result is empty when there is no such heading or when fewer
  // than twelve lines follow it.
  const std::vector<std::string> lines = Lines(out);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The bound keeps the slice inside the vector: with the heading at index i, the last summary
    // line is at i + 12, and the end iterator i + 13 may at most equal lines.size().
    if (lines[i].starts_with("The reconciliation for ") && i + 12 < lines.size())
      return {lines.begin() + static_cast<long>(i) + 1, lines.begin() + static_cast<long>(i) + 13};
  }
  return {};
}

// The two checks and the deposit match, and the check numbered -7 stays in the book only. That
// leftover does not raise the exit status, because an unpaid check is already counted in the
// summary.
TEST(StatementCliTest, MatchesReportsAndExitsZeroWhenBalanced) {
  DemoBooks books;
  books.dir.Write("feb.ofx", FebruaryOfx(kBalanced, false));
  const BooksResult r = books.Run({"statement", books.dir.path() + "/feb.ofx", "--bank", "1"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("MATCHED: 3\n"), std::string::npos) << r.out;
  // The report puts the statement's line first and the book's record indented below it. The dates
  // differ, 2/6 at the bank against 2/2 in the book, so this also shows that a check is matched
  // across the days it takes to be paid.
  EXPECT_NE(
      r.out.find("  check 1003, 2026-02-06, 1200.00, \"CHECK\"\n    check 1003 of 2/2, 1200.00: record 9"),
      std::string::npos)
      << r.out;
  // The deposit has no number to go by: the bank has it on 2/16 and the book on 2/14, both for
  // 240.00.
  EXPECT_NE(r.out.find("    deposit of 2/14, 240.00: record 12"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("IN THE BOOK ONLY: 1\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("a check numbered below 0, record 13"), std::string::npos) << r.out;
  // The amount is right-aligned in a fixed column, so the run of spaces is part of what is
  // checked; the $43.75 expected in other tests has one space fewer.
  EXPECT_NE(r.out.find(" Difference, Should be Zero                    $0.00\n"), std::string::npos) << r.out;
  // Only reading: the book is as it was.
  EXPECT_EQ(books.dir.Read("TRANSACT"), EncodeBook(DemoBook()));
}

// Two separate reasons for status 1: a statement line the book lacks, though the balance agrees,
// and a balance that is off, though the lines match. Neither run has --mark, so both can share one
// book.
TEST(StatementCliTest, SomethingForTheUserIsStatusOne) {
  DemoBooks books;
  books.dir.Write("fee.ofx", FebruaryOfx(kBalanced, true));
  books.dir.Write("off.ofx", FebruaryOfx("2600.00", false));
  const BooksResult fee = books.Run({"statement", books.dir.path() + "/fee.ofx", "--bank", "1"});
  EXPECT_EQ(fee.status, 1);
  // The count and the line below it are searched as one string, which ties the FEE line to this
  // section and not merely to somewhere in the report.
  EXPECT_NE(fee.out.find("ON THE STATEMENT ONLY: 1\n  withdrawal, 2026-02-28, 5.00, \"FEE\""),
            std::string::npos)
      << fee.out;
  const BooksResult off = books.Run({"statement", books.dir.path() + "/off.ofx", "--bank", "1"});
  EXPECT_EQ(off.status, 1);
  // The statement's 2600.00 less the unpaid 99.00 is 2501.00, against 2544.75 in the book: 2544.75
  // - 2501.00 = 43.75.
  EXPECT_NE(off.out.find(" Difference, Should be Zero                   $43.75\n"), std::string::npos)
      << off.out;
}

TEST(StatementCliTest, MarkTwiceMarksOnce) {
  DemoBooks books;
  books.dir.Write("feb.ofx", FebruaryOfx(kBalanced, false));
  // The flags are read before the first run, so the expectation is the book's own starting state
  // with two changes, and not a string that must follow DemoBook by hand.
  const std::string before = Flags(books.dir.Read("TRANSACT"));
  const BooksResult first = books.Run({"statement", books.dir.path() + "/feb.ofx", "--bank", "1", "--mark"});
  EXPECT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_NE(first.out.find("      marked cleared: record 9\n"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("      marked cleared: record 15\n"), std::string::npos) << first.out;
  std::string expected = before;
  // Index 8 is record 9 (check 1003) and index 14 is record 15 (check 1006).
  expected[8] = 'Y';
  expected[14] = 'Y';
  const std::string marked = books.dir.Read("TRANSACT");
  // Comparing the flags of the whole book also shows that the matched deposit, record 12, and the
  // unpaid check, record 13, keep the flags they had.
  EXPECT_EQ(Flags(marked), expected);

  const BooksResult again = books.Run({"statement", books.dir.path() + "/feb.ofx", "--bank", "1", "--mark"});
  // A check cleared by the earlier run is reported in a section of its own and still counts as
  // explained, so the status stays 0 on a repeat.
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(again.out.find("marked cleared"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("ALREADY CLEARED: 2\n"), std::string::npos) << again.out;
  // The file is compared byte for byte: marking again must leave it exactly as the first marking
  // did.
  EXPECT_EQ(books.dir.Read("TRANSACT"), marked);
  // The summary is the same whether the checks are matched or marked.
  EXPECT_EQ(ReportSummary(first.out), ReportSummary(again.out));
}

// The ledger's reconciliation of the marked book asks only about what is
// left (the check numbered -7) and shows the summary the tool printed.
TEST(StatementCliTest, SummaryIsTheLedgersAfterMark) {
  DemoBooks books;
  books.dir.Write("feb.ofx", FebruaryOfx(kBalanced, false));
  // This is asserted and not just expected, because the rest of the test compares against this
  // run's report and the book it marked.
  const BooksResult r = books.Run({"statement", books.dir.path() + "/feb.ofx", "--bank", "1", "--mark"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;

  // The scripted keys give the reconciliation the same inputs as the tool had: 2 and 28 for the
  // statement's date, the same ending balance, and bank 1. If one of them differed, the two
  // summaries could not be compared.
  Session s("A2<ret>28<ret>" + std::string(kBalanced) +
            "<ret>1<ret>x"
            "n"
            "n"
            "x");
  Ledger ledger{s.con};
  FillTables(ledger.tables, kBookTables);
  // The session has a directory of its own, so the marked TRANSACT is copied there. This has to
  // come before s.Run, or the ledger would reconcile a book without the tool's marks.
  s.dir.Write("TRANSACT", books.dir.Read("TRANSACT"));
  s.Run([&](Console&) {
    compare_bank_statement(ledger);
    return 0;
  });
  const std::vector<std::string> printed = Lines(s.Printed());
  // One check asked about and printed as not cleared: record 13's.
  ASSERT_GE(printed.size(), 3u);
  // These two lines show that the marks were honoured: checks 1003 and 1006 are no longer open,
  // and the first one listed is the check numbered -7.
  EXPECT_EQ(printed[0], "Checks Not Cleared:");
  EXPECT_EQ(printed[1].substr(0, 4), "-7  ");
  // The ledger prints its summary last, so the final twelve printed lines are set against the
  // twelve that ReportSummary takes from the tool's output, spacing included.
  std::vector<std::string> ledger_summary(printed.end() - 12, printed.end());
  EXPECT_EQ(ledger_summary, ReportSummary(r.out));
}

// Status 2 means that the run could not be done at all, as opposed to status 1 for a finished
// report with something left to settle. The cases cover files, profiles and arguments.
TEST(StatementCliTest, FilesItCannotReadAreStatusTwo) {
  DemoBooks books;
  books.dir.Write("bad.csv", "Date,Amount\n01/05/2026,1.00\n02/30/2026,2.00\n");
  // Only bank 1 gets a profile. The same bad.csv therefore fails on its date for bank 1 and on the
  // absent bank2.profile for bank 2.
  books.dir.Write("bank1.profile", "date = Date\namount = Amount\n");
  books.dir.Write("feb.ofx", FebruaryOfx(kBalanced, false));
  // A plain blocking open of a FIFO for reading waits until some writer opens it, and here none
  // does. The tool has to refuse it by its file type, or this test would hang instead of failing.
  ASSERT_EQ(::mkfifo((books.dir.path() + "/fifo.ofx").c_str(), 0600), 0);
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"statement", books.dir.path() + "/missing.ofx", "--bank", "1"}, "missing.ofx: cannot be read"},
      {{"statement", books.dir.path() + "/fifo.ofx", "--bank", "1"}, "fifo.ofx: is not a plain file"},
      {{"statement", books.dir.path(), "--bank", "1"}, "is not a plain file"},
      {{"statement", books.dir.path() + "/bad.csv", "--bank", "1"}, "bad.csv: line 3: the date '02/30/2026'"},
      {{"statement", books.dir.path() + "/bad.csv", "--bank", "2"}, "bank2.profile: cannot be read"},
      {{"statement", books.dir.path() + "/feb.ofx"}, "statement needs --bank 1|2"},
      {{"statement", books.dir.path() + "/feb.ofx", "--bank", "3"}, "--bank takes 1 or 2"},
      {{"statement", books.dir.path() + "/feb.ofx", "--bank", "1", "--drive", "B"},
       "B:TRANSACT: DISK NOT READY"},
  };
  // One book serves all the cases, since none of them passes --mark. args[1] is the statement's
  // path, shown on failure to tell which case it was.
  for (const auto& c : cases) {
    const BooksResult r = books.Run(c.args);
    EXPECT_EQ(r.status, 2) << c.args[1] << r.out << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// February's statement of bank 1 with the lines given, between the header
// and the ledger balance of FebruaryOfx.
std::string OfxOfLines(const std::string& lines, const std::string& balance) {
  // Keeps the text before the first <STMTTRN> and the text from </BANKTRANLIST> on, with the given
  // lines in between. FebruaryOfx's own three lines are dropped, while its account, its dates and
  // the balance element stay.
  const std::string whole = FebruaryOfx(balance, false);
  const size_t first = whole.find("<STMTTRN>");
  const size_t last = whole.find("</BANKTRANLIST>");
  return whole.substr(0, first) + lines + whole.substr(last);
}

// Check 1003 (record 9, 2/2, 1200.00) has not reached the bank; a card
// purchase of the same sum two days later must never clear it.
TEST(StatementCliTest, APurchaseOfACheckSumNeverClearsTheCheck) {
  // The first two purchases are known as such, one by its type POS and one by its text, and are
  // listed as the statement's alone. The third says just WITHDRAWAL, which could be the check, so
  // it is offered as a choice and not matched.
  const struct {
    const char* line;
    const char* section;
  } cases[] = {
      {"<STMTTRN><TRNTYPE>POS<DTPOSTED>20260204<TRNAMT>-1200.00<FITID>5<NAME>BUILDERS SUPPLY</STMTTRN>\n",
       "ON THE STATEMENT ONLY: 1\n  withdrawal, 2026-02-04, 1200.00, \"BUILDERS SUPPLY\"\n"},
      {"<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260204<TRNAMT>-1200.00<FITID>5<NAME>POS PURCHASE BUILDERS "
       "SUPPLY</STMTTRN>\n",
       "ON THE STATEMENT ONLY: 1\n  withdrawal, 2026-02-04, 1200.00, \"POS PURCHASE BUILDERS SUPPLY\"\n"},
      {"<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260204<TRNAMT>-1200.00<FITID>5<NAME>WITHDRAWAL</STMTTRN>\n",
       "NEEDS A CHOICE (never decided for you): 1\n  withdrawal, 2026-02-04, 1200.00, \"WITHDRAWAL\"\n"
       "    fits check 1003 of 2/2, 1200.00: record 9"},
  };
  // A new book for each case keeps a wrong mark in one from changing what the next one sees.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    DemoBooks books;
    books.dir.Write("feb.ofx", OfxOfLines(c.line, "3704.75"));
    const std::string before = books.dir.Read("TRANSACT");
    const BooksResult r = books.Run({"statement", books.dir.path() + "/feb.ofx", "--bank", "1", "--mark"});
    // An unmatched line and an open choice both give status 1, and although --mark was passed the
    // file must come out with the bytes it went in with.
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("MATCHED: 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.section), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("marked cleared"), std::string::npos) << r.out;
    EXPECT_EQ(books.dir.Read("TRANSACT"), before);
  }
}

// The check's own line names it only in its text, a week after the
// purchase of its sum: the check is matched and marked, the purchase is
// the statement's alone.
TEST(StatementCliTest, ACheckNamedInItsTextIsThatCheckOnly) {
  // The purchase is the harder candidate to turn down: it comes first in the file and is dated
  // 2/3, one day after the check's 2/2, while the check's own line is dated 2/11. Matching by sum
  // and nearest date would clear the check with the wrong line.
  const std::string purchase =
      "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260203<TRNAMT>-1200.00<FITID>5<NAME>POS PURCHASE</STMTTRN>\n";
  // Three ways of giving the number without CHECKNUM: in the name, in the memo with a # and a
  // leading zero (01003 is check 1003), and in REFNUM on a line of type CHECK.
  for (const char* check : {
           "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260211<TRNAMT>-1200.00<FITID>6<NAME>CHK 1003</STMTTRN>\n",
           "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260211<TRNAMT>-1200.00<FITID>6<NAME>WITHDRAWAL<MEMO>CHECK # "
           "01003</STMTTRN>\n",
           "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20260211<TRNAMT>-1200.00<FITID>6<REFNUM>1003<NAME>PAID "
           "ITEM</STMTTRN>\n",
       }) {
    SCOPED_TRACE(check);
    DemoBooks books;
    books.dir.Write("feb.ofx", OfxOfLines(purchase + check, "3704.75"));
    std::string expected = books.dir.Read("TRANSACT");
    // The flag of record 9, at 8 * 80 + 62, is set in a copy of the whole file before the run. The
    // comparison at the end then fails on any other changed byte as well.
    expected[8 * 80 + 62] = 'Y';
    const BooksResult r = books.Run({"statement", books.dir.path() + "/feb.ofx", "--bank", "1", "--mark"});
    // The status is 1 even though the check was marked, because the purchase is still unexplained.
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    // The date 2026-02-11 in the matched line proves which of the two equal sums was taken; the
    // purchase would show 2026-02-03.
    EXPECT_NE(r.out.find("MATCHED: 1\n  check 1003, 2026-02-11, 1200.00, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ON THE STATEMENT ONLY: 1\n  withdrawal, 2026-02-03, 1200.00, \"POS PURCHASE\"\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("      marked cleared: record 9\n"), std::string::npos) << r.out;
    EXPECT_EQ(books.dir.Read("TRANSACT"), expected);
  }
}

// Changes the first occurrence only. The text must contain from: otherwise find gives npos and
// replace throws std::out_of_range, so a test whose pattern has gone stale stops instead of
// running on unchanged text. The text is taken by value, so the caller's copy is untouched.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// Commas are put into the ending balance and both check amounts. Reading -1,200.00 only as far as
// its comma would give 1.00, and neither the matches nor the zero difference would hold.
TEST(StatementCliTest, OfxAmountsWithThousandsAreReadAsWritten) {
  DemoBooks books;
  std::string ofx = Replaced(FebruaryOfx("2,643.75", false), "-1200.00", "-1,200.00");
  books.dir.Write("feb.ofx", Replaced(ofx, "-1000.00", "-1,000.00"));
  const BooksResult r = books.Run({"statement", books.dir.path() + "/feb.ofx", "--bank", "1"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The report prints the amount without the comma, whatever form the statement used.
  EXPECT_NE(r.out.find("Ending balance: 2643.75\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("MATCHED: 3\n  check 1003, 2026-02-06, 1200.00"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" Difference, Should be Zero                    $0.00\n"), std::string::npos) << r.out;
}

TEST(StatementCliTest, AnOfxCutShortOrShapedAsNoStatementIsStatusTwo) {
  const std::string whole = FebruaryOfx(kBalanced, false);
  std::string deep = "<OFX>\n";
  for (int i = 0; i < 5000; ++i) deep += "<STMTRS>";
  const struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {whole.substr(0, whole.find("<STMTTRN><TRNTYPE>CREDIT")),
       "feb.ofx: the file ends early, before its closing </OFX> (a download cut short?)\n"},
      {whole.substr(0, whole.size() - 3), "feb.ofx: the file ends early"},
      {deep + "</OFX>", "feb.ofx: line 2: the file's elements nest more than 32 deep"},
  };
  for (const auto& c : cases) {
    DemoBooks books;
    books.dir.Write("feb.ofx", c.bytes);
    const std::string before = books.dir.Read("TRANSACT");
    const BooksResult r = books.Run({"statement", books.dir.path() + "/feb.ofx", "--bank", "1", "--mark"});
    EXPECT_EQ(r.status, 2) << c.message << r.out;
    // A refused file gives no partial report: standard output stays empty, and the reason goes to
    // standard error.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The runs pass --mark, so this shows that the file is judged whole before the book is
    // written.
    EXPECT_EQ(books.dir.Read("TRANSACT"), before);
  }
}

TEST(StatementCliTest, AnEndingBalanceForAFileWithoutOne) {
  // Takes out the balance element from its opening tag through its closing one. The length of the
  // closing tag is added because find gives the position where it starts.
  const std::string whole = FebruaryOfx(kBalanced, false);
  const size_t ledger = whole.find("<LEDGERBAL>");
  const std::string without =
      whole.substr(0, ledger) + whole.substr(whole.find("</LEDGERBAL>") + std::string("</LEDGERBAL>").size());
  const struct {
    std::string file;
    std::vector<std::string> more;
    int status;
    const char* text;
  } cases[] = {
      {without, {}, 1, "  (not worked out: the statement file gives no ending balance)\n"},
      {without, {"--ending-balance", "2643.75"}, 0, " Difference, Should be Zero                    $0.00\n"},
      {without, {"--ending-balance=2,643.75"}, 0, "Ending balance: 2643.75\n"},
      {without, {"--ending-balance", "2600"}, 1, " Difference, Should be Zero                   $43.75\n"},
      {whole, {"--ending-balance", "2643.75"}, 0, " Difference, Should be Zero                    $0.00\n"},
      {whole,
       {"--ending-balance", "2600.00"},
       2,
       "feb.ofx: the file's ending balance is 2643.75, not the 2600.00 of --ending-balance\n"},
      {without, {"--ending-balance", "about 2600"}, 2, "tallybook: --ending-balance takes an amount"},
  };
  // The cases cover both spellings of the option, with a space and with =, and amounts with a
  // comma or without cents. An amount equal to the file's own is accepted, while a different one
  // is refused, so the option never overrides the file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DemoBooks books;
    books.dir.Write("feb.ofx", c.file);
    std::vector<std::string> args = {"statement", books.dir.path() + "/feb.ofx", "--bank", "1"};
    args.insert(args.end(), c.more.begin(), c.more.end());
    const BooksResult r = books.Run(args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    // Both streams are searched together because the expected text is in the report for status 0
    // and 1 and in the error message for status 2.
    EXPECT_NE((r.out + r.err).find(c.text), std::string::npos) << r.out << r.err;
  }
}

// The closing < is part of the pattern, so the account number is replaced as a whole and not as
// the start of a longer one.
std::string OfAccount(const std::string& ofx, const std::string& account) {
  return Replaced(ofx, "<ACCTID>77<", "<ACCTID>" + account + "<");
}

TEST(StatementCliTest, TheFirstMarkRemembersTheAccountAndAnotherIsRefused) {
  DemoBooks books;
  books.dir.Write("feb.ofx", FebruaryOfx(kBalanced, false));
  books.dir.Write("other.ofx", OfAccount(FebruaryOfx(kBalanced, false), "88"));
  // Reading alone remembers nothing.
  const BooksResult read = books.Run({"statement", books.dir.path() + "/feb.ofx", "--bank", "1"});
  EXPECT_EQ(read.status, 0) << read.err;
  // The profile is written by a --mark run, not by a reading one, so looking at a statement with
  // the wrong --bank ties no account to that bank.
  EXPECT_FALSE(books.dir.Exists("bank1.profile"));
  const BooksResult first = books.Run({"statement", books.dir.path() + "/feb.ofx", "--bank", "1", "--mark"});
  EXPECT_EQ(first.status, 0) << first.err;
  // Position 0 means that the notice comes first in the output, ahead of the report.
  EXPECT_EQ(first.out.find("Remembered account 77 as bank 1's in " + books.dir.path() + "/bank1.profile\n"),
            0u)
      << first.out;
  EXPECT_NE(books.dir.Read("bank1.profile").find("\naccount = 77\n"), std::string::npos);

  const std::string transact = books.dir.Read("TRANSACT");
  // Same lines and same balance as feb.ofx, with only the account changed to 88. The refusal can
  // therefore come from nothing but the account, and it must come before anything is printed or
  // marked.
  const BooksResult other =
      books.Run({"statement", books.dir.path() + "/other.ofx", "--bank", "1", "--mark"});
  EXPECT_EQ(other.status, 2);
  EXPECT_EQ(other.out, "");
  EXPECT_EQ(other.err,
            "tallybook: " + books.dir.path() +
                "/other.ofx: the statement is of account 88, not of account 77 (the account key of " +
                books.dir.path() + "/bank1.profile)\n");
  EXPECT_EQ(books.dir.Read("TRANSACT"), transact);
  // Bank 2 has an account of its own.
  const BooksResult bank2 = books.Run({"statement", books.dir.path() + "/other.ofx", "--bank", "2"});
  // Status 0 or 1 would do here: how well the lines fit bank 2's records is not in question, only
  // that account 88 is not refused because of what bank 1 remembers.
  EXPECT_NE(bank2.status, 2) << bank2.err;
  const BooksResult again = books.Run({"statement", books.dir.path() + "/feb.ofx", "--bank", "1", "--mark"});
  EXPECT_EQ(again.status, 0) << again.err;
  // The account is already in the profile, so a later --mark has nothing to add and no notice to
  // give.
  EXPECT_EQ(again.out.find("Remembered"), std::string::npos);
}

TEST(StatementCliTest, ACsvProfileKeepsItsLayoutAndGainsTheAccount) {
  DemoBooks books;
  const std::string profile = "date = Date\namount = Amount\ndescription = Description\n";
  // The account is written with a dash here, while the statement below gives 1002003. The CSV
  // carries no account number, and it is still read and matched under a profile that names one.
  books.dir.Write("bank1.profile", profile + "account = 1002-003\n");
  books.dir.Write("s.csv", "Date,Description,Amount\n02/06/2026,CHECK 1003,-1200.00\n");
  const BooksResult csv = books.Run({"statement", books.dir.path() + "/s.csv", "--bank", "1", "--mark"});
  EXPECT_NE(csv.out.find("MATCHED: 1\n"), std::string::npos) << csv.out << csv.err;
  // The number the same with or without its dashes.
  books.dir.Write("feb.ofx", OfAccount(FebruaryOfx(kBalanced, false), "1002003"));
  const BooksResult ofx = books.Run({"statement", books.dir.path() + "/feb.ofx", "--bank", "1"});
  // The CSV run has already marked check 1003, so this also shows a statement being balanced when
  // some of its checks were cleared earlier.
  EXPECT_EQ(ofx.status, 0) << ofx.err;
  books.dir.Write("bank2.profile", profile);
  const BooksResult marked = books.Run({"statement", books.dir.path() + "/feb.ofx", "--bank", "2", "--mark"});
  // The layout keys keep their place and their text, and the comment and the account are appended
  // after them. The number is stored as the statement gives it.
  EXPECT_EQ(books.dir.Read("bank2.profile"),
            profile +
                "# The bank's account number, as its statements give it: a statement of\n"
                "# another account is refused.\naccount = 1002003\n");
}

TEST(StatementCliTest, AFileOfSeveralAccountsTakesTheBanksOrTheOneAsked) {
  // Checking (77) with February's lines, then savings (99) with one.
  std::string two = FebruaryOfx(kBalanced, false);
  // The second statement goes right after the first one's closing </STMTTRNRS>, which keeps it
  // inside the same <BANKMSGSRSV1>.
  const size_t end = two.find("</STMTTRNRS>") + std::string("</STMTTRNRS>").size();
  two.insert(end,
             "<STMTTRNRS><TRNUID>2<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
             "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>99<ACCTTYPE>SAVINGS</BANKACCTFROM>\n"
             "<BANKTRANLIST><DTSTART>20260201<DTEND>20260228\n"
             "<STMTTRN><TRNTYPE>INT<DTPOSTED>20260228<TRNAMT>1,001.25<FITID>1<NAME>INTEREST</STMTTRN>\n"
             "</BANKTRANLIST><LEDGERBAL><BALAMT>3,001.25<DTASOF>20260228</LEDGERBAL></STMTRS></STMTTRNRS>\n");
  DemoBooks books;
  books.dir.Write("both.qfx", two);
  const std::string path = books.dir.path() + "/both.qfx";
  // Bank 1 has no profile and no --account is given, so nothing says which statement is meant. The
  // tool lists the numbers and stops, even with --mark, rather than take the first.
  const BooksResult listed = books.Run({"statement", path, "--bank", "1", "--mark"});
  EXPECT_EQ(listed.status, 2);
  EXPECT_EQ(listed.err,
            "tallybook: " + path +
                ": the file holds the statements of 2 accounts; name the one with --account NUMBER:\n"
                "  77\n  99\n");
  // Status 0 and a count of three lines show that the savings interest is kept out: as an
  // unmatched line it would have made the status 1.
  const BooksResult checking = books.Run({"statement", path, "--bank", "1", "--account", "77"});
  EXPECT_EQ(checking.status, 0) << checking.out << checking.err;
  EXPECT_NE(checking.out.find("account 77: 2026-02-01 to 2026-02-28, lines: 3\n"), std::string::npos)
      << checking.out;
  const BooksResult none = books.Run({"statement", path, "--bank", "1", "--account", "55"});
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("the file holds no statement of account 55 (--account); it holds:\n  77\n  99\n"),
            std::string::npos)
      << none.err;
  // With an account in the profile the choice needs no --account. The key stands alone here
  // because an OFX file needs no column layout.
  books.dir.Write("bank2.profile", "account = 99\n");
  const BooksResult savings = books.Run({"statement", path, "--bank", "2"});
  EXPECT_NE(savings.out.find("account 99: 2026-02-01 to 2026-02-28, lines: 1\n"), std::string::npos)
      << savings.out << savings.err;
  EXPECT_NE(savings.out.find("Ending balance: 3001.25\n"), std::string::npos) << savings.out;
  EXPECT_NE(savings.out.find("deposit, 2026-02-28, 1001.25, \"INTEREST\""), std::string::npos) << savings.out;
  // The bank's account and another asked for: refused with both.
  const BooksResult crossed = books.Run({"statement", path, "--bank", "2", "--account", "77"});
  EXPECT_EQ(crossed.status, 2);
  EXPECT_NE(crossed.err.find("the statement is of account 77, not of account 99"), std::string::npos)
      << crossed.err;
}

TEST(StatementCliTest, GuessWritesADraftOnce) {
  DemoBooks books;
  books.dir.Write("s.csv",
                  "Statement\nDate,Description,Amount,Balance\n02/06/2026,CHECK 1003,-1200.00,100.00\n");
  const BooksResult first = books.Run({"statement", books.dir.path() + "/s.csv", "--bank", "1", "--guess"});
  EXPECT_EQ(first.status, 0) << first.err;
  const std::string draft = books.dir.Read("bank1.profile");
  // The header is found by its names, not by a count of the lines above
  // it, which changes with the bank's notes.
  EXPECT_EQ(draft.find("skip ="), std::string::npos) << draft;
  EXPECT_NE(draft.find("amount = Amount\n"), std::string::npos) << draft;
  const BooksResult second = books.Run({"statement", books.dir.path() + "/s.csv", "--bank", "1", "--guess"});
  // An existing profile is never overwritten by --guess, so changes made to the draft by hand
  // survive a second call.
  EXPECT_EQ(second.status, 2);
  EXPECT_EQ(books.dir.Read("bank1.profile"), draft);
  // The draft reads the statement it came from.
  const BooksResult read = books.Run({"statement", books.dir.path() + "/s.csv", "--bank", "1"});
  EXPECT_NE(read.out.find("MATCHED: 1\n"), std::string::npos) << read.out << read.err;
  // And next month's, with more lines above its header.
  books.dir.Write("t.csv",
                  "Statement\nAccount 1234\n\"Note, two cells\",x\nDate,Description,Amount,Balance\n"
                  "02/06/2026,CHECK 1003,-1200.00,100.00\n");
  const BooksResult next = books.Run({"statement", books.dir.path() + "/t.csv", "--bank", "1"});
  EXPECT_NE(next.out.find("MATCHED: 1\n"), std::string::npos) << next.out << next.err;
}

}  // namespace
}  // namespace tb::test

namespace tb::test {
namespace {

// February's statement paying payroll check 5001 (Payck record 2) besides
// the checks of FebruaryOfx.
std::string PayrollOfx(bool with_payroll) {
  // 2043.75 is the balanced 2643.75 less the 600.00 of check 5001. The balance is the same with
  // and without the payroll line, so only the line list differs between the two forms.
  std::string ofx = FebruaryOfx("2043.75", false);
  if (with_payroll) {
    // Placed before the closing tag, the payroll line comes after the three February lines.
    ofx.insert(ofx.find("</BANKTRANLIST>"),
               "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20260220<TRNAMT>-600.00<FITID>9<CHECKNUM>5001<NAME>CHECK</"
               "STMTTRN>\n");
  }
  return ofx;
}

TEST(StatementCliTest, PayrollChecksMatchAndAreMarkedInPayck) {
  const FixedDate today("03-01-2026");  // Payck's year is told from it
  DemoBooks books;
  // Record 1 already cleared, record 2 open and paid, record 3 open and not.
  const std::string payck = EncodePayck({{1, 31, 400, -4999}, {2, 15, 600, 5001}, {2, 20, 55.5, 5002}});
  books.dir.Write("Payck", payck);
  books.dir.Write("pay.ofx", PayrollOfx(true));
  const BooksResult r = books.Run({"statement", books.dir.path() + "/pay.ofx", "--bank", "1", "--mark"});
  EXPECT_NE(
      r.out.find(
          "    payroll check 5001 of 2/15, 600.00: Payck record 2\n      marked cleared: Payck record 2\n"),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("not paid yet: payroll check 5002 of 2/20, 55.50: Payck record 3"), std::string::npos)
      << r.out;
  // Only record 3 is still outstanding: 4999 was cleared beforehand and 5001 is paid by this
  // statement, which leaves 55.50.
  EXPECT_NE(r.out.find(" + Payroll Checks not cashed                  $55.50\n"), std::string::npos) << r.out;
  // Only field 21 of record 2 changed, to the number negated.
  EXPECT_EQ(books.dir.Read("Payck"), WithCheckNumber(payck, 2, -5001));
  const BooksResult again = books.Run({"statement", books.dir.path() + "/pay.ofx", "--bank", "1", "--mark"});
  EXPECT_EQ(again.out.find("marked cleared"), std::string::npos) << again.out;
  // The second run must leave -5001 as it is; negating the number again would reopen the check.
  EXPECT_EQ(books.dir.Read("Payck"), WithCheckNumber(payck, 2, -5001));
}

TEST(StatementCliTest, PayrollCountsWhenTheStatementPaysOneOrWhenAsked) {
  const FixedDate today("03-01-2026");
  DemoBooks books;
  books.dir.Write("Payck", EncodePayck({{2, 15, 600, 5001}}));
  books.dir.Write("none.ofx", PayrollOfx(false));
  // Cuts the payroll line out of the report without its line break. If the line is absent the
  // result is empty, which fails the comparisons below with a readable message.
  const auto payroll_line = [](const BooksResult& r) {
    const size_t at = r.out.find(" + Payroll Checks not cashed");
    return at == std::string::npos ? std::string() : r.out.substr(at, r.out.find('\n', at) - at);
  };
  const BooksResult auto_run = books.Run({"statement", books.dir.path() + "/none.ofx", "--bank", "1"});
  // Check 5001 is open in Payck, yet it is not counted: the statement pays no payroll check, so by
  // default payroll is taken to have no part in this bank account. --payroll yes counts its 600.00
  // over the same files.
  EXPECT_EQ(payroll_line(auto_run), " + Payroll Checks not cashed                   $0.00");
  EXPECT_EQ(auto_run.out.find("Payck record"), std::string::npos) << auto_run.out;
  const BooksResult asked =
      books.Run({"statement", books.dir.path() + "/none.ofx", "--bank", "1", "--payroll", "yes"});
  EXPECT_EQ(payroll_line(asked), " + Payroll Checks not cashed                 $600.00");
  EXPECT_NE(asked.out.find("not paid yet: payroll check 5001"), std::string::npos) << asked.out;
}

// January's statement in 2027's book over Payck after the close: last
// year's open payroll checks are before it and can match, and 2027's first
// check is in it, whatever day of the year the tool is run.
TEST(StatementCliTest, PayrollChecksOfLastYearAreBeforeJanuarysStatement) {
  // The days are early, middle and late in the year. The Payck entries carry a month and a day but
  // no year, so a rule that leaned on today's date could place the same check differently in each
  // round.
  for (const char* today : {"01-04-2027", "06-15-2027", "12-31-2027"}) {
    SCOPED_TRACE(today);
    const FixedDate fixed(today);
    DemoBooks books({TransactionRecord{.month = 1,
                                       .day = 2,
                                       .description = "Takings",
                                       .payee = "",
                                       .amount = 5000,
                                       .class_number = 1,
                                       .bank_number = 1,
                                       .bank1_balance = 5000}});
    std::vector<PayrollCheck> checks;
    for (int month = 1; month <= 12; ++month) {
      // June, November and December stay open and the other months are cleared. Amount and number
      // follow from the month: November is 5011 for 1100.00, in record 11.
      const bool open = month == 6 || month >= 11;
      checks.push_back({month, 15, 100.0 * month, open ? 5000 + month : -(5000 + month)});
    }
    // January's check follows December's in the file, as record 13. It is 2027's, though its month
    // is lower than those before it.
    checks.push_back({1, 10, 77, 5013});
    books.dir.Write("Payck", EncodePayck(checks));
    books.dir.Write("YEAR", "2027\r\n");
    // The last line of jan.csv is of 1/5, but the month-end setting carries the statement to 1/31.
    // Check 5013 of 1/10 then falls inside the period and not after the statement's date.
    books.dir.Write("bank1.profile",
                    "date = Date\namount = Amount\ncheck = Check\nbalance = Balance\n"
                    "statement end = month end\n");
    books.dir.Write(
        "jan.csv",
        "Date,Check,Amount,Balance\n01/02/2027,,5000.00,5000.00\n01/05/2027,5011,-1100.00,3900.00\n");
    const BooksResult r =
        books.Run({"statement", books.dir.path() + "/jan.csv", "--bank", "1", "--payroll", "yes"});
    EXPECT_NE(r.out.find("    payroll check 5011 of 11/15, 1100.00: Payck record 11\n"), std::string::npos)
        << r.out;
    for (const char* open : {"payroll check 5006 of 6/15, 600.00: Payck record 6",
                             "payroll check 5012 of 12/15, 1200.00: Payck record 12",
                             "payroll check 5013 of 1/10, 77.00: Payck record 13"}) {
      EXPECT_NE(r.out.find(std::string("not paid yet: ") + open), std::string::npos) << r.out;
    }
    // The sum of the three open checks: 600.00 + 1200.00 + 77.00 = 1877.00. Check 5011 is paid by
    // the statement and is left out.
    EXPECT_NE(r.out.find(" + Payroll Checks not cashed                $1877.00\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(" Payroll Checks after statement date           $0.00\n"), std::string::npos)
        << r.out;
  }
}

// Another desk holds TRANSACT's lock for a save (an appended record) while
// --mark starts: the tool waits, then reads and marks the book as that save
// left it, and the save's record stays.
TEST(StatementCliTest, ASecondDeskSavingWhileMarking) {
  DemoBooks books;
  books.dir.Write("feb.ofx", FebruaryOfx(kBalanced, false));
  const std::string path = books.dir.path() + "/TRANSACT";
  std::vector<TransactionRecord> longer = DemoBook();
  // A copy of record 2 with a new text, dated 3/2. That is after the statement's end on 2/28, so
  // the extra record does not upset February's reconciliation.
  TransactionRecord saved = longer[1];
  saved.description = "Saved at desk 2";
  saved.month = 3;
  saved.day = 2;
  longer.push_back(saved);
  // What the longer book has beyond the original: the 80 bytes of the one added record, ready to
  // be written at the end of the file.
  const std::string appended = EncodeBook(longer).substr(EncodeBook(DemoBook()).size());

  // The pipe tells the parent when the lock is held. Without it the tool could run before the
  // child has locked the file, and the test would not exercise the wait.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // A separate process is needed because POSIX record locks belong to a process: a lock taken by
  // this one would not block its own requests, and a forked child does not inherit it.
  const pid_t desk = ::fork();
  ASSERT_GE(desk, 0);
  // The child leaves by _exit in each branch, so it runs neither the destructors nor the exit
  // handlers of the state it copied from the test.
  if (desk == 0) {
    const int fd = ::open(path.c_str(), O_RDWR);
    // The zeroed start and length mean the whole file from its first byte, however far it grows,
    // so the record appended below is covered as well.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fd < 0 || ::fcntl(fd, F_SETLKW, &lock) != 0) ::_exit(1);
    // The byte is sent only after the lock has been granted, and the pause that follows keeps the
    // lock held while the parent starts the tool.
    const char byte = 'x';
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    ::usleep(300 * 1000);
    // The end is looked up under the lock, just before the write, so the record goes after
    // whatever the file holds by then.
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (::pwrite(fd, appended.data(), appended.size(), end) != static_cast<ssize_t>(appended.size()))
      ::_exit(1);
    ::fsync(fd);
    ::_exit(0);  // the lock ends with the process
  }
  char byte = 0;
  // Blocks until the child reports its lock, so the run below starts while TRANSACT is held.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  const BooksResult r = books.Run({"statement", books.dir.path() + "/feb.ofx", "--bank", "1", "--mark"});
  int status = -1;
  ::waitpid(desk, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // Exit code 0 means that the child got its lock, sent its byte and wrote the full record.
  // Without that the checks below would say nothing about the wait.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const std::string after = books.dir.Read("TRANSACT");
  // The 16 records of DemoBook and the one saved by the other desk. Had the tool read the book
  // before it got the lock and written that copy back, the new record would be lost.
  ASSERT_EQ(after.size(), 17u * 80);
  // The added record starts at 16 * 80 = 1280 and must be byte for byte as the other desk wrote
  // it, with no mark of its own.
  EXPECT_EQ(after.substr(16 * 80), appended);
  // Both February checks, records 9 and 15, are marked in the same file that holds the other
  // desk's record, so neither writer undid the other's work.
  EXPECT_EQ(after[8 * 80 + 62], 'Y');
  EXPECT_EQ(after[14 * 80 + 62], 'Y');
}

}  // namespace
}  // namespace tb::test
