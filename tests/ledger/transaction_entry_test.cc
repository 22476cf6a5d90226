/*
 * Drives the transaction sub menu and the entry form with scripted keys, then checks the screen
 * rows and the records in TRANSACT. Most tests start from a BookSession, run it through
 * RunTransactions, and decode the new record with Saved. Many scripts are run twice in separate
 * sessions: once stopping at the changes prompt to see the finished form, and once with a further
 * 0 that saves it. A result of -1 means the keys ran out while the program was still waiting, so
 * the screen is the one at that last prompt; 0 means the sub menu was left.
 */
#include "ledger/transaction_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ledger/entry_fixture.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using entry_test::OpeningRecord;
using entry_test::Padded;
using entry_test::RecordAt;
using entry_test::RecordBytes;
using entry_test::RunTransactions;
using test::Session;

// Drive A, then A in the sub menu.
constexpr const char* kOpen = "AA";
// Reaching this prompt on row 8 shows that each item has been answered, so tests also use it to
// prove that a script has neither too few nor too many answers.
const std::string kChangesPrompt =
    "Changes? 0-None or enter number to change  -1 Abort Entry  -2 Print Check";
const std::string kNumberField = ">________<";
// Underscores stand for unfilled places. The width is the 25 characters that a record's
// description holds, so a full field fits the record exactly.
const std::string kDescriptionField = ">" + std::string(25, '_') + "<";
const std::string kLastEntry = "Last Entry Mar 1 Opening balance";

// A session on a book whose one record holds balances 500.00 and 20.00.
struct BookSession : Session {
  // The base Session is built first, so its folder exists when the record is written, and the book
  // is in place before the ledger runs.
  explicit BookSession(const std::string& keys) : Session(keys) {
    dir.Write("TRANSACT", RecordBytes(OpeningRecord()));
  }
};

// The item is padded to 29 characters so that the last entry starts in column 30. That entry is
// the book's last saved record, so it stays the opening one while a new item is being typed.
std::string Row1(const std::string& item) { return Padded(item, 29) + kLastEntry; }

// The twelve lines of class menu text, in the form that Rows(12, 23) gives them: a newline between
// rows and none at the end. The wording has to match the menu text in the fixture's tables.
std::string ClassMenuRows() {
  std::string rows;
  for (int line = 1; line <= 12; ++line) {
    if (line > 1) rows += "\n";
    rows += "class menu line " + std::to_string(line);
  }
  return rows;
}

// Newlines go between rows only, so an empty last element shows up as a trailing newline: {"a",
// ""} gives "a\n", a row of text and an empty row.
std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (size_t i = 0; i < rows.size(); ++i) text += (i ? "\n" : "") + rows[i];
  return text;
}

// Reads the record from the file, not from the ledger's memory. Records count from 1, so in a
// BookSession 1 is the opening record and 2 the first one saved by the test.
TransactionRecord Saved(Session& s, long n) { return RecordAt(s.dir.ReadBytes("TRANSACT"), n); }

TEST(TransactionEntryTest, SubMenuShowsTheCountAndIgnoresOtherLetters) {
  // The first A picks the drive; d and Z are not choices of the sub menu, so it stays up and the
  // keys run out there. Below, both 0 and Enter alone leave it with 0.
  BookSession s("AdZ");
  EXPECT_EQ(RunTransactions(s), -1);
  EXPECT_EQ(s.Rows(1, 8), Joined({
                              "Transaction Sub Menu                       Maximum Record Number 1",
                              "",
                              " 0 - return to main menu",
                              "",
                              " A - Enter New Transaction",
                              " B - View Already Entered Transaction",
                              " C - Scan Transactions",
                              "",
                          }));
  BookSession back("A0");
  EXPECT_EQ(RunTransactions(back), 0);
  BookSession enter("A<ret>");
  EXPECT_EQ(RunTransactions(enter), 0);
}

