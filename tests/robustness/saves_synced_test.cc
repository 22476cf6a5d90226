// The scripted session of scripted_book.h on the fault file system, its
// calls watched: every change is synced before the screen shows it done,
// made under an exclusive lock that is never held while a key is awaited,
// and a failing call ends in its report with the step not shown done.
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "storage/failure.h"
#include "tests/robustness/scripted_book.h"

namespace tb {
namespace {

using test::BaseName;
using test::BookRun;
using test::Call;
using test::FileEvent;
using test::IsWrite;
using test::kBookSteps;

// A write to one of the book's files; the printer's lines are no part of
// the book and are neither locked nor synced.
bool IsBookWrite(const FileEvent& e) { return IsWrite(e.call) && BaseName(e.path) != "printer.txt"; }

struct SyncSeen {
  size_t event = 0;
  std::string file;
  size_t step = 0;
  bool done_shown = false;
};

TEST(SavesSyncedTest, EachStepIsSyncedBeforeTheScreenShowsItDone) {
  BookRun book;
  std::vector<SyncSeen> syncs;
  book.files.on_call = [&](const FileEvent& e) {
    if (e.call != Call::kSync) return;
    const test::BookStep* step = book.steps.Next();
    syncs.push_back({book.files.events.size(), BaseName(e.path), book.steps.shown_done,
                     step != nullptr && test::ScreenShows(book.run.con.screen, step->done)});
  };
  book.run.Run();
  ASSERT_EQ(book.run.ReportCodes(), std::vector<int>{});
  ASSERT_EQ(book.steps.shown_done, kBookSteps.size()) << "the session went astray";

  const std::vector<FileEvent>& events = book.files.events;
  for (size_t i = 0; i < kBookSteps.size(); ++i) {
    const test::BookStep& step = kBookSteps[i];
    size_t last_write = 0;
    int writes = 0;
    for (size_t at = book.steps.begun_at[i]; at < book.steps.done_at[i]; ++at) {
      if (!IsBookWrite(events[at])) continue;
      EXPECT_EQ(BaseName(events[at].path), step.file) << step.name;
      last_write = at;
      ++writes;
    }
    ASSERT_GT(writes, 0) << step.name;
    int synced_after = 0;
    for (const SyncSeen& sync : syncs) {
      if (sync.step != i || sync.file != step.file || sync.event < last_write) continue;
      ++synced_after;
      EXPECT_FALSE(sync.done_shown) << step.name << ": the screen showed \"" << step.done
                                    << "\" before the sync";
    }
    EXPECT_GT(synced_after, 0) << step.name << ": not synced after its last write";
    // The contractor totals rewrite every record and sync once, at the end.
    if (std::string(step.name) == "contractor totals") {
      EXPECT_EQ(writes, 3);
      const auto contract_syncs = std::count_if(syncs.begin(), syncs.end(), [&](const SyncSeen& sync) {
        return sync.step == i && sync.file == "CONTRACT";
      });
      EXPECT_EQ(contract_syncs, 1);
    }
  }
}

TEST(SavesSyncedTest, EveryChangeIsUnderAnExclusiveLockNeverHeldWhileAKeyIsAwaited) {
  BookRun book;
  std::vector<std::string> unlocked_writes;
  int waits_with_a_lock = 0;
  book.files.on_call = [&](const FileEvent& e) {
    if (IsBookWrite(e) && !book.files.HoldsExclusiveLock(e.file)) {
      unlocked_writes.push_back(BaseName(e.path) + " at " + std::to_string(e.offset));
    }
  };
  book.on_wait = [&](const Screen&) {
    if (book.files.AnyLockHeld()) ++waits_with_a_lock;
  };
  book.run.Run();
  ASSERT_EQ(book.steps.shown_done, kBookSteps.size()) << "the session went astray";
  EXPECT_EQ(unlocked_writes, std::vector<std::string>{});
  EXPECT_EQ(waits_with_a_lock, 0);
  // One lock per record written of the contractor totals.
  EXPECT_EQ(book.files.Count(Call::kLock, "CONTRACT"), 3);
}

// A call of the session that fails: the run stops at the report it shows.
struct InjectedFault {
  const char* what;
  Call call;
  const char* file;
  int nth;
  int error;
  int code;             // the report, 0 for none
  size_t steps_done;    // steps shown done by then
  bool file_as_before;  // the file holds nothing of the failed step
};

void PrintTo(const InjectedFault& fault, std::ostream* out) { *out << fault.what; }

class InjectedFaultTest : public ::testing::TestWithParam<InjectedFault> {};

TEST_P(InjectedFaultTest, EndsInItsReportWithTheStepNotShownDone) {
  const InjectedFault& fault = GetParam();
  const test::CleanBookRun clean = test::RunBookCleanly();
  ASSERT_EQ(clean.after_steps.size(), kBookSteps.size() + 1) << "the session went astray";

  BookRun book;
  book.files.FailCall(fault.call, fault.file, fault.nth, fault.error);
  book.on_wait = [&](const Screen&) {
    if (!book.run.terminal.reports.empty()) throw InputClosed{};
  };
  book.run.Run();
  if (fault.code == 0) {
    EXPECT_EQ(book.run.ReportCodes(), std::vector<int>{});
  } else {
    EXPECT_EQ(book.run.ReportCodes(), std::vector<int>{fault.code});
  }
  EXPECT_EQ(book.steps.shown_done, fault.steps_done);
  if (fault.file_as_before) {
    EXPECT_EQ(book.run.dir.Read(fault.file), clean.after_steps[fault.steps_done].at(fault.file));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, InjectedFaultTest,
    ::testing::Values(
        InjectedFault{"entry_disk_full", Call::kWrite, "TRANSACT", 1, ENOSPC, kDiskFull, 0, true},
        // An append whose sync fails is taken off again: typed once more after
        // the report, the entry is not in the book twice.
        InjectedFault{"check_number_sync_io_error", Call::kSync, "TRANSACT", 2, EIO, kDeviceIoError, 1, true},
        InjectedFault{"stored_entry_disk_full", Call::kWrite, "TRANSACT", 3, ENOSPC, kDiskFull, 2, true},
        InjectedFault{"correction_disk_full", Call::kWrite, "TRANSACT", 4, ENOSPC, kDiskFull, 3, true},
        InjectedFault{"entry_sync_io_error", Call::kSync, "TRANSACT", 1, EIO, kDeviceIoError, 0, true},
        InjectedFault{"payroll_sync_io_error", Call::kSync, "Payck", 1, EIO, kDeviceIoError, 5, false},
        InjectedFault{"car_log_change_sync_full", Call::kSync, "CARLOG", 2, ENOSPC, kDiskFull, 7, false},
        InjectedFault{"contractor_write_io_error", Call::kWrite, "CONTRACT", 2, EIO, kDeviceIoError, 8,
                      false},
        InjectedFault{"contractor_sync_full", Call::kSync, "CONTRACT", 1, ENOSPC, kDiskFull, 8, false},
        InjectedFault{"car_log_lock_io_error", Call::kLock, "CARLOG", 1, EIO, kDeviceIoError, 6, true},
        // A file system without locks (NFS without its lock manager): the
        // session goes on unlocked, as on a single desk.
        InjectedFault{"no_locks", Call::kLock, "TRANSACT", 1, ENOLCK, 0, kBookSteps.size(), false}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tb
