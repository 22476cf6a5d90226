// A text table written while the power goes, or while a call fails: the
// folder then holds the old table or the new one, whole, never a mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "books/tables/table_import.h"
#include "formats/text_table_writer.h"
#include "storage/settings.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::Call;
using test::CrashLoss;
using test::FaultFileSystem;

// The first line holds the number of rows after it, here 2, and each line ends in CR LF.
const std::string kOld = "2\r\nFirst National Bank,0,0\r\nFarmers Savings and Loan,0,0\r\n";
// Longer than a sector, so that a torn write could keep a part of it.
const std::string kNew = EncodeBankTable(std::vector<BankRow>(5, BankRow{std::string(70, 'n'), 1, 2}));

// Replays the same write once per cut point, for three kinds of loss, with and without a table
// beforehand. The assertions want the state from before the write at each cut, even the one after
// the last counted write.
TEST(TablePowerCutTest, ACutAfterAnyWriteLeavesTheOldTableOrTheNew) {
  for (bool had_old : {true, false}) {
    for (CrashLoss loss : {CrashLoss::kWhole, CrashLoss::kTorn, CrashLoss::kZeroed}) {
      // A clean run counts the writes (the new file's and the rename).
      long writes = 0;
      {
        test::Session s;
        FaultFileSystem files;
        s.con.files.system = &files;
        if (had_old) s.dir.Write("BANK", kOld);
        WriteTextTable(s.con.files, s.con.settings, "BANK", kNew);
        EXPECT_EQ(s.dir.Read("BANK"), kNew);
        writes = files.Writes();
      }
      // The loop below takes its bound from this count: with 0 writes it would run no cut and the
      // test would pass without checking a thing.
      ASSERT_GE(writes, 2);
      for (long cut = 1; cut <= writes; ++cut) {
        // A new folder and a new fault file system for each cut, so that neither files nor write
        // counts carry over from the one before.
        test::Session s;
        FaultFileSystem files;
        s.con.files.system = &files;
        if (had_old) s.dir.Write("BANK", kOld);
        files.CutPowerAfterWrite(cut, loss);
        // The exception proves that the cut was reached; otherwise the checks below would look at
        // a write that had run to its end.
        EXPECT_THROW(WriteTextTable(s.con.files, s.con.settings, "BANK", kNew), test::PowerCut);
        const std::string where =
            "cut after write " + std::to_string(cut) + (had_old ? "" : ", no table before");
        if (had_old) {
          EXPECT_EQ(s.dir.Read("BANK"), kOld) << where;
        } else {
          EXPECT_FALSE(s.dir.Exists("BANK")) << where;
        }
      }
    }
  }
}

// The folder's names, sorted: a test folder holds nothing but what the
// test put there and the tables.
std::vector<std::string> Names(const test::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  // A directory iterator promises no order, so the names are sorted before they are compared with
  // a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TablePowerCutTest, AFailingCallKeepsTheOldTableAndLeavesNoNewFile) {
  // Each case fails one call on the new file, matched by the pattern .BANK.*, or on BANK itself.
  // The errno given as error must come out as the report in code: ENOSPC as kDiskFull, for
  // example.
  const struct {
    Call call;
    const char* name;
    int error;
    int code;
  } cases[] = {
      {Call::kCreateUnique, ".BANK.*", ENOSPC, kDiskFull},
      {Call::kCreateUnique, ".BANK.*", EACCES, kDiskWriteProtected},
      {Call::kWrite, ".BANK.*", ENOSPC, kDiskFull},
      {Call::kSync, ".BANK.*", EIO, kDeviceIoError},
      {Call::kRename, "BANK", EIO, kDeviceIoError},
      {Call::kOpen, "BANK", EACCES, kDiskWriteProtected},
      {Call::kLock, "BANK", EIO, kDeviceIoError},
  };
  for (const auto& c : cases) {
    test::Session s;
    FaultFileSystem files;
    s.con.files.system = &files;
    s.dir.Write("BANK", kOld);
    files.FailCall(c.call, c.name, 1, c.error);
    const int code = test::FailureCode([&] { WriteTextTable(s.con.files, s.con.settings, "BANK", kNew); });
    const std::string what = std::string(c.name) + " call " + std::to_string(static_cast<int>(c.call));
    EXPECT_EQ(code, c.code) << what;
    EXPECT_EQ(s.dir.Read("BANK"), kOld) << what;
    // Reading BANK alone would not reveal a leftover .BANK.* file, so the whole folder is
    // compared.
    EXPECT_EQ(Names(s.dir), std::vector<std::string>{"BANK"}) << what;
    // A failure part way through must also give up a lock taken before it.
    EXPECT_FALSE(files.AnyLockHeld()) << what;
  }
}

