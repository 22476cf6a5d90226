/*
 * Drives view_transactions with scripted keys through ViewRun and checks the screen rows, the
 * printed lines and the bytes of the TRANSACT file. A result of 0 means the view returned, and -1
 * that the keys ran out while it still waited, which tells a view that was left from one still
 * open. Tests of corrections compare the file with the copy ViewRun took before the run, so an
 * unwanted change elsewhere in a record shows too.
 */
#include "ledger/transaction_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ledger/book_fixture.h"
#include "tests/ledger/view_fixture.h"

namespace tb {
namespace {

using test::Padded;
using test::Session;

using view_test::Deposit;
using view_test::NonBank;
using view_test::RentCheck;
using view_test::Row1;
using view_test::TwelveRecords;
using view_test::ViewRun;

TEST(TransactionViewTest, RecordNumberOutsideTheBookIsAskedAgain) {
  ViewRun refused("13<ret>-1<ret>", TwelveRecords());
  EXPECT_EQ(refused.result, -1);
  EXPECT_EQ(refused.s.Rows(1, 3),
            "View Transaction\nEnter the number of the Transaction you want\nMaximum Record is  12");
  // Refused numbers stay on the screen and each new field opens on the next row, so row 6 holds
  // the third one, still empty.
  EXPECT_TRUE(refused.s.Row(4).starts_with(">13")) << refused.s.Row(4);
  EXPECT_TRUE(refused.s.Row(5).starts_with(">-1")) << refused.s.Row(5);
  EXPECT_TRUE(refused.s.Row(6).starts_with(">___")) << refused.s.Row(6);

  ViewRun shown("13<ret>12<ret>", TwelveRecords());
  EXPECT_EQ(shown.s.Row(1), Row1("Record 12", "Mar 12 ", 12));
  EXPECT_EQ(shown.ledger.book.record_number, 12);

  ViewRun zero("13<ret>0<ret>", TwelveRecords());
  EXPECT_EQ(zero.result, 0);
}

TEST(TransactionViewTest, ZeroLeavesEvenAnEmptyBook) {
  // An empty field counts as 0. With no records, 3 and 1 are both refused and the question comes
  // again until the 0.
  for (const char* keys : {"0<ret>", "<ret>", "3<ret>1<ret>0<ret>"}) {
    ViewRun run(keys, {});
    EXPECT_EQ(run.result, 0) << keys;
    EXPECT_EQ(run.s.Row(1), "View Transaction") << keys;
  }
}

TEST(TransactionViewTest, SteppingOffEitherEndReturns) {
  struct Case {
    const char* keys;
    int result;
    long record_shown;
  };
  // From record 5, AAB goes to 6, 7 and back to 6. Stepping past 12 or below 1 returns and leaves
  // record_number at the last record shown, not at 13 or 0.
  for (const Case& c : {Case{"12<ret>A", 0, 12}, Case{"1<ret>b", 0, 1}, Case{"11<ret>a", -1, 12},
                        Case{"2<ret>B", -1, 1}, Case{"5<ret>AAB", -1, 6}, Case{"7<ret>0", 0, 7}}) {
    ViewRun run(c.keys, TwelveRecords());
    EXPECT_EQ(run.result, c.result) << c.keys;
    EXPECT_EQ(run.ledger.book.record_number, c.record_shown) << c.keys;
    std::string number = std::to_string(c.record_shown);
    EXPECT_EQ(run.s.Row(1), Row1("Record " + number, "Mar " + number + " ", c.record_shown)) << c.keys;
  }
}

TEST(TransactionViewTest, ShowsTheRecordOnSevenRows) {
  ViewRun check("1<ret>", {RentCheck()});
  EXPECT_EQ(check.s.Rows(1, 7), Row1("Office rent", "Mar 5 ", 1) +
                                    "\n"
                                    "Paid To:  Landlord Ltd\n"
                                    "      "
                                    "     $400.00\n"
                                    "Class:  1 Rent Expense\n"
                                    "First National\n"
                                    "Check Number  123 Not Cleared  Bank Balances     $600.00      $20.00\n"
                                    "Contractor: 1 Bob Builder");
  EXPECT_EQ(check.s.Rows(8, 10),
            "\n Options :     0 -  Return to Transaction Menu  C - Make Corrections\n"
            "  A -  Read Next Record  B - Back D - Print on Paper  E- Print Check");

  TransactionRecord cleared = RentCheck();
  cleared.cleared = "Y";
  TransactionRecord negative = RentCheck();
  negative.check_number = -4;
  ViewRun first("1<ret>", {cleared});
  EXPECT_EQ(first.s.Row(6), "Check Number  123 Check Cleared Bank Balances     $600.00      $20.00");
  ViewRun deposit("1<ret>", {Deposit()});
  EXPECT_EQ(deposit.s.Rows(5, 7), "First National\nDEPOSIT Bank Balances     $850.00      $20.00\n");
  // Bank 0 decides before the check number: the 9 is not shown, and neither are the balances.
  ViewRun non_bank("1<ret>", {NonBank(9)});
  EXPECT_EQ(non_bank.s.Rows(4, 7), "Class:  3 Transfer Neither Expense or Revenue\nNon Bank Transaction\n\n");
  ViewRun minus("1<ret>", {negative});
  // A negative check number is shown neither as a check nor as a deposit, so only the balances
  // remain on the row.
  EXPECT_EQ(minus.s.Row(6), " Bank Balances     $600.00      $20.00");
}

TEST(TransactionViewTest, ChecksOptionsDoNothingOnDepositsAndNonBankRecords) {
  // Each script ends in 0 at the options prompt; had E, 4 or 8 acted, its
  // question would have taken the 0 and the script would have run out.
  struct Case {
    TransactionRecord record;
    const char* keys;
  };
  for (const Case& c :
       {Case{Deposit(), "1<ret>E0"}, Case{Deposit(), "1<ret>C4<ret>0"}, Case{Deposit(), "1<ret>C8<ret>0"},
        Case{NonBank(0), "1<ret>E0"}, Case{NonBank(0), "1<ret>C4<ret>0"}, Case{NonBank(0), "1<ret>C8<ret>0"},
        Case{NonBank(7), "1<ret>e0"}}) {
    ViewRun run(c.keys, {c.record});
    EXPECT_EQ(run.result, 0) << c.keys;
    EXPECT_EQ(run.s.dir.Read("TRANSACT"), run.original) << c.keys;
    EXPECT_EQ(run.s.Printed(), "") << c.keys;
  }
}

TEST(TransactionViewTest, NonBankRecordWithACheckNumberTakesCorrectionsFourAndEight) {
  // Check number 7 is enough to open corrections 4 and 8 although no bank is set, while option E
  // stays closed to such a record.
  ViewRun run("1<ret>C4<ret>55<ret>C8<ret>y0", {NonBank(7)});
  EXPECT_EQ(run.result, 0);
  std::string expected = run.original;
  // The check number is two bytes at offset 60, low byte first: 55 is 0x37 and then 0x00. The
  // explicit length keeps the zero byte, which would otherwise end the string. Offset 62 holds the
  // cleared mark.
  expected.replace(60, 2, std::string("\x37\x00", 2));
  expected[62] = 'Y';
  EXPECT_EQ(run.s.dir.Read("TRANSACT"), expected);
}

TEST(TransactionViewTest, PrintedCheckShowsTheRecordAgain) {
  // Print: yes; new number: no; no street, no city line.
  ViewRun run(
      "1<ret>E"
      "yn<ret><ret>"
      "0",
      {RentCheck()});
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(test::Lines(run.s.Printed()).size(), 42u);
  EXPECT_EQ(run.s.Row(1), Row1("Office rent", "Mar 5 ", 1));
  EXPECT_EQ(run.s.Row(8), "");

  ViewRun declined(
      "1<ret>E"
      "n"
      "0",
      {RentCheck()});
  EXPECT_EQ(declined.result, 0);
  EXPECT_EQ(declined.s.Printed(), "");
}

TEST(TransactionViewTest, DayThirtyOneInFebruaryIsStored) {
  // Day and month are checked apart from each other: 32 and 13 are asked again, while 31 and then
  // 2 are stored, although together they are no real date. Bytes 0 and 1 hold month and day, and
  // the rest must stay as it was.
  ViewRun run("1<ret>C6<ret>32<ret>31<ret>C7<ret>13<ret>2<ret>", {RentCheck()});
  EXPECT_EQ(run.result, -1);
  std::string bytes = run.s.dir.Read("TRANSACT");
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[1], 31);
  EXPECT_EQ(bytes.substr(2), run.original.substr(2));
  EXPECT_EQ(run.s.Row(1), Row1("Office rent", "Feb 31 ", 1));
}

TEST(TransactionViewTest, NewDayIsInTheFileBeforeTheNextRecordShows) {
  // The script ends with the view still open on record 2, so the day must have been written before
  // that, not on leaving.
  ViewRun run("1<ret>C6<ret>15<ret>A", {RentCheck(), Deposit()});
  EXPECT_EQ(run.result, -1);
  EXPECT_EQ(run.s.dir.Read("TRANSACT")[1], 15);
  EXPECT_EQ(run.s.Row(1), Row1("Takings", "Mar 6 ", 2));
}

TEST(TransactionViewTest, PrintsTheRecordOnPaper) {
  ViewRun check("1<ret>Dy0", {RentCheck()});
  EXPECT_EQ(check.result, 0);
  EXPECT_EQ(test::Lines(check.s.Printed()),
            (std::vector<std::string>{
                Padded("Office rent", 49) + "Mar 5 Record Number 1 ",
                "Paid To:  " + Padded("Landlord Ltd", 23),
                "      "
                "     $400.00",
                "Class:  1 Rent Expense ",
                "First National",
                "Check Number  123 Not Cleared Yet Bank Balances     $600.00      $20.00",
                "Contractor: 1 " + Padded("Bob Builder", 30),
            }));

  ViewRun non_bank("1<ret>dY0", {NonBank(0)});
  std::vector<std::string> lines = test::Lines(non_bank.s.Printed());
  // Guards the indexes 4 and 5 below. A non-bank record prints no balances and no contractor, only
  // an empty last line.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], "Non Bank Transaction ");
  EXPECT_EQ(lines[5], "");

  ViewRun declined("1<ret>Dn0", {RentCheck()});
  EXPECT_EQ(declined.result, 0);
  EXPECT_EQ(declined.s.Printed(), "");
}

}  // namespace
}  // namespace tb
