/*
 * Runs the bank statement comparison as a whole dialogue and checks the paper, the screen and the
 * bytes of TRANSACT and Payck afterwards. The keys follow the dialogue: drive, month, day,
 * balance, bank, a key for the printer, one answer for each open check of the period, Y or N for
 * payroll, one answer for each open payroll check, and a key to leave the summary. A missing or
 * extra answer shifts those after it, so the scripts must match the books exactly. Reconciliation
 * does the run in its constructor, Dialogue writes the keys up to the printer, and Summary builds
 * the expected closing lines.
 */
#include "ledger/reconciliation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ledger/book_fixture.h"
#include "tests/ledger/payck_fixture.h"

namespace tb {
namespace {

using test::Padded;
using test::PayrollCheck;
using test::Session;
using Lines = std::vector<std::string>;

// Two banks across a statement dated 28 February. Record 10 (bank 2, after
// the date) stands before record 11 (bank 1, on the date), and record 14
// is dated before the statement but lies after records 12 and 13, which
// are dated after it.
std::vector<TransactionRecord> TwoBanks() {
  // Each record carries the balance of both banks after it. A check number of 0 on a bank is a
  // deposit, and a record without a bank moves neither balance, as record 8 shows. Cleared is "N"
  // where it is not given. Change an amount and the balances of the later records, and the figures
  // in the tests, must follow.
  return {
      TransactionRecord{.month = 1,
                        .day = 5,
                        .description = "Opening deposit",
                        .payee = "Bank",
                        .amount = 1000,
                        .class_number = 1,
                        .bank_number = 1,
                        .bank1_balance = 1000},  // 1
      TransactionRecord{.month = 1,
                        .day = 10,
                        .description = "Rent",
                        .payee = "Landlord",
                        .amount = 200,
                        .class_number = 1,
                        .check_number = 101,
                        .cleared = "Y",
                        .bank_number = 1,
                        .bank1_balance = 800},  // 2
      TransactionRecord{.month = 1,
                        .day = 12,
                        .description = "Savings deposit",
                        .payee = "",
                        .amount = 500,
                        .class_number = 1,
                        .bank_number = 2,
                        .bank1_balance = 800,
                        .bank2_balance = 500},  // 3
      TransactionRecord{.month = 2,
                        .day = 3,
                        .description = "Paper",
                        .payee = "Stationer",
                        .amount = 150,
                        .class_number = 1,
                        .check_number = 102,
                        .bank_number = 1,
                        .bank1_balance = 650,
                        .bank2_balance = 500},  // 4
      TransactionRecord{.month = 2,
                        .day = 5,
                        .description = "Insurance",
                        .payee = "Insurer",
                        .amount = 75,
                        .class_number = 1,
                        .check_number = 201,
                        .bank_number = 2,
                        .bank1_balance = 650,
                        .bank2_balance = 425},  // 5
      TransactionRecord{.month = 2,
                        .day = 10,
                        .description = "Supplies",
                        .payee = "Office Mart",
                        .amount = 50,
                        .class_number = 1,
                        .check_number = 103,
                        .bank_number = 1,
                        .bank1_balance = 600,
                        .bank2_balance = 425},  // 6
      TransactionRecord{.month = 2,
                        .day = 15,
                        .description = "Refund",
                        .payee = "Shop",
                        .amount = 30,
                        .class_number = 1,
                        .check_number = -7,
                        .bank_number = 1,
                        .bank1_balance = 600,
                        .bank2_balance = 425},  // 7
      TransactionRecord{.month = 2,
                        .day = 20,
                        .description = "Depreciation",
                        .payee = "",
                        .amount = 99,
                        .class_number = 1,
                        .bank1_balance = 600,
                        .bank2_balance = 425},  // 8
      TransactionRecord{.month = 2,
                        .day = 28,
                        .description = "Takings",
                        .payee = "",
                        .amount = 300,
                        .class_number = 1,
                        .bank_number = 1,
                        .bank1_balance = 900,
                        .bank2_balance = 425},  // 9
      TransactionRecord{.month = 3,
                        .day = 1,
                        .description = "Fees",
                        .payee = "Savings bank",
                        .amount = 40,
                        .class_number = 1,
                        .check_number = 202,
                        .bank_number = 2,
                        .bank1_balance = 900,
                        .bank2_balance = 385},  // 10
      TransactionRecord{.month = 2,
                        .day = 28,
                        .description = "Stamps",
                        .payee = "Post office",
                        .amount = 5,
                        .class_number = 1,
                        .check_number = 106,
                        .bank_number = 1,
                        .bank1_balance = 895,
                        .bank2_balance = 385},  // 11
      TransactionRecord{.month = 3,
                        .day = 2,
                        .description = "Phone",
                        .payee = "Telco",
                        .amount = 100,
                        .class_number = 1,
                        .check_number = 104,
                        .bank_number = 1,
                        .bank1_balance = 795,
                        .bank2_balance = 385},  // 12
      TransactionRecord{.month = 3,
                        .day = 3,
                        .description = "Takings",
                        .payee = "",
                        .amount = 250,
                        .class_number = 1,
                        .bank_number = 1,
                        .bank1_balance = 1045,
                        .bank2_balance = 385},  // 13
      TransactionRecord{.month = 2,
                        .day = 25,
                        .description = "Late entry",
                        .payee = "Grocer",
                        .amount = 20,
                        .class_number = 1,
                        .check_number = 105,
                        .bank_number = 1,
                        .bank1_balance = 1025,
                        .bank2_balance = 385},  // 14
      TransactionRecord{.month = 3,
                        .day = 4,
                        .description = "Interest",
                        .payee = "",
                        .amount = 60,
                        .class_number = 1,
                        .bank_number = 2,
                        .bank1_balance = 1025,
                        .bank2_balance = 445},  // 15
  };
}

// The book's bytes, with record 4 as another program might have left it: a
// class byte beyond the table and an amount using all 56 mantissa bits.
std::string TwoBanksBytes() {
  std::string bytes = test::EncodeBook(TwoBanks());
  // Records have 80 bytes, so record 4 starts at byte 240.
  const size_t record4 = 3 * 80;
  // Byte 58 of a record is the class number; 150 has no entry in the tables, and the comparison
  // must neither fail on it nor replace it.
  bytes[record4 + 58] = static_cast<char>(150);
  // Byte 50 is the first of the amount's eight, and 0x05 sets two of its lowest bits. A double has
  // 53 significant bits, so an amount decoded and stored again would lose them, and the byte
  // comparison would show it. The printed amount is still 150.00.
  bytes[record4 + 50] = static_cast<char>(bytes[record4 + 50] | 0x05);
  return bytes;
}

// Builds the ledger, writes the files and runs the dialogue, all in the constructor, so a test has
// just the results to check. The result is 0 when the comparison returned and -1 when it was still
// waiting for a key.
struct Reconciliation {
  Reconciliation(std::string_view keys, const std::string& transact, const std::string* payck = nullptr)
      : s(keys) {
    // Gives the dialogue its bank names, which the bank question shows.
    test::FillTables(ledger.tables, test::kBookTables);
    // As the date screen leaves it: late enough in the year that every
    // payroll fixture is of this year.
    ledger.today = {31, 12, 2026};
    // The files have to be in place before Run, since the comparison reads them from the session's
    // folder.
    s.dir.Write("TRANSACT", transact);
    // Without a Payck argument no file is written, which suits the tests that decline payroll.
    if (payck) s.dir.Write("Payck", *payck);
    result = s.Run([this](Console&) {
      compare_bank_statement(ledger);
      return 0;
    });
  }
  Lines Printed() { return test::Lines(s.Printed()); }
  // The screen rows from the first summary row on, trimmed.
  Lines ScreenSummary() const {
    // RowStarting gives 0 when no row starts with the text; the loop then adds nothing and the
    // comparison fails on an empty list.
    int first = test::RowStarting(s, " Bank Balance on Computer Statement Date");
    Lines rows;
    // At most twelve rows, and none past row 25, the last of the screen.
    for (int row = first; first > 0 && row < first + 12 && row <= 25; ++row) rows.push_back(s.Row(row));
    return rows;
  }
  // Declared before the ledger, which is built on its console, and so also destroyed after it.
  Session s;
  Ledger ledger{s.con};
  int result = 0;
};

struct Figures {
  const char* computer_balance;
  const char* checks_not_cashed;
  const char* payroll_not_cashed;
  const char* adjusted;
  const char* statement;
  const char* difference;
  const char* deposits_after;
  const char* checks_after;
  const char* payroll_after;
  const char* current;
};

// The twelve summary lines; amounts are given as their 12 printed columns.
Lines Summary(const Figures& f) {
  // The width check guards the test's own data: a blank too few in an amount is reported here, by
  // its text, and not as a puzzling difference in a whole line.
  auto line = [](const char* label, const char* amount) {
    std::string text = std::string(label) + amount;
    EXPECT_EQ(std::string(amount).size(), 12u) << amount;
    return text;
  };
  // The fifth line is a single blank and the eighth is empty. The paper keeps that difference, so
  // they must not be made alike.
  return {
      line(" Bank Balance on Computer Statement Date", f.computer_balance),
      line(" + Checks not cashed                    ", f.checks_not_cashed),
      line(" + Payroll Checks not cashed            ", f.payroll_not_cashed),
      line(" Adjusted Balance                       ", f.adjusted),
      " ",
      line(" Bank Statement                         ", f.statement),
      line(" Difference, Should be Zero             ", f.difference),
      "",
      line(" Deposits after statement date          ", f.deposits_after),
      line(" Checks withdrawn after statement date  ", f.checks_after),
      line(" Payroll Checks after statement date    ", f.payroll_after),
      line(" Current Balance if no difference       ", f.current),
  };
}

// Screen rows come back without trailing blanks, so the printed lines are cut the same way. In a
// line of blanks nothing is found, and npos + 1 wraps to 0, which erases it all.
Lines Trimmed(Lines lines) {
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  return lines;
}

// Puts the lines before the summary and the summary itself into one list, so the paper is compared
// as a whole and an extra line anywhere shows.
Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The last screen row that equals the text, or 0.
int LastRowOf(const Session& s, std::string_view text) {
  // Searched from the bottom, because the same question can stand on several rows.
  for (int row = 25; row >= 1; --row) {
    if (s.Row(row) == text) return row;
  }
  return 0;
}

// One letter for each record, in book order, taken from byte 62 of every 80. Comparing the letters
// shows at once which record was marked.
std::string ClearedFlags(const std::string& transact) {
  std::string flags;
  for (size_t at = 62; at < transact.size(); at += 80) flags += transact[at];
  return flags;
}

// Drive A, 28 February, the balance, the bank, the printer key.
std::string Dialogue(std::string_view balance, int bank) {
  // Dialogue("980.00", 1) gives A, 2, 28, 980.00 and 1, with Enter after each but the first, then
  // the x that starts the printing.
  return "A2<ret>28<ret>" + std::string(balance) + "<ret>" + std::to_string(bank) + "<ret>x";
}

// The key that leaves the summary on the screen for the main menu.
constexpr const char* kLeaveSummary = "x";

// Follows one statement through all its parts: the questions, the list on paper, the sums, the
// screen and the one byte written back. Record 2 is already cleared and is not asked about.
TEST(Reconciliation, BalancesBankOne) {
  // Checks 102 (Y), 103 (N), -7 (N), 106 (N), and 105 (N), which is dated
  // before the statement though stored after two records dated after it;
  // payroll declined.
  const std::string original = TwoBanksBytes();
  // Five answers for the checks and a sixth for payroll. Had another check been asked about, the
  // keys would run out and the result would be -1.
  Reconciliation r(Dialogue("980.00", 1) + "YNNNNN" + kLeaveSummary, original);
  ASSERT_EQ(r.result, 0);

  // The balance on 28 February: record 14's less what records 12 and 13
  // moved (-100 + 250).
  const Lines summary = Summary({.computer_balance = "     $875.00",
                                 .checks_not_cashed = "     $105.00",
                                 .payroll_not_cashed = "       $0.00",
                                 .adjusted = "     $980.00",
                                 .statement = "     $980.00",
                                 .difference = "       $0.00",
                                 .deposits_after = "     $250.00",
                                 .checks_after = "     $100.00",
                                 .payroll_after = "       $0.00",
                                 .current = "    $1025.00"});
  // The list is in book order, so 105 of 25 February comes after 106 of the 28th. The checks add
  // up to 50 + 30 + 5 + 20 = 105.00. The deposit of the last day is printed as a reminder and
  // enters no sum of checks. Check -7 starts in the first column because its sign takes the place
  // of the blank before the others.
  EXPECT_EQ(r.Printed(),
            Join({{"Checks Not Cleared:",
                   " 103  10 Feb" + Padded("Supplies", 25) + Padded("Office Mart", 23) + "      $50.00",
                   "-7  15 Feb" + Padded("Refund", 25) + Padded("Shop", 23) + "      $30.00",
                   " Deposit last day of period. Is it on bank statement?      $300.00",
                   " 106  28 Feb" + Padded("Stamps", 25) + Padded("Post office", 23) + "       $5.00",
                   " 105  25 Feb" + Padded("Late entry", 25) + Padded("Grocer", 23) + "      $20.00", ""},
                  summary}));
  EXPECT_EQ(r.ScreenSummary(), Trimmed(summary));
  // The running totals shown during the walk have labels and spacing of their own, apart from
  // those of the summary.
  EXPECT_EQ(r.s.Row(test::RowStarting(r.s, " Deposits after statement date ")),
            " Deposits after statement date      $250.00");
  EXPECT_EQ(r.s.Row(test::RowStarting(r.s, " Checks after statement date ")),
            " Checks after statement date        $100.00");

  // Only the cleared byte of record 4 changed; its odd class and amount
  // bytes are as they were.
  std::string expected = original;
  // Byte 62 of record 4, the cleared letter. Comparing the whole file also shows that no balance
  // was rewritten.
  expected[3 * 80 + 62] = 'Y';
  EXPECT_EQ(r.s.dir.Read("TRANSACT"), expected);
  // Record 2 had its Y before the run; record 4 is the one answered Y.
  EXPECT_EQ(ClearedFlags(r.s.dir.Read("TRANSACT")), "NYNYNNNNNNNNNNN");
}

// The last balance of bank 2 is 445.00. Taking off the later deposit of 60 and putting back the
// later check of 40 gives 425.00 on the statement's day, and 425 + 75 = 500.00.
TEST(Reconciliation, BalancesBankTwo) {
  // Check 201 not cleared; the bank 1 records count nowhere.
  const std::string original = TwoBanksBytes();
  // One answer for check 201 and one for payroll. Check 202 is dated 1 March, after the statement,
  // and gets no question.
  Reconciliation r(Dialogue("500", 2) + "NN" + kLeaveSummary, original);
  ASSERT_EQ(r.result, 0);

  const Lines summary = Summary({.computer_balance = "     $425.00",
                                 .checks_not_cashed = "      $75.00",
                                 .payroll_not_cashed = "       $0.00",
                                 .adjusted = "     $500.00",
                                 .statement = "     $500.00",
                                 .difference = "       $0.00",
                                 .deposits_after = "      $60.00",
                                 .checks_after = "      $40.00",
                                 .payroll_after = "       $0.00",
                                 .current = "     $445.00"});
  EXPECT_EQ(r.Printed(),
            Join({{"Checks Not Cleared:",
                   " 201  5 Feb" + Padded("Insurance", 25) + Padded("Insurer", 23) + "      $75.00", ""},
                  summary}));
  EXPECT_EQ(r.ScreenSummary(), Trimmed(summary));
  // With no check answered Y, not a byte of the book may change.
  EXPECT_EQ(r.s.dir.Read("TRANSACT"), original);
}

TEST(Reconciliation, SummaryStaysOnTheScreenUntilAKey) {
  // With no key after the last answer the dialogue is still waiting, the
  // summary in view and already on paper.
  const std::string last_line = " Current Balance if no difference            $445.00";
  // The script ends with the payroll answer, so the wait after the summary has no key.
  Reconciliation waiting(Dialogue("500", 2) + "NN", TwoBanksBytes());
  EXPECT_EQ(waiting.result, -1);
  // The cursor stands on the row below the last line, so one row up is the end of the summary.
  EXPECT_EQ(waiting.s.Row(waiting.s.con.screen.Row() - 1), last_line);
  EXPECT_EQ(waiting.ScreenSummary().size(), 12u);
  EXPECT_EQ(waiting.Printed().back(), last_line);
  // A key typed ahead answers the wait: no key is dropped first.
  Reconciliation ahead(Dialogue("500", 2) + "NN{x}", TwoBanksBytes());
  EXPECT_EQ(ahead.result, 0);
  // Nothing left over proves that the key was used by this wait. A wait that first emptied the
  // keyboard would have dropped it and left the result at -1.
  EXPECT_EQ(ahead.s.terminal.Remaining(), 0u);
}

// One Y answers check 102, which brings up check 103 with its own question and stops there.
TEST(Reconciliation, ShowsEachOpenCheckWithItsQuestion) {
  Reconciliation r(Dialogue("980", 1) + "Y", TwoBanksBytes());
  ASSERT_EQ(r.result, -1);  // stopped at the second question
  const char* question = " Has check cleared  Y/N  Y-Cleared  N-Not Cleared";
  // The walk starts on a clear screen with the first open check.
  EXPECT_EQ(r.s.Rows(1, 4), " 3 Feb " + Padded("Paper", 25) + Padded("Stationer", 23) + "     $150.00\n" +
                                question + "\n 10 Feb " + Padded("Supplies", 25) + Padded("Office Mart", 23) +
                                "      $50.00\n" + question);
  // The next open check is not shown until this one is answered.
  EXPECT_EQ(r.s.Row(5), "");
}

// Without the printer key the run stops at the last prompt, with the whole dialogue still on the
// screen.
TEST(Reconciliation, WholeDialogueOnScreen) {
  Reconciliation r("A2<ret>28<ret>980<ret>1<ret>", TwoBanksBytes());
  ASSERT_EQ(r.result, -1);  // waiting at the printer prompt
  EXPECT_EQ(r.s.Rows(1, 11),
            " Do you want to compare your Bank Statement with your Bank Balance?\n"
            "\n"
            " You need your bank statement.\n"
            "\n"
            " First you need to enter all the Service Charges, Intrest Earned and\n"
            " Bounced checks the bank deducted from your account.\n"
            " Enter these as Transactions first.\n"
            "\n"
            " 1-January   2-February   3-March     4-April      5-May        6-June\n"
            " 7-July      8-August     9-September 10-October  11-November  12-December\n"
            " Enter the Month of the bank statement. Enter 0 to return.");
  // The rows with answers are searched for the typed digits and not compared whole, so the look of
  // the entry field can change without breaking this test.
  EXPECT_NE(r.s.Row(12).find('2'), std::string::npos);
  EXPECT_EQ(r.s.Row(13), " Enter the number of the last day of the bank statement.");
  EXPECT_NE(r.s.Row(14).find("28"), std::string::npos);
  EXPECT_EQ(r.s.Row(15), " Enter the end of statement balance on your bank statement.");
  EXPECT_NE(r.s.Row(16).find("980"), std::string::npos);
  // The list is made from the names in the bank table.
  EXPECT_EQ(r.s.Rows(17, 18),
            "1-First National  2-Savings\n"
            "Enter the number of the bank account you are balancing.");
  EXPECT_NE(r.s.Row(19).find('1'), std::string::npos);
  EXPECT_EQ(r.s.Rows(20, 22),
            " Make sure your printer is on with paper ready\n"
            "         Press any key to start printing\n");
  // Nothing, not even the heading, goes to the paper before the printer key is pressed.
  EXPECT_EQ(r.s.Printed(), "");
}

TEST(Reconciliation, RefusedAnswersReopenTheField) {
  // Month 13, day 32 and bank 3 are refused; the month stays 2.
  const std::string keys = "A13<ret>2<ret>32<ret>28<ret>980<ret>3<ret>0<ret>1<ret>xYNNNNN";
  // Each refused number is followed by another try for the same field. Bank 0 is refused like bank
  // 3, unlike a month or day of 0, which leaves the dialogue.
  Reconciliation r(keys + kLeaveSummary, TwoBanksBytes());
  ASSERT_EQ(r.result, 0);
  Lines printed = r.Printed();
  // Stops the test before the list is indexed if too little was printed.
  ASSERT_GE(printed.size(), 3u);
  // Check 103 as the first one listed shows that the Y reached check 102, so the refused answers
  // took no more keys than their own.
  EXPECT_EQ(printed[1], " 103  10 Feb" + Padded("Supplies", 25) + Padded("Office Mart", 23) + "      $50.00");
  EXPECT_EQ(printed.back(), " Current Balance if no difference           $1025.00");
}

TEST(Reconciliation, RefusedDayKeepsTheMonthOnScreen) {
  // The script ends after the refused day, so the screen is caught with the new field open and
  // empty.
  Reconciliation r("A2<ret>32<ret>", TwoBanksBytes());
  ASSERT_EQ(r.result, -1);
  // The refused day gets a fresh field on the next row; nothing above moves.
  EXPECT_EQ(r.s.Row(11), " Enter the Month of the bank statement. Enter 0 to return.");
  EXPECT_NE(r.s.Row(12).find('2'), std::string::npos);
  EXPECT_EQ(r.s.Row(13), " Enter the number of the last day of the bank statement.");
  EXPECT_NE(r.s.Row(14).find("32"), std::string::npos);
  // No digit, yet not an empty row: the field itself is drawn there, waiting for an answer.
  EXPECT_EQ(r.s.Row(15).find_first_of("0123456789"), std::string::npos);
  EXPECT_NE(r.s.Row(15), "");
  EXPECT_EQ(r.s.Row(16), "");
}

TEST(Reconciliation, ZeroMonthOrDayLeavesWithoutOutput) {
  // Enter alone counts as 0, for the month as well as the day.
  for (const char* keys : {"A0<ret>", "A<ret>", "A2<ret>0<ret>", "A12<ret><ret>"}) {
    const std::string original = TwoBanksBytes();
    Reconciliation r(keys, original);
    EXPECT_EQ(r.result, 0) << keys;
    EXPECT_EQ(r.s.Printed(), "") << keys;
    EXPECT_EQ(r.s.dir.Read("TRANSACT"), original) << keys;
    // The way out is taken before the printer prompt, so none of these scripts needs a key for it.
    EXPECT_EQ(test::RowStarting(r.s, " Make sure your printer"), 0) << keys;
  }
}

TEST(Reconciliation, FirstRecordOfTheBankAfterTheStatement) {
  // The bank 2 record before the date ends nothing.
  Reconciliation r(Dialogue("0", 1) + "N" + kLeaveSummary,
                   test::EncodeBook({TransactionRecord{.month = 1,
                                                       .day = 5,
                                                       .description = "Savings",
                                                       .payee = "",
                                                       .amount = 80,
                                                       .class_number = 1,
                                                       .bank_number = 2,
                                                       .bank2_balance = 80},
                                     TransactionRecord{.month = 3,
                                                       .day = 1,
                                                       .description = "Takings",
                                                       .payee = "",
                                                       .amount = 100,
                                                       .class_number = 1,
                                                       .bank_number = 1,
                                                       .bank1_balance = 100,
                                                       .bank2_balance = 80},
                                     TransactionRecord{.month = 3,
                                                       .day = 2,
                                                       .description = "Rent",
                                                       .payee = "Landlord",
                                                       .amount = 50,
                                                       .class_number = 1,
                                                       .check_number = 110,
                                                       .bank_number = 1,
                                                       .bank1_balance = 50,
                                                       .bank2_balance = 80}}));
  // The single N of the script is the payroll answer. The one check is dated 2 March, after the
  // statement, so it must bring no question.
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(test::RowStarting(r.s, " Has check cleared"), 0);
  // The last balance of 50.00 less the later deposit of 100 and plus the later check of 50 gives
  // 0.00 on 28 February. Bank 2's 80.00 appears nowhere.
  EXPECT_EQ(r.Printed(), Join({{"Checks Not Cleared:", ""},
                               Summary({.computer_balance = "       $0.00",
                                        .checks_not_cashed = "       $0.00",
                                        .payroll_not_cashed = "       $0.00",
                                        .adjusted = "       $0.00",
                                        .statement = "       $0.00",
                                        .difference = "       $0.00",
                                        .deposits_after = "     $100.00",
                                        .checks_after = "      $50.00",
                                        .payroll_after = "       $0.00",
                                        .current = "      $50.00"})}));
}

// A bank 1 record of the out-of-order books below.
TransactionRecord Entry(int month, int day, int check_number, double amount, const char* description,
                        double balance, const char* cleared = "N") {
  // The balance is the caller's to work out and is not checked against the amount. Bank 2's
  // balance is left at its default.
  return TransactionRecord{.month = month,
                           .day = day,
                           .description = description,
                           .payee = "",
                           .amount = amount,
                           .class_number = 1,
                           .check_number = check_number,
                           .cleared = cleared,
                           .bank_number = 1,
                           .bank1_balance = balance};
}

// Books with a record out of date order before records of the statement's
// period: each record counts by its own date, every check of the period is
// asked about, and the computer balance is the book's on the statement's
// last day (31 January).
TEST(Reconciliation, RecordsOutOfDateOrderEndNothing) {
  // The expected list holds just the lines between the heading and the blank line; the loop adds
  // those two.
  struct Case {
    const char* what;
    std::vector<TransactionRecord> book;
    const char* keys;  // the answers, then payroll declined
    const char* statement;
    Lines not_cleared;
    Figures figures;
  };
  // The computer balance is the last record's balance with everything dated after 31 January taken
  // back out. In the three books that gives 100 - 1000 = -900, 200 - 100 = 100 and 340 + 100 =
  // 440. In the first, the difference of -1000.00 is the opening balance itself, which by its date
  // counts as a later deposit.
  const Case cases[] = {
      {"an opening balance dated the day before the book's first day",
       {Entry(12, 31, 0, 1000, "Balance from last year", 1000), Entry(1, 5, 301, 300, "Rent", 700),
        Entry(1, 20, 302, 600, "Lumber", 100)},
       "YN",
       "700",
       {" 302  20 Jan" + Padded("Lumber", 25) + Padded("", 23) + "     $600.00"},
       // Dated 31 December, the opening lies after a January statement.
       {.computer_balance = "    -$900.00",
        .checks_not_cashed = "     $600.00",
        .payroll_not_cashed = "       $0.00",
        .adjusted = "    -$300.00",
        .statement = "     $700.00",
        .difference = "   -$1000.00",
        .deposits_after = "    $1000.00",
        .checks_after = "       $0.00",
        .payroll_after = "       $0.00",
        .current = "    $1100.00"}},
      {"a post-dated deposit entered before an earlier check",
       {Entry(1, 2, 0, 1000, "Takings", 1000), Entry(2, 15, 0, 100, "Post-dated", 1100),
        Entry(1, 20, 401, 900, "Truck", 200)},
       "Y",
       "100",
       {},
       {.computer_balance = "     $100.00",
        .checks_not_cashed = "       $0.00",
        .payroll_not_cashed = "       $0.00",
        .adjusted = "     $100.00",
        .statement = "     $100.00",
        .difference = "       $0.00",
        .deposits_after = "     $100.00",
        .checks_after = "       $0.00",
        .payroll_after = "       $0.00",
        .current = "     $200.00"}},
      {"a date corrected later",
       {Entry(1, 3, 0, 500, "Takings", 500), Entry(2, 10, 501, 100, "Paint, was 1/10", 400),
        Entry(1, 25, 502, 100, "Nails", 300), Entry(1, 31, 0, 40, "Cash sale", 340)},
       "Y",
       "440",
       {" Deposit last day of period. Is it on bank statement?       $40.00"},
       {.computer_balance = "     $440.00",
        .checks_not_cashed = "       $0.00",
        .payroll_not_cashed = "       $0.00",
        .adjusted = "     $440.00",
        .statement = "     $440.00",
        .difference = "       $0.00",
        .deposits_after = "       $0.00",
        .checks_after = "     $100.00",
        .payroll_after = "       $0.00",
        .current = "     $340.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string original = test::EncodeBook(c.book);
    // The printer key comes before the answers; the N after them declines payroll.
    const std::string keys =
        "A1<ret>31<ret>" + std::string(c.statement) + "<ret>1<ret>x" + c.keys + "N" + kLeaveSummary;
    Reconciliation r(keys, original);
    ASSERT_EQ(r.result, 0);
    const Lines summary = Summary(c.figures);
    Lines printed{"Checks Not Cleared:"};
    printed.insert(printed.end(), c.not_cleared.begin(), c.not_cleared.end());
    printed.push_back("");
    EXPECT_EQ(r.Printed(), Join({printed, summary}));
    EXPECT_EQ(r.ScreenSummary(), Trimmed(summary));
    // Every answer was taken by a check's question.
    int questions = 0;
    // Adds 1 for each row that holds the question. This counts them all only while the books are
    // small enough for every question to stay in view.
    for (int row = 1; row <= 25; ++row) questions += r.s.Row(row).starts_with(" Has check cleared");
    EXPECT_EQ(questions, static_cast<int>(std::string(c.keys).size()));
    // The checks answered Y, and only they, are marked.
    std::string flags;
    // Each cleared text is one letter, so position i in the flags is record i of the book.
    for (const TransactionRecord& t : c.book) flags += t.cleared;
    const std::string answers = c.keys;
    size_t answer = 0;
    for (size_t i = 0; i < c.book.size(); ++i) {
      const TransactionRecord& t = c.book[i];
      const bool asked = t.check_number != 0 && t.month == 1;  // dated in the statement's January
      // The answer moves on only when a check was asked about, since && leaves out its right side
      // otherwise. In the second book the single Y so goes to the third record, the check of 20
      // January, and not to the deposits before it.
      if (asked && answers[answer++] == 'Y') flags[i] = 'Y';
    }
    EXPECT_EQ(ClearedFlags(r.s.dir.Read("TRANSACT")), flags);
  }
}

// A book not yet closed that goes on into January: the next year's
// entries come after December's in the book and are after a December
// statement, the computer balance the book's on 31 December.
TEST(Reconciliation, NextYearsEntriesAreAfterADecemberStatement) {
  // By month and day alone, 3 and 5 January would come before 31 December. Their place after
  // December's entries is what makes them next year's.
  const std::vector<TransactionRecord> book{
      Entry(11, 28, 0, 1000, "Takings", 1000), Entry(12, 10, 601, 200, "Stain", 800),
      Entry(12, 31, 0, 50, "Cash sale", 850), Entry(1, 3, 602, 300, "Rent", 550),
      Entry(1, 5, 0, 100, "Takings", 650)};
  // One N for check 601 and one for payroll; check 602 of 3 January gets no question.
  Reconciliation r("A12<ret>31<ret>1050<ret>1<ret>xNN" + std::string(kLeaveSummary), test::EncodeBook(book));
  ASSERT_EQ(r.result, 0);
  // 650 less the later deposit of 100 and plus the later check of 300 is 850.00 on 31 December.
  // With check 601 still out that makes 1050.00, the statement's balance.
  const Lines summary = Summary({.computer_balance = "     $850.00",
                                 .checks_not_cashed = "     $200.00",
                                 .payroll_not_cashed = "       $0.00",
                                 .adjusted = "    $1050.00",
                                 .statement = "    $1050.00",
                                 .difference = "       $0.00",
                                 .deposits_after = "     $100.00",
                                 .checks_after = "     $300.00",
                                 .payroll_after = "       $0.00",
                                 .current = "     $650.00"});
  EXPECT_EQ(
      r.Printed(),
      Join({{"Checks Not Cleared:", " 601  10 Dec" + Padded("Stain", 25) + Padded("", 23) + "     $200.00",
             " Deposit last day of period. Is it on bank statement?       $50.00", ""},
            summary}));
  // Only December's check was asked about.
  int questions = 0;
  for (int row = 1; row <= 25; ++row) questions += r.s.Row(row).starts_with(" Has check cleared");
  // Two questions here would mean that January's check was taken for one of the statement's
  // period.
  EXPECT_EQ(questions, 1);
}

TEST(Reconciliation, EveryRecordOnOrBeforeTheStatement) {
  // The balance is typed with a minus sign and one decimal. The only check is already cleared, so
  // the N goes to payroll.
  Reconciliation r(Dialogue("-12.5", 2) + "N" + kLeaveSummary,
                   test::EncodeBook({TransactionRecord{.month = 2,
                                                       .day = 1,
                                                       .description = "Takings",
                                                       .payee = "",
                                                       .amount = 100,
                                                       .class_number = 1,
                                                       .bank_number = 2,
                                                       .bank2_balance = 100},
                                     TransactionRecord{.month = 2,
                                                       .day = 28,
                                                       .description = "Fees",
                                                       .payee = "Bank",
                                                       .amount = 112.5,
                                                       .class_number = 1,
                                                       .check_number = 7,
                                                       .cleared = "Y",
                                                       .bank_number = 2,
                                                       .bank2_balance = -12.5}}));
  ASSERT_EQ(r.result, 0);
  // No record follows the statement, so the computer balance is the last record's as it stands.
  // The record of the last day is a check, so no deposit reminder is printed. A negative amount
  // has its minus sign before the dollar sign.
  EXPECT_EQ(r.Printed(), Join({{"Checks Not Cleared:", ""},
                               Summary({.computer_balance = "     -$12.50",
                                        .checks_not_cashed = "       $0.00",
                                        .payroll_not_cashed = "       $0.00",
                                        .adjusted = "     -$12.50",
                                        .statement = "     -$12.50",
                                        .difference = "       $0.00",
                                        .deposits_after = "       $0.00",
                                        .checks_after = "       $0.00",
                                        .payroll_after = "       $0.00",
                                        .current = "     -$12.50"})}));
}

TEST(Reconciliation, SumsKeepTheirOrder) {
  // At 1E17 a double cannot hold a further 1: line 7 is 0 only when the
  // check is added to the computer balance before the statement is taken
  // off (the other way round it would be 1).
  Reconciliation r(Dialogue("100000000000000000", 1) + "NN" + kLeaveSummary,
                   test::EncodeBook({TransactionRecord{.month = 2,
                                                       .day = 1,
                                                       .description = "Takings",
                                                       .payee = "",
                                                       .amount = 1e17,
                                                       .class_number = 1,
                                                       .bank_number = 1,
                                                       .bank1_balance = 1e17},
                                     TransactionRecord{.month = 2,
                                                       .day = 2,
                                                       .description = "Check",
                                                       .payee = "Payee",
                                                       .amount = 1,
                                                       .class_number = 1,
                                                       .check_number = 5,
                                                       .bank_number = 1,
                                                       .bank1_balance = 1e17}}));
  ASSERT_EQ(r.result, 0);
  Lines printed = r.Printed();
  // The heading, the check and a blank line, then the twelve lines of the summary: 3 + 12 = 15.
  // The difference is the seventh of those, at 3 + 6 = 9.
  ASSERT_EQ(printed.size(), 15u);
  EXPECT_EQ(printed[9], " Difference, Should be Zero                    $0.00");
  // The amount needs 22 columns and has 12. It is printed in full with a % in front, and not cut.
  EXPECT_EQ(printed[14], " Current Balance if no difference       %$100000000000000000.00");
}

// Payroll records dated against the 28 February statement.
const std::vector<PayrollCheck> kPayroll{
    {2, 5, 400, 501},    // 1 cleared now
    {2, 10, 300, 502},   // 2 not cleared
    {2, 12, 111, 0},     // 3 never shown
    {2, 14, 222, -503},  // 4 cleared before, never shown
    {2, 20, 250, 504},   // 5 cleared now
    {3, 2, 100, 505},    // 6 ends the walk
    {3, 5, 80, -506},    // 7 after, though cleared
    {3, 6, 20, 0},       // 8 after, check number 0
    {2, 1, 10, 507},     // 9 after, being beyond record 6
};

TEST(Reconciliation, PayrollChecksOnTheBalancedBank) {
  // The seven bytes at the end are less than a record; they must be neither counted nor lost when
  // checks are marked.
  const std::string payck = test::EncodePayck(kPayroll) + "partial";
  const std::string transact = test::EncodeBook({TransactionRecord{.month = 2,
                                                                   .day = 1,
                                                                   .description = "Takings",
                                                                   .payee = "",
                                                                   .amount = 1000,
                                                                   .class_number = 1,
                                                                   .bank_number = 1,
                                                                   .bank1_balance = 1000}});
  // The first Y says that payroll is written on this bank; Y, N and Y then answer 501, 502 and
  // 504. Records 3 and 4 take no key, nor does anything from record 6 on.
  Reconciliation r(Dialogue("700", 1) + "YYN" + "Y" + kLeaveSummary, transact, &payck);
  ASSERT_EQ(r.result, 0);

  // Only 502 is still out, for 300.00. Records 6 to 9 count as after the statement whatever their
  // check number: 100 + 80 + 20 + 10 = 210.00. From the statement, 700 - 300 - 210 leaves 190.00.
  const Lines summary = Summary({.computer_balance = "    $1000.00",
                                 .checks_not_cashed = "       $0.00",
                                 .payroll_not_cashed = "     $300.00",
                                 .adjusted = "    $1300.00",
                                 .statement = "     $700.00",
                                 .difference = "     $600.00",
                                 .deposits_after = "       $0.00",
                                 .checks_after = "       $0.00",
                                 .payroll_after = "     $210.00",
                                 .current = "     $190.00"});
  EXPECT_EQ(r.Printed(),
            Join({{"Checks Not Cleared:", "Payroll Check Number  502  10 Feb    $300.00", ""}, summary}));
  EXPECT_EQ(r.ScreenSummary(), Trimmed(summary));
  EXPECT_EQ(r.s.Row(test::RowStarting(r.s, "Payroll Checks Not Cashed")),
            "Payroll Checks Not Cashed      $300.00");

  // Only field 21 of the records answered Y has changed.
  EXPECT_EQ(r.s.dir.Read("Payck"), test::WithCheckNumber(test::WithCheckNumber(payck, 1, -501), 5, -504));
  // Payroll marks go to Payck alone; the book has no check to mark.
  EXPECT_EQ(r.s.dir.Read("TRANSACT"), transact);
  // Payck stays open until the main menu closes all files.
  ASSERT_TRUE(r.ledger.payck.has_value());
  EXPECT_TRUE(r.ledger.payck->IsOpen());
}

// 2026's payroll month by month, the 15th, cleared but for June, November
// and December, then 2027's first check: Payck after the year's close.
std::vector<PayrollCheck> PayckAcrossTheYear() {
  // A positive number is a check still open and a negative one a cleared check: June gives 5006,
  // July -5007. The amounts are 100 times the month, so a wrong month shows in the sums.
  std::vector<PayrollCheck> checks;
  for (int month = 1; month <= 12; ++month) {
    const bool open = month == 6 || month >= 11;
    checks.push_back({month, 15, 100.0 * month, open ? 5000 + month : -(5000 + month)});
  }
  // The thirteenth record starts the next year; its month falls back from 12 to 1.
  checks.push_back({1, 10, 77, 5013});
  return checks;
}

// January's statement in 2027's book: last year's payroll checks are before
// it, those still open asked about, whatever day of the year it is run.
TEST(Reconciliation, PayrollChecksOfLastYearAreBeforeJanuarysStatement) {
  // Going by the month alone, June, November and December would lie after a January statement, be
  // left out of the questions and be added to the later checks.
  const std::string payck = test::EncodePayck(PayckAcrossTheYear());
  const std::string transact = test::EncodeBook({Entry(1, 2, 0, 5000, "Takings", 5000)});
  // The same result is wanted early, midway and late in the year, so the day of the run must not
  // decide which year a payroll check belongs to.
  for (const CalendarDate today :
       {CalendarDate{4, 1, 2027}, CalendarDate{15, 6, 2027}, CalendarDate{31, 12, 2027}}) {
    SCOPED_TRACE(today.month);
    // Set up by hand, because Reconciliation fixes today at 31 December 2026 and writes no YEAR
    // file. After the printer key, Y accepts payroll and the four N answer 5006, 5011, 5012 and
    // 5013.
    Session s("A1<ret>31<ret>5000<ret>1<ret>xYNNNN" + std::string(kLeaveSummary));
    Ledger ledger{s.con};
    test::FillTables(ledger.tables, test::kBookTables);
    ledger.today = today;
    s.dir.Write("TRANSACT", transact);
    s.dir.Write("Payck", payck);
    s.dir.Write("YEAR", "2027\r\n");
    ASSERT_EQ(s.Run([&](Console&) {
      compare_bank_statement(ledger);
      return 0;
    }),
              0);
    // All four open checks are before the end of January: 600 + 1100 + 1200 + 77 = 2977.00. None
    // is left to count as after the statement.
    EXPECT_EQ(test::Lines(s.Printed()),
              Join({{"Checks Not Cleared:", "Payroll Check Number  5006  15 Jun    $600.00",
                     "Payroll Check Number  5011  15 Nov   $1100.00",
                     "Payroll Check Number  5012  15 Dec   $1200.00",
                     "Payroll Check Number  5013  10 Jan     $77.00", ""},
                    Summary({.computer_balance = "    $5000.00",
                             .checks_not_cashed = "       $0.00",
                             .payroll_not_cashed = "    $2977.00",
                             .adjusted = "    $7977.00",
                             .statement = "    $5000.00",
                             .difference = "    $2977.00",
                             .deposits_after = "       $0.00",
                             .checks_after = "       $0.00",
                             .payroll_after = "       $0.00",
                             .current = "    $2023.00"})}));
    // Every answer was N, so no number is negated.
    EXPECT_EQ(s.dir.Read("Payck"), payck);
  }
}

// With an empty book there are no transaction questions, and the totals of later records are shown
// as zero before the payroll question.
TEST(Reconciliation, PayrollQuestionsOnScreen) {
  const std::string payck = test::EncodePayck(kPayroll);
  // The first Y accepts payroll and the second clears check 501, so the run stops at check 502.
  Reconciliation r(Dialogue("700", 1) + "YY", test::EncodeBook({}), &payck);
  ASSERT_EQ(r.result, -1);  // at the second payroll question
  const char* question = " Has Check Cleared  Y/N   Y - Cleared  N - Not Cleared";
  EXPECT_EQ(r.s.Rows(1, 8),
            std::string(" Deposits after statement date        $0.00\n"
                        " Checks after statement date          $0.00\n"
                        "  Are payroll checks written on this bank account Y/N\n"
                        "  Put the payroll disk in the default disk drive then press Y else press N\n"
                        "Check Number  501  5 Feb     $400.00\n") +
                question + "\nCheck Number  502  10 Feb     $300.00\n" + question);
  // Nothing is asked below row 8: the walk waits for its answer before it shows the next check.
  EXPECT_EQ(LastRowOf(r.s, question), 8);
}

// Two ways to have no payroll checks: they are declined although the file has some, or accepted
// from a file without a record. Neither asks about a check, and both must print the same summary.
TEST(Reconciliation, PayrollDeclinedOrEmpty) {
  const std::string payck = test::EncodePayck(kPayroll);
  const std::string empty;
  struct Case {
    const char* answer;
    const std::string* file;
  };
  // Each script has one payroll key and no answers after it. A question about a check would take
  // the key meant for the summary.
  for (Case c : {Case{"N", &payck}, Case{"Y", &empty}}) {
    Reconciliation r(Dialogue("5", 1) + c.answer + kLeaveSummary,
                     test::EncodeBook({TransactionRecord{.month = 2,
                                                         .day = 1,
                                                         .description = "Takings",
                                                         .payee = "",
                                                         .amount = 5,
                                                         .class_number = 1,
                                                         .bank_number = 1,
                                                         .bank1_balance = 5}}),
                     c.file);
    ASSERT_EQ(r.result, 0) << c.answer;
    EXPECT_EQ(r.Printed(), Join({{"Checks Not Cleared:", ""},
                                 Summary({.computer_balance = "       $5.00",
                                          .checks_not_cashed = "       $0.00",
                                          .payroll_not_cashed = "       $0.00",
                                          .adjusted = "       $5.00",
                                          .statement = "       $5.00",
                                          .difference = "       $0.00",
                                          .deposits_after = "       $0.00",
                                          .checks_after = "       $0.00",
                                          .payroll_after = "       $0.00",
                                          .current = "       $5.00"})}))
        << c.answer;
    // The declined file holds open checks and must keep them as they are.
    EXPECT_EQ(r.s.dir.Read("Payck"), *c.file) << c.answer;
  }
}

TEST(Reconciliation, PayrollMonthBytesOfAnyValue) {
  // Month 0 lies before any statement and shows no name; month 200 lies
  // after it and ends the walk.
  const std::string payck = test::EncodePayck({{0, 99, 12, 601}, {200, 200, 30, 602}, {1, 1, 40, 603}});
  // The Y accepts payroll and the N answers 601, the one check asked about. Record 3 is dated 1
  // January but stands after the record that ended the walk, so it gets no question.
  Reconciliation r(Dialogue("0", 1) + "YN" + kLeaveSummary, test::EncodeBook({}), &payck);
  ASSERT_EQ(r.result, 0);
  // The day, 99, is printed as stored, with blanks where the month's name would be. The two later
  // records make 30 + 40 = 70.00, and 0 - 12 - 70 gives the current balance of -82.00.
  EXPECT_EQ(r.Printed(), Join({{"Checks Not Cleared:", "Payroll Check Number  601  99         $12.00", ""},
                               Summary({.computer_balance = "       $0.00",
                                        .checks_not_cashed = "       $0.00",
                                        .payroll_not_cashed = "      $12.00",
                                        .adjusted = "      $12.00",
                                        .statement = "       $0.00",
                                        .difference = "      $12.00",
                                        .deposits_after = "       $0.00",
                                        .checks_after = "       $0.00",
                                        .payroll_after = "      $70.00",
                                        .current = "     -$82.00"})}));
  EXPECT_EQ(r.s.dir.Read("Payck"), payck);
}

}  // namespace
}  // namespace tb
