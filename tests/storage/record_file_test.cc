/*
 * Checks RecordFile against real files in a temporary directory, comparing what the object returns
 * with the raw bytes on disk. The usual path is to open a name through the settings, fill the
 * file's buffer, write the buffer to a record number counted from 1, and then look at both the
 * object and the disk. Later tests change the surroundings instead: permissions, size limits,
 * special files and renames under an open file. Refusals are compared by code through FailureCode,
 * and several are followed by a check that the disk was left as it was.
 */
#include "storage/record_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "storage/failure.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"
#include "tests/support/without_permission_override.h"

namespace tb {
namespace {

using test::Bytes;
using test::FailureCode;
using test::TempDir;

constexpr Field kText{"text", 0, 80, Encoding::kText};

// A record of one repeated character, easy to recognise in the file.
std::string Filled(char c, size_t length = 80) { return std::string(length, c); }

// The order of the members matters: settings is built from dir.path(), so dir must be declared
// first. Open passes settings anew on each call, so a test may change a directory in it and the
// next Open follows the change.
struct Files {
  TempDir dir;
  Settings settings = SettingsForDirectory(dir.path());
  RecordFile Open(std::string_view name, int length = 80) {
    return RecordFile::Open(HostFileAccess(), settings, name, length);
  }
};

using test::WithoutPermissionOverride;

TEST(RecordFileTest, MissingFileIsCreatedEmpty) {
  Files f;
  RecordFile file = f.Open("TRANSACT");
  EXPECT_TRUE(f.dir.Exists("TRANSACT"));
  EXPECT_EQ(f.dir.Read("TRANSACT"), "");
  EXPECT_EQ(file.RecordCount(), 0);
  EXPECT_EQ(file.Name(), "TRANSACT");
  EXPECT_EQ(file.RecordLength(), 80);
}

TEST(RecordFileTest, CountIsTheWholePartOfLengthOverRecordLength) {
  // With 159 bytes, 159 / 80 gives 1: the 79 bytes left over are not counted as a record until the
  // 80th arrives at a length of 160.
  for (auto [bytes, count] : {std::pair{0, 0}, {79, 0}, {80, 1}, {159, 1}, {160, 2}, {8000, 100}}) {
    Files f;
    f.dir.Write("TRANSACT", std::string(static_cast<size_t>(bytes), 'x'));
    EXPECT_EQ(f.Open("TRANSACT").RecordCount(), count) << bytes;
  }
}

TEST(RecordFileTest, WritingRecordOneIntoAnEmptyFileMakesItOneRecordLong) {
  Files f;
  RecordFile file = f.Open("TRANSACT");
  file.Buffer().SetText(kText, "first");
  file.Write(1);
  EXPECT_EQ(f.dir.Read("TRANSACT"), "first" + std::string(75, ' '));
  EXPECT_EQ(file.RecordCount(), 1);
}

TEST(RecordFileTest, ReadingAtOrPastTheEndGivesZeros) {
  Files f;
  // The lengths add up to 159 bytes, so record 1 is whole and record 2 lacks its last byte.
  f.dir.Write("TRANSACT", Filled('a') + Filled('b', 79));
  RecordFile file = f.Open("TRANSACT");
  ASSERT_EQ(file.RecordCount(), 1);
  EXPECT_EQ(Bytes(file.Read(1)), Filled('a'));
  // Record 2 is the partial record: its missing byte reads as zero.
  EXPECT_EQ(Bytes(file.Read(2)), Filled('b', 79) + std::string(1, '\0'));
  EXPECT_EQ(Bytes(file.Read(3)), std::string(80, '\0'));
  EXPECT_EQ(file.Read(3).GetByte(Field{"first", 0, 1, Encoding::kByte}), 0);
  EXPECT_EQ(Bytes(file.Read(1000000)), std::string(80, '\0'));
  // Going back to record 1 shows that the zeros given past the end do not stay behind in place of
  // a record that exists.
  EXPECT_EQ(Bytes(file.Read(1)), Filled('a'));
  EXPECT_EQ(f.dir.Read("TRANSACT").size(), 159u);  // reading never changes the file
}

TEST(RecordFileTest, RewritesInPlaceAndAppends) {
  Files f;
  f.dir.Write("CARLOG", Filled('1', 64) + Filled('2', 64) + Filled('3', 64));
  RecordFile file = f.Open("CARLOG", 64);
  file.Read(2);
  // SetText blanks the rest of the field, so nothing of the old record survives: 3 letters and 61
  // blanks make up the 64 bytes.
  file.Buffer().SetText(Field{"all", 0, 64, Encoding::kText}, "two");
  file.Write(2);
  file.Buffer().SetText(Field{"all", 0, 64, Encoding::kText}, Filled('4', 64));
  // Three records exist, so number 4 is the first free one and this write appends.
  file.Write(4);
  EXPECT_EQ(f.dir.Read("CARLOG"),
            Filled('1', 64) + "two" + std::string(61, ' ') + Filled('3', 64) + Filled('4', 64));
  EXPECT_EQ(file.RecordCount(), 4);
}

TEST(RecordFileTest, WritingFarPastTheEndLeavesZeroRecordsBetween) {
  Files f;
  RecordFile file = f.Open("X", 10);
  file.Buffer().SetText(Field{"t", 0, 10, Encoding::kText}, "third");
  // Record 3 starts at offset (3 - 1) * 10 = 20. The 20 bytes before it were never written and
  // must read as zeros, which makes the file 30 bytes or 3 records long.
  file.Write(3);
  EXPECT_EQ(f.dir.Read("X"), std::string(20, '\0') + "third     ");
  EXPECT_EQ(file.RecordCount(), 3);
}

TEST(RecordFileTest, EveryReadSeesEveryWriteAcrossTheReadAheadBlock) {
  Files f;
  constexpr long kRecords = 3000;  // several read-ahead blocks
  std::string contents;
  // The letter follows the record number, so neighbouring records differ and a read that is off by
  // one record cannot pass by chance.
  for (long n = 1; n <= kRecords; ++n) contents += Filled(static_cast<char>('A' + n % 26), 80);
  f.dir.Write("TRANSACT", contents);
  RecordFile file = f.Open("TRANSACT");
  // The fixed seed repeats the same steps on every run with the same standard library, so a
  // failing step can be reproduced.
  std::mt19937 random(3);
  // The range goes one past the original end, so the walk can also append record 3001 and read it
  // before and after it exists.
  std::uniform_int_distribution<long> pick(1, kRecords + 1);
  for (int step = 0; step < 4000; ++step) {
    long n = pick(random);
    if (step % 3 == 0) {
      // Change a record, then read it and its neighbours back.
      std::string text = "rec " + std::to_string(n) + " step " + std::to_string(step);
      file.Buffer().SetText(kText, text);
      file.Write(n);
      // contents is the model the file is compared with. Since n is at most 3001, the model is
      // never more than one record short, and adding a single record is enough.
      if (static_cast<size_t>(n) * 80 > contents.size()) contents.append(80, ' ');
      contents.replace(static_cast<size_t>(n - 1) * 80, 80, text + std::string(80 - text.size(), ' '));
    }
    // Number 0 would be refused, so it is skipped. n + 1 can lie past the end, where the model
    // expects zeros.
    for (long m : {n - 1, n, n + 1}) {
      if (m < 1) continue;
      std::string expected = static_cast<size_t>(m) * 80 <= contents.size()
                                 ? contents.substr(static_cast<size_t>(m - 1) * 80, 80)
                                 : std::string(80, '\0');
      ASSERT_EQ(Bytes(file.Read(m)), expected) << "record " << m << " at step " << step;
    }
  }
  EXPECT_EQ(f.dir.Read("TRANSACT"), contents);
}

TEST(RecordFileTest, AppendedRecordIsReadAfterTheEndWasCached) {
  Files f;
  f.dir.Write("TRANSACT", Filled('a'));
  RecordFile file = f.Open("TRANSACT");
  // This read comes first on purpose: it makes the object see the end of the file before record 2
  // exists, and the write below must make that view outdated.
  EXPECT_EQ(Bytes(file.Read(2)), std::string(80, '\0'));
  file.Buffer().SetText(kText, "second");
  file.Write(2);
  // The buffer still holds the text just written. Without clearing it, the next check could pass
  // even if Read fetched nothing.
  file.Buffer().Clear();
  EXPECT_EQ(file.Read(2).GetText(kText), "second" + std::string(74, ' '));
  EXPECT_EQ(Bytes(file.Read(1)), Filled('a'));
}

TEST(RecordFileTest, RecordNumbersBelowOneAreRefused) {
  Files f;
  RecordFile file = f.Open("TRANSACT");
  for (long n : {0L, -1L}) {
    EXPECT_EQ(FailureCode([&] { file.Read(n); }), kBadRecordNumber);
    EXPECT_EQ(FailureCode([&] { file.Write(n); }), kBadRecordNumber);
  }
  // The number is positive, but its byte offset, (n - 1) * 80, does not fit in a long. It has to
  // be refused like a number below 1 and not wrap round to some other place in the file.
  EXPECT_EQ(FailureCode([&] { file.Read(std::numeric_limits<long>::max()); }), kBadRecordNumber);
  EXPECT_EQ(f.dir.Read("TRANSACT"), "");
}

TEST(RecordFileTest, AClosedOrMovedFromFileRefusesAccess) {
  Files f;
  RecordFile file = f.Open("TRANSACT");
  // Moving hands the open file to the new object, so the old one reports itself closed while the
  // new one goes on until Close.
  RecordFile moved = std::move(file);
  EXPECT_FALSE(file.IsOpen());  // NOLINT(bugprone-use-after-move): the point of the test
  EXPECT_TRUE(moved.IsOpen());
  moved.Close();
  EXPECT_EQ(FailureCode([&] { moved.Read(1); }), kBadFileNumber);
  EXPECT_EQ(FailureCode([&] { moved.Write(1); }), kBadFileNumber);
}

TEST(RecordFileTest, DrivePrefixesMapToTheDriveDirectories) {
  Files f;
  std::filesystem::create_directory(f.settings.drive_b);
  std::filesystem::create_directory(f.settings.drive_c);
  // The drive letter counts in either case: both names end up in drive_b.
  for (std::string_view name : {"B:TRANSACT", "b:CARLOG"}) {
    RecordFile file = f.Open(name);
    file.Buffer().SetText(kText, "on B");
    file.Write(1);
  }
  f.Open("C:TRANSACT");
  // The prefix A: leads to the data directory itself, where a name without a prefix goes too.
  f.Open("A:HERE");
  EXPECT_EQ(f.dir.Read("B/TRANSACT").substr(0, 4), "on B");
  EXPECT_TRUE(f.dir.Exists("B/CARLOG"));
  EXPECT_TRUE(f.dir.Exists("C/TRANSACT"));
  EXPECT_TRUE(f.dir.Exists("HERE"));
  // TRANSACT was opened only with a prefix, so finding it in the top directory would mean that the
  // prefix had been dropped.
  EXPECT_FALSE(f.dir.Exists("TRANSACT"));
  EXPECT_EQ(HostPath(f.settings, "B:TRANSACT"), f.settings.drive_b + "/TRANSACT");
}

TEST(RecordFileTest, AMissingDriveDirectoryIsNotReady) {
  Files f;
  EXPECT_EQ(FailureCode([&] { f.Open("B:TRANSACT"); }), kDiskNotReady);
  EXPECT_EQ(FailureCode([&] { f.Open("c:TRANSACT"); }), kDiskNotReady);
  // A plain file standing where the drive directory belongs gives the same code as no directory at
  // all.
  f.dir.Write("B", "a file, not a directory");
  EXPECT_EQ(FailureCode([&] { f.Open("B:TRANSACT"); }), kDiskNotReady);
  EXPECT_FALSE(f.dir.Exists("TRANSACT"));
}

TEST(RecordFileTest, NamesCannotLeaveTheirDirectory) {
  Files f;
  std::filesystem::create_directory(f.settings.drive_b);
  // drive_b exists here, so the B: names fail because of the name itself and not with
  // kDiskNotReady. Two dots are refused even inside a name, as in X..Y, and D: is not among the
  // accepted drives.
  for (std::string_view name :
       {"", ".", "..", "../TRANSACT", "sub/TRANSACT", "/etc/passwd", "B:../X", "B:", "X..Y", "D:TRANSACT"}) {
    EXPECT_EQ(FailureCode([&] { f.Open(name); }), kBadFileName) << name;
  }
  // The length is given because a view made from the literal alone would stop at the zero byte and
  // hold just "A".
  EXPECT_EQ(FailureCode([&] { f.Open(std::string_view("A\0B", 3)); }), kBadFileName);
}

TEST(RecordFileTest, HostFailuresOnOpenMapToTheirCodes) {
  Files f;
  std::filesystem::create_directory(f.dir.File("CLASS"));
  EXPECT_EQ(FailureCode([&] { f.Open("CLASS"); }), kPathFileAccessError);  // a directory
  // A missing directory is a failure, unlike a missing file in a directory that exists, which Open
  // creates.
  f.settings.data_dir = f.dir.File("missing");
  EXPECT_EQ(FailureCode([&] { f.Open("TRANSACT"); }), kPathNotFound);
  f.settings.data_dir = f.dir.File("plain");
  f.dir.Write("plain", "x");
  EXPECT_EQ(FailureCode([&] { f.Open("TRANSACT"); }), kPathNotFound);
  f.settings.data_dir = f.dir.path();
  EXPECT_EQ(FailureCode([&] { f.Open(std::string(300, 'N')); }), kBadFileName);
}

TEST(RecordFileTest, ReadOnlyFileOrDirectoryOpensForReadingAndRefusesWrites) {
  Files f;
  WithoutPermissionOverride guard;
  // An account that overrides permissions, such as root, would be let through the checks below, so
  // the test is skipped when the guard has no effect.
  if (!guard.Effective()) GTEST_SKIP() << "permission checks cannot be enforced here";
  f.dir.Write("TRANSACT", Filled('a'));
  ::chmod(f.dir.File("TRANSACT").c_str(), 0444);
  RecordFile book = f.Open("TRANSACT");
  EXPECT_TRUE(book.ReadOnly());
  EXPECT_EQ(book.RecordCount(), 1);
  EXPECT_EQ(book.Read(1).Bytes()[0], static_cast<uint8_t>('a'));
  EXPECT_EQ(FailureCode([&] { book.Write(1); }), kDiskWriteProtected);
  // An exclusive lock is refused with the same code as a write, so a caller learns of the
  // protection before changing anything.
  EXPECT_EQ(FailureCode([&] { FileLock lock(book, LockKind::kExclusive); }), kDiskWriteProtected);
  // A missing file in a write-protected folder reads as an empty one.
  std::filesystem::create_directory(f.settings.drive_b);
  ::chmod(f.settings.drive_b.c_str(), 0555);
  // Mode 0555 lets the folder be searched but no entry be added, so Open cannot create the file
  // and still has to succeed.
  RecordFile missing = f.Open("B:TRANSACT");
  EXPECT_EQ(missing.RecordCount(), 0);
  EXPECT_EQ(missing.Read(1).Bytes()[0], 0);
  EXPECT_EQ(FailureCode([&] { missing.Write(1); }), kDiskWriteProtected);
  ::chmod(f.settings.drive_b.c_str(), 0755);
  EXPECT_FALSE(std::filesystem::exists(f.settings.drive_b + "/TRANSACT"));
  EXPECT_EQ(f.dir.Read("TRANSACT"), Filled('a'));
}

TEST(RecordFileTest, OnlyPlainFilesAreRecordFiles) {
  Files f;
  // These links point to character devices, so it is the target of a link that has to be judged,
  // not the link.
  std::filesystem::create_symlink("/dev/full", f.dir.File("FULL"));
  std::filesystem::create_symlink("/dev/zero", f.dir.File("ZERO"));
  std::filesystem::create_directory(f.dir.File("DIR"));
  // By default, opening a FIFO for reading waits for a writer. An open that waited would hang this
  // test instead of failing it.
  ASSERT_EQ(::mkfifo(f.dir.File("FIFO").c_str(), 0644), 0);
  for (const char* name : {"FULL", "ZERO", "DIR", "FIFO"}) {
    EXPECT_EQ(FailureCode([&] { f.Open(name); }), kPathFileAccessError) << name;
    EXPECT_EQ(FailureCode([&] { RecordFile::OpenReadOnly(HostFileAccess(), f.dir.File(name), 10); }),
              kPathFileAccessError)
        << name;
  }
  // A read-only open reports a missing file and does not create it, unlike Open in a writable
  // directory.
  EXPECT_EQ(FailureCode([&] { RecordFile::OpenReadOnly(HostFileAccess(), f.dir.File("NONE"), 10); }),
            kFileNotFound);
  EXPECT_FALSE(f.dir.Exists("NONE"));
}

// Limits the size a file may grow to, for this process, while in scope.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);  // fail with EFBIG instead of being killed
    rlimit limit = saved_;
    // Only the soft limit is lowered. The hard limit stays as it was, so even an unprivileged
    // process can raise the soft limit again afterwards.
    limit.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  // The limit goes back before the signal handler does. In the other order, a write between the
  // two calls could still hit the low limit and kill the process.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, old_handler_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit saved_{};
  sighandler_t old_handler_ = SIG_DFL;
  bool ok_ = false;
};

TEST(RecordFileTest, AnAppendThatRunsOutOfSpaceLeavesTheOldLength) {
  Files f;
  f.dir.Write("TRANSACT", Filled('a') + Filled('b'));
  RecordFile file = f.Open("TRANSACT");
  EXPECT_EQ(Bytes(file.Read(2)), Filled('b'));
  {
    // Room for 30 more bytes: the third record is cut short by the disk.
    FileSizeLimit limit(190);
    ASSERT_TRUE(limit.ok());
    file.Buffer().SetText(kText, Filled('c'));
    // The file holds 160 bytes and may grow to 190, but record 3 would end at 240. Whatever part
    // of it was written has to be removed again.
    EXPECT_EQ(FailureCode([&] { file.Write(3); }), kDiskFull);
    // The count alone would not reveal a leftover piece, since 190 / 80 is also 2. The comparison
    // of the whole file after this block does.
    EXPECT_EQ(file.RecordCount(), 2);
    // Rewriting in place still works on a full disk.
    file.Buffer().SetText(kText, Filled('B'));
    file.Write(2);
  }
  EXPECT_EQ(f.dir.Read("TRANSACT"), Filled('a') + Filled('B'));
  // None of the refused 'c' bytes may linger in what Read serves.
  EXPECT_EQ(Bytes(file.Read(3)), std::string(80, '\0'));
  EXPECT_EQ(Bytes(file.Read(2)), Filled('B'));
  // With room again the append goes through.
  file.Buffer().SetText(kText, Filled('c'));
  file.Write(3);
  EXPECT_EQ(f.dir.Read("TRANSACT"), Filled('a') + Filled('B') + Filled('c'));
}

TEST(RecordFileTest, ErrnoMapsToTheReportedCodes) {
  // The writing flag can change the result: EACCES gives kDiskWriteProtected for a write but
  // kPathFileAccessError otherwise, while EROFS gives kDiskWriteProtected both ways.
  const struct {
    int error;
    bool writing;
    int code;
  } cases[] = {
      {ENOENT, false, kFileNotFound},
      {ENOTDIR, false, kPathNotFound},
      {ENAMETOOLONG, false, kBadFileName},
      {ENOSPC, true, kDiskFull},
      {EDQUOT, true, kDiskFull},
      {EFBIG, true, kDiskFull},
      {EROFS, true, kDiskWriteProtected},
      {EROFS, false, kDiskWriteProtected},
      {EACCES, true, kDiskWriteProtected},
      {EPERM, true, kDiskWriteProtected},
      {EACCES, false, kPathFileAccessError},
      {EIO, false, kDeviceIoError},
      {EMFILE, false, kTooManyFiles},
      {ENFILE, true, kTooManyFiles},
      {ENXIO, false, kDiskNotReady},
      {EISDIR, true, kPathFileAccessError},
      {EBADMSG, false, kDeviceIoError},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CodeForErrno(c.error, c.writing), c.code) << c.error << " " << c.writing;
  }
}