TEST(TransactionEntryTest, DepositScreenAndSave) {
  // The answers in order: description, payee, amount 100, class 2, bank 1, check number 0 for a
  // deposit, contractor 0 for none. A deposit adds to its bank, so 500.00 becomes 600.00.
  const std::string items = std::string(kOpen) + "Sales<ret>Customer<ret>100<ret>2<ret>1<ret>0<ret>0<ret>";
  BookSession s(items);
  EXPECT_EQ(RunTransactions(s), -1);
  EXPECT_EQ(s.Rows(1, 10), Joined({
                               Row1("1 Sales"),
                               "2 Paid To: Customer",
                               "3          $100.00",
                               "4 Class: 2 Sales  Revenue",
                               "5 First National",
                               "6 Deposit Old balance      $500.00 New Balance      $600.00",
                               "",
                               kChangesPrompt,
                               kNumberField,
                               "",
                           }));
  EXPECT_EQ(s.Row(11), "");
  EXPECT_EQ(s.Rows(12, 23), ClassMenuRows());
  EXPECT_EQ(s.Row(24), "");
  // The bottom row still shows the balances before this entry; they change only once the entry is
  // saved.
  EXPECT_EQ(s.Row(25), "     $500.00      $20.00");
  EXPECT_EQ(s.dir.ReadBytes("TRANSACT").size(), 80u);  // nothing written yet

  // The extra 0 answers the changes prompt and saves. The form then starts over for the next
  // entry, which will be record 3 because the new one became record 2.
  BookSession saved(items + "0<ret>");
  EXPECT_EQ(RunTransactions(saved), -1);
  EXPECT_EQ(saved.Rows(1, 10), Joined({
                                   std::string(39, ' ') + "Last entry: Sales",
                                   std::string(49, ' ') + "    $100.00",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   " Enter Description.  Just Press Return To Exit.    Record# 3",
                                   kDescriptionField,
                                   "",
                               }));
  EXPECT_EQ(saved.Rows(12, 23), ClassMenuRows());
  EXPECT_EQ(saved.Row(25), "     $600.00      $20.00");

  // No key gave a date or a cleared mark, so month, day and "N" are filled in by the entry itself.
  TransactionRecord t = Saved(saved, 2);
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 5);
  EXPECT_EQ(t.description, Padded("Sales", 25));
  EXPECT_EQ(t.payee, Padded("Customer", 23));
  EXPECT_EQ(t.amount, 100);
  EXPECT_EQ(t.class_number, 2);
  EXPECT_EQ(t.contractor_number, 0);
  EXPECT_EQ(t.check_number, 0);
  EXPECT_EQ(t.cleared, "N");
  EXPECT_EQ(t.bank_number, 1);
  EXPECT_EQ(t.bank1_balance, 600);
  EXPECT_EQ(t.bank2_balance, 20);
  // Two records of 80 bytes: the save appended one.
  EXPECT_EQ(saved.dir.ReadBytes("TRANSACT").size(), 160u);
}

TEST(TransactionEntryTest, CheckScreenWithContractorBrowse) {
  // Here -1 at the contractor question starts a browse at contractor 1. The letters x and y step
  // to 2 and 3, and Enter takes 3. The check of 250.00 on bank 2 takes 20.00 down to -230.00,
  // since an overdrawn balance is allowed.
  const std::string items =
      std::string(kOpen) + "Rent<ret>Landlord<ret>250<ret>1<ret>2<ret>1234<ret>-1<ret>xy<ret>";
  BookSession s(items);
  EXPECT_EQ(RunTransactions(s), -1);
  EXPECT_EQ(s.Rows(1, 10), Joined({
                               Row1("1 Rent"),
                               "2 Paid To: Landlord",
                               "3          $250.00",
                               "4 Class: 1 Office Rent  Expense",
                               "5 Savings Bank",
                               "6 Check Number  1234 Old Balance       $20.00 New Balance     -$230.00",
                               "7 Contractor: 3 Cal Cook",
                               kChangesPrompt,
                               kNumberField,
                               "",
                           }));
  EXPECT_EQ(s.Row(25), "     $500.00      $20.00");

  BookSession saved(items + "0<ret>");
  EXPECT_EQ(RunTransactions(saved), -1);
  EXPECT_EQ(saved.Row(1), std::string(39, ' ') + "Last entry: Rent");
  EXPECT_EQ(saved.Row(2), std::string(49, ' ') + "    $250.00");
  EXPECT_EQ(saved.Row(8), " Enter Description.  Just Press Return To Exit.    Record# 3");
  EXPECT_EQ(saved.Row(25), "     $500.00    -$230.00");
  TransactionRecord t = Saved(saved, 2);
  EXPECT_EQ(t.check_number, 1234);
  EXPECT_EQ(t.contractor_number, 3);
  EXPECT_EQ(t.bank_number, 2);
  EXPECT_EQ(t.class_number, 1);
  EXPECT_EQ(t.bank1_balance, 500);
  EXPECT_EQ(t.bank2_balance, -230);
}

