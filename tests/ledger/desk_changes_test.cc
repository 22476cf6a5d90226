// Changes to stored records while other desks work on the same book: a
// rewrite takes only the fields its own screen changed, and a change to
// what a record does to a bank's balance carries the running balances of
// that record and of every later one again, in the same step.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "books/books.h"
#include "formats/transact.h"
#include "ledger/check_printing.h"
#include "tests/ledger/view_fixture.h"

namespace tb {
namespace {

using test::Padded;
using test::Session;
using view_test::Deposit;
using view_test::RentCheck;

// The records with their running balances carried from the opening ones.
std::vector<TransactionRecord> Carried(std::vector<TransactionRecord> records, BankBalances balances) {
  for (TransactionRecord& t : records) {
    balances = balances_after(balances, t);
    t.bank1_balance = balances[0];
    t.bank2_balance = balances[1];
  }
  return records;
}

TransactionRecord SavingsDeposit() {
  return TransactionRecord{.month = 3,
                           .day = 7,
                           .description = "Interest",
                           .payee = "Farmers Savings",
                           .amount = 3.5,
                           .class_number = 2,
                           .check_number = 0,
                           .bank_number = 2};
}

// A book of three: a check and a deposit on bank 1, a deposit on bank 2.
std::vector<TransactionRecord> ThreeRecords() {
  return Carried({RentCheck(), Deposit(), SavingsDeposit()}, {1000, 20});
}

// A new check on bank 1, its balances not yet worked out.
TransactionRecord PaintCheck() {
  return TransactionRecord{.month = 3,
                           .day = 8,
                           .description = "Paint",
                           .payee = "Paint shop",
                           .amount = 50,
                           .class_number = 1,
                           .check_number = 301,
                           .cleared = "N",
                           .bank_number = 1};
}

// The paint check on the entry's screen as a new entry after the book of
// three, with the balances it gives.
void EnterPaintCheck(Book& book) {
  count_transactions(book);
  book.balance_before = {850, 23.5};
  book.current_transaction = PaintCheck();
  book.current_transaction.bank1_balance = 800;
  book.current_transaction.bank2_balance = 23.5;
  book.current_in_file = InFile::kNewEntry;
}

// What `tallybook check` says of the folder's book when it finds a fault,
// or "" when every stored balance agrees.
std::string BookFaults(const Session& s) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunBooks({"--dir", s.dir.path(), "check"}, out, err);
  return code == 0 ? "" : out.str() + err.str();
}

TransactionRecord At(const std::string& bytes, long n) {
  Record record(transaction_layout::kLength);
  const auto at = static_cast<size_t>(n - 1) * transaction_layout::kLength;
  const std::string part = bytes.substr(at, transaction_layout::kLength);
  std::copy(part.begin(), part.end(), record.Bytes().begin());
  return decode_transaction(record);
}

std::string RecordText(const std::string& bytes, long n) {
  return bytes.substr(static_cast<size_t>(n - 1) * transaction_layout::kLength, transaction_layout::kLength);
}

// Another ledger on the same folder, with its own open of the book.
struct OtherDesk {
  explicit OtherDesk(Session& s) {
    book.file = RecordFile::Open(s.con.files, s.con.settings, "TRANSACT", transaction_layout::kLength);
    count_transactions(book);
  }
  // The view's correction of record n, as that desk makes it.
  void Correct(long n, const std::function<void(TransactionRecord&)>& change) {
    book.record_number = n;
    load_transaction(book, n);
    change(book.current_transaction);
    write_transaction(book, n);
  }
  // A new entry saved at the end of the book.
  void Save(TransactionRecord t) {
    load_transaction(book, count_transactions(book));
    book.balance_before = {book.current_transaction.bank1_balance, book.current_transaction.bank2_balance};
    const BankBalances after = balances_after(book.balance_before, t);
    t.bank1_balance = after[0];
    t.bank2_balance = after[1];
    book.current_transaction = t;
    book.current_in_file = InFile::kNewEntry;
    store_transaction(book);
  }
  Book book;
};

// Check printing from the view, with another desk's correction and
// reconciliation made after this desk read the record: only the check
// number is taken from this desk, and the balances follow it.
TEST(DeskChangesTest, ACheckPrintedFromTheViewChangesOnlyTheCheckNumber) {
  struct Case {
    const char* number;
    int stored;
    double bank1_shift;  // a negative number moves no balance
  };
  for (const Case& c : {Case{"456", 456, 0}, Case{"-456", -456, 400}}) {
    Session s(std::string("yy") + c.number + "<ret>" + "Main St<ret>Springfield<ret>");
    Ledger ledger(s.con);
    test::PrepareLedger(ledger, s, ThreeRecords());
    const std::string original = s.dir.Read("TRANSACT");
    int result = s.Run([&](Console&) {
      ledger.book.record_number = 1;
      load_transaction(ledger.book, 1);
      OtherDesk other(s);
      other.Correct(1, [](TransactionRecord& t) { t.description = "Office rent, March"; });
      other.Correct(1, [](TransactionRecord& t) { t.cleared = "Y"; });
      EXPECT_TRUE(print_check(ledger));
      return 0;
    });
    ASSERT_EQ(result, 0) << c.number;
    const std::string after = s.dir.Read("TRANSACT");
    const TransactionRecord first = At(after, 1);
    EXPECT_EQ(first.description, Padded("Office rent, March", 25)) << c.number;
    EXPECT_EQ(first.cleared, "Y") << c.number;
    EXPECT_EQ(first.check_number, c.stored) << c.number;
    for (long n = 1; n <= 3; ++n) {
      const TransactionRecord was = At(original, n);
      EXPECT_EQ(At(after, n).bank1_balance, was.bank1_balance + c.bank1_shift) << c.number << " record " << n;
      // The other bank's balances keep their bytes.
      EXPECT_EQ(RecordText(after, n).substr(72), RecordText(original, n).substr(72)) << c.number;
    }
    EXPECT_EQ(BookFaults(s), "") << c.number;
    // The view shows the record as now stored.
    EXPECT_EQ(ledger.book.current_transaction.bank1_balance, first.bank1_balance) << c.number;
    EXPECT_EQ(ledger.book.current_transaction.description, first.description) << c.number;
  }
}

// A correction of the check number across zero, and back: the later
// records' balances move with it, and back again to their old bytes.
TEST(DeskChangesTest, ACheckNumberCorrectedAcrossZeroCarriesTheLaterBalances) {
  view_test::ViewRun away("1<ret>C4<ret>-123<ret>", ThreeRecords());
  const std::string moved = away.s.dir.Read("TRANSACT");
  EXPECT_EQ(At(moved, 1).check_number, -123);
  const std::vector<double> bank1{1000, 1250, 1250};
  for (long n = 1; n <= 3; ++n) {
    EXPECT_EQ(At(moved, n).bank1_balance, bank1[static_cast<size_t>(n - 1)]) << n;
    EXPECT_EQ(RecordText(moved, n).substr(72), RecordText(away.original, n).substr(72)) << n;
  }
  EXPECT_EQ(BookFaults(away.s), "");
  // The view's row 6 shows what is stored.
  EXPECT_EQ(away.s.Row(6), " Bank Balances    $1000.00      $20.00");

  Session s("1<ret>C4<ret>123<ret>");
  Ledger ledger(s.con);
  test::FillTables(ledger.tables, test::kBookTables);
  test::OpenBook(ledger, s, moved);
  s.Run([&](Console&) {
    view_transactions(ledger);
    return 0;
  });
  EXPECT_EQ(s.dir.Read("TRANSACT"), away.original);
}

// A stored entry (its check printed with a new number) changed again at
// "Changes?", after another desk saved behind it or with no one else.
TEST(DeskChangesTest, AStoredEntryChangedAgainCarriesTheBalancesAfterIt) {
  struct Case {
    const char* change;
    std::function<void(TransactionRecord&)> apply;
  };
  const std::vector<Case> cases{
      {"amount", [](TransactionRecord& t) { t.amount = 200; }},
      {"bank", [](TransactionRecord& t) { t.bank_number = 2; }},
      {"check number to a deposit", [](TransactionRecord& t) { t.check_number = 0; }},
      {"check number below zero", [](TransactionRecord& t) { t.check_number = -301; }},
      {"payee only", [](TransactionRecord& t) { t.payee = "Hardware Co"; }},
  };
  for (const Case& c : cases) {
    for (bool other_saves : {true, false}) {
      const std::string where = std::string(c.change) + (other_saves ? ", another desk saved" : ", one desk");
      Session s;
      Ledger ledger(s.con);
      test::PrepareLedger(ledger, s, ThreeRecords());
      Book& book = ledger.book;
      TransactionRecord entry = PaintCheck();
      s.Run([&](Console&) {
        count_transactions(book);
        load_transaction(book, book.max_record);
        book.balance_before = {book.current_transaction.bank1_balance,
                               book.current_transaction.bank2_balance};
        const BankBalances worked_out = balances_after(book.balance_before, entry);
        entry.bank1_balance = worked_out[0];
        entry.bank2_balance = worked_out[1];
        book.current_transaction = entry;
        book.current_in_file = InFile::kNewEntry;
        store_transaction(book);  // the check printed with a new number
        if (other_saves) {
          OtherDesk other(s);
          other.Save(Deposit());
        }
        c.apply(book.current_transaction);
        const BankBalances again = balances_after(book.balance_before, book.current_transaction);
        book.current_transaction.bank1_balance = again[0];
        book.current_transaction.bank2_balance = again[1];
        const TransactionRecord changed = book.current_transaction;
        store_transaction(book);  // saved at "Changes?"
        if (!other_saves) {
          // Nothing after it: the record is as the entry worked it out.
          EXPECT_EQ(RecordText(s.dir.Read("TRANSACT"), 4), test::EncodeBook({changed})) << where;
        }
        return 0;
      });
      const std::string after = s.dir.Read("TRANSACT");
      ASSERT_EQ(after.size(), (other_saves ? 5u : 4u) * transaction_layout::kLength) << where;
      EXPECT_EQ(book.record_number, 4) << where;
      EXPECT_EQ(BookFaults(s), "") << where;
      if (other_saves) {
        EXPECT_EQ(At(after, 5).description, Padded("Takings", 25)) << where;
      }
      EXPECT_EQ(book.current_transaction.bank1_balance, At(after, 4).bank1_balance) << where;
    }
  }
}

// Check printing during an entry gives the check a number below zero: the
// appended record, and the stored entry printed again, move no balance.
TEST(DeskChangesTest, ACheckNumberPrintedBelowZeroDuringAnEntryMovesNoBalance) {
  for (const char* keys : {"YY-301<ret><ret><ret>", "YY302<ret><ret><ret>YY-302<ret><ret><ret>"}) {
    Session s(keys);
    Ledger ledger(s.con);
    test::PrepareLedger(ledger, s, ThreeRecords());
    Book& book = ledger.book;
    s.Run([&](Console&) {
      EnterPaintCheck(book);
      while (print_check(ledger)) {
      }
      return 0;
    });
    const TransactionRecord stored = At(s.dir.Read("TRANSACT"), 4);
    EXPECT_LT(stored.check_number, 0) << keys;
    EXPECT_EQ(stored.bank1_balance, 850) << keys;
    EXPECT_EQ(book.current_transaction.bank1_balance, 850) << keys;
    EXPECT_EQ(BookFaults(s), "") << keys;
  }
}

// The entry's screen changed only its own fields: a reconciliation's mark
// and another desk's correction of the stored entry stay.
TEST(DeskChangesTest, AStoredEntrySavedAgainKeepsAnotherDesksChanges) {
  Session s;
  Ledger ledger(s.con);
  test::PrepareLedger(ledger, s, ThreeRecords());
  Book& book = ledger.book;
  s.Run([&](Console&) {
    EnterPaintCheck(book);
    store_transaction(book);
    OtherDesk other(s);
    other.Correct(4, [](TransactionRecord& t) {
      t.cleared = "Y";
      t.contractor_number = 2;
    });
    book.current_transaction.amount = 60;
    store_transaction(book);
    return 0;
  });
  const TransactionRecord stored = At(s.dir.Read("TRANSACT"), 4);
  EXPECT_EQ(stored.cleared, "Y");
  EXPECT_EQ(stored.contractor_number, 2);
  EXPECT_EQ(stored.amount, 60);
  EXPECT_EQ(stored.bank1_balance, 790);
  EXPECT_EQ(BookFaults(s), "");
}

// A restore or a sync tool put another file under the name while the desk
// had the book open: the change goes to that file, from its records.
TEST(DeskChangesTest, AChangeGoesToTheBookNowUnderTheName) {
  struct Case {
    const char* what;
    bool copy_holds_entry;  // `cp -a` of the book as it is, or an older backup
  };
  for (const Case& c : {Case{"a copy of the book", true}, Case{"an older backup", false}}) {
    Session s;
    Ledger ledger(s.con);
    test::PrepareLedger(ledger, s, ThreeRecords());
    Book& book = ledger.book;
    std::string old_book;
    s.Run([&](Console&) {
      EnterPaintCheck(book);
      store_transaction(book);
      // The old file stays reachable under another name, to see it is left.
      std::filesystem::create_hard_link(s.dir.File("TRANSACT"), s.dir.File("OLD"));
      const std::string now = s.dir.Read("TRANSACT");
      const std::string copy = c.copy_holds_entry ? now : now.substr(0, 2 * transaction_layout::kLength);
      s.dir.Write("NEW", copy);
      std::filesystem::rename(s.dir.File("NEW"), s.dir.File("TRANSACT"));
      old_book = s.dir.Read("OLD");
      book.current_transaction.amount = 70;
      store_transaction(book);
      // The next entry lands after it, in the same file.
      book.current_transaction.description = "Brushes";
      book.current_in_file = InFile::kNewEntry;
      store_transaction(book);
      return 0;
    });
    EXPECT_EQ(s.dir.Read("OLD"), old_book) << c.what;
    const std::string after = s.dir.Read("TRANSACT");
    const long paint = c.copy_holds_entry ? 4 : 3;
    ASSERT_EQ(after.size(), static_cast<size_t>(paint + 1) * transaction_layout::kLength) << c.what;
    EXPECT_EQ(At(after, paint).description, Padded("Paint", 25)) << c.what;
    EXPECT_EQ(At(after, paint).amount, 70) << c.what;
    EXPECT_EQ(At(after, paint + 1).description, Padded("Brushes", 25)) << c.what;
    EXPECT_EQ(book.record_number, paint + 1) << c.what;
    EXPECT_EQ(BookFaults(s), "") << c.what;
  }
}

}  // namespace
}  // namespace tb
