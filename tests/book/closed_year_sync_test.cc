#include "book/closed_year_sync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "book/open_book.h"
#include "book/reconciliation_walk.h"
#include "book/record_changes.h"
#include "book/year_close.h"
#include "book/year_end_records.h"
#include "books/books.h"
#include "tests/book/closed_year_fixture.h"
#include "tests/book/year_close_fixture.h"
#include "tests/support/fault_file_system.h"

namespace tb {
namespace {

using test::Carried;
using test::ClosedYearBook;
using test::Entry;
using test::NextYearBook;
using test::OpenBookIn;
using test::ReadBookIn;
using test::TempDir;

struct Company {
  Company() { test::WriteClosedYearCompany(dir, ClosedYearBook(), NextYearBook()); }
  std::string closed_folder() const { return dir.File(test::kClosedFolder); }
  std::string next_folder() const { return dir.path(); }
  TempDir dir;
};

using CheckList = std::vector<std::pair<int, double>>;  // number, amount

CheckList Sorted(CheckList checks) {
  std::sort(checks.begin(), checks.end());
  return checks;
}

// The closed book's checks of the bank not cleared.
CheckList OpenChecks(const std::vector<TransactionRecord>& book, int bank) {
  CheckList checks;
  for (const TransactionRecord& t : book) {
    if (t.bank_number == bank && t.check_number > 0 && t.cleared != "Y")
      checks.emplace_back(t.check_number, t.amount);
  }
  return checks;
}

int Check(const std::string& folder) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunBooks({"--dir", folder, "check"}, out, err);
  EXPECT_EQ(status, 0) << folder << ":\n" << out.str() << err.str();
  return status;
}

// What agreeing is, worked out from the two books' records alone: each
// bank's opening is its closing balance plus its checks not cleared; the
// carried checks in effect are those checks; tallybook check passes on both
// books; and January's reconciliation of each bank, against a statement
// that shows every carried check and January's entries cashed, asks about
// exactly those and reaches 0.
void ExpectBooksAgree(const std::string& closed_folder, const std::string& next_folder) {
  const std::vector<TransactionRecord> closed = ReadBookIn(closed_folder);
  const std::vector<TransactionRecord> next = ReadBookIn(next_folder);
  ASSERT_FALSE(closed.empty());
  for (int bank = 1; bank <= 2; ++bank) {
    SCOPED_TRACE("bank " + std::to_string(bank));
    const double closing = bank == 1 ? closed.back().bank1_balance : closed.back().bank2_balance;
    const CheckList open_checks = OpenChecks(closed, bank);
    double outstanding = 0;
    for (const auto& check : open_checks) outstanding += check.second;
    const auto opening = std::find_if(next.begin(), next.end(), [&](const TransactionRecord& t) {
      return is_opening_record(t) && t.bank_number == bank;
    });
    ASSERT_NE(opening, next.end());
    EXPECT_NEAR(opening->amount, closing + outstanding, 1e-9);

    CheckList carried;
    CheckList january_checks;
    double january_effect = 0;
    for (const TransactionRecord& t : next) {
      if (t.bank_number != bank) continue;
      if (is_carried_check(t)) {
        if (t.check_number > 0) carried.emplace_back(t.check_number, t.amount);
      } else if (!is_opening_record(t)) {
        const BankBalances moved = balances_after({0, 0}, t);
        january_effect += moved[static_cast<size_t>(bank - 1)];
        if (t.check_number > 0 && t.cleared != "Y") january_checks.emplace_back(t.check_number, t.amount);
      }
    }
    EXPECT_EQ(Sorted(carried), Sorted(open_checks));

    RecordFile file = OpenBookIn(next_folder);
    const RecordRuns runs = [&](long n, long most, long& count) { return file.PeekRun(n, most, count); };
    const ReconciliationBook walk = walk_reconciliation_book(runs, file.RecordCount(), bank, {1, 31});
    CheckList asked;
    for (const OpenItem& item : walk.open_items) {
      if (item.kind == OpenItem::Kind::kCheckToAsk)
        asked.emplace_back(item.transaction.check_number, item.transaction.amount);
    }
    CheckList expected_asked = open_checks;
    expected_asked.insert(expected_asked.end(), january_checks.begin(), january_checks.end());
    EXPECT_EQ(Sorted(asked), Sorted(expected_asked));
    // The statement: December's bank balance, less the carried checks
    // cashed, plus January's entries.
    const double december_bank_balance = closing + outstanding;
    const double statement = december_bank_balance - outstanding + january_effect;
    EXPECT_NEAR(statement - walk.figures.computer_balance, 0, 1e-9);
  }
  Check(closed_folder);
  Check(next_folder);
}

void ExpectBooksAgree(const Company& company) {
  ExpectBooksAgree(company.closed_folder(), company.next_folder());
}

BankBalances BalancesOf(const TransactionRecord& t) { return {t.bank1_balance, t.bank2_balance}; }

TEST(ClosedYearSync, BooksThatAgreeAreLeftAsTheyAre) {
  const Company company;
  ExpectBooksAgree(company);
  const std::string closed_bytes = company.dir.Read("2026/TRANSACT");
  const std::string next_bytes = company.dir.Read("TRANSACT");
  RecordFile closed = OpenBookIn(company.closed_folder());
  RecordFile next = OpenBookIn(company.next_folder());
  EXPECT_FALSE(bring_into_agreement(closed, 2026, next));
  for (const std::string& folder : {company.closed_folder(), company.next_folder()}) {
    Book book;
    open_book(book, OpenBookIn(folder));
  }
  EXPECT_EQ(company.dir.Read("2026/TRANSACT"), closed_bytes);
  EXPECT_EQ(company.dir.Read("TRANSACT"), next_bytes);
}

// One change of the closed book through book/'s changes, and what the next
// book shows after it.
struct ChangeCase {
  const char* name;
  std::function<void(RecordFile&)> change;
  BankBalances openings;
  // What January's entries' balances (records 6 and 7) moved by.
  BankBalances entries_moved;
  // The next book's records after it and the last one's balances.
  size_t records;
  BankBalances last_balances;
};

void Correct(RecordFile& file, long n, const std::function<void(TransactionRecord&)>& edit) {
  const TransactionRecord as_read = decode_transaction(file.Read(n));
  TransactionRecord changed = as_read;
  edit(changed);
  change_transaction(file, n, changed, as_read);
}

void Append(RecordFile& file, TransactionRecord t) {
  BankBalances before = BalancesOf(decode_transaction(file.Read(RecordsInUse(file))));
  const BankBalances after = balances_after(before, t);
  t.bank1_balance = after[0];
  t.bank2_balance = after[1];
  append_transaction(file, t, before);
}

TEST(ClosedYearSync, EachChangeOfTheClosedBookReachesTheNextBook) {
  // Before: openings 1280 and 500; records 6 and 7 hold 1130/425 and
  // 1100/425.
  const ChangeCase cases[] = {
      {"a carried check found cashed in December",
       [](RecordFile& f) { EXPECT_EQ(mark_check_cleared(f, 3, 1, 101, 200), MarkResult::kMarked); },
       {1080, 500},
       {0, 0},
       7,
       {1100, 425}},
      {"a bank charge entered late, cleared",
       [](RecordFile& f) { Append(f, Entry(12, 31, "Service charge", "Bank", 15, 105, "Y", 1)); },
       {1265, 500},
       {-15, 0},
       7,
       {1085, 425}},
      {"a check entered late, not cleared",
       [](RecordFile& f) { Append(f, Entry(12, 31, "Repairs", "Plumber", 40, 202, "N", 2)); },
       {1280, 500},
       {0, 0},
       8,
       {1100, 385}},
      {"a not cleared check's amount corrected",
       [](RecordFile& f) { Correct(f, 4, [](TransactionRecord& t) { t.amount = 60; }); },
       {1280, 500},
       {-10, 0},
       7,
       {1090, 425}},
      {"a cleared deposit's amount corrected",
       [](RecordFile& f) { Correct(f, 6, [](TransactionRecord& t) { t.amount = 350; }); },
       {1330, 500},
       {50, 0},
       7,
       {1150, 425}},
      {"a not cleared check moved to the other bank",
       [](RecordFile& f) { Correct(f, 4, [](TransactionRecord& t) { t.bank_number = 2; }); },
       {1280, 500},
       {50, 0},
       8,
       {1150, 375}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Company company;
    const std::vector<TransactionRecord> before = ReadBookIn(company.next_folder());
    {
      RecordFile closed = OpenBookIn(company.closed_folder());
      c.change(closed);
    }
    const std::vector<TransactionRecord> after = ReadBookIn(company.next_folder());
    ASSERT_EQ(after.size(), c.records);
    EXPECT_EQ(after[0].amount, c.openings[0]);
    EXPECT_EQ(after[1].amount, c.openings[1]);
    for (size_t n : {5u, 6u}) {
      for (size_t b = 0; b < 2; ++b) {
        EXPECT_EQ(BalancesOf(after[n])[b], BalancesOf(before[n])[b] + c.entries_moved[b])
            << "record " << n + 1;
      }
    }
    EXPECT_EQ(BalancesOf(after.back()), c.last_balances);
    ExpectBooksAgree(company);
    // Done: made again, it finds nothing to do.
    RecordFile closed = OpenBookIn(company.closed_folder());
    RecordFile next = OpenBookIn(company.next_folder());
    EXPECT_FALSE(bring_into_agreement(closed, 2026, next));
  }
}

// The last balance of the next book moves by what the closed book's closing
// balance moved, whatever the change.
TEST(ClosedYearSync, TheNextBooksBalanceMovesByTheClosingBalancesChange) {
  const Company company;
  const BankBalances closing_before = BalancesOf(ReadBookIn(company.closed_folder()).back());
  const BankBalances next_before = BalancesOf(ReadBookIn(company.next_folder()).back());
  {
    RecordFile closed = OpenBookIn(company.closed_folder());
    Append(closed, Entry(12, 31, "Interest", "Bank", 3.25, 0, "Y", 2));
    Correct(closed, 3, [](TransactionRecord& t) { t.amount = 210; });
    Append(closed, Entry(12, 31, "Late check", "Printer", 12.5, 106, "N", 1));
    EXPECT_EQ(mark_check_cleared(closed, 5, 2, 201, 75), MarkResult::kMarked);
  }
  const BankBalances closing_after = BalancesOf(ReadBookIn(company.closed_folder()).back());
  const BankBalances next_after = BalancesOf(ReadBookIn(company.next_folder()).back());
  for (size_t b = 0; b < 2; ++b) {
    EXPECT_NEAR(next_after[b] - next_before[b], closing_after[b] - closing_before[b], 1e-9);
  }
  ExpectBooksAgree(company);
}

// A check marked cleared and then back again leaves the next book as it
// was, to the byte: the carried check moves its bank again.
TEST(ClosedYearSync, ACheckClearedAndBackAgainLeavesTheNextBookAsItWas) {
  const Company company;
  const std::string next_bytes = company.dir.Read("TRANSACT");
  RecordFile closed = OpenBookIn(company.closed_folder());
  ASSERT_EQ(mark_check_cleared(closed, 4, 1, 102, 50), MarkResult::kMarked);
  const std::vector<TransactionRecord> marked = ReadBookIn(company.next_folder());
  EXPECT_EQ(marked[3].check_number, -102);
  EXPECT_EQ(marked[3].cleared, "Y");
  EXPECT_EQ(marked[3].amount, 50);
  EXPECT_EQ(marked[3].description, test::Padded("Carried from 12/18/2026", 25));
  Correct(closed, 4, [](TransactionRecord& t) { t.cleared = "N"; });
  EXPECT_EQ(company.dir.Read("TRANSACT"), next_bytes);
}

// A bank the close left without an opening (its figure was 0) gets one at
// the end of the next book once a late entry gives it a balance.
TEST(ClosedYearSync, ABankWithoutAnOpeningGetsOneAtTheEnd) {
  TempDir dir;
  const std::vector<TransactionRecord> closed_book = test::WithBalances({
      Entry(1, 5, "Opening deposit", "Bank", 1000, 0, "Y", 1),
      Entry(12, 10, "Rent", "Landlord", 200, 101, "N", 1),
  });
  const std::vector<TransactionRecord> next_book = test::WithBalances({
      test::Opening(1, 1000),
      Carried(1, 101, 200, "Landlord", 12, 10),
      Entry(1, 4, "Sales", "", 100, 0, "N", 1),
  });
  test::WriteClosedYearCompany(dir, closed_book, next_book);
  {
    RecordFile closed = OpenBookIn(dir.File("2026"));
    Append(closed, Entry(12, 31, "Interest", "Savings bank", 4, 0, "Y", 2));
  }
  const std::vector<TransactionRecord> after = ReadBookIn(dir.path());
  ASSERT_EQ(after.size(), 4u);
  EXPECT_TRUE(is_opening_record(after[3]));
  EXPECT_EQ(after[3].bank_number, 2);
  EXPECT_EQ(after[3].amount, 4);
  EXPECT_EQ(after[3].month, 1);
  EXPECT_EQ(after[3].day, 1);
  EXPECT_EQ(BalancesOf(after[3]), (BankBalances{900, 4}));
  Check(dir.File("2026"));
  Check(dir.path());
}

// A run that ended after the closed book's change and before the next
// book's agreement: the next opening of either book makes it.
TEST(ClosedYearSync, OpeningEitherBookMakesAnAgreementLeftUndone) {
  for (const bool open_closed_book : {true, false}) {
    SCOPED_TRACE(open_closed_book ? "the closed book opened" : "the next book opened");
    const Company company;
    // Check 101 found cashed, the file written as the change left it.
    std::vector<TransactionRecord> changed = ClosedYearBook();
    changed[2].cleared = "Y";
    company.dir.Write("2026/TRANSACT", test::EncodeBook(changed));
    Book book;
    open_book(book, OpenBookIn(open_closed_book ? company.closed_folder() : company.next_folder()));
    EXPECT_EQ(book.max_record, 7);
    const std::vector<TransactionRecord> next = ReadBookIn(company.next_folder());
    EXPECT_EQ(next[0].amount, 1080);
    EXPECT_EQ(next[2].check_number, -101);
    ExpectBooksAgree(company);
  }
}

// Only a closed year's book in its own folder inside the company folder of
// the next year's book is followed.
TEST(ClosedYearSync, OnlyAClosedYearsBookBesideItsNextBookIsFollowed) {
  const struct {
    const char* name;
    const char* folder;
    const char* closed_year;
    const char* next_year;
  } cases[] = {
      {"the year not closed", "2026", "2026\r\n", "2027\r\n"},
      {"a folder named otherwise", "old", "2026,closed\r\n", "2027\r\n"},
      {"the company's book of another year", "2026", "2026,closed\r\n", "2028\r\n"},
      {"no year in the company folder", "2026", "2026,closed\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    test::WriteClosedYearCompany(dir, ClosedYearBook(), NextYearBook(), c.folder, c.closed_year, c.next_year);
    const std::string next_bytes = dir.Read("TRANSACT");
    RecordFile closed = OpenBookIn(dir.File(c.folder));
    EXPECT_FALSE(closed_year_folders(HostFileAccess(), dir.File(c.folder)));
    ASSERT_EQ(mark_check_cleared(closed, 3, 1, 101, 200), MarkResult::kMarked);
    Book book;
    open_book(book, OpenBookIn(dir.path()));
    EXPECT_EQ(dir.Read("TRANSACT"), next_bytes);
  }
}

// The year's close leaves books that agree, and a check found cashed in
// December and a late check entered in the closed book after it reach the
// next book.
TEST(ClosedYearSync, ChangesAfterTheYearsCloseReachTheNextBook) {
  std::vector<TransactionRecord> book = ClosedYearBook();
  book.push_back(Entry(1, 4, "Sales", "", 100, 0, "N", 1));
  book.push_back(Entry(1, 6, "Fuel", "Garage", 30, 104, "N", 1));
  test::year_close::Company company(test::WithBalances(book));
  ASSERT_TRUE(company.Close().closed);
  const std::string closed_folder = company.dir.File(closed_year_folder_name(2026));
  const std::string next_folder = company.dir.path();
  ExpectBooksAgree(closed_folder, next_folder);
  {
    RecordFile closed = OpenBookIn(closed_folder);
    RecordFile next = OpenBookIn(next_folder);
    EXPECT_FALSE(bring_into_agreement(closed, 2026, next));
  }
  const std::vector<TransactionRecord> before = ReadBookIn(next_folder);
  RecordFile closed = OpenBookIn(closed_folder);
  ASSERT_EQ(mark_check_cleared(closed, 3, 1, 101, 200), MarkResult::kMarked);
  Append(closed, Entry(12, 31, "Repairs", "Plumber", 40, 202, "N", 2));
  const std::vector<TransactionRecord> after = ReadBookIn(next_folder);
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_TRUE(is_carried_check(after.back()));
  EXPECT_EQ(after.back().check_number, 202);
  EXPECT_EQ(after.back().description, test::Padded("Carried from 12/31/2026", 25));
  ExpectBooksAgree(closed_folder, next_folder);
}

RecordFile OpenBookThrough(const FileAccess& access, const std::string& folder) {
  return RecordFile::Open(access, SettingsForDirectory(folder), "TRANSACT", transaction_layout::kLength);
}

// A power cut at any write of a change of the closed book, or of the next
// book's agreement after it: the next opening of either book leaves the
// two agreeing, whichever the change reached.
TEST(ClosedYearSync, APowerCutAtAnyWriteIsMadeGoodByTheNextOpening) {
  for (const bool open_closed_book : {true, false}) {
    long between = 0;  // cuts after the closed book's change, before the agreement
    for (long cut = 1;; ++cut) {
      SCOPED_TRACE((open_closed_book ? "the closed book opened, cut after write "
                                     : "the next book opened, cut after write ") +
                   std::to_string(cut));
      ASSERT_LT(cut, 200);
      const Company company;
      test::FaultFileSystem files;
      files.CutPowerAfterWrite(cut, test::CrashLoss::kTorn);
      FileAccess access;
      access.system = &files;
      bool done = false;
      try {
        RecordFile closed = OpenBookThrough(access, company.closed_folder());
        Correct(closed, 6, [](TransactionRecord& t) { t.amount = 350; });
        done = true;
      } catch (const test::PowerCut&) {
      }
      if (done) {
        EXPECT_FALSE(files.PowerIsCut());
        ExpectBooksAgree(company);
        break;
      }
      if (ReadBookIn(company.closed_folder())[5].amount == 350 &&
          ReadBookIn(company.next_folder())[0].amount == 1280) {
        ++between;
      }
      Book book;
      open_book(book, OpenBookIn(open_closed_book ? company.closed_folder() : company.next_folder()));
      ExpectBooksAgree(company);
    }
    EXPECT_GT(between, 0);
  }
}

// Whenever the next book is written, the closed book's lock is held: a
// change's (exclusive) and an opening's (shared).
TEST(ClosedYearSync, TheClosedBooksLockIsHeldWhileTheNextBookIsWritten) {
  for (const bool at_opening : {false, true}) {
    SCOPED_TRACE(at_opening ? "at an opening" : "after a change");
    const Company company;
    test::FaultFileSystem files;
    FileAccess access;
    access.system = &files;
    const auto is_closed = [](const std::string& path) { return path.ends_with("/2026/TRANSACT"); };
    long next_writes = 0;
    long unguarded = 0;
    files.on_call = [&](const test::FileEvent& e) {
      if (e.call != test::Call::kWrite || test::BaseName(e.path) != "TRANSACT" || is_closed(e.path)) return;
      ++next_writes;
      bool guarded = false;
      for (const test::FileEvent& locked : files.events) {
        // A lock held means the file is still open, under that path.
        if (locked.call == test::Call::kLock && locked.result == 0 && is_closed(locked.path) &&
            files.HoldsLock(locked.file) && is_closed(files.PathOf(locked.file))) {
          guarded = true;
        }
      }
      if (!guarded) ++unguarded;
    };
    if (at_opening) {
      std::vector<TransactionRecord> changed = ClosedYearBook();
      changed[2].cleared = "Y";
      company.dir.Write("2026/TRANSACT", test::EncodeBook(changed));
      Book book;
      open_book(book, OpenBookThrough(access, company.next_folder()));
    } else {
      RecordFile closed = OpenBookThrough(access, company.closed_folder());
      ASSERT_EQ(mark_check_cleared(closed, 3, 1, 101, 200), MarkResult::kMarked);
    }
    EXPECT_GT(next_writes, 0);
    EXPECT_EQ(unguarded, 0);
    ExpectBooksAgree(company);
  }
}

}  // namespace
}  // namespace tb