TEST(TransactionEntryTest, NonBankScreenSkipsTheCheckNumber) {
  // Bank 0 means that no check number is asked for, so the script has one answer fewer: the 0
  // after the bank is already the contractor. An extra answer here would be taken by the changes
  // prompt and save the entry.
  const std::string items = std::string(kOpen) + "Gift<ret>Friend<ret>75.5<ret>3<ret>0<ret>0<ret>";
  BookSession s(items);
  EXPECT_EQ(RunTransactions(s), -1);
  EXPECT_EQ(s.Rows(1, 10), Joined({
                               Row1("1 Gift"),
                               "2 Paid To: Friend",
                               "3           $75.50",
                               "4 Class: 3 Transfer  Neither Expense or Revenue",
                               "5 Non Bank Transaction",
                               "",
                               "",
                               kChangesPrompt,
                               kNumberField,
                               "",
                           }));
  BookSession saved(items + "0<ret>");
  EXPECT_EQ(RunTransactions(saved), -1);
  EXPECT_EQ(saved.Row(1), std::string(39, ' ') + "Last entry: Gift");
  EXPECT_EQ(saved.Row(2), std::string(49, ' ') + "     $75.50");
  EXPECT_EQ(saved.Row(25), "     $500.00      $20.00");
  TransactionRecord t = Saved(saved, 2);
  EXPECT_EQ(t.bank_number, 0);
  EXPECT_EQ(t.check_number, 0);
  EXPECT_EQ(t.bank1_balance, 500);
  EXPECT_EQ(t.bank2_balance, 20);
}

// Bank and check number of a 100.00 transaction after balances 500.00/20.00.
struct KindCase {
  const char* bank_and_check;  // keys of items 5 and 6
  // Read at the changes prompt, before saving. The number and balances below come from the saved
  // record.
  const char* row6;
  int check_number;
  double bank1;
  double bank2;
  const char* row25;
};

TEST(TransactionEntryTest, BalancesMoveByKind) {
  const char* const kUnmoved = "     $500.00      $20.00";
  // The check number decides the direction: 0 adds the amount, a positive number subtracts it, and
  // a negative one moves nothing. Only banks 1 and 2 have a balance in the record, so bank 3 moves
  // nothing either. For bank 2 with check 10000, 20.00 - 100.00 = -80.00. The class is revenue
  // throughout, which shows that it plays no part.
  const KindCase cases[] = {
      {"1<ret>0<ret>", "6 Deposit Old balance      $500.00 New Balance      $600.00", 0, 600, 20,
       "     $600.00      $20.00"},
      {"2<ret>0<ret>", "6 Deposit Old Balance       $20.00 New Balance      $120.00", 0, 500, 120,
       "     $500.00     $120.00"},
      {"1<ret>77<ret>", "6 Check Number  77 Old balance      $500.00 New Balance      $400.00", 77, 400, 20,
       "     $400.00      $20.00"},
      {"2<ret>10000<ret>", "6 Check Number  10000 Old Balance       $20.00 New Balance      -$80.00", 10000,
       500, -80, "     $500.00     -$80.00"},
      {"3<ret>0<ret>", "6 Deposit", 0, 500, 20, kUnmoved},
      {"3<ret>12<ret>", "6 Check Number  12", 12, 500, 20, kUnmoved},
      {"1<ret>-5<ret>", "Old balance      $500.00 New Balance      $500.00", -5, 500, 20, kUnmoved},
      {"2<ret>-32768<ret>", "Old Balance       $20.00 New Balance       $20.00", -32768, 500, 20, kUnmoved},
      {"0<ret>", "", 0, 500, 20, kUnmoved},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.bank_and_check);
    const std::string items =
        std::string(kOpen) + "Item<ret>Payee<ret>100<ret>2<ret>" + c.bank_and_check + "0<ret>";
    BookSession s(items);
    RunTransactions(s);
    EXPECT_EQ(s.Row(6), c.row6);
    EXPECT_EQ(s.Row(8), kChangesPrompt);

    BookSession saved(items + "0<ret>");
    RunTransactions(saved);
    TransactionRecord t = Saved(saved, 2);
    EXPECT_EQ(t.check_number, c.check_number);
    EXPECT_EQ(t.bank1_balance, c.bank1);
    EXPECT_EQ(t.bank2_balance, c.bank2);
    // The saved balances are carried to the next transaction.
    EXPECT_EQ(saved.Row(25), c.row25);
  }
}

