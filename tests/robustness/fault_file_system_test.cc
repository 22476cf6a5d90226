// The fault file system itself: what a power cut leaves of unsynced writes,
// of files made in an unsynced directory, and a call failed on purpose.
#include "tests/support/fault_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/session.h"

namespace tb::test {
namespace {

std::vector<uint8_t> Filled(size_t size, uint8_t byte) { return std::vector<uint8_t>(size, byte); }

int OpenFile(FaultFileSystem& files, const std::string& path) {
  int file = -1;
  bool created = false;
  EXPECT_EQ(files.Open(path, OpenMode::kReadWrite, file, created), 0);
  return file;
}

void Write(FaultFileSystem& files, int file, long long offset, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  EXPECT_EQ(files.WriteAt(file, offset, bytes, done), 0);
}

// A synced file of 1000 'o' bytes, an unsynced write of 10 bytes at 100,
// then the write at which the power goes.
TEST(FaultFileSystemTest, APowerCutLeavesOnlyWhatWasSyncedAndTheCutWritesWholeSectors) {
  const struct {
    CrashLoss loss;
    long long offset, length;
    size_t size_left;
    size_t new_from, new_to;  // bytes of the cut write kept
    bool zeros_past_old_end;
  } cases[] = {
      {CrashLoss::kWhole, 1000, 80, 1000, 0, 0, false},
      {CrashLoss::kTorn, 1000, 80, 1024, 1000, 1024, false},  // an append ends at the boundary
      {CrashLoss::kZeroed, 1000, 80, 1080, 0, 0, true},
      {CrashLoss::kTorn, 500, 40, 1000, 500, 512, false},  // in place: old bytes past the boundary
      {CrashLoss::kTorn, 600, 80, 1000, 0, 0, false},      // inside one sector: lost whole
      {CrashLoss::kTorn, 0, 1100, 1024, 0, 1024, false},   // the last of two boundaries
      {CrashLoss::kZeroed, 500, 40, 1000, 0, 0, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("F", std::string(1000, 'o'));
    FaultFileSystem files;
    const int file = OpenFile(files, dir.File("F"));
    Write(files, file, 100, Filled(10, 'u'));
    files.CutPowerAfterWrite(2, c.loss);
    size_t done = 0;
    EXPECT_THROW(files.WriteAt(file, c.offset, Filled(static_cast<size_t>(c.length), 'n'), done), PowerCut);
    EXPECT_TRUE(files.PowerIsCut());
    files.Close(file);

    std::string want(1000, 'o');
    want.resize(c.size_left, c.zeros_past_old_end ? '\0' : 'o');
    for (size_t at = c.new_from; at < c.new_to; ++at) want[at] = 'n';
    EXPECT_EQ(dir.Read("F"), want) << c.offset << " " << c.length;
  }
}

TEST(FaultFileSystemTest, ASyncKeepsTheWritesBeforeIt) {
  TempDir dir;
  dir.Write("F", std::string(100, 'o'));
  FaultFileSystem files;
  const int file = OpenFile(files, dir.File("F"));
  Write(files, file, 100, Filled(50, 's'));
  EXPECT_EQ(files.Sync(file), 0);
  files.CutPowerAfterWrite(2, CrashLoss::kWhole);
  EXPECT_THROW(Write(files, file, 0, Filled(10, 'n')), PowerCut);
  EXPECT_EQ(dir.Read("F"), std::string(100, 'o') + std::string(50, 's'));
  // Nothing reaches the disk after the cut; releasing still works.
  size_t done = 0;
  EXPECT_EQ(files.WriteAt(file, 0, Filled(10, 'x'), done), EIO);
  EXPECT_EQ(files.Unlock(file), 0);
  files.Close(file);
  EXPECT_EQ(dir.Read("F"), std::string(100, 'o') + std::string(50, 's'));
}

TEST(FaultFileSystemTest, AFileMadeInADirectoryNeverSyncedIsGoneAfterTheCut) {
  for (bool directory_synced : {false, true}) {
    TempDir dir;
    FaultFileSystem files;
    const int made = OpenFile(files, dir.File("NEW"));
    Write(files, made, 0, Filled(64, 'n'));
    EXPECT_EQ(files.Sync(made), 0);
    if (directory_synced) {
      EXPECT_EQ(files.SyncDirectory(dir.path()), 0);
    }
    dir.Write("OLD", "old");
    const int old = OpenFile(files, dir.File("OLD"));
    files.CutPowerAfterWrite(2, CrashLoss::kWhole);
    EXPECT_THROW(Write(files, old, 0, Filled(3, 'n')), PowerCut);
    files.Close(made);
    files.Close(old);
    EXPECT_EQ(dir.Exists("NEW"), directory_synced);
    if (directory_synced) {
      EXPECT_EQ(dir.Read("NEW"), std::string(64, 'n'));
    }
    EXPECT_EQ(dir.Read("OLD"), "old");
  }
}

// A rename whose folder was not synced after it did not happen: a file
// (or folder) whose old name was on the disk is back under it, and what
// the new name held before is back too; one made since the last sync of
// its folder is gone.
TEST(FaultFileSystemTest, ARenameNotSyncedIsUndoneByTheCut) {
  for (bool source_synced : {false, true}) {
    SCOPED_TRACE(source_synced ? "the source's name synced" : "the source made since");
    TempDir dir;
    dir.Write("TO", "old");
    FaultFileSystem files;
    EXPECT_EQ(files.MakeDirectory(dir.File("D"), 0755), 0);
    EXPECT_EQ(files.SyncDirectory(dir.path()), 0);
    const int made = OpenFile(files, dir.File("FROM"));
    Write(files, made, 0, Filled(3, 'n'));
    EXPECT_EQ(files.Sync(made), 0);
    files.Close(made);
    if (source_synced) {
      EXPECT_EQ(files.SyncDirectory(dir.path()), 0);
    }
    files.CutPowerAfterWrite(files.Writes() + 2, CrashLoss::kWhole);
    EXPECT_EQ(files.Rename(dir.File("D"), dir.File("E")), 0);
    EXPECT_THROW(files.Rename(dir.File("FROM"), dir.File("TO")), PowerCut);
    EXPECT_EQ(dir.Read("TO"), "old");
    EXPECT_EQ(dir.Exists("FROM"), source_synced);
    if (source_synced) {
      EXPECT_EQ(dir.Read("FROM"), "nnn");
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("D")));
    EXPECT_FALSE(dir.Exists("E"));
  }
}

// A folder made since its parent was synced is gone after the cut, with
// what was made in it; the listing names each entry and its kind.
TEST(FaultFileSystemTest, AFolderMadeAndNotSyncedIsGoneAfterTheCut) {
  TempDir dir;
  FaultFileSystem files;
  ASSERT_EQ(files.MakeDirectory(dir.File("D"), 0755), 0);
  const int inside = OpenFile(files, dir.File("D/F"));
  Write(files, inside, 0, Filled(3, 'n'));
  EXPECT_EQ(files.Sync(inside), 0);
  EXPECT_EQ(files.SyncDirectory(dir.File("D")), 0);
  std::vector<FolderEntry> entries;
  ASSERT_EQ(files.ListDirectory(dir.path(), entries), 0);
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_EQ(entries[0].name, "D");
  EXPECT_TRUE(entries[0].directory);
  EXPECT_EQ(files.MakeDirectory(dir.File("D"), 0755), EEXIST);
  files.CutPowerAfterWrite(files.Writes() + 1, CrashLoss::kWhole);
  EXPECT_THROW(Write(files, inside, 0, Filled(3, 'x')), PowerCut);
  files.Close(inside);
  EXPECT_FALSE(dir.Exists("D"));
}

TEST(FaultFileSystemTest, TheChosenCallFailsOnceWithItsErrnoAndIsLogged) {
  TempDir dir;
  dir.Write("TRANSACT", "");
  dir.Write("OTHER", "");
  FaultFileSystem files;
  files.FailCall(Call::kWrite, "TRANSACT", 2, ENOSPC);
  const int book = OpenFile(files, dir.File("TRANSACT"));
  const int other = OpenFile(files, dir.File("OTHER"));
  size_t done = 0;
  EXPECT_EQ(files.WriteAt(book, 0, Filled(4, 'a'), done), 0);
  EXPECT_EQ(files.WriteAt(other, 0, Filled(4, 'a'), done), 0);
  EXPECT_EQ(files.WriteAt(book, 4, Filled(4, 'b'), done), ENOSPC);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(files.WriteAt(book, 4, Filled(4, 'c'), done), 0);
  files.Close(book);
  files.Close(other);
  EXPECT_EQ(dir.Read("TRANSACT"), "aaaacccc");
  EXPECT_EQ(files.Count(Call::kWrite, "TRANSACT"), 3);
  EXPECT_EQ(files.events[4].result, ENOSPC);
  EXPECT_EQ(files.Writes(), 3);  // the failed call was never made
}

}  // namespace
}  // namespace tb::test
