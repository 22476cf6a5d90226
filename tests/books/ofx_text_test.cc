// The OFX file's own text: its shape checked before libofx reads it, and
// its amounts and dates as written.
#include "books/statement/ofx_text.h"

#include <gtest/gtest.h>

#include <string>

#include "books/statement/ofx_statement.h"
#include "tests/support/session.h"

namespace tb::books {
namespace {

// Everything before the first transaction: the header lines, the blank line that ends them, and
// the tags down to an open BANKTRANLIST. As SGML allows, single values have no closing tag.
constexpr const char* kHead =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\nCHARSET:1252\r\n"
    "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
    "<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
    "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>071<ACCTID>1234<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n"
    "<BANKTRANLIST><DTSTART>20260101<DTEND>20260131\r\n";
// Closes what kHead left open, innermost first. The balance has a thousands comma so that the
// tests of whole statements read one there too.
constexpr const char* kTail =
    "</BANKTRANLIST><LEDGERBAL><BALAMT>7,293.60<DTASOF>20260131</LEDGERBAL></STMTRS></STMTTRNRS>"
    "</BANKMSGSRSV1></OFX>\r\n";

// The day is padded to two digits because DTPOSTED needs eight in all: day 5 gives 20260105. The
// amount goes in exactly as given, so a test can pass a doubtful one.
std::string Transaction(const std::string& amount, int day = 5) {
  return "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>202601" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
         "<TRNAMT>" + amount + "<FITID>1<NAME>SHOP</STMTTRN>\r\n";
}

std::string Sgml(const std::string& transactions) { return kHead + transactions + kTail; }

// A mark followed by one or two last digits is the decimal mark, whichever of comma and point it
// is, and the other may then only part groups of three. "1,400" could be 1400 or 1.4 and has no
// value, while "1,400,000" is certain because a decimal mark cannot occur twice.
TEST(OfxAmountTest, AsBanksWriteThem) {
  const struct {
    const char* text;
    std::optional<long long> cents;
  } cases[] = {
      {"-1,400.00", -140000},
      {"7,293.60", 729360},
      {"1,234,567.89", 123456789},
      {"-630,79", -63079},
      {"-1.400,00", -140000},
      {"1.234.567,89", 123456789},
      {"-12.5", -1250},
      {"-36", -3600},
      {"+349.00", 34900},
      {" 12.00 ", 1200},
      {"-100.0000", -10000},
      {"1,400,000", 140000000},
      {"1.400.000", 140000000},
      // Neither reading is sure, or it is no amount.
      {"1,400", std::nullopt},
      {"12.345", std::nullopt},
      {"1,40.00", std::nullopt},
      {"1.400,000.00", std::nullopt},
      {"-,50", -50},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"12,00,000", std::nullopt},
      {"1.2.3", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(OfxAmountCents(c.text), c.cents) << c.text;
}

TEST(OfxShapeTest, AWholeFileGoesToLibofx) {
  EXPECT_TRUE(CheckOfxShape(Sgml(Transaction("-5.00"))).Ok());
  // XML, with its declaration, a comment and values closed.
  const std::string xml =
      "<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\"?>\n<!-- a <comment> -->\n<OFX><SIGNONMSGSRSV1><SONRS>"
      "<STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS><MEMO></MEMO><LANGUAGE/></SONRS>"
      "</SIGNONMSGSRSV1></OFX>\n\n";
  // The tag inside the comment must not be taken for an element, and neither the self-closed
  // LANGUAGE nor the blank lines after the end count against the file.
  EXPECT_TRUE(CheckOfxShape(xml).Ok()) << CheckOfxShape(xml).problem;
}

TEST(OfxShapeTest, AFileCutShortEndsEarlyWhereverItIsCut) {
  const std::string whole = Sgml(Transaction("-5.00") + Transaction("-6.00"));
  const size_t end = whole.rfind("</OFX>");
  // The cuts fall in the header, inside tags and inside values, and each leaves the closing OFX
  // tag incomplete. With all six characters of that tag the file is whole, even without its last
  // line break.
  for (size_t cut = 1; cut < end + 5; ++cut) {
    const OfxShape shape = CheckOfxShape(whole.substr(0, cut));
    ASSERT_FALSE(shape.Ok()) << cut;
    EXPECT_NE(shape.problem.find("ends early"), std::string::npos) << cut << shape.problem;
  }
  EXPECT_TRUE(CheckOfxShape(whole.substr(0, end + 6)).Ok());
}

TEST(OfxShapeTest, WhatNoStatementIsIsRefused) {
  std::string deep;
  // OFX itself is the first level, so this many more inside it is one level too deep.
  for (int i = 0; i < kDeepestOfxNesting; ++i) deep += "<A>";
  std::string values;
  // Counting up to and including the limit gives one value too many, 201; the transactions below
  // go one over in the same way.
  for (int i = 0; i <= kMostOfxValuesInOne; ++i) values += "<MEMO>x\n";
  std::string many;
  for (long i = 0; i <= kMostOfxTransactions; ++i) many += "<STMTTRN></STMTTRN>";
  std::string elements;
  // Opening and closing tags both count towards this limit: 1,000,001 pairs make 2,000,002.
  for (long i = 0; i <= kMostOfxElements / 2; ++i) elements += "<A></A>";
  const struct {
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"<OFX>" + deep + "</OFX>", "nest more than 32 deep"},
      {Sgml("<STMTTRN>" + values + "</STMTTRN>"), "<STMTTRN> holds more than 200 values"},
      {Sgml(values), "<BANKTRANLIST> holds more than 200 values"},
      {Sgml(many), "more than 50000 transactions"},
      {Sgml(elements), "more than 2000000 elements"},
  };
  for (const auto& c : cases) {
    const OfxShape shape = CheckOfxShape(c.bytes);
    EXPECT_NE(shape.problem.find(c.problem), std::string::npos) << c.problem << ": " << shape.problem;
    EXPECT_GT(shape.problem_line, 0) << c.problem;
  }
  // Just inside every limit.
  std::string shallow;
  // With OFX itself this is exactly 32 levels. The inner tags are never closed, and the closing
  // OFX tag ends them all.
  for (int i = 0; i < kDeepestOfxNesting - 1; ++i) shallow += "<A>";
  EXPECT_TRUE(CheckOfxShape("<OFX>" + shallow + "</OFX>").Ok());
  // One "<MEMO>x" with its line break is eight characters, so this takes off one value and leaves
  // the 200 allowed.
  values.resize(values.size() - 8);
  EXPECT_TRUE(CheckOfxShape(Sgml("<STMTTRN>" + values + "</STMTTRN>")).Ok());
}

TEST(OfxStatementTextTest, EachStatementsValuesInFileOrder) {
  // The second statement stands after the first one's closing tags, so its values must be kept
  // apart by STMTRS alone.
  const std::string two = Sgml(Transaction("-1,400.00", 3) + Transaction("20.00", 31)) +
                          "<STMTRS><ACCTID>99" + "<BANKTRANLIST><DTSTART>20260201<DTEND>20260228\r\n" +
                          Transaction("-2.00", 9) +
                          "</BANKTRANLIST><LEDGERBAL><BALAMT>1.00</LEDGERBAL></STMTRS>";
  const std::vector<OfxStatementText> texts = OfxStatementTexts(two);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].account, "1234");
  // The texts stay as written, commas included. Amounts and posting dates are lists in step: the
  // same index is the same transaction.
  EXPECT_EQ(texts[0].amounts, (std::vector<std::string>{"-1,400.00", "20.00"}));
  EXPECT_EQ(texts[0].posted, (std::vector<std::string>{"20260103", "20260131"}));
  EXPECT_EQ(texts[0].ledger_balance, "7,293.60");
  EXPECT_EQ(texts[0].end, "20260131");
  EXPECT_EQ(texts[1].account, "99");
  EXPECT_EQ(texts[1].amounts, (std::vector<std::string>{"-2.00"}));
  EXPECT_EQ(texts[1].start, "20260201");
  EXPECT_EQ(texts[1].ledger_balance, "1.00");
}

