// The power cut and the kill at every write of a rewrite of later
// balances: a check number corrected across zero near the start of a book
// moves every later running balance. Whatever a cut or a kill leaves,
// `tallybook check` names an unfinished carry rather than a wrong balance,
// and the next opening of the book makes it whole: as before the
// correction, or as after it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "book/open_book.h"
#include "books/books.h"
#include "formats/balance_carry.h"
#include "formats/transact.h"
#include "tests/ledger/book_fixture.h"
#include "tests/support/fault_file_system.h"

namespace tb {
namespace {

using test::CrashLoss;
using test::FaultFileSystem;
using test::PowerCut;
using test::Session;

constexpr long kRecords = 20;
// Record 13 starts 64 bytes before a sector boundary: a torn write of it
// keeps its new check number and loses its new balances.
constexpr long kCorrected = 13;
constexpr auto kLength = static_cast<size_t>(transaction_layout::kLength);

std::string CarriedBook() {
  std::vector<TransactionRecord> records;
  BankBalances balances{5000, 300};
  for (long n = 1; n <= kRecords; ++n) {
    TransactionRecord t{.month = 4,
                        .day = static_cast<int>(n),
                        .description = "Entry " + std::to_string(n),
                        .payee = "Payee",
                        .amount = 12.5 * static_cast<double>(n),
                        .class_number = 1,
                        .check_number = n % 3 == 0 ? 0 : static_cast<int>(1000 + n),
                        .cleared = "N",
                        .bank_number = n % 4 == 0 ? 2 : 1};
    balances = balances_after(balances, t);
    t.bank1_balance = balances[0];
    t.bank2_balance = balances[1];
    records.push_back(t);
  }
  return test::EncodeBook(records);
}

std::string BookFaults(const std::string& dir) {
  std::ostringstream out;
  std::ostringstream err;
  return RunBooks({"--dir", dir, "check"}, out, err) == 0 ? "" : out.str() + err.str();
}

struct RewriteRun {
  // Before the session, whose files may close through it.
  FaultFileSystem files;
  Session s;
  Book book;
  long writes = 0;
};

// Corrects record 13's check number to its negative on the book, through
// the fault file layer; a cut ends it with PowerCut.
void Correct(RewriteRun& run, const std::string& book) {
  run.s.con.files.system = &run.files;
  run.s.dir.Write("TRANSACT", book);
  run.book.file =
      RecordFile::Open(run.s.con.files, run.s.con.settings, "TRANSACT", transaction_layout::kLength);
  count_transactions(run.book);
  run.book.record_number = kCorrected;
  load_transaction(run.book, kCorrected);
  run.book.current_transaction.check_number = -run.book.current_transaction.check_number;
  write_transaction(run.book, kCorrected);
}

// Thrown by the call at which the program is killed: what it wrote before
// stays in the file, synced or not.
struct Killed {};

// The folder's book after a fresh start of the ledger: opened (which
// finishes a carry left unfinished) through the host's file layer.
std::string Reopened(RewriteRun& run) {
  run.s.con.files.system = &HostFileSystem();
  Book fresh;
  open_book(fresh,
            RecordFile::Open(run.s.con.files, run.s.con.settings, "TRANSACT", transaction_layout::kLength));
  return run.s.dir.Read("TRANSACT");
}

// What the check says of a book a carry was cut in: nothing, or the
// unfinished carry and no wrong balance.
void ExpectCarryNamedNotAWrongBalance(const std::string& faults, const std::string& where) {
  if (faults.empty()) return;
  EXPECT_NE(faults.find("an unfinished balance carry from record 13"), std::string::npos) << where << faults;
  EXPECT_EQ(faults.find("balance expected"), std::string::npos) << where << faults;
}

TEST(BalanceRewriteCutTest, ACutAtEveryWriteIsMadeWholeByTheNextOpening) {
  const std::string before = CarriedBook();
  RewriteRun clean;
  Correct(clean, before);
  const std::string after = clean.s.dir.Read("TRANSACT");
  ASSERT_NE(after, before);
  ASSERT_EQ(BookFaults(clean.s.dir.path()), "");
  EXPECT_FALSE(clean.s.dir.Exists(std::string(kBalanceCarryFileName)));
  // One write for each record from the corrected one to the end, one sync
  // of the book; the mark's writes and its removal besides.
  ASSERT_EQ(clean.files.Count(test::Call::kWrite, "TRANSACT"), kRecords - kCorrected + 1);
  EXPECT_EQ(clean.files.Count(test::Call::kSync, "TRANSACT"), 1);
  ASSERT_GT(clean.files.Writes(), kRecords - kCorrected + 1);
  // Every record from the corrected one on has new bank 1 balances; none
  // before it changed.
  EXPECT_EQ(after.substr(0, (kCorrected - 1) * kLength), before.substr(0, (kCorrected - 1) * kLength));

  int named = 0;
  int corrected = 0;
  for (CrashLoss loss : {CrashLoss::kWhole, CrashLoss::kTorn, CrashLoss::kZeroed}) {
    for (long cut = 1; cut <= clean.files.Writes(); ++cut) {
      RewriteRun run;
      run.files.CutPowerAfterWrite(cut, loss);
      EXPECT_THROW(Correct(run, before), PowerCut) << cut;
      const std::string where =
          "cut after write " + std::to_string(cut) + ", loss " + std::to_string(static_cast<int>(loss));
      const std::string faults = BookFaults(run.s.dir.path());
      ExpectCarryNamedNotAWrongBalance(faults, where);
      if (!faults.empty()) ++named;
      const std::string whole = Reopened(run);
      EXPECT_TRUE(whole == before || whole == after) << where;
      if (whole == after) ++corrected;
      EXPECT_EQ(BookFaults(run.s.dir.path()), "") << where;
      EXPECT_FALSE(run.s.dir.Exists(std::string(kBalanceCarryFileName))) << where;
    }
  }
  // Some cuts left a torn carry that the check named and the opening
  // finished with the correction in it.
  EXPECT_GT(named, 0);
  EXPECT_GT(corrected, 0);
}

TEST(BalanceRewriteCutTest, AKillAtEveryWriteIsMadeWholeByTheNextOpening) {
  const std::string before = CarriedBook();
  RewriteRun clean;
  Correct(clean, before);
  const std::string after = clean.s.dir.Read("TRANSACT");
  const long writes = clean.files.Writes();

  int named = 0;
  for (long kill = 1; kill <= writes; ++kill) {
    RewriteRun run;
    long seen = 0;
    run.files.on_call = [&](const test::FileEvent& e) {
      // Every call the layer counts as a write, a rename of the mark too.
      const bool counted = test::IsWrite(e.call) || e.call == test::Call::kRemove ||
                           e.call == test::Call::kRename || e.call == test::Call::kLink;
      if (counted) {
        if (++seen == kill) throw Killed{};
      }
    };
    EXPECT_THROW(Correct(run, before), Killed) << kill;
    run.files.on_call = nullptr;
    const std::string where = "killed at write " + std::to_string(kill);
    const std::string faults = BookFaults(run.s.dir.path());
    ExpectCarryNamedNotAWrongBalance(faults, where);
    if (!faults.empty()) ++named;
    // Killed before the mark was written whole, the book is as before; from
    // the first record's write on, the opening finishes the correction.
    const std::string whole = Reopened(run);
    EXPECT_TRUE(whole == before || whole == after) << where;
    EXPECT_EQ(BookFaults(run.s.dir.path()), "") << where;
    EXPECT_FALSE(run.s.dir.Exists(std::string(kBalanceCarryFileName))) << where;
  }
  // Every kill between the first record's write and the mark's removal
  // leaves records half carried, which the check names as a carry.
  EXPECT_GE(named, kRecords - kCorrected);
}

}  // namespace
}  // namespace tb
