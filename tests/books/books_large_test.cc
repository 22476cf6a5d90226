// The books tool as a separate program on large books: a generated book of
// 100,000 transactions against hledger's and ledger-cli's strict modes, a
// sparse book of several GiB read with flat memory, and a book read while
// another desk holds its lock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "storage/record_file.h"
#include "tests/books/books_fixture.h"

namespace tb::test {
namespace {

constexpr long kGeneratedRecords = 100000;

struct Outputs {
  ChildRun run;
  std::string out;
  std::string err;
};

// tallybook with the arguments on the folder, its output kept in files there.
Outputs Tallybook(const TempDir& dir, std::vector<std::string> args, bool keep_output = true) {
  args.insert(args.begin(), {"--dir", dir.path()});
  Outputs result;
  result.run =
      RunBuilt("tallybook", args, keep_output ? dir.File("out.txt") : "/dev/null", dir.File("err.txt"));
  if (keep_output) result.out = dir.Read("out.txt");
  result.err = dir.Read("err.txt");
  return result;
}

// The first record from `from` on that is a deposit or check of bank 1: a
// change of its bank 1 balance shows in its own balance assertion.
long Bank1Record(RecordFile& file, long from) {
  for (long n = from; n <= file.RecordCount(); ++n) {
    const TransactionRecord t = decode_transaction(file.Read(n));
    if (t.bank_number == 1 && t.check_number >= 0) return n;
  }
  return 0;
}

TEST(BooksLarge, GeneratedBookIsConsistentAndPassesBothPeersStrictModes) {
  TempDir dir;
  ASSERT_EQ(RunBuilt("make_books", {dir.path(), std::to_string(kGeneratedRecords)}, "/dev/null",
                     dir.File("err.txt"))
                .status,
            0)
      << dir.Read("err.txt");
  // The ledger's running balances in binary floating point drift from the
  // exact sums by far less than a cent; that is no difference.
  const Outputs check = Tallybook(dir, {"check"});
  EXPECT_EQ(check.run.status, 0) << check.out.substr(0, 2000);
  EXPECT_TRUE(check.out.ends_with("consistent: every stored balance agrees\n")) << check.out.substr(0, 2000);
  const Outputs journal = Tallybook(dir, {"export", "--year", "2024"});
  ASSERT_EQ(journal.run.status, 0) << journal.err;
  dir.Write("good.journal", journal.out);
  if (HaveHledger()) {
    const BooksResult strict = Hledger(dir.File("good.journal"), "check --strict");
    EXPECT_EQ(strict.status, 0) << strict.out.substr(0, 2000);
  }
  if (HaveLedger()) {
    const BooksResult pedantic = LedgerCli(dir.File("good.journal"), "--pedantic balance");
    EXPECT_EQ(pedantic.status, 0) << pedantic.out.substr(0, 2000);
  }

  // One stored balance one cent off, halfway through: all three find it.
  Settings settings = SettingsForDirectory(dir.path());
  long changed = 0;
  std::string stored;
  {
    RecordFile file = RecordFile::Open(HostFileAccess(), settings, "TRANSACT", transaction_layout::kLength);
    changed = Bank1Record(file, kGeneratedRecords / 2);
    ASSERT_GT(changed, 0);
    TransactionRecord t = decode_transaction(file.Read(changed));
    t.bank1_balance += 0.01;
    encode_transaction(t, file.Buffer());
    file.Write(changed);
  }
  const Outputs bad_check = Tallybook(dir, {"check"});
  EXPECT_EQ(bad_check.run.status, 1);
  const std::string line = "\nrecord " + std::to_string(changed) + ": bank 1 balance expected ";
  const auto at = bad_check.out.find(line);
  ASSERT_NE(at, std::string::npos) << bad_check.out.substr(0, 2000);
  // That record and the next, which follows the true balance.
  EXPECT_TRUE(bad_check.out.ends_with("not consistent: 2 records disagree with the record before them\n"))
      << bad_check.out.substr(0, 2000);
  const Outputs bad_journal = Tallybook(dir, {"export", "--year", "2024"});
  dir.Write("bad.journal", bad_journal.out);
  const std::string tag = "; record: " + std::to_string(changed) + "\n";
  if (HaveHledger()) {
    const BooksResult strict = Hledger(dir.File("bad.journal"), "check --strict");
    EXPECT_NE(strict.status, 0);
    EXPECT_NE(strict.out.find("balance assertion"), std::string::npos) << strict.out.substr(0, 2000);
    EXPECT_NE(strict.out.find(tag), std::string::npos) << strict.out.substr(0, 2000);
  }
  if (HaveLedger()) {
    const BooksResult pedantic = LedgerCli(dir.File("bad.journal"), "--pedantic balance");
    EXPECT_NE(pedantic.status, 0);
    EXPECT_NE(pedantic.out.find("Error: Balance assertion off by $0.01"), std::string::npos)
        << pedantic.out.substr(0, 2000);
  }
}

// A book of several GiB that is mostly a hole (as a damaged disk or an
// interrupted copy leaves it): every command reads it to the end in the
// memory it takes for a small book, and says the hole in one line.
TEST(BooksLarge, SparseBookOfSeveralGibIsReadWithFlatMemory) {
  constexpr long long kSize = 3LL << 30;
  constexpr long kWhole = static_cast<long>(kSize / 80);
  constexpr long kTrailing = static_cast<long>(kSize % 80);
  DemoBooks books;
  // The same commands on the small book first, for the memory they take.
  const Outputs small_check = Tallybook(books.dir, {"check"});
  const Outputs small_export = Tallybook(books.dir, {"export", "--year", "2024"});
  const Outputs small_dump = Tallybook(books.dir, {"dump", "TRANSACT"}, false);
  ASSERT_EQ(small_check.run.status, 0) << small_check.err;
  ASSERT_EQ(::truncate(books.dir.File("TRANSACT").c_str(), kSize), 0);

  const std::string hole = std::to_string(17) + " to " + std::to_string(kWhole - 1) + " (" +
                           std::to_string(kWhole - 1 - 16) + " records)";
  const std::string partial = std::to_string(kTrailing) + " bytes";
  const Outputs check = Tallybook(books.dir, {"check"});
  EXPECT_EQ(check.run.status, 1);
  EXPECT_EQ(check.out, "TRANSACT: " + std::to_string(kWhole - 1) + " records\n" + "records " + hole +
                           ": month out of range, day out of range\n" + "record " + std::to_string(kWhole) +
                           ": not in use (month 0), not counted\n" + "after record " +
                           std::to_string(kWhole) + ": a partial record of " + partial + "\n" +
                           "not consistent: " + std::to_string(kWhole - 16) +
                           " records cannot be read soundly\n");

  const Outputs journal = Tallybook(books.dir, {"export", "--year", "2024"});
  EXPECT_EQ(journal.run.status, 1);
  EXPECT_TRUE(journal.out.ends_with("\n; records " + std::to_string(17) + " to " +
                                    std::to_string(kWhole - 1) + " not exported (" +
                                    std::to_string(kWhole - 17) + " records): all bytes zero\n"))
      << journal.out.substr(journal.out.size() > 400 ? journal.out.size() - 400 : 0);
  EXPECT_EQ(journal.err,
            "tallybook: TRANSACT: records " + hole +
                ": month out of range, day out of range; not exported\n"
                "tallybook: TRANSACT: a partial record of " +
                partial + " after record " + std::to_string(kWhole) +
                " is not exported\n"
                "tallybook: TRANSACT: 2 records are exported on another date than stored: a day its "
                "month lacks, or a date out of the book's order (see the book-date tags)\n");
  if (HaveHledger()) {
    books.dir.Write("sparse.journal", journal.out);
    const BooksResult strict = Hledger(books.dir.File("sparse.journal"), "check --strict");
    EXPECT_EQ(strict.status, 0) << strict.out;
  }

  const Outputs dump = Tallybook(books.dir, {"dump", "TRANSACT"}, false);
  EXPECT_EQ(dump.run.status, 1);
  EXPECT_EQ(dump.err, "tallybook: TRANSACT: records 17 to " + std::to_string(kWhole) + " (" +
                          std::to_string(kWhole - 16) + " records) hold only zero bytes\n" +
                          "tallybook: TRANSACT: " + partial + " after record " + std::to_string(kWhole) +
                          " are not a whole record (TRANSACT records are 80 bytes)\n");

  // Flat: what the 16-record book took, and at most a MiB more.
  for (const auto& [small, large, name] :
       {std::tuple{small_check.run, check.run, "check"}, std::tuple{small_export.run, journal.run, "export"},
        std::tuple{small_dump.run, dump.run, "dump"}}) {
    EXPECT_GT(small.peak_kib, 0) << name;
    EXPECT_LE(large.peak_kib, small.peak_kib + 1024)
        << name << ": " << small.peak_kib << " KiB for 16 records, " << large.peak_kib << " KiB for "
        << kWhole;
  }
}

// While another desk saves (holding the file's exclusive lock), the books
// tool waits, says so, and then reads the book as that save left it.
TEST(BooksLarge, ReadsWaitForAnotherDesksSave) {
  DemoBooks books;
  Settings settings = SettingsForDirectory(books.dir.path());
  RecordFile desk = RecordFile::Open(HostFileAccess(), settings, "TRANSACT", transaction_layout::kLength);
  Outputs check;
  desk.Lock(LockKind::kExclusive);
  // Half way through the save: a new record whose balance is not yet right.
  encode_transaction(TransactionRecord{.month = 3,
                                       .day = 1,
                                       .description = "Sales",
                                       .payee = "",
                                       .amount = 100,
                                       .class_number = 1,
                                       .bank_number = 1,
                                       .bank1_balance = 1,
                                       .bank2_balance = 1893.17},
                     desk.Buffer());
  desk.Write(17);
  std::thread reader([&] { check = Tallybook(books.dir, {"check"}); });
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The reader has made err.txt (empty) before it waits.
  while ((!books.dir.Exists("err.txt") || books.dir.Read("err.txt").find("waiting") == std::string::npos) &&
         std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  encode_transaction(TransactionRecord{.month = 3,
                                       .day = 1,
                                       .description = "Sales",
                                       .payee = "",
                                       .amount = 100,
                                       .class_number = 1,
                                       .bank_number = 1,
                                       .bank1_balance = 2457.32,
                                       .bank2_balance = 1893.17},
                     desk.Buffer());
  desk.Write(17);
  desk.Unlock();
  reader.join();
  EXPECT_EQ(check.run.status, 0) << check.out;
  EXPECT_EQ(check.out, "TRANSACT: 17 records\nconsistent: every stored balance agrees\n");
  EXPECT_EQ(check.err, "tallybook: TRANSACT: waiting for another desk to finish its save\n");
}

}  // namespace
}  // namespace tb::test
