// Statement files read: OFX in its SGML and XML forms under far time zones
// and mixed character sets, CSV through profiles, and a draft profile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "books/statement/csv_profile.h"
#include "books/statement/csv_statement.h"
#include "books/statement/ofx_statement.h"
#include "tests/support/session.h"

namespace tb::books {
namespace {

// A header that says code page 1252 over a body in UTF-8 ("Café").
constexpr const char* kSgml =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
    "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
    "<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
    "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>071<ACCTID>1234<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n"
    "<BANKTRANLIST><DTSTART>20260101<DTEND>20260131\r\n"
    "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20260101<TRNAMT>-1043.19<FITID>A1<CHECKNUM>3001<NAME>CHECK "
    "3001</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20260131200000[-8:PST]<TRNAMT>349.00<FITID>A1<NAME>Caf\xC3\xA9 deposit"
    "</STMTTRN>\r\n"
    "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260131000000<TRNAMT>-36<FITID>A3<NAME>SERVICE CHARGE</STMTTRN>\r\n"
    "</BANKTRANLIST><LEDGERBAL><BALAMT>5012.33<DTASOF>20260131</LEDGERBAL></STMTRS></STMTTRNRS>"
    "</BANKMSGSRSV1></OFX>\r\n";

// Version 2, XML, declared UTF-8 with a body in code page 1252 ("Caf\xE9").
constexpr const char* kXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
    "<?OFX OFXHEADER=\"200\" VERSION=\"220\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" NEWFILEUID=\"NONE\"?>\n"
    "<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1</TRNUID><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></"
    "STATUS>\n"
    "<STMTRS><CURDEF>USD</CURDEF><BANKACCTFROM><BANKID>1</BANKID><ACCTID>99</ACCTID><ACCTTYPE>CHECKING</"
    "ACCTTYPE>"
    "</BANKACCTFROM>\n<BANKTRANLIST><DTSTART>20260101</DTSTART><DTEND>20260131</DTEND>\n"
    "<STMTTRN><TRNTYPE>CHECK</TRNTYPE><DTPOSTED>20260131</DTPOSTED><TRNAMT>-12.50</TRNAMT><FITID>x</FITID>"
    "<CHECKNUM>13001</CHECKNUM><NAME>Caf\xE9</NAME></STMTTRN>\n"
    "<STMTTRN><TRNTYPE>CREDIT</TRNTYPE><DTPOSTED>20260101120000</DTPOSTED><TRNAMT>7.00</TRNAMT><FITID>x</"
    "FITID>"
    "<NAME>Interest</NAME></STMTTRN>\n"
    "</BANKTRANLIST><LEDGERBAL><BALAMT>100.00</BALAMT><DTASOF>20260131</DTASOF></LEDGERBAL></STMTRS>"
    "</STMTTRNRS></BANKMSGSRSV1></OFX>\n";

// Sets TZ for one scope; the old value comes back after it.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    // The value is copied into a string before setenv runs, because the pointer from getenv may
    // not outlive a change of that variable. tzset then makes the C library take up the new zone.
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    // An empty old_ means TZ was unset or blank before, and both end as unset. The tzset after
    // either branch is needed too, or later tests would go on with this scope's zone.
    if (old_.empty()) {
      ::unsetenv("TZ");
    } else {
      ::setenv("TZ", old_.c_str(), 1);
    }
    ::tzset();
  }
  // A copy would put the old zone back a second time, at the end of its own scope, so copying is
  // ruled out.
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::string old_;
};

// The reader takes both a path and the bytes, so the same bytes are written to a real file first.
// The directory is a local that lives until the read is done.
StatementRead ReadOfx(const std::string& bytes) {
  test::TempDir dir;
  dir.Write("statement.ofx", bytes);
  return ReadOfxStatement(dir.path() + "/statement.ofx", bytes);
}

