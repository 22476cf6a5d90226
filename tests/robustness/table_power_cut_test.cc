// A text table written while the power goes, or while a call fails: the
// folder then holds the old table or the new one, whole, never a mix.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "formats/text_table_writer.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::Call;
using test::CrashLoss;
using test::FaultFileSystem;

const std::string kOld = "2\r\nFirst National Bank,0,0\r\nFarmers Savings and Loan,0,0\r\n";
// Longer than a sector, so that a torn write could keep a part of it.
const std::string kNew = EncodeBankTable(std::vector<BankRow>(5, BankRow{std::string(70, 'n'), 1, 2}));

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
      ASSERT_GE(writes, 2);
      for (long cut = 1; cut <= writes; ++cut) {
        test::Session s;
        FaultFileSystem files;
        s.con.files.system = &files;
        if (had_old) s.dir.Write("BANK", kOld);
        files.CutPowerAfterWrite(cut, loss);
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

TEST(TablePowerCutTest, AFailingCallKeepsTheOldTable) {
  for (Call call : {Call::kWrite, Call::kSync, Call::kRename}) {
    test::Session s;
    FaultFileSystem files;
    s.con.files.system = &files;
    s.dir.Write("BANK", kOld);
    files.FailCall(call, call == Call::kRename ? "BANK" : ".BANK.new", 1,
                   call == Call::kWrite ? ENOSPC : EIO);
    const int code = test::FailureCode([&] { WriteTextTable(s.con.files, s.con.settings, "BANK", kNew); });
    EXPECT_EQ(code, call == Call::kWrite ? kDiskFull : kDeviceIoError) << static_cast<int>(call);
    EXPECT_EQ(s.dir.Read("BANK"), kOld) << static_cast<int>(call);
  }
  // A new file left by a cut write is started afresh by the next write.
  test::Session s;
  s.dir.Write(".BANK.new", std::string(5000, 'x'));
  WriteTextTable(s.con.files, s.con.settings, "BANK", kOld);
  EXPECT_EQ(s.dir.Read("BANK"), kOld);
}

}  // namespace
}  // namespace tb