TEST(TablePowerCutTest, ACutLeavesNoNewFileBehind) {
  for (bool had_old : {true, false}) {
    // Cuts 1 and 2 exist in any case, as the first test asserts at least two writes.
    for (long cut = 1; cut <= 2; ++cut) {
      test::Session s;
      FaultFileSystem files;
      s.con.files.system = &files;
      if (had_old) s.dir.Write("BANK", kOld);
      files.CutPowerAfterWrite(cut, CrashLoss::kWhole);
      EXPECT_THROW(WriteTextTable(s.con.files, s.con.settings, "BANK", kNew), test::PowerCut);
      EXPECT_EQ(Names(s.dir), had_old ? std::vector<std::string>{"BANK"} : std::vector<std::string>{})
          << "cut after write " << cut;
    }
  }
}

TEST(TablePowerCutTest, AnImportCutAtAnyWriteLeavesTheOldClassesOrTheNew) {
  const std::string old_classes = "2\r\nSales,2,0\r\nRent,1,0\r\n";
  const std::string new_classes = "3\r\nSales,2,0\r\nLease,1,0\r\nFuel,1,0\r\n";
  const std::string csv = "class,name,type,extra\n1,Sales,2,0\n2,Lease,1,0\n3,Fuel,1,0\n";
  // Shared by the clean run and the cut runs, so both make the same writes. The input files are
  // put in place before the fault file system is attached to the run, so they don't use up the
  // count to the cut.
  const auto import = [&](FaultFileSystem& files, test::Session& s) {
    s.dir.Write("CLASS", old_classes);
    s.dir.Write("SCREEN", EncodeClassMenu(ClassMenuRows{}));
    s.dir.Write("in.csv", csv);
    std::ostringstream out;
    std::ostringstream err;
    books::BooksRun run(SettingsFromEnvironment(s.dir.path()), out, err);
    run.access.system = &files;
    return books::ImportTable(run, s.dir.File("in.csv"), *books::FindTableKind("CLASS"), /*dry_run=*/false);
  };
  long writes = 0;
  {
    test::Session s;
    FaultFileSystem files;
    EXPECT_EQ(import(files, s), 0);
    // The header and the class column of the CSV are not stored: "2,Lease,1,0" becomes
    // "Lease,1,0", under a first line of 3 for the three rows.
    EXPECT_EQ(s.dir.Read("CLASS"), new_classes);
    writes = files.Writes();
  }
  ASSERT_GE(writes, 2);
  for (long cut = 1; cut <= writes; ++cut) {
    test::Session s;
    FaultFileSystem files;
    files.CutPowerAfterWrite(cut, CrashLoss::kTorn);
    EXPECT_THROW(import(files, s), test::PowerCut);
    const std::string after = s.dir.Read("CLASS");
    // Either table passes, but only whole: a first line of 3 followed by two rows would match
    // neither.
    EXPECT_TRUE(after == old_classes || after == new_classes) << "cut after write " << cut << ":\n" << after;
    // The inner parentheses keep the macro from splitting its arguments at the commas in the
    // braces. Capitals sort before small letters, so in.csv comes last.
    EXPECT_EQ(Names(s.dir), (std::vector<std::string>{"CLASS", "SCREEN", "in.csv"}))
        << "cut after write " << cut;
  }
}

}  // namespace
}  // namespace tb