// ReadOfxStatement takes both the path and the bytes, so the file has to hold just those bytes.
// The directory lasts only for this call.
StatementRead ReadOfx(const std::string& bytes) {
  test::TempDir dir;
  dir.Write("statement.ofx", bytes);
  return ReadOfxStatement(dir.path() + "/statement.ofx", bytes);
}

// Each amount is judged by itself, so a point and a comma as decimal mark may stand in one file.
TEST(OfxStatementTest, AmountsWithThousandsAreReadToTheCent) {
  const StatementRead read = ReadOfx(Sgml(Transaction("-1,400.00") + Transaction("-630,79")));
  ASSERT_TRUE(read.Ok()) << read.problem;
  ASSERT_EQ(read.statement.lines.size(), 2u);
  EXPECT_EQ(read.statement.lines[0].cents, -140000);
  EXPECT_EQ(read.statement.lines[1].cents, -63079);
  EXPECT_EQ(read.statement.ending_balance, 729360);
}

TEST(OfxStatementTest, AmountsInDoubtOrAFileCutShortAreRefused) {
  const StatementRead doubt = ReadOfx(Sgml(Transaction("-1,400")));
  // One doubtful amount refuses the statement, and the message counts transactions from 1.
  EXPECT_EQ(doubt.problem, "transaction 1: the amount '-1,400' cannot be read for certain");
  const std::string whole = Sgml(Transaction("-5.00") + Transaction("-6.00"));
  // Cuts just before the second transaction: the inner search finds the first amount, the outer
  // one the next opening tag. No tag or value is broken there, yet the file must be refused, or a
  // transaction would be missing unnoticed.
  const StatementRead cut = ReadOfx(whole.substr(0, whole.find("<STMTTRN>", whole.find("-5.00"))));
  EXPECT_NE(cut.problem.find("the file ends early"), std::string::npos) << cut.problem;
}

}  // namespace
}  // namespace tb::books
