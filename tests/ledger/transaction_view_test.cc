#include "ledger/transaction_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ledger/book_fixture.h"

namespace tb {
namespace {

using test::Padded;
using test::Session;

// A check on bank 1 to contractor 1.
TransactionRecord RentCheck() {
  return TransactionRecord{.month = 3,
                           .day = 5,
                           .description = "Office rent",
                           .payee = "Landlord Ltd",
                           .amount = 400,
                           .class_number = 1,
                           .contractor_number = 1,
                           .check_number = 123,
                           .cleared = "N",
                           .bank_number = 1,
                           .bank1_balance = 600,
                           .bank2_balance = 20};
}

TransactionRecord Deposit() {
  return TransactionRecord{.month = 3,
                           .day = 6,
                           .description = "Takings",
                           .payee = "",
                           .amount = 250,
                           .class_number = 2,
                           .check_number = 0,
                           .bank_number = 1,
                           .bank1_balance = 850,
                           .bank2_balance = 20};
}

TransactionRecord NonBank(int check_number) {
  return TransactionRecord{.month = 3,
                           .day = 7,
                           .description = "Depreciation",
                           .payee = "",
                           .amount = 75,
                           .class_number = 3,
                           .check_number = check_number,
                           .bank_number = 0,
                           .bank1_balance = 850,
                           .bank2_balance = 20};
}

// Twelve records, record i dated 12 March i.
std::vector<TransactionRecord> TwelveRecords() {
  std::vector<TransactionRecord> records;
  for (int i = 1; i <= 12; ++i) {
    TransactionRecord t = Deposit();
    t.day = i;
    t.description = "Record " + std::to_string(i);
    records.push_back(t);
  }
  return records;
}

struct ViewRun {
  explicit ViewRun(std::string_view keys, const std::vector<TransactionRecord>& records) : s(keys) {
    test::PrepareLedger(ledger, s, records);
    original = s.dir.Read("TRANSACT");
    result = s.Run([this](Console&) {
      view_transactions(ledger);
      return 0;
    });
  }
  Session s;
  Ledger ledger{s.con};
  std::string original;
  int result = 0;
};

std::string Row1(std::string_view description, std::string_view date, long record) {
  return Padded(description, 49) + std::string(date) + "Record Number " + std::to_string(record);
}

TEST(TransactionViewTest, RecordNumberOutsideTheBookIsAskedAgain) {
  ViewRun refused("13<ret>-1<ret>", TwelveRecords());
  EXPECT_EQ(refused.result, -1);
  EXPECT_EQ(refused.s.Rows(1, 3),
            "View Transaction\nEnter the number of the Transaction you want\nMaximum Record is  12");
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
  ViewRun non_bank("1<ret>", {NonBank(9)});
  EXPECT_EQ(non_bank.s.Rows(4, 7), "Class:  3 Transfer Neither Expense or Revenue\nNon Bank Transaction\n\n");
  ViewRun minus("1<ret>", {negative});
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
  ViewRun run("1<ret>C4<ret>55<ret>C8<ret>y0", {NonBank(7)});
  EXPECT_EQ(run.result, 0);
  std::string expected = run.original;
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
  ViewRun run("1<ret>C6<ret>32<ret>31<ret>C7<ret>13<ret>2<ret>", {RentCheck()});
  EXPECT_EQ(run.result, -1);
  std::string bytes = run.s.dir.Read("TRANSACT");
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[1], 31);
  EXPECT_EQ(bytes.substr(2), run.original.substr(2));
  EXPECT_EQ(run.s.Row(1), Row1("Office rent", "Feb 31 ", 1));
}

TEST(TransactionViewTest, NewDayIsInTheFileBeforeTheNextRecordShows) {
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
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], "Non Bank Transaction ");
  EXPECT_EQ(lines[5], "");

  ViewRun declined("1<ret>Dn0", {RentCheck()});
  EXPECT_EQ(declined.result, 0);
  EXPECT_EQ(declined.s.Printed(), "");
}

// Each correction rewrites only its own bytes. The fixture's amount and
// balances carry MBF mantissa bits below double precision, which must
// survive the rewrite.
TEST(TransactionCorrectionTest, EachChangeRewritesOnlyItsField) {
  struct Case {
    const char* keys;
    size_t offset;
    std::string bytes;
  };
  const std::vector<Case> cases{
      {"1<ret>Lease<ret>", 2, Padded("Lease", 25)},
      {"1<ret><ret>", 2, ""},
      {"2<ret>Acme Co<ret>", 27, Padded("Acme Co", 23)},
      {"2<ret><ret>", 27, ""},
      {"3<ret>2<ret>", 58, "\x02"},
      {"4<ret>0<ret>10001<ret>-40000<ret>456<ret>", 60, "\xC8\x01"},
      {"4<ret>-7<ret>", 60, "\xF9\xFF"},
      {"4<ret>10000<ret>", 60, "\x10\x27"},
      {"5<ret>2<ret>", 59, "\x02"},
      {"5<ret>-1<ret>b<ret>", 59, "\x02"},
      {"5<ret>0<ret>", 59, std::string(1, '\0')},
      {"6<ret>0<ret>32<ret>31<ret>", 1, "\x1F"},
      {"7<ret>13<ret>12<ret>", 0, "\x0C"},
      {"8<ret>y", 62, "Y"},
      {"9<ret>0<ret>", 0, ""},
  };
  for (const Case& c : cases) {
    Session s(std::string("1<ret>C") + c.keys + "0");
    Ledger ledger(s.con);
    test::PrepareLedger(ledger, s, {RentCheck(), Deposit()});
    std::string original = s.dir.Read("TRANSACT");
    original[50] = static_cast<char>(original[50] | 0x05);
    original[64] = static_cast<char>(original[64] | 0x03);
    original[72] = static_cast<char>(original[72] | 0x06);
    test::OpenBook(ledger, s, original);
    int result = s.Run([&](Console&) {
      view_transactions(ledger);
      return 0;
    });
    EXPECT_EQ(result, 0) << c.keys;
    std::string expected = original;
    expected.replace(c.offset, c.bytes.size(), c.bytes);
    EXPECT_EQ(s.dir.Read("TRANSACT"), expected) << c.keys;
  }
}

TEST(TransactionCorrectionTest, EnterAloneKeepsTheTextOnScreen) {
  ViewRun description("1<ret>C1<ret><ret>", {RentCheck()});
  EXPECT_EQ(description.s.Row(1), Row1("1 Office rent", "Mar 5 ", 1));
  EXPECT_EQ(description.ledger.book.current_transaction.description, Padded("Office rent", 25));

  ViewRun payee("1<ret>C2<ret><ret>", {RentCheck()});
  EXPECT_EQ(payee.s.Row(2), "2 Paid To: Landlord Ltd");
  EXPECT_EQ(payee.ledger.book.current_transaction.payee, Padded("Landlord Ltd", 23));
}

TEST(TransactionCorrectionTest, CheckAndClearedRedrawTheRecord) {
  ViewRun check("1<ret>C4<ret>77<ret>", {RentCheck()});
  EXPECT_EQ(check.s.Row(6), "Check Number  77 Not Cleared  Bank Balances     $600.00      $20.00");
  ViewRun cleared("1<ret>C8<ret>Y", {RentCheck()});
  EXPECT_EQ(cleared.s.Row(6), "Check Number  123 Check Cleared Bank Balances     $600.00      $20.00");
  ViewRun month("1<ret>C7<ret>11<ret>", {RentCheck()});
  EXPECT_EQ(month.s.Row(1), Row1("Office rent", "Nov 5 ", 1));
}

}  // namespace
}  // namespace tb
