/*
 * Drives the transaction scan with scripted keys over a small book and checks the screen, the
 * printed lines and the book's record number. ScanRun does the whole run in its constructor, so a
 * test builds one and then looks at its session. The keys answer in turn: the start number, y or n
 * for balances, a filter (0 for none), B for paper as well as screen, then a choice at each pause.
 * Expected lines come from kBlocks, with trailing blanks kept for paper and trimmed for the
 * screen.
 */
#include "ledger/transaction_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/number_pictures.h"
#include "tests/ledger/book_fixture.h"

namespace tb {
namespace {

using test::Padded;
using test::Session;
using Lines = std::vector<std::string>;

const char* const kPauseOptions = "A-Continue Scanning 0-Stop B-Show Subtotals C-Print Subtotals D-View last";

// 1 a deposit, 2 a cleared check, 3 a check to a contractor on bank 2,
// 4 a non-bank entry, 5 a negative check number in a class of no known type.
std::vector<TransactionRecord> Book() {
  // The amounts add up to 675, the running total expected after a full pass. Of this 535 counts as
  // deposits (500 + 25 + 10) and 140 as checks. Check 101 takes bank 1 from 500 to 400, check 102
  // takes bank 2 to -40, and the last two records move neither.
  std::vector<TransactionRecord> book{
      TransactionRecord{.month = 1,
                        .day = 2,
                        .description = "Opening deposit",
                        .payee = "Bank",
                        .amount = 500,
                        .class_number = 2,
                        .bank_number = 1,
                        .bank1_balance = 500},
      TransactionRecord{.month = 1,
                        .day = 3,
                        .description = "Rent",
                        .payee = "Landlord",
                        .amount = 100,
                        .class_number = 1,
                        .check_number = 101,
                        .bank_number = 1,
                        .bank1_balance = 400},
      TransactionRecord{.month = 1,
                        .day = 4,
                        .description = "Materials",
                        .payee = "Supplier",
                        .amount = 40,
                        .class_number = 1,
                        .check_number = 102,
                        .bank_number = 2,
                        .bank1_balance = 400,
                        .bank2_balance = -40},
      TransactionRecord{.month = 1,
                        .day = 5,
                        .description = "Cash sale",
                        .payee = "",
                        .amount = 25,
                        .class_number = 3,
                        .bank1_balance = 400,
                        .bank2_balance = -40},
      TransactionRecord{.month = 1,
                        .day = 6,
                        .description = "Refund",
                        .payee = "Shop",
                        .amount = 10,
                        .class_number = 4,
                        .check_number = -5,
                        .bank_number = 1,
                        .bank1_balance = 400,
                        .bank2_balance = -40},
  };
  book[1].cleared = "Y";
  book[2].contractor_number = 1;
  return book;
}

// The printed lines of each record's block, balances included.
const std::vector<Lines> kBlocks{
    {"Jan 2  " + Padded("Opening deposit", 25) + " Paid To: " + Padded("Bank", 23) + "    $500.00",
     Padded(" 2  Sales", 27) + "  1 First National Deposit", " Bank Balances      $500.00       $0.00"},
    {"Jan 3  " + Padded("Rent", 25) + " Paid To: " + Padded("Landlord", 23) + "    $100.00",
     Padded(" 1  Rent", 27) + "  1 First National Check no. 101 Cleared",
     " Bank Balances      $400.00       $0.00"},
    {"Jan 4  " + Padded("Materials", 25) + " Paid To: " + Padded("Supplier", 23) + "     $40.00",
     Padded(" 1  Rent", 27) + "  2 Savings Check no. 102 Not Cleared",
     " Contractor 1  " + Padded("Bob Builder", 30), " Bank Balances      $400.00     -$40.00"},
    {"Jan 5  " + Padded("Cash sale", 25) + " Paid To: " + Padded("", 23) + "     $25.00",
     Padded(" 3  Transfer", 27) + " NON BANK TRANSACTION ", " Bank Balances      $400.00     -$40.00"},
    {"Jan 6  " + Padded("Refund", 25) + " Paid To: " + Padded("Shop", 23) + "     $10.00",
     Padded(" 4  Odd", 27) + "  1 First National", " Bank Balances      $400.00     -$40.00"},
};

// Block n (from 1) without its balance line.
Lines Block(size_t n) {
  // The balance line is the last of each block, so dropping it gives what the scan shows when the
  // balances question is answered with n.
  Lines lines = kBlocks[n - 1];
  lines.pop_back();
  return lines;
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// For a text of nothing but blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the
// whole text is erased.
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

Lines TrimmedAll(Lines lines) {
  for (std::string& line : lines) line = Trimmed(line);
  return lines;
}

// The screen rows where the expected lines stand in sequence; when they are
// not there, the rows from the first one holding the first line (or all),
// so that a failure shows what is on the screen.
Lines ScreenFrom(const Session& s, const Lines& expected) {
  // The expected lines must not be empty, since front() is taken below. On a match the expected
  // lines themselves go back and the caller's EXPECT_EQ passes; otherwise the rows returned cannot
  // equal them, because the search would have found them.
  Lines rows;
  for (int row = 1; row <= 25; ++row) rows.push_back(s.Row(row));
  auto found = std::search(rows.begin(), rows.end(), expected.begin(), expected.end());
  if (found != rows.end()) return expected;
  auto first = std::find(rows.begin(), rows.end(), expected.front());
  if (first == rows.end()) return rows;
  return Lines(first, rows.end());
}

// The session is declared before the ledger because members are built in that order and the ledger
// takes the session's console. The result is 0 when the scan returned by itself and -1 when the
// keys ran out while it still waited.
struct ScanRun {
  ScanRun(std::string_view keys, std::vector<TransactionRecord> records = Book(), int class_count = 4)
      : s(keys) {
    test::PrepareLedger(ledger, s, records);
    // Kind 7 is none of the three known kinds, so class 4 shows how an unlabelled class is
    // treated. A class_count of 3 leaves it out of the subtotals.
    ledger.tables.classes[4] = {"Odd", 7};
    ledger.tables.class_count = class_count;
    result = s.Run([this](Console&) {
      scan_transactions(ledger);
      return 0;
    });
  }
  Session s;
  Ledger ledger{s.con};
  int result = 0;
};

std::string TotalLine(const char* amount) { return std::string("total ") + amount; }

// With no records 0 is the highest number accepted, so the 1 is refused and the question asked
// again; the 0 then leaves the scan.
TEST(TransactionScanTest, EmptyBookAcceptsOnlyZero) {
  ScanRun run("1<ret>0<ret>", {});
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.s.Rows(1, 2),
            "Maximum Record  0\n Enter the record number you want to start at.   0 - return");
}

// Both numbers lie just outside the accepted 0 to 5. The empty input field on row 3 shows that the
// question is open again.
TEST(TransactionScanTest, RefusedStartNumberStartsTheDialogueAgain) {
  for (const char* keys : {"-1<ret>", "6<ret>"}) {
    ScanRun run(keys);
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(run.s.Rows(1, 3),
              "Maximum Record  5\n Enter the record number you want to start at.   0 - return\n>________<")
        << keys;
  }
}

TEST(TransactionScanTest, BlocksOnScreenAndPaperAlike) {
  ScanRun run("1<ret>y0B");
  EXPECT_EQ(run.result, -1);
  Lines printed = Join({kBlocks[0], kBlocks[1], kBlocks[2], kBlocks[3], kBlocks[4], {"Total:      $675.00"}});
  EXPECT_EQ(test::Lines(run.s.Printed()), printed);
  Lines screen = TrimmedAll(printed);
  screen.back() = TotalLine("     $675.00");
  screen.push_back(kPauseOptions);
  EXPECT_EQ(ScreenFrom(run.s, screen), screen);
}

TEST(TransactionScanTest, FilterShowsOnlyItsRecords) {
  struct Case {
    const char* keys;
    Lines shown;
    const char* total;
  };
  // The letter picks the field and the number its value: A2 is bank 2, B1 class 1, C1 contractor
  // 1. Zero is a value too, so A0 finds the entry without a bank. A filter that matches nothing
  // still ends with a total, of $0.00.
  for (const Case& c : {
           Case{"1<ret>nA2<ret>A", Block(3), "      $40.00"},
           Case{"1<ret>nA0<ret>A", Block(4), "      $25.00"},
           Case{"1<ret>nB1<ret>A", Join({Block(2), Block(3)}), "     $140.00"},
           Case{"2<ret>nC1<ret>A", Block(3), "      $40.00"},
           Case{"1<ret>nC2<ret>A", {}, "       $0.00"},
           Case{"1<ret>nB2<ret>A", Block(1), "     $500.00"},
       }) {
    ScanRun run(c.keys);
    EXPECT_EQ(run.result, -1) << c.keys;
    // The options line stands directly above the first block. Starting the sequence there means
    // that a record which should have been left out breaks it.
    Lines expected = Join({{"Options: A - Show on Screen Only   B - Print on Paper and on screen"},
                           TrimmedAll(c.shown),
                           {TotalLine(c.total), kPauseOptions}});
    EXPECT_EQ(ScreenFrom(run.s, expected), expected) << c.keys;
    EXPECT_EQ(run.s.Printed(), "") << c.keys;
  }
}

TEST(TransactionScanTest, ContinuingPastTheEndStartsAgainFromRecordOne) {
  // End, continue until a key pauses after record 1, show the subtotals,
  // continue to the end again, stop. The subtotals, deposits and checks
  // start again with the running total once the end is passed: the second
  // pass has counted the deposit of record 1 only, and once.
  ScanRun run(
      "1<ret>n0A"
      "A{x}{y}"
      "B"
      "A"
      "0",
      {Book()[0], Book()[1]}, 3);
  EXPECT_EQ(run.result, 0);
  // The first pass reaches 500 + 100 = 600. After the restart record 1 alone gives 500, with Rent
  // still at $0.00, and continuing adds the 100 again. Had the total carried over, this pause
  // would show $1100.00. With three classes the last stands alone in its row.
  Lines expected = Join({
      {TotalLine("     $600.00"), kPauseOptions},
      TrimmedAll(Block(1)),
      {TotalLine("     $500.00"), kPauseOptions},
      {Padded("Rent       $0.00", 39) + "Sales     $500.00", "Transfer       $0.00",
       "Total Deposits, Withdraws, Change      $500.00       $0.00     $500.00", "", kPauseOptions},
      TrimmedAll(Block(2)),
      {TotalLine("     $600.00"), kPauseOptions},
  });
  EXPECT_EQ(ScreenFrom(run.s, expected), expected);
}

TEST(TransactionScanTest, EveryWholePassPrintsTheSameSubtotals) {
  // The subtotals asked for at the end of a pass are that pass's; a second
  // whole pass counts the same records once more, not on top of the first.
  ScanRun run(
      "1<ret>n0A"
      "Cx"
      "A"
      "Cx"
      "0");
  EXPECT_EQ(run.result, 0);
  const Lines printed = test::Lines(run.s.Printed());
  ASSERT_EQ(printed.size(), 28u);
  const Lines first(printed.begin(), printed.begin() + 14);
  const Lines second(printed.begin() + 14, printed.end());
  EXPECT_EQ(second, first);
  EXPECT_EQ(first[7], " Profit or Loss        $360.00");
  EXPECT_EQ(first[11], " Total Deposits       $535.00");
}

// Two classes share a row, the first padded to 39 columns. Four classes fill the second row, and
// the totals line must follow directly, without a blank row between. The change is 535 - 140 =
// 395.
TEST(TransactionScanTest, SubtotalsWithAnEvenClassCountEndEachRow) {
  ScanRun run("1<ret>n0AB", Book(), 4);
  Lines expected{Padded("Rent     $140.00", 39) + "Sales     $500.00",
                 Padded("Transfer      $25.00", 39) + "Odd      $10.00",
                 "Total Deposits, Withdraws, Change      $535.00     $140.00     $395.00", "", kPauseOptions};
  EXPECT_EQ(ScreenFrom(run.s, expected), expected);
}

// Only a check number above 0 makes a withdrawal, so the refund with number -5 puts its 10 under
// deposits.
TEST(TransactionScanTest, NegativeCheckNumberCountsAmongDeposits) {
  ScanRun run("1<ret>n0AB", {Book()[4]}, 4);
  Lines expected{"Total Deposits, Withdraws, Change       $10.00       $0.00      $10.00"};
  EXPECT_EQ(ScreenFrom(run.s, expected), expected);
}

TEST(TransactionScanTest, ViewAfterTheEndOrAfterAKey) {
  struct Case {
    const char* keys;
    long record;
    const char* description;
  };
  // D opens the last record after the end, and the one just shown after a key. With the class
  // filter that is record 2, since record 1 is passed over. The -1 tells that the view was still
  // waiting for a key.
  for (const Case& c : {Case{"1<ret>n0AD", 5, "Refund"}, Case{"1<ret>n0A{x}D", 1, "Opening deposit"},
                        Case{"3<ret>n0A{x}d", 3, "Materials"}, Case{"1<ret>nB1<ret>A{x}D", 2, "Rent"}}) {
    ScanRun run(c.keys);
    EXPECT_EQ(run.result, -1) << c.keys;
    EXPECT_EQ(run.ledger.book.record_number, c.record) << c.keys;
    EXPECT_EQ(run.s.Row(1), Padded(c.description, 49) + "Jan " + std::to_string(c.record + 1) +
                                " Record Number " + std::to_string(c.record))
        << c.keys;
    EXPECT_EQ(run.s.Row(9), " Options :     0 -  Return to Transaction Menu  C - Make Corrections") << c.keys;
  }
  // Leaving the view ends the scan.
  ScanRun leave("1<ret>n0AD0");
  EXPECT_EQ(leave.result, 0);
}

// Profit is revenue less expense, 500 - 140 = 360, and the 25 of Transfer has a total of its own.
// The 10 of the unlabelled class shows in its class line and among the deposits but in none of the
// totals by kind.
TEST(TransactionScanTest, PrintedSubtotalPage) {
  ScanRun run(
      "1<ret>n0AC"
      "x"
      "0");
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(test::Lines(run.s.Printed()),
            (Lines{
                Padded(Padded(" 1  Rent", 24) + "     $140.00", 49) + "Expense",
                Padded(Padded(" 2  Sales", 24) + "     $500.00", 49) + "Revenue",
                Padded(Padded(" 3  Transfer", 24) + "      $25.00", 49) + "Not Expense or Revenue",
                Padded(Padded(" 4  Odd", 24) + "      $10.00", 49),
                "",
                " Total Revenue         $500.00",
                " Total Deductions      $140.00",
                " Profit or Loss        $360.00",
                "",
                " Neither Revenue or Expense       $25.00",
                "",
                " Total Deposits       $535.00",
                " Total Checks         $140.00",
                "",
            }));
  // The prompt waits for a key, here the x, before the page is printed. The options below it show
  // that the scan is back at its pause afterwards.
  Lines prompt{" Make sure your printer is on with paper ready", "         Press any key to start printing",
               kPauseOptions};
  EXPECT_EQ(ScreenFrom(run.s, prompt), prompt);
}

TEST(TransactionScanTest, TotalIsPrintedAtEveryPause) {
  // A key pause after record 1, the end, a second round to the end.
  ScanRun run(
      "1<ret>n0B{x}"
      "A"
      "A"
      "0",
      {Book()[0], Book()[1]});
  EXPECT_EQ(run.result, 0);
  // The total printed is the running one: 500 after record 1, then 600 at the end. The second
  // round prints 600 and not 1200, because the total starts again from record 1.
  EXPECT_EQ(test::Lines(run.s.Printed()), Join({Block(1),
                                                {"Total:      $500.00"},
                                                Block(2),
                                                {"Total:      $600.00"},
                                                Block(1),
                                                Block(2),
                                                {"Total:      $600.00"}}));
}

// At this question 0 does not stop the scan as it does at a pause. Like the return key and C, it
// runs the scan to the end with nothing printed.
TEST(TransactionScanTest, AnyOtherOptionKeyMeansScreenOnly) {
  for (const char* keys : {"1<ret>n0A", "1<ret>n0<ret>", "1<ret>n0C", "1<ret>n00"}) {
    ScanRun run(keys);
    EXPECT_EQ(run.s.Printed(), "") << keys;
    EXPECT_EQ(ScreenFrom(run.s, {TotalLine("     $675.00")}), Lines{TotalLine("     $675.00")}) << keys;
  }
}

// Each class subtotal counts its transaction as the export does: in an
// expense a check adds and a deposit subtracts, in a revenue the other way
// round; an entry that moves no bank, and any class of another kind, keeps
// its sign. The printed page's class lines and totals follow.
TEST(TransactionScanTest, SubtotalsCountTheWayTheMoneyMoved) {
  struct Case {
    const char* what;
    int class_number;
    int bank_number;
    int check_number;
    double amount;
    const char* subtotal;  // of the record's class
    const char* profit;
  };
  // Profit follows the signed subtotal: a revenue adds it, an expense takes it off, other classes
  // leave it at 0. The bank charge is a deposit of -36 in an expense, so it is subtracted, giving
  // a subtotal of 36 and a profit of -36. Check 104 shows that a check number has no effect on the
  // sign without a bank, and number -5 that a bank alone does not make a deposit here.
  const Case cases[] = {
      {"expense paid by check", 1, 1, 101, 100, "     $100.00", "    -$100.00"},
      {"expense refund deposited", 1, 1, 0, 30, "     -$30.00", "      $30.00"},
      {"bank charge as a negative deposit", 1, 2, 0, -36, "      $36.00", "     -$36.00"},
      {"expense check of a negative amount", 1, 1, 102, -12, "     -$12.00", "      $12.00"},
      {"expense without a bank", 1, 0, 0, 20, "      $20.00", "     -$20.00"},
      {"expense with a negative check number", 1, 1, -5, 15, "      $15.00", "     -$15.00"},
      {"revenue deposited", 2, 1, 0, 500, "     $500.00", "     $500.00"},
      {"revenue refunded by check", 2, 1, 103, 50, "     -$50.00", "     -$50.00"},
      {"revenue as a negative deposit", 2, 2, 0, -10, "     -$10.00", "     -$10.00"},
      {"revenue without a bank", 2, 0, 0, 25, "      $25.00", "      $25.00"},
      {"revenue without a bank, with a check number", 2, 0, 104, 25, "      $25.00", "      $25.00"},
      {"neither, by check", 3, 1, 105, 40, "      $40.00", "       $0.00"},
      {"neither, deposited", 3, 1, 0, 40, "      $40.00", "       $0.00"},
      {"a class of no known kind, deposited", 4, 1, 0, 10, "      $10.00", "       $0.00"},
  };
  for (const Case& c : cases) {
    TransactionRecord t{.month = 1,
                        .day = 2,
                        .description = "Entry",
                        .payee = "",
                        .amount = c.amount,
                        .class_number = c.class_number,
                        .check_number = c.check_number,
                        .bank_number = c.bank_number};
    // The scan itself goes to the screen only; C then prints the page, x answers its prompt and 0
    // leaves. The paper therefore holds nothing but the subtotals.
    ScanRun run("1<ret>n0ACx0", {t});
    const Lines printed = test::Lines(run.s.Printed());
    ASSERT_EQ(printed.size(), 14u) << c.what;
    // Class n is on line n - 1, where the name fills the first 24 columns and the amount the next
    // 12.
    EXPECT_EQ(printed[static_cast<size_t>(c.class_number - 1)].substr(24, 12), c.subtotal) << c.what;
    EXPECT_EQ(printed[7], std::string(" Profit or Loss   ") + c.profit) << c.what;
    // The totals of deposits and checks, and the running total, are as before.
    const double deposits = c.check_number > 0 ? 0 : c.amount;
    // These totals go by the check number alone, unlike the class subtotals: check 104 has no bank
    // and still leaves the deposits at 0, while number -5 counts its 15 among them.
    EXPECT_EQ(printed[11], " Total Deposits  " + FormatPicture(kMoneyPicture, deposits)) << c.what;
  }
}

}  // namespace
}  // namespace tb
