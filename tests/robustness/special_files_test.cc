// The book where it is not a plain writable file: a device, a FIFO or a
// directory in TRANSACT's place is refused as soon as the book is opened,
// before a single item is typed; a write-protected book is read as usual
// (the menu, the view, the scan) and only a change to it is refused, with
// the book left as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "storage/failure.h"
#include "tests/robustness/good_files.h"
#include "tests/robustness/program_run.h"
#include "tests/support/without_permission_override.h"

namespace tb {
namespace {

using test::FixedDate;
using test::Program;
using test::ProgramRun;
using test::WithoutPermissionOverride;

constexpr const char* kStart = "xY";  // the banner's key, then the date is right
constexpr const char* kEntryRent = "Rent<ret>Landlord<ret>100<ret>1<ret>1<ret>105<ret>0<ret>0<ret>";

// Every screen the program waited on, as text.
struct ScreensSeen {
  std::vector<std::string> screens;
  void Watch(ProgramRun& run) {
    run.terminal.on_wait = [this](long, const Screen& screen) {
      std::string text;
      for (int row = 1; row <= kRows; ++row) text += screen.RowTrimmed(row) + "\n";
      screens.push_back(std::move(text));
    };
  }
  // Some screen held every one of the texts.
  bool Showed(const std::vector<std::string>& texts) const {
    for (const std::string& screen : screens) {
      bool all = true;
      for (const std::string& text : texts) all = all && screen.find(text) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
};

enum class Special { kDevZero, kFifo, kDirectory };

void MakeSpecial(const test::TempDir& dir, Special kind) {
  const std::string path = dir.File("TRANSACT");
  std::filesystem::remove(path);
  switch (kind) {
    case Special::kDevZero: std::filesystem::create_symlink("/dev/zero", path); break;
    case Special::kFifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    case Special::kDirectory: std::filesystem::create_directory(path); break;
  }
}

// Each function that opens the book meets the special file at its opening,
// right after the drive key: the report comes before anything of an entry
// or a statement is asked, so nothing typed is lost. The file is left as it
// was (a FIFO with nothing written to it).
TEST(SpecialFilesTest, BookThatIsNoPlainFileIsRefusedAtOpening) {
  FixedDate date;
  const struct {
    Special kind;
    const char* name;
  } kinds[] = {
      {Special::kDevZero, "/dev/zero"}, {Special::kFifo, "FIFO"}, {Special::kDirectory, "directory"}};
  const struct {
    const char* keys;  // from the main menu to the drive key
    const char* name;
  } functions[] = {{"AA", "transactions"}, {"BA", "reconciliation"}};
  for (const auto& kind : kinds) {
    for (const auto& function : functions) {
      SCOPED_TRACE(std::string(kind.name) + ", " + function.name);
      ProgramRun run(Program::kLedger);
      test::WriteGoodFiles(run.dir);
      MakeSpecial(run.dir, kind.kind);
      int reader = -1;
      if (kind.kind == Special::kFifo) {
        reader = ::open(run.dir.File("TRANSACT").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
      }
      long keys_at_report = -1;
      run.terminal.on_wait = [&](long, const Screen& screen) {
        if (keys_at_report < 0 && test::ReportOnScreen(screen)) keys_at_report = run.terminal.keys_taken;
      };
      run.terminal.Type(std::string(kStart) + function.keys + kEntryRent + "x");
      run.Run();
      ASSERT_EQ(run.ReportCodes(), std::vector<int>{kPathFileAccessError});
      EXPECT_EQ(run.terminal.reports[0].message_row.substr(0, ErrorMessage(kPathFileAccessError).size()),
                ErrorMessage(kPathFileAccessError));
      EXPECT_EQ(keys_at_report, static_cast<long>(std::string(kStart).size() + 2));
      if (reader >= 0) {
        char byte = 0;
        EXPECT_LE(::read(reader, &byte, 1), 0) << "the FIFO took bytes";
        ::close(reader);
      }
      if (kind.kind == Special::kDirectory) {
        EXPECT_TRUE(std::filesystem::is_empty(run.dir.File("TRANSACT")));
      }
    }
  }
}

// A write-protected book: the files read-only, or the whole folder too (a
// write-protected disk, where not even the printer file could be made).
// The sub menu counts its records, the view shows one and the scan runs
// through all; a save or a correction is refused with "DISK WRITE
// PROTECTED " and every file stays as it was.
TEST(SpecialFilesTest, WriteProtectedBookIsReadAndOnlyAChangeIsRefused) {
  FixedDate date;
  WithoutPermissionOverride guard;
  if (!guard.Effective()) GTEST_SKIP() << "permission checks cannot be enforced here";
  const struct {
    const char* name;
    const char* keys;  // from the transaction sub menu, after the view and the scan
  } changes[] = {
      {"an entry saved",
       "A"
       "Rent<ret>Landlord<ret>100<ret>1<ret>1<ret>105<ret>0<ret>0<ret>"},
      {"a correction",
       "B"
       "2<ret>"
       "C"
       "1<ret>"
       "Rent for January<ret>"},
  };
  for (bool folder_too : {false, true}) {
    for (const auto& change : changes) {
      SCOPED_TRACE(std::string(change.name) + (folder_too ? ", read-only folder" : ", read-only files"));
      ProgramRun run(Program::kLedger);
      test::WriteGoodFiles(run.dir);
      std::vector<std::pair<std::string, std::string>> before;
      for (const auto& entry : std::filesystem::directory_iterator(run.dir.path())) {
        const std::string name = entry.path().filename().string();
        before.emplace_back(name, run.dir.Read(name));
        ::chmod(entry.path().c_str(), 0444);
      }
      if (folder_too) ::chmod(run.dir.path().c_str(), 0555);
      ScreensSeen seen;
      seen.Watch(run);
      run.terminal.Type(std::string(kStart) + "AA" +
                        "B"
                        "1<ret>"
                        "0" +  // view record 1, back
                        "C"
                        "1<ret>"
                        "Y"
                        "0"
                        "A"
                        "0" +  // scan all of it on the screen, stop
                        change.keys +
                        "x");
      run.Run();
      ::chmod(run.dir.path().c_str(), 0755);
      EXPECT_TRUE(seen.Showed({"Maximum Record Number 8"}));
      EXPECT_TRUE(seen.Showed({"Opening deposit", "Record Number 1", " Options :"}));
      // The scan went through to the last record: the total of every amount.
      EXPECT_TRUE(seen.Showed({"Feb 10 Sales", "total    $11310.81", "A-Continue Scanning 0-Stop"}));
      ASSERT_EQ(run.ReportCodes(), std::vector<int>{kDiskWriteProtected});
      EXPECT_EQ(run.terminal.reports[0].message_row.substr(0, ErrorMessage(kDiskWriteProtected).size()),
                ErrorMessage(kDiskWriteProtected));
      for (const auto& [name, bytes] : before) EXPECT_EQ(run.dir.Read(name), bytes) << name;
      if (folder_too) {
        EXPECT_FALSE(run.dir.Exists("printer.txt"));
      }
    }
  }
}

}  // namespace
}  // namespace tb
