// Power cuts, in the manner of leveldb's fault-injection tests and SQLite's
// crash tests: the scripted session of scripted_book.h loses its power
// after every write in turn, with what was not yet synced lost whole, torn
// at a sector boundary, or left as zeros. After each cut the files must
// hold every step the screen had shown done, no record may have changed
// otherwise, and a fresh ledger must open the book and carry it on.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "books/books.h"
#include "formats/transact.h"
#include "tests/robustness/scripted_book.h"

namespace tb {
namespace {

using test::BookRun;
using test::CrashLoss;
using test::FileBytes;
using test::kBookSteps;
using test::kChangedFiles;
using test::PowerCut;
using test::WatchedFile;

const char* LossName(CrashLoss loss) {
  switch (loss) {
    case CrashLoss::kWhole: return "lost whole";
    case CrashLoss::kTorn: return "torn";
    case CrashLoss::kZeroed: return "zeroed";
  }
  return "";
}

// What is wrong with a file a crash left, or "" when nothing is. Sectors
// are written whole or not at all, so each record, sector by sector, is as
// after the steps shown done (`done`) or as after the step in progress
// (`in_progress`); past the end of `done` it may also be all zeros, and the
// file may end in the start of the record in progress.
std::string CrashDamage(const WatchedFile& file, const std::string& done, const std::string& in_progress,
                        const std::string& left) {
  if (left.size() < done.size()) {
    return std::to_string(left.size()) + " bytes, fewer than the " + std::to_string(done.size()) +
           " after the steps shown done";
  }
  if (left.size() > std::max(done.size(), in_progress.size())) {
    return std::to_string(left.size()) + " bytes, more than any step wrote";
  }
  const auto length = static_cast<size_t>(file.record_length);
  const auto sector = static_cast<size_t>(test::FaultFileSystem::kSectorBytes);
  for (size_t at = 0; at < left.size();) {
    const size_t record_end = std::min(left.size(), (at / length + 1) * length);
    const size_t n = std::min(record_end, (at / sector + 1) * sector) - at;
    auto part = [&](const std::string& bytes) {
      return at < bytes.size() ? bytes.substr(at, n) : std::string();
    };
    const std::string got = left.substr(at, n);
    const bool sound =
        got == part(done) || got == part(in_progress) || (at >= done.size() && got == std::string(n, '\0'));
    if (!sound) {
      return "record " + std::to_string(at / length + 1) +
             " is neither as after the steps shown done nor as " + "after the step in progress";
    }
    at += n;
  }
  return "";
}

// Records in use: an unused last record (first byte, the month or the
// text, zero) is not counted.
long RecordsInUse(const std::string& bytes, size_t length) {
  auto count = static_cast<long>(bytes.size() / length);
  if (count > 0 && bytes[static_cast<size_t>(count - 1) * length] == '\0') --count;
  return count;
}

TransactionRecord TransactionAt(const std::string& bytes, long n) {
  Record record(transaction_layout::kLength);
  const auto at = static_cast<size_t>(n - 1) * transaction_layout::kLength;
  std::copy(bytes.begin() + static_cast<long>(at),
            bytes.begin() + static_cast<long>(at) + transaction_layout::kLength, record.Bytes().begin());
  return decode_transaction(record);
}

const std::string kCarryOnScript = std::string("xY") + "AAA" +
                                   "Checkup<ret>Auditor<ret>7<ret>1<ret>1<ret>107<ret>0<ret>" + "0<ret>" +
                                   "<ret>" + "0" + "CA" + "Recovery trip<ret>5<ret>" + "<ret>" + "0" + "0Y";

// A fresh ledger on the files the cut left: it opens without a report, its
// next entry lands after the last record in use with balances following
// it, the books tool finds the balances consistent, and a car-log entry
// lands after the last entry in use.
void ExpectTheLedgerCarriesOn(const test::TempDir& crashed, const std::string& where) {
  test::FixedDate date;
  test::ProgramRun again(test::Program::kLedger);
  for (const auto& entry : std::filesystem::directory_iterator(crashed.path())) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    again.dir.Write(name, crashed.Read(name));
  }
  const FileBytes left = test::ReadChangedFiles(again.dir);
  again.terminal.Type(kCarryOnScript);
  again.Run();
  EXPECT_EQ(again.ReportCodes(), std::vector<int>{}) << where;

  const std::string& book = left.at("TRANSACT");
  const long in_use = RecordsInUse(book, transaction_layout::kLength);
  const std::string book_after = again.dir.Read("TRANSACT");
  ASSERT_EQ(book_after.size(), static_cast<size_t>(in_use + 1) * transaction_layout::kLength) << where;
  const size_t kept = static_cast<size_t>(in_use) * transaction_layout::kLength;
  EXPECT_EQ(book_after.substr(0, kept), book.substr(0, kept)) << where;
  const TransactionRecord added = TransactionAt(book_after, in_use + 1);
  const TransactionRecord last = TransactionAt(book_after, in_use);
  EXPECT_TRUE(added.description.starts_with("Checkup")) << where;
  const BankBalances expected = balances_after({last.bank1_balance, last.bank2_balance}, added);
  EXPECT_EQ(added.bank1_balance, expected[0]) << where;
  EXPECT_EQ(added.bank2_balance, expected[1]) << where;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunBooks({"--dir", again.dir.path(), "check"}, out, err), 0) << out.str() << err.str() << where;