// Keys of the items up to a step, and what the prompt rows show after an
// answer that is out of range: the whole step again on a fresh field.
struct AskAgainCase {
  const char* keys;
  const char* prompt;
  std::string field = ">________<";
};

TEST(TransactionEntryTest, OutOfRangeAnswersAskTheStepAgain) {
  const std::string start = std::string(kOpen) + "Item<ret>Payee<ret>100<ret>2<ret>";
  // Each last answer lies just outside what its step takes: bank 4 where there are three, check
  // number 10001 above 10000, contractor 101 above 100, and changes 8 and -3 beyond -2 to 7. The
  // answers before it are valid and only lead up to that step.
  const AskAgainCase cases[] = {
      {"4<ret>", "Enter Bank Number.  Enter Zero if a Non Bank Transaction", ">__<"},
      {"1<ret>10001<ret>", "Enter Check Number.  Enter Zero for a Deposit .  last 4 numbers only"},
      // Below what the 2-byte field holds: asked again, the entry is kept.
      {"1<ret>-32769<ret>", "Enter Check Number.  Enter Zero for a Deposit .  last 4 numbers only"},
      {"1<ret>0<ret>101<ret>",
       "Enter Contractor Number For 1099 Forms.  Enter Zero for No Contractor  -1 Scan"},
      {"1<ret>0<ret>0<ret>8<ret>", kChangesPrompt.c_str()},
      {"1<ret>0<ret>0<ret>-3<ret>", kChangesPrompt.c_str()},
  };
  for (const AskAgainCase& c : cases) {
    SCOPED_TRACE(c.keys);
    BookSession s(start + c.keys);
    EXPECT_EQ(RunTransactions(s), -1);
    // Row 10 is expected to be empty, which is why the text ends with a newline.
    EXPECT_EQ(s.Rows(8, 10), std::string(c.prompt) + "\n" + c.field + "\n");
  }
  // A check number at the lowest storable value is taken and saved.
  BookSession s(start + "1<ret>-32769<ret>-32768<ret>100<ret>0<ret>");
  RunTransactions(s);
  TransactionRecord t = Saved(s, 2);
  EXPECT_EQ(t.check_number, -32768);
  // Contractor 100 is taken although the tables name only three: a typed number is held to the
  // fixed limit, not to the count of contractors.
  EXPECT_EQ(t.contractor_number, 100);
  EXPECT_EQ(t.bank1_balance, 500);
}

TEST(TransactionEntryTest, ContractorBrowseCyclesAndEnterPicks) {
  // Bank 0 skips the check number, so -5 answers the contractor question and starts the browse
  // just as -1 does. Letters step through three contractors and wrap: a, B, z goes 2, 3, then 1
  // again.
  const std::string start = std::string(kOpen) + "Item<ret>Payee<ret>100<ret>2<ret>0<ret>-5<ret>";
  const struct {
    const char* letters;
    const char* row7;
  } cases[] = {
      {"", "7 Contractor: 1 Ann Able"},
      {"a", "7 Contractor: 2 Bob Baker"},
      {"aB", "7 Contractor: 3 Cal Cook"},
      {"aBz", "7 Contractor: 1 Ann Able"},
  };
  for (const auto& c : cases) {
    BookSession s(start + c.letters);
    RunTransactions(s);
    EXPECT_EQ(s.Row(7), c.row7) << c.letters;
    // The prompt stays while the browse runs.
    EXPECT_EQ(s.Row(8), "Enter Contractor Number For 1099 Forms.  Enter Zero for No Contractor  -1 Scan")
        << c.letters;
  }
  // A 0 inside the browse also takes the contractor shown, here 3, without Enter. The 0 and Enter
  // after it answer the changes prompt and save.
  BookSession picked(start + "aa0" + "0<ret>");
  RunTransactions(picked);
  EXPECT_EQ(Saved(picked, 2).contractor_number, 3);

  // With no contractors the browse stays on 1 and Enter takes it.
  BookSession none(start + "xx<ret>0<ret>");
  // The count is cleared on the ledger itself, overriding the fixture's tables for this run only.
  RunTransactions(none, [](Ledger& ledger) { ledger.tables.contractor_count = 0; });
  EXPECT_EQ(Saved(none, 2).contractor_number, 1);
}

