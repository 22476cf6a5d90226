// The book's locked record changes: a mark confirms the check it marks, a
// carry of balances leaves its mark only while it writes, and a carry left
// unfinished is finished by the next change or opening of the book.
#include "book/record_changes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "book/carry_mark.h"
#include "book/open_book.h"
#include "formats/balance_carry.h"
#include "formats/payck.h"
#include "tests/ledger/payck_fixture.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::Session;
namespace t = transaction_layout;

// A deposit, then three checks of bank 1 and one of bank 2, balances
// carried.
std::vector<TransactionRecord> FiveRecords() {
  std::vector<TransactionRecord> records{
      {.month = 1, .day = 2, .description = "Opening", .payee = "", .amount = 1000, .bank_number = 1},
      {.month = 1,
       .day = 5,
       .description = "Rent",
       .payee = "",
       .amount = 300,
       .check_number = 101,
       .bank_number = 1},
      {.month = 1, .day = 6, .description = "Savings", .payee = "", .amount = 200, .bank_number = 2},
      {.month = 1,
       .day = 9,
       .description = "Paper",
       .payee = "",
       .amount = 45.5,
       .check_number = 102,
       .bank_number = 1},
      {.month = 1,
       .day = 12,
       .description = "Fees",
       .payee = "",
       .amount = 12.25,
       .check_number = 7,
       .bank_number = 2},
  };
  // Each record stores the balances of both banks. Bank 1 runs 1000, 700, 700, 654.5, 654.5 and
  // bank 2 runs 0, 0, 200, 200, 187.75, so a change to one bank 1 record also reaches the later
  // records of bank 2.
  BankBalances balances{};
  for (TransactionRecord& r : records) {
    balances = balances_after(balances, r);
    r.bank1_balance = balances[0];
    r.bank2_balance = balances[1];
  }
  return records;
}

// Opens through the session's file system, which is why the tests that watch or count calls put
// their FaultFileSystem in place before calling this.
RecordFile OpenTransact(Session& s) {
  return RecordFile::Open(s.con.files, s.con.settings, "TRANSACT", t::kLength);
}

TEST(MarkCheckClearedTest, MarksOnlyTheCheckTheCallerSaw) {
  struct Case {
    const char* what;
    long record;
    int bank;
    int check_number;
    double amount;
    MarkResult result;
  };
  // Each refused case departs from a real check in one point, so the result names the point that
  // failed. Records run from 1 to 5, which makes 0 and 6 the nearest numbers outside the book.
  const std::vector<Case> cases{
      {"the check as seen", 4, 1, 102, 45.5, MarkResult::kMarked},
      {"past the end of the book", 6, 1, 102, 45.5, MarkResult::kNoSuchRecord},
      {"far past the end", 75, 1, 102, 45.5, MarkResult::kNoSuchRecord},
      {"record 0", 0, 1, 102, 45.5, MarkResult::kNoSuchRecord},
      {"another bank's record", 5, 1, 7, 12.25, MarkResult::kOtherBank},
      {"another check number", 4, 1, 103, 45.5, MarkResult::kOtherCheckNumber},
      {"another amount", 4, 1, 102, 45.25, MarkResult::kOtherAmount},
  };
  const std::string book = test::EncodeBook(FiveRecords());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.dir.Write("TRANSACT", book);
    RecordFile file = OpenTransact(s);
    EXPECT_EQ(mark_check_cleared(file, c.record, c.bank, c.check_number, c.amount), c.result);
    std::string expected = book;
    // A mark changes a single byte: for record 4 it lies three record lengths in, plus the offset
    // of the cleared field.
    if (c.result == MarkResult::kMarked) expected[(c.record - 1) * t::kLength + t::cleared.offset] = 'Y';
    // Nothing else, and nothing at all when it is not the check: the book
    // never grows.
    EXPECT_EQ(s.dir.Read("TRANSACT"), expected);
  }
}

TEST(MarkCheckClearedTest, ACheckMarkedBeforeIsFoundAndNotWrittenAgain) {
  Session s;
  s.dir.Write("TRANSACT", test::EncodeBook(FiveRecords()));
  RecordFile file = OpenTransact(s);
  ASSERT_EQ(mark_check_cleared(file, 2, 1, 101, 300), MarkResult::kMarked);
  // The counting file system goes in after the first mark is made, so it sees the second attempt
  // alone. The result must be kAlreadyMarked with no write at all, not a rewrite of the same byte.
  test::FaultFileSystem files;
  s.con.files.system = &files;
  RecordFile again = OpenTransact(s);
  EXPECT_EQ(mark_check_cleared(again, 2, 1, 101, 300), MarkResult::kAlreadyMarked);
  EXPECT_EQ(files.Writes(), 0);
}

