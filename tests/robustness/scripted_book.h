// A whole-ledger session on the fault file system: two entries (one with
// its check printed under a new number), a correction, a reconciliation with a payroll check, a car-log entry
// and a change, contractor totals. The steps that change a file are watched on the screen, so that a test
// knows which of them the user had seen done.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formats/transact.h"
#include "tests/robustness/good_files.h"
#include "tests/robustness/program_run.h"
#include "tests/support/fault_file_system.h"

namespace tb::test {

// The record files the session changes, with their record lengths.
struct WatchedFile {
  const char* name;
  int record_length;
};
inline constexpr std::array<WatchedFile, 4> kChangedFiles{
    {{"TRANSACT", 80}, {"CARLOG", 64}, {"Payck", 90}, {"CONTRACT", 118}}};

// One change as the user meets it: it has begun once `begun` is on the
// screen, and is shown done at the next wait with `done` on the screen.
struct BookStep {
  const char* name;
  const char* file;
  const char* begun;
  const char* done;
};
inline constexpr std::array<BookStep, 9> kBookSteps{{
    {"entry Rent", "TRANSACT", "Changes? 0-None", "Last entry: Rent"},
    {"check number", "TRANSACT", " Enter the new check number", " Enter Street Address"},
    {"entry Fuel", "TRANSACT", "Changes? 0-None", "Last entry: Fuel"},
    {"correction", "TRANSACT", " 0-no change 1-description", " Options :"},
    {"check cleared", "TRANSACT", " Has check cleared  Y/N", "Are payroll checks written"},
    {"payroll check", "Payck", " Has Check Cleared  Y/N", " Difference, Should be Zero"},
    {"car log entry", "CARLOG", "Enter Approximate Mileage", " Last Entry: Lumber yard, Bob"},
    {"car log change", "CARLOG", " Enter Mileage", "     A - New log entry"},
    {"contractor totals", "CONTRACT", " Contractor Sub Menu", " Press any key to continue"},
}};

inline const std::string kBookScript =
    std::string("xY") +
    // Two entries on the default drive, the second one's check printed with
    // a new number first (which stores it), then back to the sub menu.
    "AAA" + "Rent<ret>Landlord<ret>100<ret>1<ret>1<ret>105<ret>0<ret>" + "0<ret>" +
    "Fuel<ret>Gas Co<ret>20.5<ret>1<ret>1<ret>106<ret>0<ret>" + "-2<ret>" + "Y" + "Y" + "107<ret>" + "<ret>" +
    "<ret>" + "0<ret>" + "<ret>" +
    // The payee of record 7 corrected: its bytes straddle a sector boundary.
    "B" + "7<ret>" + "C" + "2<ret>" + "Smith Painting Co<ret>" + "0" + "0" +
    // January's statement of bank 1: check 102 cleared, payroll check 2001
    // cleared, a key after the summary.
    "B" + "A" + "1<ret>" + "31<ret>" + "4000<ret>" + "1<ret>" + "x" + "Y" + "Y" + "Y" + "x" +
    // A car-log entry, then entry 2's mileage changed.
    "C" + "A" + "Lumber yard, Bob<ret>12<ret>" + "<ret>" + "B" + "1<ret>" + "N" + "B" + "2<ret>" + "<ret>" +
    "70<ret>" + "0" +
    // Contractor totals, and out.
    "D" + "A" + "A" + "x" + "0Y";

inline bool ScreenShows(const Screen& screen, std::string_view text) {
  for (int row = 1; row <= kRows; ++row) {
    if (screen.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Follows kBookSteps on the screen at each wait.
struct StepWatcher {
  size_t shown_done = 0;  // steps the user has seen done
  bool begun = false;     // the next step has begun
  // Index of the first file event of each step, and of the first after it
  // was shown done.
  std::array<size_t, kBookSteps.size()> begun_at{};
  std::array<size_t, kBookSteps.size()> done_at{};
  std::function<void(size_t step)> on_done;

  const BookStep* Next() const { return shown_done < kBookSteps.size() ? &kBookSteps[shown_done] : nullptr; }
  void See(const Screen& screen, size_t event_count) {
    const BookStep* step = Next();
    if (step == nullptr) return;
    if (!begun) {
      begun = ScreenShows(screen, step->begun);
      if (begun) begun_at[shown_done] = event_count;
      return;
    }
    if (!ScreenShows(screen, step->done)) return;
    done_at[shown_done] = event_count;
    begun = false;
    ++shown_done;
    if (on_done) on_done(shown_done - 1);
  }
};

// A book of twelve records, so that the first entry's record (bytes
// 960-1040) straddles a 512-byte sector boundary.
inline std::string LongerTransact() {
  std::string book = GoodTransact();
  Record last(transaction_layout::kLength);
  std::copy(book.end() - transaction_layout::kLength, book.end(), last.Bytes().begin());
  TransactionRecord before = decode_transaction(last);
  for (int n = 1; n <= 4; ++n) {
    TransactionRecord t;
    t.month = 2;
    t.day = 11 + n;
    t.description = "Counter sale " + std::to_string(n);
    t.amount = 12.5 * n;
    t.class_number = 2;
    t.cleared = "N";
    t.bank_number = 1;
    const BankBalances after = balances_after({before.bank1_balance, before.bank2_balance}, t);
    t.bank1_balance = after[0];
    t.bank2_balance = after[1];
    book += TransactBytes(t);
    before = t;
  }
  return book;
}

inline void WriteBookFiles(const TempDir& dir) {
  WriteGoodFiles(dir);
  dir.Write("TRANSACT", LongerTransact());
}

// The bytes of every changed file.
using FileBytes = std::map<std::string, std::string>;
inline FileBytes ReadChangedFiles(const TempDir& dir) {
  FileBytes bytes;
  for (const WatchedFile& file : kChangedFiles)
    bytes[file.name] = dir.Exists(file.name) ? dir.Read(file.name) : "";
  return bytes;
}

// The session on the fault file system, its steps watched.
struct BookRun {
  BookRun() {
    WriteBookFiles(run.dir);
    run.con.files.system = &files;
    run.terminal.on_wait = [this](long, const Screen& screen) {
      steps.See(screen, files.events.size());
      if (on_wait) on_wait(screen);
    };
    run.terminal.Type(kBookScript);
  }
  FixedDate date;
  // Before the run: the program's printer closes through it at the end.
  FaultFileSystem files;
  ProgramRun run{Program::kLedger};
  StepWatcher steps;
  std::function<void(const Screen&)> on_wait;
};

// The session run through without faults: how many writes it makes, and
// the files before the first step and as each step was shown done.
struct CleanBookRun {
  long writes = 0;
  std::vector<FileBytes> after_steps;
  std::vector<int> reports;
};
inline CleanBookRun RunBookCleanly() {
  BookRun book;
  CleanBookRun clean;
  clean.after_steps.push_back(ReadChangedFiles(book.run.dir));
  book.steps.on_done = [&](size_t) { clean.after_steps.push_back(ReadChangedFiles(book.run.dir)); };
  book.run.Run();
  clean.writes = book.files.Writes();
  clean.reports = book.run.ReportCodes();
  return clean;
}

}  // namespace tb::test