  const std::string& log = left.at("CARLOG");
  const long entries = RecordsInUse(log, 64);
  const std::string log_after = again.dir.Read("CARLOG");
  ASSERT_EQ(log_after.size(), static_cast<size_t>(entries + 1) * 64) << where;
  EXPECT_EQ(log_after.substr(0, static_cast<size_t>(entries) * 64),
            log.substr(0, static_cast<size_t>(entries) * 64));
  EXPECT_EQ(log_after.substr(static_cast<size_t>(entries) * 64, 13), "Recovery trip") << where;
}

TEST(PowerCutTest, EveryStepShownDoneSurvivesACutAfterAnyWrite) {
  const test::CleanBookRun clean = test::RunBookCleanly();
  ASSERT_EQ(clean.reports, std::vector<int>{});
  ASSERT_EQ(clean.after_steps.size(), kBookSteps.size() + 1) << "the session went astray";
  ASSERT_GE(clean.writes, static_cast<long>(kBookSteps.size()));

  int tried = 0;
  int partial_records = 0;
  int zero_records = 0;
  for (CrashLoss loss : {CrashLoss::kWhole, CrashLoss::kTorn, CrashLoss::kZeroed}) {
    for (long cut = 1; cut <= clean.writes; ++cut) {
      BookRun book;
      book.files.CutPowerAfterWrite(cut, loss);
      EXPECT_THROW(book.run.Run(), PowerCut) << cut;
      ++tried;
      const size_t done = book.steps.shown_done;
      const size_t next = std::min(done + 1, kBookSteps.size());
      std::string where = std::string("\n  power cut after write ") + std::to_string(cut) +
                          ", unsynced writes " + LossName(loss) +
                          ", steps shown done: " + std::to_string(done);
      if (done < kBookSteps.size()) where += ", in progress: " + std::string(kBookSteps[done].name);

      const FileBytes left = test::ReadChangedFiles(book.run.dir);
      if (left.at("TRANSACT").size() % transaction_layout::kLength != 0) ++partial_records;
      for (const char* name : {"TRANSACT", "CARLOG"}) {
        const std::string& bytes = left.at(name);
        if (bytes.size() > clean.after_steps[done].at(name).size() && bytes.back() == '\0') ++zero_records;
      }
      for (const WatchedFile& file : kChangedFiles) {
        EXPECT_EQ(CrashDamage(file, clean.after_steps[done].at(file.name),
                              clean.after_steps[next].at(file.name), left.at(file.name)),
                  "")
            << file.name << where;
      }
      ExpectTheLedgerCarriesOn(book.run.dir, where);
    }
  }
  // The cuts met both kinds of damaged last record.
  EXPECT_GT(partial_records, 0);
  EXPECT_GT(zero_records, 0);
  RecordProperty("cut_points", tried);
  std::printf(
      "[ power cut ] %d cuts tried: after each of %ld writes, unsynced writes lost whole, torn, zeroed\n",
      tried, clean.writes);
}

// A car log made by its first entry: the file's directory entry must be
// synced too, or a cut leaves no log at all.
struct NewCarLogRun {
  long writes = 0;
  int entries_shown = 0;
  long directory_syncs = 0;
  bool cut = false;
  std::string log;  // empty when there is no CARLOG
};

NewCarLogRun RunNewCarLog(long cut_after) {
  test::FixedDate date;
  // Before the run: the program's printer closes through it at the end.
  test::FaultFileSystem files;
  test::ProgramRun run(test::Program::kLedger);
  test::WriteGoodFiles(run.dir);
  std::filesystem::remove(run.dir.File("CARLOG"));
  run.con.files.system = &files;
  NewCarLogRun result;
  run.terminal.on_wait = [&](long, const Screen& screen) {
    const char* next = result.entries_shown == 0 ? " Last Entry: Trip one" : " Last Entry: Trip two";
    if (result.entries_shown < 2 && test::ScreenShows(screen, next)) ++result.entries_shown;
  };
  run.terminal.Type(std::string("xY") + "CA" + "Trip one<ret>10<ret>" + "Trip two<ret>20<ret>" + "<ret>0" +
                    "0Y");
  if (cut_after > 0) files.CutPowerAfterWrite(cut_after, CrashLoss::kWhole);
  try {
    run.Run();
  } catch (const PowerCut&) {
    result.cut = true;
  }
  result.writes = files.Writes();
  result.directory_syncs =
      std::count_if(files.events.begin(), files.events.end(),
                    [](const test::FileEvent& e) { return e.call == test::Call::kSyncDirectory; });
  if (run.dir.Exists("CARLOG")) result.log = run.dir.Read("CARLOG");
  return result;
}

TEST(PowerCutTest, ANewCarLogShownDoneSurvivesWithItsDirectoryEntry) {
  const NewCarLogRun clean = RunNewCarLog(0);
  ASSERT_EQ(clean.entries_shown, 2);
  ASSERT_EQ(clean.writes, 2);
  EXPECT_EQ(clean.directory_syncs, 1);
  for (long cut = 1; cut <= clean.writes; ++cut) {
    const NewCarLogRun run = RunNewCarLog(cut);
    ASSERT_TRUE(run.cut);
    ASSERT_GE(run.log.size(), static_cast<size_t>(run.entries_shown) * 64) << "cut after write " << cut;
    if (run.entries_shown >= 1) {
      EXPECT_EQ(run.log.substr(0, 8), "Trip one") << "cut after write " << cut;
    }
  }
}

}  // namespace
}  // namespace tb
