// One save of a new entry on the machine's disk, as the ledger makes it:
// the exclusive lock, the book's last record read under it, the record
// written and synced (fdatasync). The baseline writes the same records to
// the same kind of file through the same RecordFile, without lock and sync.
//
// Usage: bench_save FIGURE FOLDER SAVES RUNS
//   FIGURE: save or save_base. FOLDER must be on the disk to be measured
//   (not a tmpfs). Each run appends SAVES entries to a fresh TRANSACT.
// Prints one line: figure, saves, runs, the median over the runs of the
// mean time of one save, the fastest run's mean, and the file system type.
// The book each run leaves is checked against the one the baseline's
// arithmetic gives, record for record.
#include <sys/vfs.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "formats/transact.h"
#include "ledger/transaction_file.h"
#include "storage/failure.h"
#include "storage/record_file.h"
#include "storage/settings.h"

namespace tb::bench {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "bench_save: %s\n", message.c_str());
  std::exit(1);
}

// Entry i of every run: deposits and checks on both banks, so that each
// save works out new balances.
TransactionRecord Entry(long i) {
  TransactionRecord t;
  t.month = static_cast<int>(1 + i % 12);
  t.day = static_cast<int>(1 + i % 28);
  t.description = "Entry " + std::to_string(i);
  t.payee = "Payee " + std::to_string(i % 97);
  t.amount = 10.0 + static_cast<double>(i % 1000) / 4;
  t.class_number = static_cast<int>(1 + i % 12);
  t.bank_number = static_cast<int>(1 + i % 2);
  t.check_number = i % 3 == 0 ? 0 : static_cast<int>(100 + i % 30000);
  return t;
}

// The book after `saves` entries, each with the balances worked out from
// the one before.
std::vector<TransactionRecord> ExpectedBook(long saves) {
  std::vector<TransactionRecord> book;
  BankBalances balances{};
  for (long i = 1; i <= saves; ++i) {
    TransactionRecord t = Entry(i);
    balances = balances_after(balances, t);
    t.bank1_balance = balances[0];
    t.bank2_balance = balances[1];
    book.push_back(t);
  }
  return book;
}

// An empty TRANSACT that exists already, so that no run pays for creating
// it (and syncing the folder).
void FreshBook(const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::trunc); }

// The ledger's save of each entry: as save_transaction does, the entry's
// balances come from those shown before it, and store_transaction appends
// it under the lock and syncs it.
void Saves(const Settings& settings, long saves) {
  Book book;
  book.file = RecordFile::Open(HostFileAccess(), settings, "TRANSACT", transaction_layout::kLength);
  for (long i = 1; i <= saves; ++i) {
    TransactionRecord t = Entry(i);
    const BankBalances after = balances_after(book.balance_before, t);
    t.bank1_balance = after[0];
    t.bank2_balance = after[1];
    book.current_transaction = t;
    book.current_in_file = InFile::kNewEntry;
    store_transaction(book);
    book.balance_before = {book.current_transaction.bank1_balance, book.current_transaction.bank2_balance};
  }
}

// The same records written one by one, neither locked nor synced.
void BaseWrites(const Settings& settings, const std::vector<TransactionRecord>& expected) {
  RecordFile file = RecordFile::Open(HostFileAccess(), settings, "TRANSACT", transaction_layout::kLength);
  for (size_t i = 0; i < expected.size(); ++i) {
    encode_transaction(expected[i], file.Buffer());
    file.Write(static_cast<long>(i) + 1);
  }
}

void CheckBook(const Settings& settings, const std::vector<TransactionRecord>& expected) {
  RecordFile file = RecordFile::Open(HostFileAccess(), settings, "TRANSACT", transaction_layout::kLength);
  if (file.RecordCount() != static_cast<long>(expected.size()))
    Die("the book has the wrong number of records");
  Record want(transaction_layout::kLength);
  for (size_t i = 0; i < expected.size(); ++i) {
    encode_transaction(expected[i], want);
    const Record& got = file.Read(static_cast<long>(i) + 1);
    if (!std::equal(got.Bytes().begin(), got.Bytes().end(), want.Bytes().begin())) {
      Die("record " + std::to_string(i + 1) + " differs from the baseline's");
    }
  }
}

std::string FileSystemType(const std::string& dir) {
  struct statfs info {};
  if (::statfs(dir.c_str(), &info) != 0) return "unknown";
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53: return "ext4";
    case 0x58465342: return "xfs";
    case 0x9123683E: return "btrfs";
    case 0x01021994: return "tmpfs";
    case 0x794C7630: return "overlayfs";
    case 0x6969: return "nfs";
    case 0xFF534D42: return "cifs";
    default: {
      char hex[32];
      std::snprintf(hex, sizeof hex, "0x%lx", static_cast<unsigned long>(info.f_type));
      return hex;
    }
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace
}  // namespace tb::bench

int main(int argc, char** argv) {
  using namespace tb::bench;
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s FIGURE FOLDER SAVES RUNS\n", argv[0]);
    return 2;
  }
  const std::string figure = argv[1];
  const std::string dir = argv[2];
  const long saves = std::max(1L, std::atol(argv[3]));
  const int runs = std::max(1, std::atoi(argv[4]));
  if (figure != "save" && figure != "save_base") Die("unknown figure " + figure);
  const tb::Settings settings = tb::SettingsForDirectory(dir);
  const std::string path = dir + "/TRANSACT";
  const std::vector<tb::TransactionRecord> expected = ExpectedBook(saves);

  try {
    // The first run warms up and is not counted.
    std::vector<double> per_save_us;
    for (int run = 0; run <= runs; ++run) {
      FreshBook(path);
      const auto start = Clock::now();
      if (figure == "save") {
        Saves(settings, saves);
      } else {
        BaseWrites(settings, expected);
      }
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
      CheckBook(settings, expected);
      if (run > 0) per_save_us.push_back(us / static_cast<double>(saves));
    }
    std::printf("figure=%s saves=%ld runs=%d median_us_per_save=%.2f min_us_per_save=%.2f fs=%s\n",
                figure.c_str(), saves, runs, Median(per_save_us),
                *std::min_element(per_save_us.begin(), per_save_us.end()), FileSystemType(dir).c_str());
  } catch (const tb::Failure& failure) {
    Die("failure " + std::to_string(failure.code));
  }
  std::remove(path.c_str());
  return 0;
}
