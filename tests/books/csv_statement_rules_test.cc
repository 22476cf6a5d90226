// CSV statements as downloaded: decimal commas, balances that must add up,
// the rows that are not bank lines, quotes left open, line ends of every
// kind, month names, indicator columns and the profile's keys for them.
#include <gtest/gtest.h>

#include <string>

#include "books/statement/csv_profile.h"
#include "books/statement/csv_statement.h"

namespace tb::books {
namespace {

// The keys are checked with EXPECT, since a fatal ASSERT cannot be used in a function that returns
// a value. A test with a misspelt key therefore fails here with the line of the problem, and still
// runs on with whatever profile came back.
CsvProfile Profile(const std::string& text) {
  const ProfileRead read = ParseProfile(text);
  EXPECT_TRUE(read.Ok()) << read.problem << " at line " << read.problem_line;
  return read.profile;
}

// Each text is read under one decimal mark, and several are tried under both. "1.400" is 1400
// whole units when the comma is the decimal mark, so 140000 cents, but is refused when the point
// is, because three digits follow the mark.
TEST(ParseCentsTest, EachDecimalMark) {
  constexpr DecimalMark kPoint = DecimalMark::kPoint;
  constexpr DecimalMark kComma = DecimalMark::kComma;
  const struct {
    const char* text;
    DecimalMark mark;
    // Whole cents, so the comparison is exact. No value means the text must be refused, which is
    // distinct from an amount of zero.
    std::optional<long long> cents;
  } cases[] = {
      {"-1.400,00", kComma, -140000},
      {"-630,79", kComma, -63079},
      {"1.234.567,89", kComma, 123456789},
      {"7,5", kComma, 750},
      {"1 400,00", kComma, 140000},
      {"1\xC2\xA0"
       "400,00 \xE2\x82\xAC",
       kComma, 140000},
      {"\xE2\x82\xAC -1.400,00", kComma, -140000},
      {"12,00 EUR", kComma, 1200},
      {"+3403,75", kComma, 340375},
      // Never a decimal comma taken for a thousands separator, nor the
      // other way round: 100 times too large or small is refused.
      {"-630,79", kPoint, std::nullopt},
      {"-1.400,00", kPoint, std::nullopt},
      {"1,400.00", kComma, std::nullopt},
      {"1.400", kPoint, std::nullopt},
      {"1.400", kComma, 140000},
      {"1,400", kPoint, 140000},
      {"1,0000.00", kPoint, std::nullopt},
      {"12,34,567.00", kPoint, std::nullopt},
      {"1,234.567", kPoint, std::nullopt},
      {"1,234 567.00", kPoint, std::nullopt},
      // Currency signs and codes, before or after, with the sign either
      // side of them.
      {"\xC2\xA3"
       "1,200.00",
       kPoint, 120000},
      {"-\xC2\xA3"
       "5.00",
       kPoint, -500},
      {"\xC2\xA3-5.00", kPoint, -500},
      {"CAD$1,043.19", kPoint, 104319},
      {"-CAD$12.00", kPoint, -1200},
      {"US$ 12.00", kPoint, 1200},
      {"USD 12.00", kPoint, 1200},
      {"(\xE2\x82\xAC"
       "12.00)",
       kPoint, -1200},
      {"1'400.00", kPoint, 140000},
      // A debit or credit word is no currency.
      {"12.00 CR", kPoint, std::nullopt},
      {"12.00 DR", kPoint, std::nullopt},
      {"$$5", kPoint, std::nullopt},
      {"EUR", kPoint, std::nullopt},
  };
  // The text is printed on failure because the line number is the same for every row of the table.
  for (const auto& c : cases) EXPECT_EQ(ParseCents(c.text, c.mark), c.cents) << c.text;
}

// The balances agree with the amounts, so only the decimal mark decides the result: 2206.31 -
// 630.79 = 1575.52, and 1575.52 + 12345.67 = 13921.19. Anyone changing an amount here must carry
// the change through the balances below it.
TEST(CsvStatementTest, DecimalCommaFilesReadToTheCent) {
  const std::string csv =
      "Buchungstag;Verwendungszweck;Betrag;Saldo\n"
      "02.12.2026;Miete;-1.400,00;2.206,31\n"
      "05.12.2026;Strom;-630,79;1.575,52\n"
      "09.12.2026;Gutschrift;12.345,67;13.921,19\n";
  // The decimal mark is left out on purpose: the same keys serve for the good read, which adds the
  // comma, and for the refused one, which does not.
  const std::string keys =
      "delimiter = semicolon\ndate = Buchungstag\ndate format = DD.MM.YYYY\namount = Betrag\n"
      "description = Verwendungszweck\nbalance = Saldo\n";
  const StatementRead read = ReadCsvStatement(csv, Profile(keys + "decimal mark = comma\n"));
  ASSERT_TRUE(read.Ok()) << read.problem << " at line " << read.problem_line;
  ASSERT_EQ(read.statement.lines.size(), 3u);
  EXPECT_EQ(read.statement.lines[0].cents, -140000);
  EXPECT_EQ(read.statement.lines[1].cents, -63079);
  EXPECT_EQ(read.statement.lines[2].cents, 1234567);
  EXPECT_EQ(read.statement.ending_balance, 1392119);
  // Read with a decimal point, the file is refused, never read 100 times
  // too large.
  const StatementRead wrong = ReadCsvStatement(csv, Profile(keys));
  EXPECT_FALSE(wrong.Ok());
  EXPECT_EQ(wrong.problem_line, 2) << wrong.problem;
  // The wording is pinned because it tells the user which key to add to the profile.
  EXPECT_NE(wrong.problem.find("is not an amount (is the decimal mark a comma? say 'decimal mark = comma')"),
            std::string::npos)
      << wrong.problem;
}

TEST(CsvStatementTest, AmountsMustAddUpToTheBalances) {
  // These keys are common to all the cases and, despite the variable's name, set no order. Unless
  // a case adds an order key, the order has to come from the dates or, within one day, from the
  // balances.
  const std::string oldest = "date = Date\namount = Amount\nbalance = Balance\n";
  const struct {
    const char* name;
    const char* profile;
    const char* csv;
    // Lines of the file are counted from 1 with the header included, which leaves 0 free to mean
    // that the file is accepted.
    long refused_line;  // 0: read
    // In cents, and compared only for files that are read. In the last case it rests on lines
    // without a balance: 89.00 + 5.00 + 6.00 = 100.00.
    std::optional<long long> ending;
  } cases[] = {
      {"oldest first", "", "Date,Amount,Balance\n01/05/2026,-10.00,90.00\n01/06/2026,5.00,95.00\n", 0, 9500},
      {"a balance off", "",
       "Date,Amount,Balance\n01/05/2026,-10.00,90.00\n01/06/2026,5.00,95.00\n01/07/2026,1.00,97.00\n", 4,
       std::nullopt},
      {"a line lost between", "",
       "Date,Amount,Balance\n01/05/2026,-10.00,90.00\n01/07/2026,1.00,91.00\n01/08/2026,1.00,97.00\n", 4,
       std::nullopt},
      {"newest first", "", "Date,Amount,Balance\n01/06/2026,5.00,95.00\n01/05/2026,-10.00,90.00\n", 0, 9500},
      {"newest first, one off", "",
       "Date,Amount,Balance\n01/07/2026,1.00,97.00\n01/06/2026,5.00,95.00\n01/05/2026,-10.00,90.00\n", 2,
       std::nullopt},
      {"one day, newest first by its balances", "",
       "Date,Amount,Balance\n01/06/2026,5.00,95.00\n01/06/2026,-10.00,90.00\n", 0, 9500},
      {"one day, the order said and wrong", "order = oldest first\n",
       "Date,Amount,Balance\n01/06/2026,5.00,95.00\n01/06/2026,-10.00,90.00\n", 3, std::nullopt},
      {"an opening balance row", "",
       "Date,Amount,Balance\n01/01/2026,,100.00\n01/05/2026,-10.00,90.00\n01/06/2026,5.00,95.00\n", 0, 9500},
      {"an opening balance the first line does not follow", "",
       "Date,Amount,Balance\n01/01/2026,,100.00\n01/05/2026,-10.00,80.00\n", 3, std::nullopt},
      // The ending balance is the last one given with the amounts after
      // it, never 0.00 for an empty cell.
      {"the last balance cell empty", "", "Date,Amount,Balance\n01/05/2026,-10.00,90.00\n01/06/2026,5.00,\n",
       0, 9500},
      {"balances only on some lines", "",
       "Date,Amount,Balance\n01/05/2026,-10.00,\n01/05/2026,-1.00,89.00\n01/06/2026,5.00,\n01/07/"
       "2026,6.00,100.00\n",
       0, 10000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StatementRead read = ReadCsvStatement(c.csv, Profile(oldest + c.profile));
    if (c.refused_line == 0) {
      ASSERT_TRUE(read.Ok()) << read.problem << " at line " << read.problem_line;
      EXPECT_EQ(read.statement.ending_balance, c.ending);
    } else {
      EXPECT_FALSE(read.Ok());
      EXPECT_EQ(read.problem_line, c.refused_line) << read.problem;
      // The reason is checked as well as the line, so that a row refused for some other cause,
      // such as a bad date, does not pass for a failed sum.
      EXPECT_NE(read.problem.find("do not add up"), std::string::npos) << read.problem;
    }
  }
}

// Headings, pending rows, a repeated header, totals and closing notes stand among two real bank
// lines. The pending rows must stay out of the sums too: with the card's -1.00 counted, the
// deposit would follow 89.00 and give 94.00, not the 95.00 stated.
TEST(CsvStatementTest, RowsThatAreNoBankLines) {
  const std::string profile = "date = Date\namount = Amount\nbalance = Balance\ndescription = Description\n";
  const std::string csv =
      "Checking account 1234\n"
      "Date,Description,Amount,Balance\n"
      "Pending\n"
      "01/31/2026,POS PURCHASE,-9.00,\n"
      "Posted\n"
      "01/05/2026,CHECK 3001,-10.00,90.00\n"
      "01/06/2026,CARD,-1.00,89.00,Pending\n"
      "Date,Description,Amount,Balance\n"
      "01/07/2026,DEPOSIT,5.00,95.00\n"
      "Total,,-5.00,\n"
      "Ending balance,,,95.00\n"
      "\"Figures are, as ever, subject to change\"\n"
      "Questions? Call us,,,\n";
  const StatementRead read = ReadCsvStatement(csv, Profile(profile));
  ASSERT_TRUE(read.Ok()) << read.problem << " at line " << read.problem_line;
  ASSERT_EQ(read.statement.lines.size(), 2u);
  EXPECT_EQ(read.statement.lines[0].place, 6);
  EXPECT_EQ(read.statement.lines[1].place, 9);
  // The statement ends on the last accepted line's date. The pending purchase of 31 January must
  // not move it.
  EXPECT_EQ(read.statement.end, (StatementDate{2026, 1, 7}));
  EXPECT_EQ(read.statement.ending_balance, 9500);

  // A line with an amount and a date that cannot be read, or a date and
  // neither an amount nor a balance, is never passed over as a note.
  for (const char* line :
       {"1/32/2026,DEPOSIT,5.00,95.00", "01/06/2026,DEPOSIT,,", "Deposit 01/06,DEPOSIT,5.00,"}) {
    const StatementRead bad = ReadCsvStatement(
        std::string("Date,Description,Amount,Balance\n01/05/2026,CHECK,-10.00,90.00\n") + line + "\n",
        Profile(profile));
    EXPECT_FALSE(bad.Ok()) << line;
    EXPECT_EQ(bad.problem_line, 3) << line << ": " << bad.problem;
  }
}

TEST(CsvStatementTest, AQuoteLeftOpenIsRefusedAtItsLine) {
  // No balance column is named, so a refusal in this test cannot come from the sums.
  const CsvProfile profile = Profile("date = Date\namount = Amount\ndescription = Description\n");
  // The check's quote is never closed: read as quoted to the next quote,
  // its line would vanish into one cell and the deposit take its date.
  const StatementRead open = ReadCsvStatement(
      "Date,Description,Amount\n01/05/2026,\"CHECK 3075,-1159.29\n01/06/2026,\"DEPOSIT\",500.00\n", profile);
  EXPECT_FALSE(open.Ok());
  // The line reported is the one where the quote opens, not the later line where the next quote
  // appears.
  EXPECT_EQ(open.problem_line, 2) << open.problem;
  EXPECT_NE(open.problem.find("quote"), std::string::npos) << open.problem;

  // A line break inside a cell's quotes is kept, as a blank: the row has
  // its cells only when read across the break.
  for (const char* end : {"\n", "\r\n", "\r"}) {
    const std::string csv = std::string("Date,Description,Amount") + end + "01/05/2026,\"CHECK 3075" + end +
                            "LUMBER YARD\",-1159.29" + end + "01/06/2026,DEPOSIT,500.00" + end;
    const StatementRead kept = ReadCsvStatement(csv, profile);
    ASSERT_TRUE(kept.Ok()) << kept.problem << " at line " << kept.problem_line;
    ASSERT_EQ(kept.statement.lines.size(), 2u);
    // The break becomes a single blank, also for the two-character line end.
    EXPECT_EQ(kept.statement.lines[0].description, "CHECK 3075 LUMBER YARD");
    EXPECT_EQ(kept.statement.lines[0].cents, -115929);
    EXPECT_EQ(kept.statement.lines[1].place, 4);
  }
}

// A quote opens a quoted cell only at the cell's start, after blanks if there are some; in 5" PIPE
// it is plain text. Within quotes a doubled quote gives one, a trailing delimiter gives a last
// empty cell, and a leading UTF-8 byte order mark is dropped.
TEST(SplitCsvTest, CellsAsSpreadsheetsWriteThem) {
  const struct {
    const char* text;
    std::vector<std::string> cells;
  } cases[] = {
      {"a,\"b,c\",d", {"a", "b,c", "d"}},
      {"a,5\" PIPE,d", {"a", "5\" PIPE", "d"}},
      {"\"say \"\"hi\"\"\",,", {"say \"hi\"", "", ""}},
      {"  \"x\",y", {"x", "y"}},
      {"a;b,c", {"a;b", "c"}},
      {"\xEF\xBB\xBF"
       "Date,Amount",
       {"Date", "Amount"}},
  };
  for (const auto& c : cases) {
    // SplitCsv reports through these two arguments; the problem stays empty when the text splits
    // cleanly.
    std::string problem;
    long line = 0;
    const std::vector<SplitRow> rows = SplitCsv(c.text, ',', problem, line);
    ASSERT_EQ(rows.size(), 1u) << c.text;
    EXPECT_EQ(rows[0].cells, c.cells) << c.text;
    EXPECT_TRUE(problem.empty()) << c.text;
  }
}

TEST(CsvStatementTest, EveryKindOfLineEnd) {
  const CsvProfile profile = Profile("date = Date\namount = Amount\n");
  for (const char* end : {"\n", "\r\n", "\r"}) {
    const std::string good =
        std::string("Date,Amount") + end + "01/05/2026,1.00" + end + "01/06/2026,2.00" + end;
    const StatementRead read = ReadCsvStatement(good, profile);
    ASSERT_TRUE(read.Ok()) << read.problem;
    ASSERT_EQ(read.statement.lines.size(), 2u);
    EXPECT_EQ(read.statement.lines[1].cents, 200);
    EXPECT_EQ(read.statement.lines[1].place, 3);
    // The last row has no line end, and must still be read and refused: 13/45 is no date with
    // either number as the month.
    const std::string bad = std::string("Date,Amount") + end + "01/05/2026,1.00" + end + "13/45/2026,2.00";
    EXPECT_EQ(ReadCsvStatement(bad, profile).problem_line, 3);
  }
}

TEST(CsvStatementTest, Utf16SaysSo) {
  // The little-endian byte order mark, after which each ASCII character below is followed by a
  // zero byte.
  std::string utf16 = "\xFF\xFE";
  for (const char c : std::string("Date,Amount\r\n01/05/2026,1.00\r\n")) {
    utf16 += c;
    // Added as a character, because appending the string literal "\0" would add nothing.
    utf16 += '\0';
  }
  // The text is tried with its byte order mark and without it, so recognising UTF-16 cannot depend
  // on the mark alone.
  for (const std::string& bytes : {utf16, utf16.substr(2)}) {
    const StatementRead read = ReadCsvStatement(bytes, Profile("date = Date\namount = Amount\n"));
    EXPECT_NE(read.problem.find("UTF-16"), std::string::npos) << read.problem;
    std::string problem;
    // Guessing a profile must give the same explanation as reading a statement, and offer no
    // profile.
    EXPECT_EQ(GuessProfile(bytes, problem), "");
    EXPECT_NE(problem.find("UTF-16"), std::string::npos) << problem;
  }
}

// MMM takes short and full names in several languages, with or without a dot, and D takes one
// digit or two. A shortened name must fit one month only: "Jui" could be juin or juillet. 31 Feb
// has a good month name but no such day.
TEST(CsvStatementTest, MonthNames) {
  const struct {
    const char* value;
    const char* format;
    std::optional<StatementDate> date;
  } cases[] = {
      {"02 Dec 2026", "DD MMM YYYY", StatementDate{2026, 12, 2}},
      {"02-DEC-26", "DD-MMM-YY", StatementDate{2026, 12, 2}},
      {"Dec 2, 2026", "MMM D, YYYY", StatementDate{2026, 12, 2}},
      {"December 31, 2026", "MMM D, YYYY", StatementDate{2026, 12, 31}},
      {"4 janv. 2027", "D MMM YYYY", StatementDate{2027, 1, 4}},
      {"15 juin 2026", "D MMM YYYY", StatementDate{2026, 6, 15}},
      {"15 Juli 2026", "D MMM YYYY", StatementDate{2026, 7, 15}},
      {"1 M\xC3\xA4rz 2026", "D MMM YYYY", StatementDate{2026, 3, 1}},
      {"1 mrt 2026", "D MMM YYYY", StatementDate{2026, 3, 1}},
      {"31 Okt 2026", "D MMM YYYY", StatementDate{2026, 10, 31}},
      {"2 d\xC3\xA9"
       "c. 2026",
       "D MMM YYYY", StatementDate{2026, 12, 2}},
      // Two months begin so, or none does.
      {"02 Ju 2026", "DD MMM YYYY", std::nullopt},
      {"02 Jui 2026", "DD MMM YYYY", std::nullopt},
      {"02 Dek 2026", "DD MMM YYYY", std::nullopt},
      {"31 Feb 2026", "DD MMM YYYY", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDate(c.value, c.format), c.date) << c.value;
}

// The indicator supplies the sign when the amount has none: a debit of 10.00 is -1000 cents and a
// credit of 5.00 is 500. A debit already written as -2.00 stays -200; negating it again would turn
// money out into money in.
TEST(CsvStatementTest, IndicatorColumns) {
  const struct {
    // Extra profile keys. Where there are none, the pair of words must be recognised without the
    // profile naming them; the last case names its own and matches them whatever their case.
    const char* keys;
    const char* debit;
    const char* credit;
  } cases[] = {
      {"", "Af", "Bij"},
      {"", "DR", "CR"},
      {"", "Debit", "Credit"},
      {"", "S", "H"},
      {"indicator values = Out/In\n", "out", "IN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.debit);
    const std::string profile = std::string("date = Date\namount = Amount\nindicator = Type\n") + c.keys;
    const std::string csv = std::string("Date,Type,Amount\n01/05/2026,") + c.debit + ",10.00\n01/06/2026," +
                            c.credit + ",5.00\n01/07/2026," + c.debit + ",-2.00\n";
    const StatementRead read = ReadCsvStatement(csv, Profile(profile));
    ASSERT_TRUE(read.Ok()) << read.problem;
    EXPECT_EQ(read.statement.lines[0].cents, -1000);
    EXPECT_EQ(read.statement.lines[1].cents, 500);
    EXPECT_EQ(read.statement.lines[2].cents, -200);
  }
  const StatementRead neither = ReadCsvStatement("Date,Type,Amount\n01/05/2026,Af,1.00\n01/06/2026,??,2.00\n",
                                                 Profile("date = Date\namount = Amount\nindicator = Type\n"));
  EXPECT_FALSE(neither.Ok());
  EXPECT_EQ(neither.problem_line, 3) << neither.problem;
}

// A question mark before a key, with or without a blank after it, marks the setting as still to be
// checked. The setting takes effect all the same, and the key is also listed in unchecked with its
// line.
TEST(CsvProfileTest, TheNewKeys) {
  const ProfileRead read = ParseProfile(
      "date = Datum\n?date format = DD MMM YYYY  # to check\namount = Bedrag\nindicator = Af Bij\n"
      "indicator values = Af/Bij\n? decimal mark = comma\norder = newest first\npending = Vorgemerkt\n");
  ASSERT_TRUE(read.Ok()) << read.problem;
  const CsvProfile& p = read.profile;
  EXPECT_EQ(p.date_format, "DD MMM YYYY");
  EXPECT_EQ(p.decimal_mark, DecimalMark::kComma);
  EXPECT_EQ(p.order, LineOrder::kNewestFirst);
  // The column name keeps its case, while the indicator values and pending words below are stored
  // in lower case.
  EXPECT_EQ(p.indicator->name, "Af Bij");
  EXPECT_EQ(p.debit_indicator, "af");
  EXPECT_EQ(p.credit_indicator, "bij");
  EXPECT_EQ(p.pending, std::vector<std::string>{"vorgemerkt"});
  ASSERT_EQ(read.unchecked.size(), 2u);
  EXPECT_EQ(read.unchecked[0].line, 2);
  EXPECT_EQ(read.unchecked[0].key, "date format");
  EXPECT_EQ(read.unchecked[1].line, 6);
  EXPECT_EQ(read.unchecked[1].key, "decimal mark");
  // A question mark inside a comment line marks nothing.
  EXPECT_TRUE(ParseProfile("date = D\namount = A\n# ?amount sign = debit positive\n").unchecked.empty());

  const struct {
    const char* text;
    // The line of the faulty key, or 0 when the fault lies in how keys combine, as with an
    // indicator beside debit and credit columns and no amount. "Af/af" is refused because the two
    // values are the same once case is ignored.
    long line;
  } refused[] = {
      {"date = D\namount = A\ndecimal mark = dot\n", 3},
      {"date = D\namount = A\norder = sideways\n", 3},
      {"date = D\namount = A\nindicator values = Af\n", 3},
      {"date = D\namount = A\nindicator values = Af/af\n", 3},
      {"date = D\ndebit = X\ncredit = Y\nindicator = T\n", 0},
      {"date = D\namount = A\ndate format = DD MMMM YYYY\n", 3},
  };
  for (const auto& c : refused) {
    const ProfileRead bad = ParseProfile(c.text);
    EXPECT_FALSE(bad.Ok()) << c.text;
    EXPECT_EQ(bad.problem_line, c.line) << c.text << ": " << bad.problem;
  }
}

}  // namespace
}  // namespace tb::books