TEST(MarkPayrollClearedTest, MarksOnlyThePayrollCheckTheCallerSaw) {
  struct Case {
    const char* what;
    long record;
    int check_number;
    double amount;
    MarkResult result;
  };
  // A payroll check is cleared by making its number negative. Record 1 holds -501 and is asked for
  // as 501, so the number is compared without its sign before it is reported as marked already.
  const std::vector<Case> cases{
      {"the check as seen", 2, 502, 410.75, MarkResult::kMarked},
      {"cleared already", 1, 501, 385.5, MarkResult::kAlreadyMarked},
      {"past the end", 3, 502, 410.75, MarkResult::kNoSuchRecord},
      {"another check number", 2, 503, 410.75, MarkResult::kOtherCheckNumber},
      {"another amount", 2, 502, 410.5, MarkResult::kOtherAmount},
  };
  const std::string payck = test::EncodePayck({{1, 15, 385.5, -501}, {1, 31, 410.75, 502}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.dir.Write("Payck", payck);
    RecordFile file = RecordFile::Open(s.con.files, s.con.settings, "Payck", payroll_layout::kLength);
    EXPECT_EQ(mark_payroll_cleared(file, c.record, c.check_number, c.amount), c.result);
    const std::string expected =
        c.result == MarkResult::kMarked ? test::WithCheckNumber(payck, 2, -502) : payck;
    EXPECT_EQ(s.dir.Read("Payck"), expected);
  }
}

// Record 2's check turned into a deposit: every later bank 1 balance moves
// by twice its amount.
TEST(ChangeTransactionTest, ACarryIsMarkedWhileItWritesAndTheMarkIsGoneAfter) {
  Session s;
  s.dir.Write("TRANSACT", test::EncodeBook(FiveRecords()));
  test::FaultFileSystem files;
  s.con.files.system = &files;
  RecordFile file = OpenTransact(s);
  // The caller passes the record as it read it along with the changed one. Setting the check
  // number to 0 turns the check of bank 1 into a deposit into the same bank.
  const TransactionRecord as_read = FiveRecords()[1];
  TransactionRecord changed = as_read;
  changed.check_number = 0;
  // The mark is on stable storage, folder and all, before the first record
  // is written.
  bool mark_synced = false;
  // Looks at the first write to TRANSACT and no later one. It takes over whether a folder sync had
  // by then found the mark in place, so a mark synced after the records began to change would fail
  // the test.
  bool marked_at_first_record = false;
  files.on_call = [&](const test::FileEvent& e) {
    if (e.call == test::Call::kSyncDirectory && s.dir.Exists(std::string(kBalanceCarryFileName)))
      mark_synced = true;
    if (e.call == test::Call::kWrite && test::BaseName(e.path) == "TRANSACT" && !marked_at_first_record) {
      marked_at_first_record = mark_synced;
      // The mark holds all that is needed to do the carry again: the first record to carry from,
      // which banks move, and the balances before that record, here record 1's 1000 and 0. A
      // failed ASSERT leaves this lambda only; the test itself goes on.
      const auto mark = decode_balance_carry(s.dir.ReadBytes(std::string(kBalanceCarryFileName)));
      ASSERT_TRUE(mark);
      EXPECT_EQ(mark->first_record, 2);
      EXPECT_EQ(mark->banks, (CarryBanks{true, false}));
      EXPECT_EQ(mark->before, (BankBalances{1000, 0}));
    }
  };
  const BankBalances stored = change_transaction(file, 2, changed, as_read);
  EXPECT_TRUE(marked_at_first_record);
  // The balances returned are those after the last record or the changed one alike in bank 1's
  // movement: 1000 + 300 = 1300 is what record 2 now holds.
  EXPECT_EQ(stored, (BankBalances{1300, 0}));
  EXPECT_FALSE(s.dir.Exists(std::string(kBalanceCarryFileName)));
  std::vector<TransactionRecord> expected = FiveRecords();
  expected[1].check_number = 0;
  // Losing a check of 300 and gaining a deposit of 300 moves bank 1 by 600, from 700 to 1300 in
  // record 2 and from 654.5 to 1254.5 in record 4. Bank 2's balances stay.
  for (size_t k = 1; k < expected.size(); ++k) expected[k].bank1_balance += 600;
  EXPECT_EQ(s.dir.Read("TRANSACT"), test::EncodeBook(expected));
}

// In a shared folder another user may plant a link under the mark's name
// just as the carry makes its mark: the carry replaces the link, and the
// file it points to is never written.
TEST(ChangeTransactionTest, ALinkUnderTheMarksNameIsNeverWrittenThrough) {
  Session s;
  Session elsewhere;
  s.dir.Write("TRANSACT", test::EncodeBook(FiveRecords()));
  elsewhere.dir.Write("precious", "not a mark");
  test::FaultFileSystem files;
  s.con.files.system = &files;
  RecordFile file = OpenTransact(s);
  bool planted = false;
  files.on_call = [&](const test::FileEvent& e) {
    const bool making_mark = e.call == test::Call::kOpen || e.call == test::Call::kCreateUnique;
    // Comparing the start of the name also catches a temporary file named after the mark. The link
    // is planted once, at the first such call, since create_symlink throws when the name is taken.
    if (planted || !making_mark || !test::BaseName(e.path).starts_with(kBalanceCarryFileName)) return;
    std::filesystem::create_symlink(elsewhere.dir.File("precious"), s.dir.File(kBalanceCarryFileName));
    planted = true;
  };
  TransactionRecord changed = FiveRecords()[1];
  changed.check_number = 0;
  change_transaction(file, 2, changed, FiveRecords()[1]);
  // Without this the test could pass with no link ever made.
  EXPECT_TRUE(planted);
  EXPECT_EQ(elsewhere.dir.Read("precious"), "not a mark");
  // symlink_status looks at the link itself and does not follow it, so a link left behind is found
  // whatever it points to.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(s.dir.File(kBalanceCarryFileName))));
  std::vector<TransactionRecord> expected = FiveRecords();
  expected[1].check_number = 0;
  for (size_t k = 1; k < expected.size(); ++k) expected[k].bank1_balance += 600;
  EXPECT_EQ(s.dir.Read("TRANSACT"), test::EncodeBook(expected));
}

// A carry refused because a carried balance is past what MBF holds writes
// nothing, and leaves no mark for the next change to "finish" into the
// same refusal for ever.
TEST(ChangeTransactionTest, ACarryRefusedAsOverflowLeavesNoMark) {
  std::vector<TransactionRecord> records = FiveRecords();
  // MBF holds numbers up to about 1.7e38. An opening balance of 1.5e38 fits, but with record 2
  // turned into a deposit of 1e38 the carry reaches 2.5e38 and does not.
  records[0].amount = 1.5e38;
  BankBalances balances{};
  for (TransactionRecord& r : records) {
    balances = balances_after(balances, r);
    r.bank1_balance = balances[0];
    r.bank2_balance = balances[1];
  }
  // Record 2's amount is raised after the balances were carried, so those from record 2 on are
  // worked out again here. The book must agree with itself before the change, with record 2 at
  // 1.5e38 - 1e38 = 5e37.
  records[1].amount = 1e38;
  records[1].bank1_balance = records[0].bank1_balance - 1e38;
  for (size_t k = 2; k < records.size(); ++k) records[k].bank1_balance = records[k - 1].bank1_balance;
  records[3].bank1_balance = records[2].bank1_balance - records[3].amount;
  records[4].bank1_balance = records[3].bank1_balance;
  Session s;
  const std::string book = test::EncodeBook(records);
  s.dir.Write("TRANSACT", book);
  RecordFile file = OpenTransact(s);
  TransactionRecord changed = records[1];
  changed.check_number = 0;
  // The code of the failure matters as well as the throw, hence a try block; ADD_FAILURE is
  // reached only if the change returns.
  try {
    change_transaction(file, 2, changed, records[1]);
    ADD_FAILURE() << "a carry past what MBF holds was written";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kOverflow);
  }
  EXPECT_EQ(s.dir.Read("TRANSACT"), book);
  EXPECT_FALSE(s.dir.Exists(std::string(kBalanceCarryFileName)));
}