// A restore or a sync tool renames another file over the open one
// (`cp -a F x && mv x F`): the next lock finds it and works on it, for a
// change and for a reading alike; the file left behind is not touched. A
// name that points nowhere leaves the open file in use, and no empty file
// is made in its place.
TEST(RecordFileTest, ALockFollowsTheFileNowUnderTheName) {
  struct Case {
    const char* what;
    bool read_only;
    LockKind kind;
  };
  for (const Case& c :
       {Case{"a change", false, LockKind::kExclusive}, Case{"a reading", false, LockKind::kShared},
        Case{"a reading of a read-only open", true, LockKind::kShared}}) {
    Files f;
    f.dir.Write("BOOK", Filled('a', 4));
    RecordFile file =
        c.read_only ? RecordFile::OpenReadOnly(HostFileAccess(), f.dir.File("BOOK"), 4) : f.Open("BOOK", 4);
    { FileLock same(file, c.kind); }
    // A lock taken while the name still leads to the open file does not count as a replacement.
    EXPECT_EQ(file.Replacements(), 0) << c.what;
    // The second link keeps the first file reachable after the rename has taken its name away, so
    // its bytes can be checked below.
    std::filesystem::create_hard_link(f.dir.File("BOOK"), f.dir.File("OLD"));
    f.dir.Write("NEW", Filled('b', 4) + Filled('c', 4));
    std::filesystem::rename(f.dir.File("NEW"), f.dir.File("BOOK"));
    {
      FileLock lock(file, c.kind);
      EXPECT_EQ(file.Replacements(), 1) << c.what;
      // The old file held one record of 4 bytes and the new one holds two, so a count of 2 shows
      // that no length was carried over from the old file.
      EXPECT_EQ(file.RecordCount(), 2) << c.what;
      EXPECT_EQ(Bytes(file.Read(2)), Filled('c', 4)) << c.what;
      if (c.kind == LockKind::kExclusive) {
        std::fill(file.Buffer().Bytes().begin(), file.Buffer().Bytes().end(), 'd');
        file.Write(3);
        file.Sync();
      }
    }
    // Only the exclusive case wrote record 3, so only there do four more bytes follow.
    const std::string kept = c.kind == LockKind::kExclusive ? Filled('d', 4) : "";
    EXPECT_EQ(f.dir.Read("BOOK"), Filled('b', 4) + Filled('c', 4) + kept) << c.what;
    EXPECT_EQ(f.dir.Read("OLD"), Filled('a', 4)) << c.what;

    // Now BOOK names nothing. The file in use is reachable as AWAY, and the count of replacements
    // stays at 1 because no other file took its place.
    std::filesystem::rename(f.dir.File("BOOK"), f.dir.File("AWAY"));
    {
      FileLock lock(file, c.kind);
      EXPECT_EQ(file.Replacements(), 1) << c.what;
      EXPECT_EQ(Bytes(file.Read(1)), Filled('b', 4)) << c.what;
    }
    EXPECT_FALSE(f.dir.Exists("BOOK")) << c.what;
  }
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

// A walk in runs sees the same bytes as a walk record by record, across
// block boundaries, up to a partial last record and past the end.
TEST(RecordFileTest, RunsOfRecordsHoldWhatReadGives) {
  for (const size_t length : {80u, 118u, 253u}) {
    test::TempDir dir;
    const Settings settings = SettingsForDirectory(dir.path());
    std::string bytes;
    // The extra length / 2 bytes form a partial record 3001. The letters repeat every 26 bytes,
    // and none of the three lengths is a multiple of 26, so adjacent records differ.
    for (size_t i = 0; i < 3000 * length + length / 2; ++i) bytes += static_cast<char>('a' + (i * 7) % 26);
    dir.Write("FILE", bytes);
    // Two separate objects read the same file, so the runs and the single reads cannot serve each
    // other from one cache.
    RecordFile walked = RecordFile::Open(HostFileAccess(), settings, "FILE", static_cast<int>(length));
    RecordFile read = RecordFile::Open(HostFileAccess(), settings, "FILE", static_cast<int>(length));
    // With 3000 whole records this is 3002: number 3001 is the partial record and 3002 lies wholly
    // past the end.
    const long last = walked.RecordCount() + 2;
    long runs = 0;
    for (long n = 1; n <= last;) {
      long count = 0;
      // PeekRun puts the number of records it serves at once into count, at least 1 and no more
      // than asked for. The pointer is used only until the next PeekRun call.
      const uint8_t* run = walked.PeekRun(n, last - n + 1, count);
      ASSERT_GE(count, 1) << n;
      ASSERT_LE(n + count - 1, last) << n;
      for (long k = 0; k < count; ++k) {
        const auto expected = read.Read(n + k).Bytes();
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), run + static_cast<size_t>(k) * length))
            << length << ": record " << n + k;
      }
      n += count;
      ++runs;
    }
    // Far fewer runs than records: the block serves many at a time.
    EXPECT_LT(runs, last / 10) << length;
  }
}

}  // namespace
}  // namespace tb