TEST(TransactionEntryTest, ChangingAmountOrBankRedrawsRowsFiveAndSix) {
  // The new balance is worked out afresh from the balance before the entry, not from the one last
  // shown: changing 100 to 50 gives 500.00 + 50.00 = 550.00.
  const std::string start = std::string(kOpen) + "Item<ret>Payee<ret>100<ret>2<ret>1<ret>0<ret>0<ret>";
  BookSession amount(start + "3<ret>50<ret>");
  RunTransactions(amount);
  EXPECT_EQ(amount.Row(3), "3           $50.00");
  EXPECT_EQ(amount.Row(5), "5 First National");
  EXPECT_EQ(amount.Row(6), "6 Deposit Old balance      $500.00 New Balance      $550.00");
  EXPECT_EQ(amount.Row(8), kChangesPrompt);

  BookSession bank(start + "5<ret>2<ret>");
  RunTransactions(bank);
  EXPECT_EQ(bank.Row(5), "5 Savings Bank");
  EXPECT_EQ(bank.Row(6), "6 Deposit Old Balance       $20.00 New Balance      $120.00");

  // Moving the deposit to bank 2 must also take it off bank 1. With the amount then cut to 30,
  // bank 1 is back at 500.00 and bank 2 holds 20.00 + 30.00 = 50.00.
  BookSession saved(start + "5<ret>2<ret>3<ret>30<ret>0<ret>");
  RunTransactions(saved);
  TransactionRecord t = Saved(saved, 2);
  EXPECT_EQ(t.bank_number, 2);
  EXPECT_EQ(t.amount, 30);
  EXPECT_EQ(t.bank1_balance, 500);
  EXPECT_EQ(t.bank2_balance, 50);

  // To bank 0: the check line is still drawn, and nothing moves.
  BookSession non_bank(start + "5<ret>0<ret>");
  RunTransactions(non_bank);
  EXPECT_EQ(non_bank.Row(5), "5 Non Bank Transaction");
  EXPECT_EQ(non_bank.Row(6), "6 Deposit");

  // A check number on a non-bank transaction is stored and moves nothing.
  BookSession number(start + "5<ret>0<ret>6<ret>55<ret>0<ret>");
  RunTransactions(number);
  TransactionRecord n = Saved(number, 2);
  EXPECT_EQ(n.check_number, 55);
  EXPECT_EQ(n.bank_number, 0);
  EXPECT_EQ(n.bank1_balance, 500);
  EXPECT_EQ(n.bank2_balance, 20);
}

TEST(TransactionEntryTest, DescriptionAndPayeeChangesStartFilled) {
  const std::string start = std::string(kOpen) + "Sales<ret>Customer<ret>100<ret>2<ret>1<ret>0<ret>0<ret>";
  // The field opens with the old text and typing overwrites from its start, so X turns Sales into
  // Xales. Enter alone keeps the payee.
  BookSession s(start + "1<ret>X<ret>2<ret><ret>");
  RunTransactions(s);
  EXPECT_EQ(s.Row(1), Row1("1 Xales"));
  EXPECT_EQ(s.Row(2), "2 Paid To: Customer");
  EXPECT_EQ(s.Row(8), kChangesPrompt);

  // A blank-led description given here is kept; the entry goes on.
  BookSession blank(start + "1<ret> <ret>0<ret>");
  RunTransactions(blank);
  EXPECT_EQ(Saved(blank, 2).description, Padded(" ales", 25));
  EXPECT_EQ(blank.Row(8), " Enter Description.  Just Press Return To Exit.    Record# 3");
}