// The deposit posted at 20:00 on the 31st in PST is already 04:00 on 1 February in UTC, and a bare
// 20260101 taken as midnight UTC would fall on 31 December in UTC-11. Either conversion would move
// a line into another month, so the written date has to stand.
TEST(OfxStatementTest, DatesAreAsWrittenInEveryTimeZone) {
  // POSIX TZ signs run west-positive: <-11>11 is UTC-11, <+14>-14 UTC+14.
  for (const char* zone : {"UTC0", "<-11>11", "<+14>-14"}) {
    SCOPED_TRACE(zone);
    // The zone has to hold for both the SGML and the XML read below, and it is put back at the end
    // of each round before the next one is set.
    TimeZone tz(zone);
    const StatementRead sgml = ReadOfx(kSgml);
    ASSERT_TRUE(sgml.Ok()) << sgml.problem;
    const BankStatement& s = sgml.statement;
    // Two of the three transactions share the FITID A1, and both XML ones share x, so these counts
    // also show that a repeated id does not drop a line.
    ASSERT_EQ(s.lines.size(), 3u);
    EXPECT_EQ(s.lines[0].date, (StatementDate{2026, 1, 1}));
    // Late evening west of UTC is still the 31st.
    EXPECT_EQ(s.lines[1].date, (StatementDate{2026, 1, 31}));
    EXPECT_EQ(s.lines[2].date, (StatementDate{2026, 1, 31}));
    EXPECT_EQ(s.start, (StatementDate{2026, 1, 1}));
    EXPECT_EQ(s.end, (StatementDate{2026, 1, 31}));

    const StatementRead xml = ReadOfx(kXml);
    ASSERT_TRUE(xml.Ok()) << xml.problem;
    ASSERT_EQ(xml.statement.lines.size(), 2u);
    EXPECT_EQ(xml.statement.lines[0].date, (StatementDate{2026, 1, 31}));
    EXPECT_EQ(xml.statement.lines[1].date, (StatementDate{2026, 1, 1}));
  }
}

// Amounts become whole cents with the bank's sign: 5012.33 is 501233 and -1043.19 is -104319.
TEST(OfxStatementTest, AmountsChecksBalanceAndTexts) {
  const StatementRead sgml = ReadOfx(kSgml);
  ASSERT_TRUE(sgml.Ok()) << sgml.problem;
  const BankStatement& s = sgml.statement;
  EXPECT_EQ(s.ending_balance, 501233);
  EXPECT_EQ(s.lines[0].cents, -104319);
  EXPECT_EQ(s.lines[0].check_number, 3001);
  EXPECT_EQ(s.lines[1].cents, 34900);
  // The deposit has no CHECKNUM, and its number stays empty rather than 0.
  EXPECT_FALSE(s.lines[1].check_number);
  // The file says -36 without decimals, which is whole dollars and so -3600 cents.
  EXPECT_EQ(s.lines[2].cents, -3600);
  // Header 1252, body UTF-8: put back, not "CafÃ©".
  EXPECT_EQ(s.lines[1].description, "Caf\xC3\xA9 deposit");

  const StatementRead xml = ReadOfx(kXml);
  ASSERT_TRUE(xml.Ok()) << xml.problem;
  EXPECT_EQ(xml.statement.ending_balance, 10000);
  // The reader keeps all five digits; cutting 13001 down to 3001 is left to the matching.
  EXPECT_EQ(xml.statement.lines[0].check_number, 13001);
  EXPECT_EQ(xml.statement.lines[0].cents, -1250);
  // Declared UTF-8, written in 1252.
  EXPECT_EQ(xml.statement.lines[0].description, "Caf\xC3\xA9");
}

// The three are a file cut off in the middle, an OFX element with nothing in it, and a header with
// no body. Each has to come back as a problem, not as a statement without lines.
TEST(OfxStatementTest, FilesThatAreNoStatement) {
  for (const std::string& bytes : {std::string("OFXHEADER:100\r\n\r\n<OFX><BANKMSGSRSV1><STMTTRNRS>"),
                                   std::string("<OFX></OFX>"), std::string("OFXHEADER:100\r\n")}) {
    const StatementRead read = ReadOfx(bytes);
    EXPECT_FALSE(read.Ok()) << bytes;
  }
  // The check has to know both forms by their start, the plain header lines of SGML and the XML
  // declaration, and must turn a CSV away.
  EXPECT_TRUE(LooksLikeOfx(kSgml));
  EXPECT_TRUE(LooksLikeOfx(kXml));
  EXPECT_FALSE(LooksLikeOfx("Date,Amount\n"));
}

