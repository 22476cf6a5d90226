// December reconciled in the closed year's folder after the close, by main
// menu B and by tallybook statement --mark: the check found cashed there is
// no longer carried in the next book, whose opening rises by as much.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "book/year_end_records.h"
#include "books/books.h"
#include "ledger/ledger.h"
#include "ledger/reconciliation.h"
#include "storage/settings.h"
#include "tests/book/closed_year_fixture.h"
#include "tests/books/books_fixture.h"
#include "tests/ledger/book_fixture.h"

namespace tb {
namespace {

using test::ClosedYearBook;
using test::NextYearBook;
using test::ReadBookIn;

// December's statement of bank 1: check 101 paid, check 102 not yet, the
// takings of 12/28 deposited.
std::string DecemberOfx() {
  return "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
         "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n"
         "<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\n"
         "<STMTRS><CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>77<ACCTTYPE>CHECKING</BANKACCTFROM>\n"
         "<BANKTRANLIST><DTSTART>20261201<DTEND>20261231\n"
         "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20261214<TRNAMT>-200.00<FITID>1<CHECKNUM>101<NAME>CHECK</"
         "STMTTRN>\n"
         "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20261229<TRNAMT>300.00<FITID>2<NAME>DEPOSIT</STMTTRN>\n"
         "</BANKTRANLIST><LEDGERBAL><BALAMT>1080.00<DTASOF>20261231</LEDGERBAL></STMTRS></STMTTRNRS>"
         "</BANKMSGSRSV1></OFX>\n";
}

// Check 101 carried no more, the opening of bank 1 at 1030.00 + 50.00:
// the two records before the carried check hold 200.00 less, the others
// their balances as they were.
void ExpectCheck101FoundCashed(const std::string& company) {
  const std::vector<TransactionRecord> before = NextYearBook();
  const std::vector<TransactionRecord> next = ReadBookIn(company);
  ASSERT_EQ(next.size(), before.size());
  EXPECT_EQ(next[0].amount, 1080);
  EXPECT_EQ(next[2].check_number, -101);
  EXPECT_EQ(next[2].cleared, "Y");
  EXPECT_EQ(next[3].check_number, 102);
  EXPECT_EQ(next[3].cleared, "N");
  for (size_t n = 0; n < next.size(); ++n) {
    EXPECT_EQ(next[n].bank1_balance, before[n].bank1_balance - (n < 2 ? 200 : 0)) << "record " << n + 1;
    EXPECT_EQ(next[n].bank2_balance, before[n].bank2_balance) << "record " << n + 1;
  }
}

TEST(ClosedYearDesks, MainMenuBInTheClosedFolderReachesTheNextBook) {
  // Drive A, 31 December, the statement's balance, bank 1, the printer
  // key; check 101 cashed, 102 not; no payroll; the summary left.
  test::Session s("A12<ret>31<ret>1080<ret>1<ret>xYNNx");
  test::WriteClosedYearCompany(s.dir, ClosedYearBook(), NextYearBook());
  s.con.settings = SettingsForDirectory(s.dir.File(test::kClosedFolder));
  Ledger ledger(s.con);
  test::FillTables(ledger.tables, test::kBookTables);
  ASSERT_EQ(s.Run([&](Console&) {
    compare_bank_statement(ledger);
    return 0;
  }),
            0);
  EXPECT_EQ(s.Row(test::RowStarting(s, " Difference, Should be Zero")),
            " Difference, Should be Zero                    $0.00");
  EXPECT_EQ(ReadBookIn(s.dir.File(test::kClosedFolder))[2].cleared, "Y");
  ExpectCheck101FoundCashed(s.dir.path());
}

TEST(ClosedYearDesks, StatementMarkInTheClosedFolderReachesTheNextBook) {
  test::TempDir company;
  test::WriteClosedYearCompany(company, ClosedYearBook(), NextYearBook());
  const std::string closed = company.File(test::kClosedFolder);
  company.Write("2026/BANK", test::DemoFile("BANK"));
  company.Write("2026/CLASS", test::DemoFile("CLASS"));
  company.Write("2026/CONTRACT", test::DemoContract());
  company.Write("2026/dec.ofx", DecemberOfx());
  const test::BooksResult r =
      test::RunBooks({"--dir", closed, "statement", closed + "/dec.ofx", "--bank", "1", "--mark"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("      marked cleared: record 3\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" Difference, Should be Zero                    $0.00\n"), std::string::npos) << r.out;
  ExpectCheck101FoundCashed(company.path());
}

}  // namespace
}  // namespace tb