// A book left as a kill leaves it: record 2 made a deposit and carried to
// record 3, records 4 and 5 not yet, the mark still there.
struct InterruptedBook {
  // `left` is the book as the kill leaves it, `whole` the book that finishing the carry must
  // produce.
  std::string left;
  std::string whole;
};

InterruptedBook Interrupted() {
  std::vector<TransactionRecord> whole = FiveRecords();
  whole[1].check_number = 0;
  for (size_t k = 1; k < whole.size(); ++k) whole[k].bank1_balance += 600;
  std::vector<TransactionRecord> left = whole;
  // Index 3 is record 4: records 4 and 5 go back to 654.5 for bank 1 while records 2 and 3 keep
  // their new 1300.
  for (size_t k = 3; k < left.size(); ++k) left[k].bank1_balance -= 600;
  return {test::EncodeBook(left), test::EncodeBook(whole)};
}

void WriteMark(const Session& s, const BalanceCarry& carry) {
  s.dir.Write(std::string(kBalanceCarryFileName), test::Bytes(encode_balance_carry(carry)));
}

TEST(FinishBalanceCarryTest, OpeningTheBookFinishesTheCarryOnce) {
  const InterruptedBook book = Interrupted();
  Session s;
  s.dir.Write("TRANSACT", book.left);
  // The mark that fits this book: carry from record 2, bank 1 only, starting from the 1000 and 0
  // stored in record 1.
  WriteMark(s, {2, {true, false}, {1000, 0}});
  Book open;
  open_book(open, OpenTransact(s));
  EXPECT_EQ(s.dir.Read("TRANSACT"), book.whole);
  EXPECT_FALSE(s.dir.Exists(std::string(kBalanceCarryFileName)));
  EXPECT_EQ(open.max_record, 5);
  // Finished twice (a mark left by a cut after the records were synced) is
  // the same book.
  WriteMark(s, {2, {true, false}, {1000, 0}});
  RecordFile file = OpenTransact(s);
  // The carry reports true even though no balance is left to correct. It starts from the balances
  // in the mark, so doing it again does not add another 600.
  EXPECT_TRUE(finish_balance_carry(file));
  EXPECT_EQ(s.dir.Read("TRANSACT"), book.whole);
}

