// Real faults met by whole programs: a disk that fills up in the middle of
// a record (the kernel's file-size limit cuts the write short, as a full
// disk does), /dev/full, a missing drive, a printer that cannot be opened or
// fails in the middle of a printout, a file that disappears after start-up.
// Each ends in the documented report and the restart, with every record
// written before the fault intact and no partial record left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "console/printer.h"
#include "storage/failure.h"
#include "storage/record_file.h"
#include "tests/robustness/corrupt_fixtures.h"
#include "tests/robustness/good_files.h"
#include "tests/robustness/program_run.h"
#include "tests/support/without_permission_override.h"

namespace tb {
namespace {

using test::FixedDate;
using test::Program;
using test::ProgramRun;

// The process may write no file beyond `bytes` while this lives: a write
// that would is cut short there and the next one fails with EFBIG, which
// the programs meet as a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(off_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    Set(bytes);
  }
  ~FileSizeLimit() { Lift(); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  void Set(off_t bytes) {
    rlimit limit = old_;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  void Lift() {
    if (lifted_) return;
    lifted_ = true;
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_ = SIG_DFL;
  bool lifted_ = false;
};

constexpr const char* kStart = "xY";  // the banner's key, then the date is right
constexpr const char* kEntryRent = "Rent<ret>Landlord<ret>100<ret>1<ret>1<ret>105<ret>0<ret>0<ret>";
constexpr const char* kEntryFuel = "Fuel<ret>Gas Co<ret>20.5<ret>1<ret>1<ret>106<ret>0<ret>0<ret>";

class FaultTest : public ::testing::Test {
 protected:
  FixedDate date_;
};

// The report the run showed last, with the restart's banner after its key.
void ExpectReportedAndRestarted(const ProgramRun& run, int code) {
  ASSERT_FALSE(run.terminal.reports.empty()) << run.con.screen.RowText(1);
  EXPECT_EQ(run.terminal.reports.back().code, code) << run.terminal.reports.back().message_row;
  EXPECT_EQ(run.terminal.reports.back().message_row.substr(0, ErrorMessage(code).size()), ErrorMessage(code));
}

// The toolkit itself: a rewrite in place that the disk cuts short puts the
// bytes it had written back, and so does an append over a partial tail.
TEST_F(FaultTest, RecordWriteCutShortLeavesTheOldBytes) {
  const struct {
    size_t file_size;
    long record;
    off_t limit;
  } cases[] = {
      {240, 2, 80 + 50},   // in place: 50 of 80 bytes fit
      {250, 4, 240 + 30},  // over the 10-byte tail: 30 bytes fit
      {240, 4, 240 + 79},  // append: all but the last byte fit
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    test::Random random(c.file_size + static_cast<size_t>(c.record));
    const std::string before = random.Bytes(c.file_size);
    dir.Write("FILE", before);
    RecordFile file = RecordFile::Open(HostFileAccess(), SettingsForDirectory(dir.path()), "FILE", 80);
    std::fill(file.Buffer().Bytes().begin(), file.Buffer().Bytes().end(), uint8_t{0xEE});
    std::optional<int> code;
    {
      FileSizeLimit limit(c.limit);
      try {
        file.Write(c.record);
      } catch (const Failure& failure) {
        code = failure.code;
      }
    }
    EXPECT_EQ(code, kDiskFull) << c.file_size << " " << c.record;
    EXPECT_EQ(dir.Read("FILE"), before) << c.file_size << " " << c.record;
    // The next write, with room again, goes in whole.
    file.Write(c.record);
    EXPECT_EQ(dir.Read("FILE").substr(static_cast<size_t>(c.record - 1) * 80, 80), std::string(80, '\xEE'));
  }
}

TEST_F(FaultTest, PrinterPipeWithoutReaderFailsTheLineInsteadOfEndingTheProgram) {
  test::TempDir dir;
  const std::string fifo = dir.File("lpt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nobody reads: the printer is not there.
  Printer absent(fifo);
  absent.Write("x");
  try {
    absent.EndLine();
    ADD_FAILURE() << "a printer without a reader took a line";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kDeviceUnavailable);
  }
  // A reader that goes away after the first line.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  Printer printer(fifo);
  printer.Write("first");
  printer.EndLine();
  printer.Flush();
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 6);
  ::close(reader);
  printer.Write("second");
  printer.EndLine();
  try {
    printer.Flush();
    ADD_FAILURE() << "a line went to a printer nobody reads";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, kDeviceFault);
  }
  // Nothing of the signal is left pending for later.
  sigset_t pending;
  sigemptyset(&pending);
  ASSERT_EQ(::sigpending(&pending), 0);
  EXPECT_EQ(::sigismember(&pending, SIGPIPE), 0);
}

TEST_F(FaultTest, DiskFullInTheMiddleOfATransactionLeavesTheBookWhole) {
  ProgramRun run(Program::kLedger);
  test::WriteGoodFiles(run.dir);
  const std::string book = run.dir.Read("TRANSACT");
  // Room for one more record and 30 bytes of the next.
  FileSizeLimit limit(static_cast<off_t>(book.size() + 80 + 30));
  run.terminal.on_wait = [&](long, const Screen&) {
    if (!run.terminal.reports.empty()) limit.Lift();
  };
  run.terminal.Type(std::string(kStart) + "AAA" + kEntryRent + kEntryFuel);
  // After the report: the start-up again, and the same entry goes in now.
  run.terminal.Type(std::string("x") + kStart + "AAA" + kEntryFuel + "<ret>00Y");
  EXPECT_EQ(run.Run(), 1);
  ExpectReportedAndRestarted(run, kDiskFull);
  ASSERT_EQ(run.terminal.reports.size(), 1u);

  const std::string after = run.dir.Read("TRANSACT");
  // The record cut short by the full disk is gone; the one typed again
  // after the restart follows the first at once.
  ASSERT_EQ(after.size(), book.size() + 2 * 80);
  EXPECT_EQ(after.substr(0, book.size()), book);
  EXPECT_EQ(after.substr(book.size() + 2, 4), "Rent");
  EXPECT_EQ(after.substr(book.size() + 82, 4), "Fuel");
}

TEST_F(FaultTest, DiskFullOnANewCarLogEntryKeepsEveryEarlierEntry) {
  ProgramRun run(Program::kLedger);
  test::WriteGoodFiles(run.dir);
  const std::string log = run.dir.Read("CARLOG");
  FileSizeLimit limit(static_cast<off_t>(log.size() + 64 + 10));
  run.terminal.Type(std::string(kStart) + "CA" + "Lumber yard, Bob<ret>12<ret>" + "Bank, deposit<ret>7<ret>" +
                    "x");
  run.Run();
  limit.Lift();
  ExpectReportedAndRestarted(run, kDiskFull);
  const std::string after = run.dir.Read("CARLOG");
  ASSERT_EQ(after.size(), log.size() + 64);
  EXPECT_EQ(after.substr(0, log.size()), log);
  EXPECT_EQ(after.substr(log.size(), 16), "Lumber yard, Bob");
  // Back at the banner after the key.
  EXPECT_EQ(run.Row(1), "                  TALLYBOOK-PRO  MAIN PROGRAM");
}

// The contractor totals rewrite each CONTRACT record in place; a write that
// fails half way through a record must not leave it half new.
TEST_F(FaultTest, DiskFullWhileStoringContractorTotalsTearsNoRecord) {
  ProgramRun run(Program::kLedger);
  test::WriteGoodFiles(run.dir);
  const std::string contract = run.dir.Read("CONTRACT");
  // The limit falls inside the second record's total_paid, after the low
  // mantissa bytes that its new total changes.
  FileSizeLimit limit(static_cast<off_t>(118 + 110 + 5));
  run.terminal.Type(std::string(kStart) + "DAA" + "x");
  run.Run();
  limit.Lift();
  ExpectReportedAndRestarted(run, kDiskFull);
  const std::string after = run.dir.Read("CONTRACT");
  ASSERT_EQ(after.size(), contract.size());
  // Record 1 has its new total (Bob Builder: 1200), records 2 (whose new
  // total 310.57 differs from the old in every byte) and 3 are exactly as
  // they were.
  EXPECT_EQ(after.substr(0, 110), contract.substr(0, 110));
  EXPECT_NE(after.substr(110, 8), contract.substr(110, 8));
  EXPECT_EQ(after.substr(118), contract.substr(118));
}

// A device in the book's place would take a whole entry and keep nothing.
TEST_F(FaultTest, TransactOnDevFullIsRefusedAtOpening) {
  ProgramRun run(Program::kLedger);
  test::WriteGoodFiles(run.dir);
  std::filesystem::remove(run.dir.File("TRANSACT"));
  std::filesystem::create_symlink("/dev/full", run.dir.File("TRANSACT"));
  run.terminal.Type(std::string(kStart) + "AAA" + kEntryRent + "x");
  run.Run();
  ExpectReportedAndRestarted(run, kPathFileAccessError);
}

TEST_F(FaultTest, MissingDriveIsDiskNotReady) {
  for (const char* drive : {"B", "C"}) {
    ProgramRun run(Program::kLedger);
    test::WriteGoodFiles(run.dir);
    run.terminal.Type(std::string(kStart) + "A" + drive + "x");
    run.Run();
    ExpectReportedAndRestarted(run, kDiskNotReady);
    EXPECT_FALSE(run.dir.Exists(std::string(drive) + "/TRANSACT"));
  }
}

TEST_F(FaultTest, DriveThatGoesAwayAfterUseIsDiskNotReadyAndItsBookStays) {
  ProgramRun run(Program::kLedger);
  test::WriteGoodFiles(run.dir);
  std::filesystem::create_directory(run.dir.File("B"));
  run.dir.Write("B/TRANSACT", test::GoodTransact());
  // Enter one transaction on drive B, back to the main menu, then the
  // drive is taken away before it is chosen again.
  run.terminal.on_wait = [&](long, const Screen& screen) {
    if (screen.RowTrimmed(1) == " TALLYBOOK-PRO" && run.dir.Exists("B/TRANSACT") &&
        run.dir.Read("B/TRANSACT").size() > test::GoodTransact().size()) {
      std::filesystem::rename(run.dir.File("B"), run.dir.File("B-away"));
    }
  };
  run.terminal.Type(std::string(kStart) + "AB" + "A" + kEntryRent + "<ret>0" + "AB" + "x");
  run.Run();
  ExpectReportedAndRestarted(run, kDiskNotReady);
  const std::string kept = run.dir.Read("B-away/TRANSACT");
  EXPECT_EQ(kept.size(), test::GoodTransact().size() + 80);
}

TEST_F(FaultTest, PrinterThatCannotBeOpenedIsDeviceUnavailable) {
  ProgramRun run(Program::kLedger);
  test::WriteGoodFiles(run.dir);
  run.con.settings.printer_path = run.dir.File("no-such-port/printer");
  run.con.printer.SetPath(run.con.settings.printer_path);
  const std::string log = run.dir.Read("CARLOG");
  run.terminal.Type(std::string(kStart) + "CB" + "1<ret>Y" + "x");
  run.Run();
  ExpectReportedAndRestarted(run, kDeviceUnavailable);
  EXPECT_EQ(run.dir.Read("CARLOG"), log);
}

TEST_F(FaultTest, PrinterThatFailsMidPrintoutIsDeviceFault) {
  ProgramRun run(Program::kLedger);
  test::WriteGoodFiles(run.dir);
  const std::string log = run.dir.Read("CARLOG");
  // The heading fits on the paper, the first entry's line does not.
  FileSizeLimit limit(100);
  run.terminal.Type(std::string(kStart) + "CB" + "1<ret>Y" + "x");
  run.Run();
  limit.Lift();
  ExpectReportedAndRestarted(run, kDeviceFault);
  EXPECT_EQ(run.dir.Read("CARLOG"), log);
  // The paper holds the heading and the part of the line the printer took.
  const std::string printed = run.Printed();
  EXPECT_EQ(printed.size(), 100u);
  EXPECT_EQ(test::Lines(printed)[0],
            "Record                Description                                    Mileage");
}

TEST_F(FaultTest, PrinterOnDevFullIsDeviceFault) {
  ProgramRun run(Program::kLedger);
  test::WriteGoodFiles(run.dir);
  run.con.settings.printer_path = "/dev/full";
  run.con.printer.SetPath("/dev/full");
  run.terminal.Type(std::string(kStart) + "CB" + "1<ret>Y" + "x");
  run.Run();
  ExpectReportedAndRestarted(run, kDeviceFault);
}

// A printer reached through a pipe whose reader goes away in the middle of
// a printout: the write fails (and must not kill the program by SIGPIPE).
TEST_F(FaultTest, PrinterPipeClosedMidPrintoutIsDeviceFault) {
  ProgramRun run(Program::kLedger);
  test::WriteGoodFiles(run.dir);
  const std::string fifo = run.dir.File("lpt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  run.con.settings.printer_path = fifo;
  run.con.printer.SetPath(fifo);
  // The first scan prints; at its menu the printer goes away; "A" goes on
  // printing from entry 1.
  run.terminal.on_wait = [&](long, const Screen& screen) {
    if (reader >= 0 &&
        screen.RowTrimmed(screen.Row() - 1) == " A - continue scanning  B - single record  0 - return") {
      ::close(reader);
      reader = -1;
    }
  };
  run.terminal.Type(std::string(kStart) + "CB" + "1<ret>Y" + "A" + "x");
  run.Run();
  if (reader >= 0) ::close(reader);
  ExpectReportedAndRestarted(run, kDeviceFault);
}

// Write-protection by permissions, which the superuser passes through
// unless it drops the capabilities that override them. A write-protected
// book opens for reading: the report comes at the first write.
TEST_F(FaultTest, ReadOnlyBookIsDiskWriteProtected) {
  test::WithoutPermissionOverride guard;
  if (!guard.Effective()) GTEST_SKIP() << "permissions do not bind this user";
  ProgramRun run(Program::kLedger);
  test::WriteGoodFiles(run.dir);
  ::chmod(run.dir.File("TRANSACT").c_str(), 0444);
  const std::string book = run.dir.Read("TRANSACT");
  run.terminal.Type(std::string(kStart) + "AAA" + kEntryRent + "x");
  run.Run();
  ExpectReportedAndRestarted(run, kDiskWriteProtected);
  EXPECT_EQ(run.dir.Read("TRANSACT"), book);
}

TEST_F(FaultTest, ReadOnlyDirectoryIsDiskWriteProtectedForANewFile) {
  test::WithoutPermissionOverride guard;
  if (!guard.Effective()) GTEST_SKIP() << "permissions do not bind this user";
  ProgramRun run(Program::kLedger);
  test::WriteGoodFiles(run.dir);
  std::filesystem::remove(run.dir.File("CARLOG"));
  ::chmod(run.dir.path().c_str(), 0555);
  run.terminal.Type(std::string(kStart) + "CA" + "Lumber yard, Bob<ret>12<ret>" + "x");
  run.Run();
  ::chmod(run.dir.path().c_str(), 0755);
  ExpectReportedAndRestarted(run, kDiskWriteProtected);
  EXPECT_FALSE(run.dir.Exists("CARLOG"));
}

TEST_F(FaultTest, CompanyFileGoneAfterStartUpIsFileNotFoundAtThe1099Forms) {
  ProgramRun run(Program::kLedger);
  test::WriteGoodFiles(run.dir);
  run.terminal.on_wait = [&](long, const Screen& screen) {
    if (screen.RowTrimmed(1) == " TALLYBOOK-PRO" && run.dir.Exists("company")) {
      std::filesystem::remove(run.dir.File("company"));
    }
  };
  const std::string contract = run.dir.Read("CONTRACT");
  run.terminal.Type(std::string(kStart) + "DB" + "x");
  run.Run();
  ExpectReportedAndRestarted(run, kFileNotFound);
  EXPECT_EQ(run.dir.Read("CONTRACT"), contract);
  EXPECT_EQ(run.Printed(), "");
}

// A table file removed after start-up is not missed until the start-up
// runs again, and then it is reported at every pass until it is back.
TEST_F(FaultTest, ClassFileGoneIsReportedAtEachStartUpUntilItIsBack) {
  ProgramRun run(Program::kLedger);
  test::WriteGoodFiles(run.dir);
  int reports_seen = 0;
  run.terminal.on_wait = [&](long, const Screen&) {
    if (static_cast<int>(run.terminal.reports.size()) != reports_seen) {
      reports_seen = static_cast<int>(run.terminal.reports.size());
      if (reports_seen == 1) std::filesystem::remove(run.dir.File("CLASS"));
      if (reports_seen == 3) run.dir.Write("CLASS", test::kGoodClass);
    }
  };
  // A first failure (drive B missing) restarts; CLASS is then gone for two
  // passes of the start-up, back for the third.
  run.terminal.Type(std::string(kStart) + "AB" + "xxxxxx" + "Y");
  run.Run();
  ASSERT_EQ(run.ReportCodes(), (std::vector<int>{kDiskNotReady, kFileNotFound, kFileNotFound}));
  EXPECT_EQ(run.Row(1), " TALLYBOOK-PRO");
}

TEST_F(FaultTest, SuiteProgramGoneAfterTheMenuIsFileNotFound) {
  ProgramRun run(Program::kLauncher);
  test::WriteGoodFiles(run.dir);
  run.dir.Write("PAY", "#!/bin/sh\n");
  ::chmod(run.dir.File("PAY").c_str(), 0755);
  run.terminal.on_wait = [&](long, const Screen& screen) {
    if (screen.RowTrimmed(1) == " Which Program Do You Want To Use?" && run.dir.Exists("PAY")) {
      std::filesystem::remove(run.dir.File("PAY"));
    }
  };
  run.terminal.Type(
      "Y"
      "D"
      "x");
  run.Run();
  ExpectReportedAndRestarted(run, kFileNotFound);
  EXPECT_TRUE(run.started.empty());
}

}  // namespace
}  // namespace tb