TEST(TransactionEntryTest, EmptyOrBlankLedDescriptionLeaves) {
  // At the first prompt a leading blank counts as no description, even with text after it, unlike
  // in a later change. The run still ends with -1 because the sub menu is waiting again.
  for (const char* keys : {"AA<ret>", "AA Rent<ret>"}) {
    BookSession s(keys);
    EXPECT_EQ(RunTransactions(s), -1) << keys;
    EXPECT_EQ(s.Row(1), "Transaction Sub Menu                       Maximum Record Number 1");
    EXPECT_EQ(s.dir.ReadBytes("TRANSACT").size(), 80u);
  }
  // After a save, the sub menu counts the new record.
  BookSession s("AAItem<ret>P<ret>1<ret>1<ret>0<ret>0<ret>0<ret><ret>");
  RunTransactions(s);
  EXPECT_EQ(s.Row(1), "Transaction Sub Menu                       Maximum Record Number 2");
}

TEST(TransactionEntryTest, LastEntryWithAMonthOutOfRangeShowsBlanks) {
  // A plain Session, because this test writes its own last record. A month of 200 has no name, so
  // blanks fill its place and the day keeps its column.
  Session s("AA");
  TransactionRecord last = OpeningRecord();
  last.month = 200;
  last.day = 7;
  s.dir.Write("TRANSACT", RecordBytes(last));
  RunTransactions(s);
  EXPECT_EQ(s.Row(1), std::string(29, ' ') + "Last Entry     7 Opening balance");
  EXPECT_EQ(s.Row(25), "     $500.00      $20.00");
}

TEST(TransactionEntryTest, APasteOfSeveralLinesFillsTheDescriptionOnly) {
  // Typed, these lines would answer every item and the changes prompt.
  const std::string paste = "<paste>Lumber\rDeck Supply\r200\r6\r1\r0\r0\r0\rMore\r</paste>";
  BookSession s(kOpen + paste);
  EXPECT_EQ(RunTransactions(s), -1);  // still in the description field
  EXPECT_EQ(s.Row(8), " Enter Description.  Just Press Return To Exit.    Record# 2");
  // The line ends inside the paste are dropped, not taken as Enter. The first eight lines join to
  // exactly 25 characters, 17 of text and 8 digits, so the field is full and "More" is left out.
  EXPECT_EQ(s.Row(9), ">LumberDeck Supply20061000<");
  EXPECT_EQ(s.dir.ReadBytes("TRANSACT").size(), 80u);
  // The Enter typed takes the description; the payee is asked for, empty.
  BookSession next(kOpen + paste + "<ret>");
  EXPECT_EQ(RunTransactions(next), -1);
  EXPECT_EQ(next.Row(1), Row1("1 LumberDeck Supply20061000"));
  EXPECT_EQ(next.Row(9), ">" + std::string(23, '_') + "<");
  EXPECT_EQ(next.dir.ReadBytes("TRANSACT").size(), 80u);
}

TEST(TransactionEntryTest, AbortWritesNothing) {
  BookSession s("AAItem<ret>P<ret>100<ret>1<ret>1<ret>0<ret>0<ret>-1<ret>");
  EXPECT_EQ(RunTransactions(s), -1);
  EXPECT_EQ(s.Row(1), "Transaction Sub Menu                       Maximum Record Number 1");
  // Comparing every byte, not just the size, also catches a change to the opening record.
  const std::string opening = RecordBytes(OpeningRecord());
  EXPECT_EQ(s.dir.Read("TRANSACT"), opening);
}

