// The power cut at every write of a rewrite of later balances: a check
// number corrected across zero near the start of a book moves every later
// running balance, one write a record and one sync at the end. Whatever a
// cut leaves, each record is, sector by sector, as before or as after, and
// `tallybook check` finds the book consistent exactly when it is all as
// before (the sync not reached) or all as after.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "books/books.h"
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

// "" when each record of `left`, sector by sector, is as in `before` or as
// in `after`.
std::string MixedRecord(const std::string& before, const std::string& after, const std::string& left) {
  if (left.size() != before.size()) return "the file is " + std::to_string(left.size()) + " bytes";
  const auto sector = static_cast<size_t>(FaultFileSystem::kSectorBytes);
  for (size_t at = 0; at < left.size();) {
    const size_t end = std::min({left.size(), (at / kLength + 1) * kLength, (at / sector + 1) * sector});
    const std::string part = left.substr(at, end - at);
    if (part != before.substr(at, end - at) && part != after.substr(at, end - at)) {
      return "record " + std::to_string(at / kLength + 1) + " is neither as before nor as after";
    }
    at = end;
  }
  return "";
}

TEST(BalanceRewriteCutTest, EachRecordIsOldOrNewAndTheCheckSeesAMixedBook) {
  const std::string before = CarriedBook();
  RewriteRun clean;
  Correct(clean, before);
  const std::string after = clean.s.dir.Read("TRANSACT");
  ASSERT_NE(after, before);
  ASSERT_EQ(BookFaults(clean.s.dir.path()), "");
  // One write for each record from the corrected one to the end, one sync.
  ASSERT_EQ(clean.files.Writes(), kRecords - kCorrected + 1);
  EXPECT_EQ(clean.files.Count(test::Call::kSync, "TRANSACT"), 1);
  // Every record from the corrected one on has new bank 1 balances; none
  // before it changed.
  EXPECT_EQ(after.substr(0, (kCorrected - 1) * kLength), before.substr(0, (kCorrected - 1) * kLength));

  int mixed = 0;
  for (CrashLoss loss : {CrashLoss::kWhole, CrashLoss::kTorn, CrashLoss::kZeroed}) {
    for (long cut = 1; cut <= clean.files.Writes(); ++cut) {
      RewriteRun run;
      run.files.CutPowerAfterWrite(cut, loss);
      EXPECT_THROW(Correct(run, before), PowerCut) << cut;
      const std::string where =
          "cut after write " + std::to_string(cut) + ", loss " + std::to_string(static_cast<int>(loss));
      const std::string left = run.s.dir.Read("TRANSACT");
      EXPECT_EQ(MixedRecord(before, after, left), "") << where;
      // Nothing was synced: what was not torn into the file is as before.
      if (loss != CrashLoss::kTorn) {
        EXPECT_EQ(left, before) << where;
      }
      if (left == before) {
        EXPECT_EQ(BookFaults(run.s.dir.path()), "") << where;
      } else {
        ++mixed;
        EXPECT_NE(BookFaults(run.s.dir.path()), "") << where;
      }
    }
  }
  // The torn write of record 13 left its new check number with its old
  // balances, which the check reports.
  EXPECT_GT(mixed, 0);
}

}  // namespace
}  // namespace tb
