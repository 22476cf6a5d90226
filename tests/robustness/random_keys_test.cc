// Both programs fed long random key streams (menu letters, answers, digits,
// Enter, editing keys and any byte, some typed ahead) from varied seeds.
// After every stretch of keys: the program kept taking keys (a watchdog
// aborts a loop that takes none), every record file grew only by whole
// records or was rewritten in place, and bytes no function may change are
// as they were: a booked amount, bank and balances, Payck beyond its check
// number, CONTRACT beyond total_paid, and the launcher's files entirely.
//
// Keys fed in one run of the tests: 250,000 per program on sound files
// (TALLYBOOK_RANDOM_KEYS sets another number, for a longer soak), and 2,000
// for each of about 1,100 damaged files: some 2.7 million in all, in the
// normal and in the sanitizer build alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "formats/carlog.h"
#include "launcher/suite_data.h"
#include "ledger/payroll_checks.h"
#include "ledger/transaction_file.h"
#include "storage/failure.h"
#include "storage/record.h"
#include "tests/robustness/corrupt_fixtures.h"
#include "tests/robustness/good_files.h"
#include "tests/robustness/program_run.h"

namespace tb {
namespace {

using test::Program;
using test::ProgramRun;
using test::Random;

long KeysPerProgram() {
  if (const char* set = std::getenv("TALLYBOOK_RANDOM_KEYS")) {
    long keys = std::atol(set);
    if (keys > 0) return keys;
  }
  return 250000;
}

std::string KeyScript(int code) {
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) {
    return std::string(1, static_cast<char>(code));
  }
  return "<" + std::to_string(code) + ">";
}

// One random key as script text, weighted so that menus are answered often
// enough to reach the deep screens.
std::string RandomKey(Random& random, Program program) {
  static constexpr std::string_view kLedgerLetters = "AAABBBCCCDDDabcd";
  static constexpr std::string_view kLauncherLetters = "FFFFFFFFFFfffABCDEabcdeGZ";
  static constexpr std::string_view kEditing[] = {"<bs>",  "<left>", "<right>", "<ins>", "<del>", "<esc>",
                                                  "<c-a>", "<c-d>",  "<c-f>",   "<c-q>", "<c-s>", "<tab>"};
  static constexpr std::string_view kExtended[] = {"<home>", "<end>",  "<up>",  "<down>",
                                                   "<f1>",   "<pgup>", "<pgdn>"};
  const size_t roll = random.Below(100);
  if (roll < 28) {
    std::string_view letters = program == Program::kLedger ? kLedgerLetters : kLauncherLetters;
    return std::string(1, letters[random.Below(letters.size())]);
  }
  if (roll < 38) return std::string(1, "YYYyNn"[random.Below(6)]);
  if (roll < 58) return std::string(1, static_cast<char>('0' + random.Below(10)));
  if (roll < 72) return "<ret>";
  if (roll < 75) return "<45>";  // -
  if (roll < 77) return "<46>";  // .
  if (roll < 83) return std::string(kEditing[random.Below(std::size(kEditing))]);
  if (roll < 90) return std::string(1, static_cast<char>((random.Below(2) ? 'a' : 'A') + random.Below(26)));
  if (roll < 95) return KeyScript(1 + static_cast<int>(random.Below(255)));
  if (roll < 98) return std::string(kExtended[random.Below(std::size(kExtended))]);
  return "<sp>";
}

// A whole answer, as a user types one: a small number, a year, a word.
// Fields that ask again until the answer fits (a year from 1986, a record
// number within the book) are left this way, where single random keys
// would keep them asking for thousands of keys.
std::vector<std::string> RandomAnswer(Random& random) {
  std::vector<std::string> keys;
  const size_t roll = random.Below(100);
  if (roll < 45) {
    if (random.Chance(15)) keys.push_back("<45>");
    keys.push_back(std::to_string(random.Below(random.Chance(70) ? 10 : 200)));
  } else if (roll < 60) {
    keys.push_back(std::to_string(1986 + random.Below(114)));
  } else if (roll < 70) {
    keys.push_back(std::to_string(random.Below(100000)) + "<46>" + std::to_string(random.Below(100)));
  } else {
    std::string word;
    for (size_t n = 1 + random.Below(12); n > 0; --n) word += static_cast<char>('a' + random.Below(26));
    keys.push_back(word);
  }
  keys.push_back("<ret>");
  return keys;
}

// Counts the keys of a piece of script (names in angle brackets are one).
long KeysIn(std::string_view script) {
  long keys = 0;
  for (size_t i = 0; i < script.size(); ++i, ++keys) {
    if (script[i] == '<') i = script.find('>', i);
  }
  return keys;
}

// A stretch of keys; now and then a few of them count as typed ahead, so
// that scans and printouts are paused and a reader sees keys waiting.
std::string RandomScript(Random& random, long keys, Program program) {
  std::string script;
  long k = 0;
  auto add = [&](const std::string& piece) {
    script += piece;
    k += KeysIn(piece);
  };
  while (k < keys) {
    if (random.Chance(6)) {
      script += "{";
      for (long i = 1 + static_cast<long>(random.Below(4)); i > 0 && k < keys; --i)
        add(RandomKey(random, program));
      script += "}";
    } else if (random.Chance(25)) {
      std::string answer;
      for (const std::string& piece : RandomAnswer(random)) answer += piece;
      if (k + KeysIn(answer) > keys) continue;
      add(answer);
    } else {
      add(RandomKey(random, program));
    }
  }
  return script;
}

enum class Change { kNone, kInPlace, kAppendOrInPlace };

struct WatchedFile {
  std::string name;
  int length;
  Change change;
  // Byte ranges (offset, width) of an existing record that nothing may change.
  std::vector<std::pair<int, int>> fixed;
};

std::vector<WatchedFile> WatchedFiles(Program program) {
  namespace t = transaction_layout;
  const std::vector<std::pair<int, int>> book_fixed = {
      {t::amount.offset, t::amount.width}, {t::bank_number.offset, 1}, {t::bank1_balance.offset, 16}};
  if (program == Program::kLedger) {
    return {
        {"TRANSACT", t::kLength, Change::kAppendOrInPlace, book_fixed},
        {"B/TRANSACT", t::kLength, Change::kAppendOrInPlace, book_fixed},
        {"CARLOG", car_log_layout::kLength, Change::kAppendOrInPlace, {}},
        {"CONTRACT", contract_layout::kLength, Change::kInPlace, {{0, contract_layout::total_paid.offset}}},
        {"Payck", payroll_layout::kLength, Change::kInPlace, {{0, payroll_layout::check_number.offset}}},
        {"CLASS", 1, Change::kNone, {}},
        {"BANK", 1, Change::kNone, {}},
        {"SCREEN", 1, Change::kNone, {}},
        {"company", 1, Change::kNone, {}}};
  }
  // The launcher never writes a record.
  std::vector<WatchedFile> files;
  for (std::string_view name : {kTransFileName, kDebitCreditFileName, kInventFileName, kAccountsFileName,
                                kArApFileName, kContractFileName}) {
    files.push_back({std::string(name), 1, Change::kNone, {}});
  }
  return files;
}

using Snapshot = std::map<std::string, std::string>;

Snapshot Take(const test::TempDir& dir, const std::vector<WatchedFile>& files) {
  Snapshot snapshot;
  for (const WatchedFile& f : files) snapshot[f.name] = dir.Exists(f.name) ? dir.Read(f.name) : "";
  return snapshot;
}

// Every watched file against its state before the stretch of keys. A
// partial record at the end, or a last record marked unused (first byte 0),
// is taken over by the next new record: the file then ends on a whole
// record.
void ExpectSoundChange(const Snapshot& before, const test::TempDir& dir,
                       const std::vector<WatchedFile>& files, const std::string& label) {
  for (const WatchedFile& f : files) {
    const std::string& old_bytes = before.at(f.name);
    const std::string now = dir.Exists(f.name) ? dir.Read(f.name) : "";
    const std::string where = label + ": " + f.name;
    if (f.change == Change::kNone) {
      ASSERT_EQ(now, old_bytes) << where << " changed";
      continue;
    }
    const auto length = static_cast<size_t>(f.length);
    size_t kept = old_bytes.size() / length;  // whole records that stay where they are
    if (f.change == Change::kInPlace) {
      ASSERT_EQ(now.size(), old_bytes.size()) << where << " changed its length";
    } else {
      ASSERT_GE(now.size(), old_bytes.size()) << where << " shrank";
      if (now.size() != old_bytes.size()) {
        ASSERT_EQ(now.size() % length, 0u) << where << " holds a partial record";
      }
      if (kept > 0 && old_bytes[(kept - 1) * length] == '\0') --kept;
    }
    for (size_t start = 0; start < kept * length; start += length) {
      for (auto [offset, width] : f.fixed) {
        const auto at = start + static_cast<size_t>(offset);
        ASSERT_EQ(now.substr(at, static_cast<size_t>(width)),
                  old_bytes.substr(at, static_cast<size_t>(width)))
            << where << " record " << start / length + 1 << " changed bytes " << offset << "-"
            << offset + width - 1;
      }
    }
  }
}

struct Totals {
  long keys = 0;
  long ends = 0;
  long started = 0;
  std::map<int, long> reports;  // by code

