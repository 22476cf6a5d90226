/*
 * Runs the walk that sets a book against one bank's statement and checks what it reports: the
 * balance on the statement's last day, the sums of deposits and checks dated after it, and the
 * open items. Each test builds records with Entry, encodes them to bytes and lets a Runs hand them
 * to the walk a few records at a time. The figures must come out the same whatever the run length.
 * Where the book is in date order, the balance must be the stored one, bit for bit.
 */
#include "book/reconciliation_walk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/kit.h"

namespace tb {
namespace {

// The book's bytes handed out `per_run` records at a time, as the
// read-ahead block does at its edges.
struct Runs {
  std::string bytes;
  long per_run = 2;
  int calls = 0;
  // The lambda keeps a pointer to this object, so the Runs must outlive the walk and stay where it
  // is. Record numbers start at 1, which puts record n at n - 1 lengths into the bytes.
  RecordRuns runs() {
    return [this](long n, long most, long& count) {
      ++calls;
      count = std::min(most, per_run);
      return reinterpret_cast<const uint8_t*>(bytes.data()) + (n - 1) * transaction_layout::kLength;
    };
  }
  long records() const { return static_cast<long>(bytes.size()) / transaction_layout::kLength; }
};

// The balance goes into bank 2's field for bank 2 and into bank 1's for any other number, so a
// non-bank entry made with bank 0 fills bank 1's.
TransactionRecord Entry(int bank, int month, int day, int check_number, double amount, double balance,
                        const char* cleared = "N") {
  TransactionRecord t{.month = month,
                      .day = day,
                      .description = "Entry",
                      .payee = "Payee",
                      .amount = amount,
                      .class_number = 1,
                      .check_number = check_number,
                      .cleared = cleared,
                      .bank_number = bank};
  (bank == 2 ? t.bank2_balance : t.bank1_balance) = balance;
  return t;
}

struct Item {
  OpenItem::Kind kind;
  long record;
  friend bool operator==(const Item&, const Item&) = default;
};

std::vector<Item> Items(const ReconciliationBook& book) {
  std::vector<Item> items;
  for (const OpenItem& item : book.open_items) items.push_back({item.kind, item.record});
  return items;
}

constexpr auto kAsk = OpenItem::Kind::kCheckToAsk;
constexpr auto kNote = OpenItem::Kind::kDepositOnLastDay;

TEST(ReconciliationWalk, EachRecordByItsOwnDate) {
  struct Case {
    const char* what;
    std::vector<TransactionRecord> book;
    int bank;
    double computer_balance;
    double deposits_after;
    double checks_after;
    std::vector<Item> items;
  };
  // In the first case the last stored balance is 410; without the later deposit of 5 and check of
  // 70 it is 410 - 5 + 70 = 475. Record 3 is noted although it is cleared. In the third, the check
  // of 20 March is stored last, at 65, and 65 - 10 + 40 gives 95.
  const Case cases[] = {
      {"a book in date order",
       {Entry(1, 3, 1, 0, 500, 500), Entry(1, 3, 10, 11, 50, 450), Entry(1, 3, 31, 0, 25, 475, "Y"),
        Entry(1, 4, 2, 12, 70, 405), Entry(1, 4, 3, 0, 5, 410)},
       1,
       475,
       5,
       70,
       {{kAsk, 2}, {kNote, 3}}},
      {"records of the other bank count nowhere",
       {Entry(2, 4, 9, 0, 100, 100), Entry(1, 3, 5, 21, 30, -30), Entry(2, 3, 6, 22, 10, 90),
        Entry(0, 5, 1, 0, 99, 0)},
       1,
       -30,
       0,
       0,
       {{kAsk, 2}}},
      {"a check dated on or before stored after later records",
       {Entry(1, 3, 2, 0, 100, 100), Entry(1, 4, 1, 31, 40, 60), Entry(1, 4, 2, 0, 10, 70),
        Entry(1, 3, 20, 32, 5, 65)},
       1,
       95,
       10,
       40,
       {{kAsk, 4}}},
      {"cleared checks, and negative check numbers moving no bank",
       {Entry(1, 3, 2, 0, 100, 100), Entry(1, 4, 1, -3, 40, 100), Entry(1, 3, 3, 41, 20, 80, "Y"),
        Entry(1, 3, 4, -5, 7, 80)},
       1,
       80,
       0,
       0,
       {{kAsk, 4}}},
      {"every record after the statement",
       {Entry(1, 4, 1, 0, 100, 100), Entry(1, 5, 1, 51, 60, 40)},
       1,
       0,
       100,
       60,
       {}},
      {"bank 2's balance",
       {Entry(2, 2, 1, 0, 300, 300), Entry(2, 3, 31, 61, 20, 280)},
       2,
       280,
       0,
       0,
       {{kAsk, 2}}},
      {"an empty book", {}, 1, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Runs of 1 and 2 split the longer books; 64 is more than any of them holds, so there the
    // count is bounded by what the walk asks for.
    for (long per_run : {1L, 2L, 64L}) {
      Runs runs{test::EncodeBook(c.book), per_run};
      const ReconciliationBook book = walk_reconciliation_book(runs.runs(), runs.records(), c.bank, {3, 31});
      EXPECT_EQ(book.figures.computer_balance, c.computer_balance) << per_run;
      EXPECT_EQ(book.figures.deposits_after, c.deposits_after) << per_run;
      EXPECT_EQ(book.figures.checks_after, c.checks_after) << per_run;
      EXPECT_EQ(Items(book), c.items) << per_run;
    }
  }
}

TEST(ReconciliationWalk, DateOrderedBookGivesTheStoredBalanceToTheBit) {
  // 0.1 + 0.2 is not 0.3 in binary: the stored balance is taken as stored,
  // not worked out again.
  const double stored = 0.1 + 0.2;
  // The February entry lies past the statement's day. Adding 0.7 and taking it off again could
  // round differently, so the expected balance is the one stored in record 2.
  Runs runs{test::EncodeBook(
      {Entry(1, 1, 2, 0, 0.1, 0.1), Entry(1, 1, 3, 0, 0.2, stored), Entry(1, 2, 1, 0, 0.7, stored + 0.7)})};
  const WalkFigures f = walk_reconciliation(runs.runs(), runs.records(), 1, {1, 31});
  EXPECT_EQ(std::memcmp(&f.computer_balance, &stored, sizeof stored), 0);
}

TEST(ReconciliationWalk, OpenItemsCarryTheRecordAsStored) {
  Runs runs{test::EncodeBook({Entry(1, 6, 15, 77, 12.5, -12.5)})};
  const ReconciliationBook book = walk_reconciliation_book(runs.runs(), runs.records(), 1, {6, 15});
  ASSERT_EQ(book.open_items.size(), 1u);
  const TransactionRecord& t = book.open_items[0].transaction;
  EXPECT_EQ(t.check_number, 77);
  EXPECT_EQ(t.amount, 12.5);
  EXPECT_EQ(t.description, test::Padded("Entry", 25));
  EXPECT_EQ(t.payee, test::Padded("Payee", 23));
}

TEST(ReconciliationWalk, ReadsTheBookInOnePass) {
  std::vector<TransactionRecord> book(100, Entry(1, 1, 1, 0, 1, 1));
  // With 100 records at 10 a run, one pass makes exactly 10 calls; a second pass over the book
  // would show in the count.
  Runs runs{test::EncodeBook(book), 10};
  int seen = 0;
  walk_reconciliation(runs.runs(), runs.records(), 1, {12, 31}, [&](const WalkedRecord&) { ++seen; });
  EXPECT_EQ(seen, 100);
  EXPECT_EQ(runs.calls, 10);
}

TEST(ReconciliationWalk, StatementDayComparesMonthThenDay) {
  struct Case {
    int month, day;
    bool after;
  };
  // The day matters only when the months are equal: month 0 with day 99 is not after 6/15, while
  // month 13 with day 0 is.
  for (const Case c : {Case{6, 15, false}, Case{6, 16, true}, Case{5, 31, false}, Case{7, 1, true},
                       Case{0, 99, false}, Case{13, 0, true}}) {
    EXPECT_EQ(after_statement_day({6, 15}, c.month, c.day), c.after) << c.month << "/" << c.day;
  }
}

}  // namespace
}  // namespace tb