TEST(FinishBalanceCarryTest, TheNextChangeFinishesTheCarryBeforeItsOwn) {
  const InterruptedBook book = Interrupted();
  Session s;
  s.dir.Write("TRANSACT", book.left);
  WriteMark(s, {2, {true, false}, {1000, 0}});
  RecordFile file = OpenTransact(s);
  // Record 4 is one the carry had not reached. Marking it must bring its balance up to date as
  // well as set its cleared byte, so the expected book is the whole one with that byte changed.
  ASSERT_EQ(mark_check_cleared(file, 4, 1, 102, 45.5), MarkResult::kMarked);
  std::string expected = book.whole;
  expected[3 * t::kLength + t::cleared.offset] = 'Y';
  EXPECT_EQ(s.dir.Read("TRANSACT"), expected);
  EXPECT_FALSE(s.dir.Exists(std::string(kBalanceCarryFileName)));
}

TEST(FinishBalanceCarryTest, AMarkThatIsNoCarryOfThisBookIsTakenAwayAndNothingWritten) {
  struct Case {
    const char* what;
    std::string mark;
  };
  // The first three marks cannot be read as a carry. The last two can, but one starts at record 9
  // of a book of five, and the other expects 555 where record 1 holds 1000.
  const std::vector<Case> cases{
      {"cut before it was synced: zeros", std::string(balance_carry_layout::kLength, '\0')},
      {"cut short", test::Bytes(encode_balance_carry({2, {true, false}, {1000, 0}})).substr(0, 9)},
      {"empty", ""},
      {"past the end of this book", test::Bytes(encode_balance_carry({9, {true, false}, {0, 0}}))},
      // A backup put under the name since: its record 1 does not hold the
      // balances the carry started from.
      {"of another book", test::Bytes(encode_balance_carry({2, {true, false}, {555, 0}}))},
  };
  const InterruptedBook book = Interrupted();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.dir.Write("TRANSACT", book.left);
    s.dir.Write(std::string(kBalanceCarryFileName), c.mark);
    RecordFile file = OpenTransact(s);
    EXPECT_FALSE(finish_balance_carry(file));
    // The half-carried balances stay as they are: a mark that does not fit is no ground for
    // changing the book, and removing it keeps later openings from meeting it again.
    EXPECT_EQ(s.dir.Read("TRANSACT"), book.left);
    EXPECT_FALSE(s.dir.Exists(std::string(kBalanceCarryFileName)));
  }
}

TEST(OpenBookTest, AnEmptyBookStartsFromZeroWhateverWasOpenBefore) {
  Session s;
  s.dir.Write("TRANSACT", test::EncodeBook(FiveRecords()));
  s.dir.Write("EMPTY", "");
  Book book;
  open_book(book, OpenTransact(s));
  // Nonzero balances are put in by hand so that any carried over from the book opened before would
  // show. Opening the empty one must reset them along with the record count.
  book.balance_before = {1354.5, 187.75};
  open_book(book, RecordFile::Open(s.con.files, s.con.settings, "EMPTY", t::kLength));
  EXPECT_EQ(book.max_record, 0);
  EXPECT_EQ(book.balance_before, (BankBalances{0, 0}));
}

}  // namespace
}  // namespace tb