  std::string ReportText() const {
    std::string text;
    for (auto [code, count] : reports) text += " " + std::to_string(code) + ":" + std::to_string(count);
    return text;
  }
};

// A payroll check number changes only from open (1 or more) to cleared
// (the same number negated).
void ExpectChecksOnlyCleared(const std::string& before, const std::string& now, const std::string& label) {
  const auto number_at = [](const std::string& file, size_t record) {
    Record r(payroll_layout::kLength);
    std::copy_n(file.begin() + static_cast<long>(record * payroll_layout::kLength), payroll_layout::kLength,
                r.Bytes().begin());
    return r.GetInt16(payroll_layout::check_number);
  };
  for (size_t n = 0; n < before.size() / payroll_layout::kLength && n < now.size() / payroll_layout::kLength;
       ++n) {
    const int old_number = number_at(before, n);
    const int new_number = number_at(now, n);
    if (new_number != old_number) {
      EXPECT_TRUE(old_number >= 1 && new_number == -old_number)
          << label << ": Payck record " << n + 1 << " check number " << old_number << " became "
          << new_number;
    }
  }
}

// The good files, a second book on drive B (drive C is missing, and its
// choice is reported), and the suite's programs for the launcher to start.
void PrepareDirectory(const test::TempDir& dir) {
  test::WriteGoodFiles(dir);
  std::filesystem::create_directory(dir.File("B"));
  dir.Write("B/TRANSACT", test::GoodTransact());
  for (const char* name : {"ENTRY", "INITIAL", "SUMMARY", "PAY", "SECOND"}) {
    dir.Write(name, "#!/bin/sh\n");
    std::filesystem::permissions(dir.File(name), std::filesystem::perms::owner_all);
  }
}

// One stretch of random keys, then the checks.
void RunStretch(ProgramRun& run, Random& random, long keys, const std::vector<WatchedFile>& files,
                const std::string& label) {
  const Snapshot before = Take(run.dir, files);
  const std::string printed = run.Printed();
  run.terminal.Type(RandomScript(random, keys, run.program));
  const long taken_before = run.terminal.keys_taken;
  run.Run();
  ASSERT_EQ(run.terminal.Remaining(), 0u) << label;
  // Every key went to the program (typed-ahead ones may be discarded by a
  // reader, which still takes them).
  EXPECT_EQ(run.terminal.keys_taken - taken_before, keys) << label;
  ExpectSoundChange(before, run.dir, files, label);
  if (run.program == Program::kLedger)
    ExpectChecksOnlyCleared(before.at("Payck"), run.dir.Read("Payck"), label);
  ASSERT_EQ(run.Printed().substr(0, printed.size()), printed) << label << ": the printout was rewritten";
}

void AddUp(const ProgramRun& run, Totals& totals) {
  totals.keys += run.terminal.keys_taken;
  totals.ends += run.ends;
  for (const test::ShownReport& report : run.terminal.reports) ++totals.reports[report.code];
  totals.started += static_cast<long>(run.started.size());
}

void RunStreams(Program program, long total_keys, uint64_t first_seed, Totals& totals) {
  constexpr long kStretch = 2500;
  constexpr int kSeeds = 8;
  const long per_seed = std::max(kStretch, total_keys / kSeeds);
  const auto files = WatchedFiles(program);
  for (int seed = 0; seed < kSeeds && totals.keys < total_keys; ++seed) {
    test::FixedDate date;
    ProgramRun run(program);
    PrepareDirectory(run.dir);
    Random random(first_seed + static_cast<uint64_t>(seed) * 1000003);
    for (long done = 0; done < per_seed; done += kStretch) {
      RunStretch(run, random, kStretch, files,
                 "seed " + std::to_string(first_seed + static_cast<uint64_t>(seed)) + " after " +
                     std::to_string(done) + " keys");
      if (::testing::Test::HasFatalFailure()) return;
    }
    AddUp(run, totals);
  }
}

TEST(RandomKeysTest, LedgerKeepsAnsweringAndItsFilesStaySound) {
  Totals totals;
  RunStreams(Program::kLedger, KeysPerProgram(), 1, totals);
  RecordProperty("keys", static_cast<int>(totals.keys));
  std::printf("ledger: %ld keys, %ld exits, reports by code:%s\n", totals.keys, totals.ends,
              totals.ReportText().c_str());
  EXPECT_GE(totals.keys, KeysPerProgram());
  // Deep enough to leave the program now and then.
  EXPECT_GT(totals.ends, 0);
}

TEST(RandomKeysTest, LauncherKeepsAnsweringAndNeverWritesAFile) {
  Totals totals;
  RunStreams(Program::kLauncher, KeysPerProgram(), 101, totals);
  RecordProperty("keys", static_cast<int>(totals.keys));
  std::printf("launcher: %ld keys, %ld ends (%ld program starts), reports by code:%s\n", totals.keys,
              totals.ends, totals.started, totals.ReportText().c_str());
  EXPECT_GE(totals.keys, KeysPerProgram());
  EXPECT_GT(totals.started, 0);
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

// Whole programs over damaged files: each damaged version of each data
// file (the others sound) under a stretch of random keys. Every failure is
// one of the documented reports, and no file is changed where it may not be.
struct DamagedFile {
  Program program;
  std::string name;
  std::string good;
  int length;                     // 0 for a text file
  std::span<const Field> fields;  // record layout
  std::set<int> reports;          // the reports it may give, beyond drive C's
};

std::vector<DamagedFile> DamagedFiles() {
  const std::set<int> text_reports = {kInputPastEnd};
  // Amounts near the largest MBF number: their sums cannot be written.
  const std::set<int> amount_reports = {kOverflow};
  return {
      {Program::kLedger, "TRANSACT", test::GoodTransact(), transaction_layout::kLength,
       transaction_layout::kFields, amount_reports},
      {Program::kLedger, "CONTRACT", test::GoodContract(), contract_layout::kLength, contract_layout::kFields,
       amount_reports},
      {Program::kLedger, "CARLOG", test::GoodCarLog(), car_log_layout::kLength, car_log_layout::kFields, {}},
      {Program::kLedger, "Payck", test::GoodPayck(), payroll_layout::kLength, payroll_layout::kFields, {}},
      {Program::kLedger, "CLASS", test::kGoodClass, 0, {}, text_reports},
      {Program::kLedger, "BANK", test::kGoodBank, 0, {}, text_reports},
      {Program::kLedger, "SCREEN", test::GoodScreen(), 0, {}, text_reports},
      {Program::kLedger, "company", test::kGoodCompany, 0, {}, text_reports},
      {Program::kLauncher, "trans", test::GoodTrans(), trans_layout::kLength, trans_layout::kFields, {}},
      {Program::kLauncher, "dbcr", test::GoodDbcr(), dbcr_layout::kLength, dbcr_layout::kFields, {}},
      {Program::kLauncher, "INVENT", test::GoodInvent(), invent_layout::kLength, invent_layout::kFields, {}},
      {Program::kLauncher,
       "accounts",
       test::GoodAccounts(),
       accounts_layout::kLength,
       accounts_layout::kFields,
       {}},
      {Program::kLauncher, "arap", test::GoodArap(), arap_layout::kLength, arap_layout::kFields, {}},
      {Program::kLauncher,
       "CONTRACT",
       test::GoodContract(),
       contract_layout::kLength,
       contract_layout::kFields,
       {}},
  };
}

TEST(DamagedFilesTest, EveryDamagedFileGivesADocumentedReportOrASoundReading) {
  constexpr long kKeys = 2000;
  Totals totals;
  long fixtures = 0;
  for (const DamagedFile& file : DamagedFiles()) {
    std::vector<test::Fixture> variants =
        file.length == 0 ? test::TextVariants(file.good, /*every_cut=*/false)
                         : test::RecordVariants(file.good, file.length, file.fields, /*every_cut=*/false);
    if (file.name == "CLASS" || file.name == "BANK") {
      for (test::Fixture& f : test::CountVariants(file.good.substr(file.good.find('\n') + 1))) {
        variants.push_back(std::move(f));
      }
    }
    const auto files = WatchedFiles(file.program);
    for (const test::Fixture& variant : variants) {
      const std::string label = file.name + " " + variant.name;
      test::FixedDate date;
      ProgramRun run(file.program);
      PrepareDirectory(run.dir);
      run.dir.Write(file.name, variant.bytes);
      Random random(static_cast<uint64_t>(++fixtures) * 7777);
      RunStretch(run, random, kKeys, files, label);
      if (::testing::Test::HasFatalFailure()) return;
      for (const test::ShownReport& report : run.terminal.reports) {
        EXPECT_TRUE(report.code == kDiskNotReady || file.reports.count(report.code) == 1)
            << label << ": " << report.message_row;
      }
      AddUp(run, totals);
    }
  }
  RecordProperty("fixtures", static_cast<int>(fixtures));
  RecordProperty("keys", static_cast<int>(totals.keys));
  std::printf("damaged files: %ld fixtures, %ld keys, reports by code:%s\n", fixtures, totals.keys,
              totals.ReportText().c_str());
  EXPECT_GT(fixtures, 800);
}

}  // namespace
}  // namespace tb