// A minus may stand before or after the amount, or brackets may stand for it, but (-1) uses two
// signs at once and is refused. A third decimal is refused too, not rounded. The limit counts
// cents: 9999999999999.99 has fifteen digits and passes, while 10000000000000 becomes sixteen with
// its cents and does not.
TEST(ParseCentsTest, AsBanksWriteThem) {
  const struct {
    const char* text;
    std::optional<long long> cents;
  } cases[] = {
      {"12.34", 1234},
      {"-12.34", -1234},
      {"(12.34)", -1234},
      {"$1,043.19", 104319},
      {"-$5", -500},
      {" 7.5 ", 750},
      {"12.34-", -1234},
      {"+3", 300},
      {"", std::nullopt},
      {"12.345", std::nullopt},
      {"1.2.3", std::nullopt},
      {"abc", std::nullopt},
      {"(-1)", std::nullopt},
      {"0.00", 0},
      // At most fifteen digits of cents, however they are written.
      {"9999999999999.99", 999999999999999},
      {"-9,999,999,999,999", -999999999999900},
      {"10000000000000", std::nullopt},
      {"250888888888888", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseCents(c.text), c.cents) << c.text;
}

// A lone E9 is not valid UTF-8, so it is read as code page 1252. Text encoded twice is undone by
// one step: C3 83 C2 A9 goes back to C3 A9. The euro sign must not be undone like that, since its
// 1252 form is the single byte 80, which is no valid UTF-8.
TEST(RepairedTextTest, OneCharacterSetWhateverTheHeaderSaid) {
  EXPECT_EQ(RepairedText("plain"), "plain");
  EXPECT_EQ(RepairedText("Caf\xE9"), "Caf\xC3\xA9");              // 1252 bytes
  EXPECT_EQ(RepairedText("Caf\xC3\xA9"), "Caf\xC3\xA9");          // UTF-8 as it is
  EXPECT_EQ(RepairedText("Caf\xC3\x83\xC2\xA9"), "Caf\xC3\xA9");  // UTF-8 read as 1252 once more
  EXPECT_EQ(RepairedText("\xE2\x82\xAC 5"), "\xE2\x82\xAC 5");    // a euro sign stays
  EXPECT_EQ(RepairedText("\x80 5"), "\xE2\x82\xAC 5");            // 1252's euro sign
}

// A function that returns a value cannot use ASSERT, so a refused profile is recorded as a failure
// and the caller goes on with whatever was parsed.
CsvProfile Profile(const std::string& text) {
  const ProfileRead read = ParseProfile(text);
  EXPECT_TRUE(read.Ok()) << read.problem << " at line " << read.problem_line;
  return read.profile;
}

// Both files tell of the same check and deposit in different layouts, so one set of expectations
// serves for both. A new case has to keep these dates, amounts and balance.
TEST(CsvStatementTest, Layouts) {
  const struct {
    const char* name;
    const char* profile;
    const char* csv;
  } cases[] = {
      {"one signed amount, header after two lines, quotes and a BOM",
       "skip = 2\ndate = Date\ndate format = MM/DD/YYYY\namount = Amount\ncheck = Check\n"
       "description = Description\nbalance = Balance\n",
       "\xEF\xBB\xBF"
       "First National Bank\r\nAccount 1234\r\nDate,Description,Check,Amount,Balance\r\n"
       "01/05/2026,\"CHECK 3001, LUMBER\",3001,\"(1,043.19)\",\"4,000.00\"\r\n"
       "1/31/2026,\"Deposit \"\"Carter\"\"\",,349.00,4349.00\r\n"},
      {"debit and credit columns, by number, no header, newest first, 1252",
       "header = no\ndelimiter = semicolon\ndate = 1\ndate format = DD.MM.YYYY\ndebit = 3\ncredit = 4\n"
       "check = 2\ndescription = 5\nbalance = 6\ncharset = CP1252\n",
       "31.01.2026;;;349.00;Caf\xE9;4349.00\n05.01.2026;3001;1043.19;;Lumber;4000.00\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StatementRead read = ReadCsvStatement(c.csv, Profile(c.profile));
    ASSERT_TRUE(read.Ok()) << read.problem << " at line " << read.problem_line;
    const BankStatement& s = read.statement;
    ASSERT_EQ(s.lines.size(), 2u);
    // Neither profile names a statement end, so the period runs from the earliest to the latest
    // line, whichever way the file is sorted.
    EXPECT_EQ(s.start, (StatementDate{2026, 1, 5}));
    EXPECT_EQ(s.end, (StatementDate{2026, 1, 31}));
    // The balance of the 31st stands in the last row of the first file and in the first row of the
    // second, so the closing one has to be found by order of date and not by position.
    EXPECT_EQ(s.ending_balance, 434900);
    // The second file lists the newest line first, so the check is picked out by having a number
    // and not by its index.
    const StatementLine& check = s.lines[0].check_number ? s.lines[0] : s.lines[1];
    const StatementLine& deposit = s.lines[0].check_number ? s.lines[1] : s.lines[0];
    // The same -104319 comes from "(1,043.19)" in a signed column and from a plain 1043.19 in a
    // debit column, which has to be turned negative.
    EXPECT_EQ(check.cents, -104319);
    EXPECT_EQ(check.check_number, 3001);
    EXPECT_EQ(check.date, (StatementDate{2026, 1, 5}));
    EXPECT_EQ(deposit.cents, 34900);
  }
}

// A comma inside quotes does not end the field, and a doubled quote inside them stands for one.
TEST(CsvStatementTest, DescriptionsKeepCommasAndQuotes) {
  const StatementRead read = ReadCsvStatement(
      "Date,Description,Amount\n01/05/2026,\"CHECK 3001, LUMBER\",-1.00\n01/06/2026,\"Say \"\"hi\"\"\",2\n",
      Profile("date = Date\namount = Amount\ndescription = Description\n"));
  ASSERT_TRUE(read.Ok()) << read.problem;
  EXPECT_EQ(read.statement.lines[0].description, "CHECK 3001, LUMBER");
  EXPECT_EQ(read.statement.lines[1].description, "Say \"hi\"");
  // This profile names no balance column, so the balance is empty, which is not the same as a
  // balance of zero.
  EXPECT_FALSE(read.statement.ending_balance);
}

TEST(CsvStatementTest, ProblemsNameTheirLine) {
  const std::string profile = "date = Date\namount = Amount\n";
  const struct {
    const char* csv;
    long line;
    const char* problem;
    // Cases that leave this out run with the two-line profile alone; the others have their text
    // appended to it, so it has to be whole profile lines.
    const char* extra_profile = "";
  } cases[] = {
      {"Date,Amount\n01/05/2026,1.00\n13/45/2026,2.00\n", 3, "does not fit the format"},
      {"Date,Amount\n01/05/2026,one\n", 2, "is not an amount"},
      {"Date,Amount\n01/05/2026,\"1.00\n", 2, "a quoted field is not closed"},
      {"When,Amount\n01/05/2026,1.00\n", 1, "the header row has no column 'Date'"},
      // A quote left open is the file's fault before any line's.
      {"Date,Amount\n01/05/2026,one\n01/06/2026,\"2.00\n", 3, "a quoted field is not closed"},
      // The header is looked for below the rows skipped, and a missing
      // column is told of the first row there.
      {"Date,Amount\nAccount 1234\nWhen,Amount\n", 2, "the header row has no column 'Date'", "skip = 1\n"},
      {"Date,Amount\n01/05/2026,1.00\n", 0, "no header row after the 2 lines the profile skips",
       "skip = 2\n"},
  };
  for (const auto& c : cases) {
    const StatementRead read = ReadCsvStatement(c.csv, Profile(profile + c.extra_profile));
    EXPECT_FALSE(read.Ok()) << c.csv;
    EXPECT_EQ(read.problem_line, c.line) << c.csv << ": " << read.problem;
    EXPECT_NE(read.problem.find(c.problem), std::string::npos) << c.csv << ": " << read.problem;
  }
}

// Rows above the header (an account line, a title of lines not yet
// booked, and the lines under it) and the header said again further down
// give no line.
TEST(CsvStatementTest, TheHeaderIsFoundBelowTitlesAndRepeats) {
  const StatementRead read = ReadCsvStatement(
      "Account 1234\nPending "
      "transactions\nDate,Amount\n01/05/2026,1.00\nPosted\nDate,Amount\n01/06/2026,2.00\n"
      "01/07/2026,3.00\n",
      Profile("date = Date\namount = Amount\n"));
  ASSERT_TRUE(read.Ok()) << read.problem;
  ASSERT_EQ(read.statement.lines.size(), 2u);
  EXPECT_EQ(read.statement.lines[0].cents, 200);
  EXPECT_EQ(read.statement.lines[0].place, 7);
  EXPECT_EQ(read.statement.lines[1].place, 8);
}

// A fault in one line is reported with that line's number. Faults of the profile as a whole give
// 0: no amount column, an amount beside debit and credit, or a column given by name when there is
// no header to find it in.
TEST(CsvProfileTest, RefusedProfilesSayWhy) {
  const struct {
    const char* text;
    long line;
  } cases[] = {
      {"date = Date\n", 0},
      {"date = Date\namount = A\ndebit = D\ncredit = C\n", 0},
      {"date = Date\namount = A\ncolour = red\n", 3},
      {"date = Date\namount = A\nskip = x\n", 3},
      {"date = Date\namount = A\ndate format = DD/MM\n", 3},
      {"header = no\ndate = Date\namount = 2\n", 0},
      {"date Date\n", 1},
  };
  for (const auto& c : cases) {
    const ProfileRead read = ParseProfile(c.text);
    EXPECT_FALSE(read.Ok()) << c.text;
    EXPECT_EQ(read.problem_line, c.line) << c.text << ": " << read.problem;
  }
}

// The header stands in the fourth row, yet the draft skips 0, because the reader finds a header
// below titles by itself. In 31/01/2026 the 31 cannot be a month, which settles DD/MM/YYYY. With
// debit and credit columns found, no amount column is named, since a profile with both is refused.
TEST(CsvProfileTest, GuessReadsTheHeaderRow) {
  std::string problem;
  const std::string draft = GuessProfile(
      "Bank of Springfield\nStatement for 1234\n\nPosted Date,Check Number,Description,Debit,Credit,Balance\n"
      "31/01/2026,,Deposit,,349.00,4349.00\n",
      problem);
  ASSERT_TRUE(problem.empty()) << problem;
  const CsvProfile p = Profile(draft);
  EXPECT_EQ(p.skip, 0) << draft;
  EXPECT_EQ(p.date->name, "Posted Date");
  EXPECT_EQ(p.date_format, "DD/MM/YYYY");
  EXPECT_EQ(p.check->name, "Check Number");
  EXPECT_EQ(p.debit->name, "Debit");
  EXPECT_EQ(p.credit->name, "Credit");
  EXPECT_EQ(p.description->name, "Description");
  EXPECT_EQ(p.balance->name, "Balance");
  EXPECT_FALSE(p.amount);

  // A first row of nothing but numbers offers no column names to guess from. The problem was seen
  // empty above, so any text in it now comes from this call.
  GuessProfile("1,2,3\n4,5,6\n", problem);
  EXPECT_FALSE(problem.empty());
}

// A draft is only useful if the profile parser takes it and the result reads the very file it was
// guessed from, so each draft here goes through both steps.
TEST(CsvProfileTest, GuessWritesOnlyWhatReadsBack) {
  std::string problem;
  const std::string csv = "Date,\"Amount\nin dollars\",Description\n01/31/2026,10.00,Deposit\n";
  const std::string draft = GuessProfile(csv, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  const CsvProfile p = Profile(draft);
  EXPECT_EQ(p.date->name, "Date") << draft;
  // The next check looks into the optional, so the test has to stop here if no amount column was
  // found.
  ASSERT_TRUE(p.amount) << draft;
  // The line break in the name is read as a blank, and the name so read
  // back.
  EXPECT_EQ(p.amount->name, "Amount in dollars") << draft;
  // The header in the file still has its line break while the profile has a blank, so the reader
  // has to fold the name in the same way to find the column.
  const StatementRead read = ReadCsvStatement(csv, p);
  ASSERT_TRUE(read.Ok()) << read.problem;
  EXPECT_EQ(read.statement.lines.at(0).cents, 1000);

  // A date separator that would start a comment.
  const std::string hashed = "Date,Amount,Description\n31#01#2026,5.00,Rent\n";
  // The draft gives the format with slashes although the file writes 31#01#2026, which keeps the #
  // out of the profile text. The read below still yields 31 January, so a slash in the format also
  // accepts that separator.
  const CsvProfile h = Profile(GuessProfile(hashed, problem));
  EXPECT_EQ(h.date_format, "DD/MM/YYYY");
  const StatementRead hashed_read = ReadCsvStatement(hashed, h);
  ASSERT_TRUE(hashed_read.Ok()) << hashed_read.problem;
  EXPECT_EQ(hashed_read.statement.lines.at(0).date, (StatementDate{2026, 1, 31}));
}

}  // namespace
}  // namespace tb::books