TEST(TransactionEntryTest, EmptyBookStartsAtRecordOneAndCarriesBalances) {
  const std::string first = "AAFirst<ret>P<ret>100<ret>1<ret>1<ret>0<ret>0<ret>";
  // With no book in the folder there is no last entry to show, row 25 stays empty and the old
  // balance counts as 0.00.
  Session s(first);
  RunTransactions(s);
  EXPECT_EQ(s.Row(1), "1 First");
  EXPECT_EQ(s.Row(6), "6 Deposit Old balance        $0.00 New Balance      $100.00");
  EXPECT_EQ(s.Row(25), "");

  // Two in one visit: the second starts from the first's balances.
  Session two(first + "0<ret>Second<ret>P<ret>30<ret>1<ret>1<ret>7<ret>0<ret>0<ret>");
  RunTransactions(two);
  EXPECT_EQ(two.Row(8), " Enter Description.  Just Press Return To Exit.    Record# 3");
  EXPECT_EQ(two.Row(25), "      $70.00       $0.00");
  std::vector<uint8_t> bytes = two.dir.ReadBytes("TRANSACT");
  ASSERT_EQ(bytes.size(), 160u);
  EXPECT_EQ(RecordAt(bytes, 1).bank1_balance, 100);
  EXPECT_EQ(RecordAt(bytes, 2).bank1_balance, 70);
  EXPECT_EQ(RecordAt(bytes, 2).check_number, 7);
}

TEST(TransactionEntryTest, PrintingACheckReturnsToTheChangesPrompt) {
  // A check for 250.00 on bank 1. At the changes prompt -2 offers to print it, and N turns that
  // down with nothing printed.
  const std::string start = std::string(kOpen) + "Rent<ret>Landlord<ret>250<ret>1<ret>1<ret>1234<ret>0<ret>";
  BookSession declined(start + "-2<ret>N");
  RunTransactions(declined);
  EXPECT_EQ(declined.Row(8), kChangesPrompt);
  EXPECT_EQ(declined.Printed(), "");

  // A new check number writes the record at once; the save then rewrites
  // that same record rather than adding another.
  BookSession renumbered(start + "-2<ret>YY1500<ret><ret><ret>");
  RunTransactions(renumbered);
  EXPECT_EQ(renumbered.Row(8), kChangesPrompt);
  EXPECT_EQ(test::Lines(renumbered.Printed()).size(), 42u);
  std::vector<uint8_t> bytes = renumbered.dir.ReadBytes("TRANSACT");
  ASSERT_EQ(bytes.size(), 160u);
  EXPECT_EQ(RecordAt(bytes, 2).check_number, 1500);
  EXPECT_EQ(RecordAt(bytes, 2).bank1_balance, 250);

  BookSession saved(start + "-2<ret>YY1500<ret><ret><ret>0<ret>");
  RunTransactions(saved);
  EXPECT_EQ(saved.dir.ReadBytes("TRANSACT").size(), 160u);
  EXPECT_EQ(saved.Row(8), " Enter Description.  Just Press Return To Exit.    Record# 3");
  EXPECT_EQ(saved.Row(25), "     $250.00      $20.00");
}

// Row 6 shows the check number as the record now holds it, after check
// printing, with the balances worked out before.
TEST(TransactionEntryTest, RowSixShowsTheNumberCheckPrintingStored) {
  const std::string start = std::string(kOpen) + "Rent<ret>Landlord<ret>250<ret>1<ret>1<ret>1234<ret>0<ret>";
  struct Case {
    const char* keys;
    const char* row6;
  };
  // The balances stay at 500.00 and 250.00 in each case, even after the record is in the file.
  // Working them out again from the stored record would take the 250.00 off twice.
  const Case cases[] = {
      {"", "6 Check Number  1234 Old balance      $500.00 New Balance      $250.00"},
      {"-2<ret>N", "6 Check Number  1234 Old balance      $500.00 New Balance      $250.00"},
      {"-2<ret>YN<ret><ret>", "6 Check Number  1234 Old balance      $500.00 New Balance      $250.00"},
      {"-2<ret>YY1500<ret><ret><ret>",
       "6 Check Number  1500 Old balance      $500.00 New Balance      $250.00"},
      // Twice: the second number replaces the first.
      {"-2<ret>YY1500<ret><ret><ret>-2<ret>YY1501<ret><ret><ret>",
       "6 Check Number  1501 Old balance      $500.00 New Balance      $250.00"},
  };
  for (const Case& c : cases) {
    BookSession s(start + c.keys);
    RunTransactions(s);
    EXPECT_EQ(s.Row(8), kChangesPrompt) << c.keys;
    EXPECT_EQ(s.Row(6), c.row6) << c.keys;
  }
}

}  // namespace
}  // namespace tb
