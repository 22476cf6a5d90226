/*
 * Renders the demo banks' statements as the files a bank would hand out. Each statement is built
 * whole in memory, as OFX and, when it has lines, as CSV, and then written under a name taken from
 * its bank and closing month. Amounts stay in whole cents until they are formatted, so the running
 * balances are exact. A profile per bank describes the CSV layout, so the CSV writer and the
 * profile text have to change together.
 */
#include "demo/tool/bank_statements.h"

#include <cstdio>
#include <fstream>

namespace tb::demo {
namespace {

// The sign is printed apart from the digits because integer division would lose it on small
// amounts: -5 has magnitude 5 and gives "-0.05", where -5 / 100 is just 0.
std::string Cents(long long cents) {
  const long long magnitude = cents < 0 ? -cents : cents;
  char text[40];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", magnitude / 100, magnitude % 100);
  return text;
}

// The demo banks' account numbers, as their statements give them.
std::string AccountNumber(int bank) { return bank == 1 ? "1002003001" : "2004005002"; }

std::string OfxDate(int year, MonthDay date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, date.month, date.day);
  return text;
}

std::string CsvDate(int year, MonthDay date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month, date.day, year);
  return text;
}

// OFX text: the three characters SGML gives a meaning to, escaped.
std::string OfxText(const std::string& text) {
  // Built in one pass, so the "&" of an entity just added is not escaped again.
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

std::string CsvText(const std::string& text) {
  std::string out = "\"";
  // A quote inside the text is doubled, and commas need no care because the whole field is quoted.
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

void Write(const std::string& path, const std::string& bytes) {
  // Binary mode keeps the "\r\n" line ends as built, and a file left from an earlier run is
  // replaced.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw DemoError(path + ": cannot be written");
}

// Version 1, SGML: what most banks still send as .ofx or .qfx.
std::string Ofx(const BankStatementFile& s) {
  // Start, end and posting dates all take the statement's one year, so a period must not cross New
  // Year.
  std::string ofx =
      "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:UTF-8\r\nCHARSET:NONE\r\n"
      "COMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
      "<OFX>\r\n<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>" +
      OfxDate(s.year, s.end) +
      "<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>\r\n"
      "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
      "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>071000000<ACCTID>" +
      AccountNumber(s.bank) + "<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n<BANKTRANLIST><DTSTART>" +
      OfxDate(s.year, s.start) + "<DTEND>" + OfxDate(s.year, s.end) + "\r\n";
  int id = 0;
  for (const BankLine& line : s.lines) {
    // A check number decides before the sign does. A zero amount without one counts as CREDIT,
    // just as the CSV puts zero in its Credit column.
    const char* type = line.check_number > 0 ? "CHECK" : line.cents < 0 ? "DEBIT" : "CREDIT";
    // The id is the closing date plus the line's position, such as 20240331-1, so inserting or
    // reordering lines changes the ids of those that follow.
    ofx += std::string("<STMTTRN><TRNTYPE>") + type + "<DTPOSTED>" + OfxDate(s.year, line.posted) +
           "<TRNAMT>" + Cents(line.cents) + "<FITID>" + OfxDate(s.year, s.end) + "-" + std::to_string(++id);
    if (line.check_number > 0) ofx += "<CHECKNUM>" + std::to_string(line.check_number);
    ofx += "<NAME>" + OfxText(line.name) + "</STMTTRN>\r\n";
  }
  ofx += "</BANKTRANLIST><LEDGERBAL><BALAMT>" + Cents(s.ending_cents) + "<DTASOF>" + OfxDate(s.year, s.end) +
         "</LEDGERBAL>\r\n</STMTRS></STMTTRNRS></BANKMSGSRSV1>\r\n</OFX>\r\n";
  return ofx;
}

// The CSV as a bank's site offers it: a title line, then the header, then
// the lines oldest first with their running balance.
std::string Csv(const BankStatementFile& s) {
  // Works back to the opening balance: ending at 10000 with lines of +2500 and -1000 gives 8500.
  // The rows then show 110.00 and 100.00, the last one meeting the ending balance.
  long long balance = s.ending_cents;
  for (const BankLine& line : s.lines) balance -= line.cents;
  std::string csv = "Account " + AccountNumber(s.bank) + " statement " + CsvDate(s.year, s.start) + " to " +
                    CsvDate(s.year, s.end) + "\r\n";
  csv += "Date,Description,Check Number,Debit,Credit,Balance\r\n";
  for (const BankLine& line : s.lines) {
    balance += line.cents;
    // Debits are negated because their column already says the money went out. Exactly one of the
    // two amount columns is filled.
    csv += CsvDate(s.year, line.posted) + "," + CsvText(line.name) + "," +
           (line.check_number > 0 ? std::to_string(line.check_number) : "") + "," +
           (line.cents < 0 ? Cents(-line.cents) : "") + "," + (line.cents >= 0 ? Cents(line.cents) : "") +
           "," + Cents(balance) + "\r\n";
  }
  return csv;
}

// The column names must match the header row Csv writes, and skip = 1 its title line. The text
// ends on the comment about the account because WriteBankProfiles appends that setting right after
// it.
constexpr const char* kProfile =
    "# How the bank writes its CSV statements, for tallybook statement.\n"
    "# One title line comes before the header row.\n"
    "skip = 1\n"
    "header = yes\n"
    "delimiter = comma\n"
    "date = Date\n"
    "date format = MM/DD/YYYY\n"
    "# Money out and money in in columns of their own.\n"
    "debit = Debit\n"
    "credit = Credit\n"
    "check = Check Number\n"
    "description = Description\n"
    "balance = Balance\n"
    "charset = UTF-8\n"
    "# The statements run to the month's end.\n"
    "statement end = month end\n"
    "# The bank's account number, as its statements give it: a statement of\n"
    "# another account is refused.\n";

}  // namespace

// Bank 1 closing in March 2024 gives "bank1-2024-03.ofx". Two statements of one bank closing in
// the same month would share a name, and the later would replace the earlier.
std::string StatementFileName(const BankStatementFile& statement, const char* extension) {
  char text[64];
  std::snprintf(text, sizeof text, "bank%d-%04d-%02d.%s", statement.bank, statement.year, statement.end.month,
                extension);
  return text;
}

void WriteBankStatements(const std::string& out_dir, const std::vector<BankStatementFile>& statements) {
  for (const BankStatementFile& s : statements) {
    // Written even for a month without lines, since the OFX carries its period and ending balance
    // in fields of their own.
    Write(out_dir + "/" + StatementFileName(s, "ofx"), Ofx(s));
    // A month without a line has no CSV to offer: a CSV says its period
    // only through its lines.
    if (!s.lines.empty()) Write(out_dir + "/" + StatementFileName(s, "csv"), Csv(s));
  }
  WriteBankProfiles(out_dir);
}

void WriteBankProfiles(const std::string& out_dir) {
  for (const int bank : {1, 2}) {
    Write(out_dir + "/bank" + std::to_string(bank) + ".profile",
          std::string(kProfile) + "account = " + AccountNumber(bank) + "\n");
  }
}

}  // namespace tb::demo
