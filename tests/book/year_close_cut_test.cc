// The power cut at every write, rename and removal of a year's close, with
// each way a crash loses unsynced bytes: the next opening of the book
// leaves the folder either byte for byte as before the close or with both
// books complete, as an uncut close leaves it. And a desk's entry saved
// while the close holds the book lands in the new book.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "book/open_book.h"
#include "book/record_changes.h"
#include "book/year_close.h"
#include "tests/book/year_close_fixture.h"
#include "tests/support/fault_file_system.h"

namespace tb {
namespace {

using test::CrashLoss;
using test::FaultFileSystem;
using test::PowerCut;
using test::year_close::Closes;
using test::year_close::Company;
using test::year_close::Entry;
using test::year_close::Tree;

// The book opened as the ledger opens it, which finishes what a cut close
// left.
void Reopen(const Company& company) {
  Book book;
  open_book(book,
            RecordFile::Open(HostFileAccess(), company.settings, "TRANSACT", transaction_layout::kLength));
}

std::map<std::string, std::string> Relative(const Company& company) { return Tree(company.dir.path()); }

TEST(YearCloseCut, EveryCutLeavesTheOldBookOrBothBooks) {
  const auto book = Closes()[2].old_book;  // carried checks and moved entries
  Company uncut(book);
  const auto before = Relative(uncut);
  ASSERT_TRUE(uncut.Close().closed);
  const auto closed = Relative(uncut);
  for (const CrashLoss loss : {CrashLoss::kWhole, CrashLoss::kTorn, CrashLoss::kZeroed}) {
    long cuts = 0;
    long as_before = 0;
    for (long cut = 1;; ++cut) {
      SCOPED_TRACE("cut after write " + std::to_string(cut) + ", loss " +
                   std::to_string(static_cast<int>(loss)));
      Company company(book);
      FaultFileSystem files;
      files.CutPowerAfterWrite(cut, loss);
      FileAccess access;
      access.system = &files;
      bool finished = false;
      try {
        finished = company.Close(false, access).closed;
      } catch (const PowerCut&) {
      }
      if (finished) {
        EXPECT_EQ(Relative(company), closed);
        break;
      }
      ASSERT_TRUE(files.PowerIsCut());
      ++cuts;
      Reopen(company);
      const auto after = Relative(company);
      if (after == before) {
        ++as_before;
      } else {
        EXPECT_EQ(after, closed);
      }
      // The next close finds nothing to do or closes as an uncut one.
      const YearCloseOutcome again = company.Close();
      EXPECT_TRUE(again.closed || again.refusal == YearCloseRefusal::kAlreadyClosed);
      EXPECT_EQ(Relative(company), closed);
      ASSERT_LT(cut, 1000) << "the close never completes";
    }
    // Cuts fell both before the mark and after it.
    EXPECT_GT(as_before, 0);
    EXPECT_LT(as_before, cuts);
  }
}

// A desk's save that waits for the book's lock while the close holds it
// finds the new book under the name and is appended there.
TEST(YearCloseCut, ADeskWaitingForTheBookSavesIntoTheNewBook) {
  const auto book = Closes()[1].old_book;
  Company company(book);
  RecordFile desk_file =
      RecordFile::Open(HostFileAccess(), company.settings, "TRANSACT", transaction_layout::kLength);
  FaultFileSystem files;
  FileAccess access;
  access.system = &files;
  std::thread desk;
  std::atomic<bool> saved{false};
  long saved_as = 0;
  TransactionRecord entry = Entry(1, 4, "Sales", 75, 0, 1);
  files.on_call = [&](const test::FileEvent& event) {
    // The close holds every lock by its first rename: the desk saves then.
    if (event.call != test::Call::kRename || desk.joinable()) return;
    desk = std::thread([&] {
      BankBalances started_from{0, 0};
      saved_as = append_transaction(desk_file, entry, started_from);
      saved = true;
    });
  };
  ASSERT_TRUE(company.Close(false, access).closed);
  desk.join();
  ASSERT_TRUE(saved);
  const std::string next = company.dir.Read("TRANSACT");
  const long records = static_cast<long>(next.size()) / transaction_layout::kLength;
  // Two openings and three carried checks, then the desk's entry.
  EXPECT_EQ(records, 6);
  EXPECT_EQ(saved_as, 6);
  Record last(transaction_layout::kLength);
  std::copy(next.end() - transaction_layout::kLength, next.end(), last.Bytes().begin());
  const TransactionRecord stored = decode_transaction(last);
  EXPECT_EQ(stored.description.substr(0, 5), "Sales");
  EXPECT_EQ(stored.bank1_balance, 644.75 + 75);  // the year-end balance, then the entry
  // The old year's book has none of it.
  EXPECT_EQ(company.dir.Read("2026/TRANSACT").size(), book.size() * transaction_layout::kLength);
}

}  // namespace
}  // namespace tb
