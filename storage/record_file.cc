#include "storage/record_file.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <type_traits>

#include "storage/failure.h"

namespace tb {
namespace {

constexpr size_t kBlockBytes = size_t{64} * 1024;
// How long a change waits quietly for another desk's lock before it says so.
constexpr auto kQuietLockWait = std::chrono::milliseconds(1000);
constexpr auto kLockRetry = std::chrono::milliseconds(10);

// Lock calls that mean the file system keeps no locks (an NFS mount without
// its lock manager): the change goes ahead unlocked, as on a single desk.
bool LocksUnsupported(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS; }

void SleepFor(std::chrono::milliseconds pause) {
  timespec wait{0, static_cast<long>(std::chrono::nanoseconds(pause).count())};
  while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string HostPath(const Settings& settings, std::string_view name, SourceLocation where) {
  std::string dir = settings.data_dir;
  if (name.size() >= 2 && name[1] == ':') {
    char drive = name[0];
    if (drive == 'B' || drive == 'b') {
      dir = settings.drive_b;
    } else if (drive == 'C' || drive == 'c') {
      dir = settings.drive_c;
    } else if (drive != 'A' && drive != 'a') {
      Fail(kBadFileName, where);
    }
    name.remove_prefix(2);
    if (!IsDirectory(dir)) Fail(kDiskNotReady, where);
  }
  // A name stays inside its directory: no separators, no parent references.
  if (name.empty() || name == "." || name.find('/') != std::string_view::npos ||
      name.find("..") != std::string_view::npos || name.find('\0') != std::string_view::npos) {
    Fail(kBadFileName, where);
  }
  return dir + "/" + std::string(name);
}

RecordFile::RecordFile(const FileAccess& files, std::string name, std::string path, int record_length)
    : access_(&files),
      file_(*files.system),
      name_(std::move(name)),
      path_(std::move(path)),
      buffer_(record_length) {}

static_assert(std::is_nothrow_move_constructible_v<RecordFile> &&
              std::is_nothrow_move_assignable_v<RecordFile>);

void RecordFile::Close() {
  file_.Close();
  lock_depth_ = 0;
  DropBlock();
}

int RecordFile::OpenHandle(const std::string& path, bool read_only, int& fd, bool& is_read_only,
                           bool& created) {
  created = false;
  is_read_only = read_only;
  if (read_only) return Files().Open(path, OpenMode::kReadOnly, fd, created);
  int error = Files().Open(path, OpenMode::kReadWrite, fd, created);
  if (error == EACCES || error == EPERM || error == EROFS) {
    // A write-protected book is still read: the report comes only when
    // something would be written.
    bool ignored = false;
    const int read_error = Files().Open(path, OpenMode::kReadOnly, fd, ignored);
    if (read_error == 0 || read_error == ENOENT) {
      // A missing file that cannot be made reads as an empty one.
      if (read_error == ENOENT) fd = -1;
      is_read_only = true;
      error = 0;
    }
  }
  return error;
}

RecordFile RecordFile::Open(const FileAccess& files, const Settings& settings, std::string_view name,
                            int record_length, SourceLocation where) {
  if (record_length < 1) Fail(kIllegalFunctionCall, where);
  const std::string path = HostPath(settings, name, where);
  RecordFile file(files, std::string(name), path, record_length);
  bool created = false;
  int fd = -1;
  const int error = file.OpenHandle(path, /*read_only=*/false, fd, file.read_only_, created);
  if (error != 0) {
    // A missing file is made, so ENOENT means a missing directory.
    if (error == ENOENT) Fail(kPathNotFound, where);
    // A FIFO or device that does not answer its open.
    if (error == ENXIO || error == EISDIR) Fail(kPathFileAccessError, where);
    Fail(CodeForErrno(error, /*writing=*/true), where);
  }
  file.file_.Take(fd);
  if (file.Fd() >= 0) {
    FileInfo info;
    // Only a plain file holds records: a device or FIFO would take a whole
    // entry and keep nothing of it.
    if (file.Files().Stat(file.Fd(), info) != 0 || !info.regular) {
      file.Close();
      Fail(kPathFileAccessError, where);
    }
  }
  file.directory_unsynced_ = created;
  if (created) file.directory_ = DirectoryOf(path);
  return file;
}

RecordFile RecordFile::OpenReadOnly(const FileAccess& files, const std::string& path, int record_length,
                                    SourceLocation where) {
  if (record_length < 1) Fail(kIllegalFunctionCall, where);
  RecordFile file(files, path, path, record_length);
  bool created = false;
  int fd = -1;
  const int error = file.Files().Open(path, OpenMode::kReadOnly, fd, created);
  if (error == ENXIO || error == EISDIR) Fail(kPathFileAccessError, where);
  if (error != 0) Fail(CodeForErrno(error, /*writing=*/false), where);
  file.file_.Take(fd);
  file.read_only_ = true;
  FileInfo info;
  if (file.Files().Stat(file.Fd(), info) != 0 || !info.regular) {
    file.Close();
    Fail(kPathFileAccessError, where);
  }
  return file;
}

long RecordFile::RecordCount(SourceLocation where) const {
  if (!IsOpen()) Fail(kBadFileNumber, where);
  if (Fd() < 0) return 0;
  FileInfo info;
  if (Files().Stat(Fd(), info) != 0) Fail(kDeviceIoError, where);
  return static_cast<long>(info.size / RecordLength());
}

long RecordFile::TrailingBytes(SourceLocation where) const {
  if (!IsOpen()) Fail(kBadFileNumber, where);
  if (Fd() < 0) return 0;
  FileInfo info;
  if (Files().Stat(Fd(), info) != 0) Fail(kDeviceIoError, where);
  return static_cast<long>(info.size % RecordLength());
}

long long RecordFile::OffsetOf(long n, SourceLocation where) const {
  // The record must end within what the host can address: n x L at most the
  // largest offset. Multiplied with an overflow check, not divided, as this
  // runs for every record read.
  long long end = 0;
  if (n < 1 ||
      __builtin_mul_overflow(static_cast<long long>(n), static_cast<long long>(RecordLength()), &end) ||
      end > std::numeric_limits<off_t>::max()) {
    Fail(kBadRecordNumber, where);
  }
  if (!IsOpen()) Fail(kBadFileNumber, where);
  return static_cast<long long>(n - 1) * RecordLength();
}

bool RecordFile::BlockIsFresh() const {
  if (block_start_ < 0) return false;
  // Under a lock the block was read under it; otherwise it holds only until
  // the program next waits for a key.
  return lock_depth_ > 0 || access_->key_waits == block_key_waits_;
}

Record& RecordFile::Read(long n, SourceLocation where) {
  const long long offset = OffsetOf(n, where);
  const long long length = RecordLength();
  auto out = buffer_.Bytes();
  if (Fd() < 0) {
    std::fill(out.begin(), out.end(), 0);
    return buffer_;
  }
  const auto block_size = static_cast<long long>(block_.size());
  const long long window = block_reaches_end_ ? static_cast<long long>(kBlockBytes) + length : block_size;
  if (!BlockIsFresh() || offset < block_start_ || offset + length > block_start_ + window) {
    // Refill the read-ahead block around this record, from an aligned start
    // so that stepping backwards gains as much as stepping forwards. A short
    // block means the file ended there; what lies beyond reads as zero.
    const auto block_bytes = static_cast<long long>(kBlockBytes);
    const long long start = offset / block_bytes * block_bytes;
    const size_t want = kBlockBytes + static_cast<size_t>(length);
    block_.resize(want);
    DropBlock();
    size_t got = 0;
    const int error = Files().ReadAt(Fd(), start, block_, got);
    if (error != 0) {
      block_.clear();
      Fail(CodeForErrno(error, /*writing=*/false), where);
    }
    block_.resize(got);
    block_start_ = start;
    block_key_waits_ = access_->key_waits;
    block_reaches_end_ = got < want;
  }
  const long long in_block = offset - block_start_;
  const long long available = static_cast<long long>(block_.size()) - in_block;
  const long long take = std::clamp<long long>(available, 0, length);
  if (take > 0) std::memcpy(out.data(), block_.data() + in_block, static_cast<size_t>(take));
  std::fill(out.begin() + take, out.end(), 0);
  return buffer_;
}

const uint8_t* RecordFile::PeekRun(long n, long most, long& count, SourceLocation where) {
  const long long offset = OffsetOf(n, where);
  const long long length = RecordLength();
  const auto in_block = [&] {
    return Fd() >= 0 && BlockIsFresh() && offset >= block_start_ &&
           offset + length <= block_start_ + static_cast<long long>(block_.size());
  };
  if (!in_block()) Read(n, where);
  if (!in_block()) {
    count = 1;
    return buffer_.Bytes().data();
  }
  const long long held = (block_start_ + static_cast<long long>(block_.size()) - offset) / length;
  count = static_cast<long>(std::clamp<long long>(held, 1, std::max(most, 1L)));
  return block_.data() + (offset - block_start_);
}

void RecordFile::Write(long n, SourceLocation where) {
  const long long offset = OffsetOf(n, where);
  if (read_only_) Fail(kDiskWriteProtected, where);
  const long long length = RecordLength();
  FileInfo info;
  if (Files().Stat(Fd(), info) != 0) Fail(kDeviceIoError, where);
  const long long old_size = info.size;
  auto bytes = buffer_.Bytes();
  // The bytes of the file that the record covers, so that a write failing
  // part way through (a full disk) can put them back: a record is then all
  // old, never half new.
  std::vector<uint8_t> covered;
  if (offset < old_size) {
    covered.resize(static_cast<size_t>(std::min(length, old_size - offset)));
    size_t got = 0;
    const int error = Files().ReadAt(Fd(), offset, covered, got);
    if (error != 0) Fail(CodeForErrno(error, /*writing=*/false), where);
    covered.resize(got);
  }
  size_t done = 0;
  const int error = Files().WriteAt(Fd(), offset, bytes, done);
  if (error != 0) {
    // Those bytes were just written, so writing them again takes no new
    // room.
    const size_t restore = std::min(done, covered.size());
    size_t ignored = 0;
    if (restore > 0)
      Files().WriteAt(Fd(), offset, std::span<const uint8_t>(covered.data(), restore), ignored);
    // An append must not leave part of a record behind: back to the old
    // length. A failed rewrite in place may have changed some bytes, so
    // the read-ahead block is dropped either way.
    if (offset + length > old_size) Files().Truncate(Fd(), old_size);
    DropBlock();
    block_.clear();
    Fail(CodeForErrno(error, /*writing=*/true), where);
  }
  if (offset + length > old_size && unsynced_from_ < 0) unsynced_from_ = old_size;
  // Keep the read-ahead block in step: copy the part of the record that it
  // holds. Bytes past its end are not held, so a later read there refills.
  if (block_start_ >= 0) {
    const long long block_end = block_start_ + static_cast<long long>(block_.size());
    if (block_reaches_end_ && offset + length > block_end) {
      // The file grew past the end the block holds: read it afresh.
      DropBlock();
      return;
    }
    const long long from = std::max(offset, block_start_);
    const long long to = std::min(offset + length, block_end);
    if (to > from) {
      std::memcpy(block_.data() + (from - block_start_), bytes.data() + (from - offset),
                  static_cast<size_t>(to - from));
    }
  }
}

void RecordFile::Sync(SourceLocation where) {
  if (!IsOpen()) Fail(kBadFileNumber, where);
  if (read_only_ || Fd() < 0) return;
  const int error = Files().Sync(Fd());
  if (error != 0) {
    if (unsynced_from_ >= 0) Files().Truncate(Fd(), unsynced_from_);
    unsynced_from_ = -1;
    DropBlock();
    Fail(CodeForErrno(error, /*writing=*/true), where);
  }
  unsynced_from_ = -1;
  if (directory_unsynced_) {
    const int dir_error = Files().SyncDirectory(directory_);
    if (dir_error != 0) Fail(CodeForErrno(dir_error, /*writing=*/true), where);
    directory_unsynced_ = false;
  }
}

int WaitForLock(const FileAccess& access, int file, LockKind kind) {
  FileSystem& files = *access.system;
  int error = files.Lock(file, kind, /*wait=*/false);
  if (error == EAGAIN || error == EWOULDBLOCK) {
    // Another desk is in the middle of its change; it takes a moment.
    const auto quiet_until = std::chrono::steady_clock::now() + kQuietLockWait;
    while ((error == EAGAIN || error == EWOULDBLOCK) && std::chrono::steady_clock::now() < quiet_until) {
      SleepFor(kLockRetry);
      error = files.Lock(file, kind, /*wait=*/false);
    }
    if (error == EAGAIN || error == EWOULDBLOCK) {
      const bool told = static_cast<bool>(access.lock_notice);
      if (told) access.lock_notice(true);
      error = files.Lock(file, kind, /*wait=*/true);
      if (told) access.lock_notice(false);
    }
  }
  return LocksUnsupported(error) ? 0 : error;
}

void RecordFile::WaitForLock(LockKind kind, SourceLocation where) {
  const int error = tb::WaitForLock(*access_, Fd(), kind);
  if (error != 0) Fail(CodeForErrno(error, kind == LockKind::kExclusive), where);
}

bool RecordFile::FollowName(SourceLocation where) {
  FileInfo open_info;
  FileInfo named;
  if (Files().Stat(Fd(), open_info) != 0) Fail(kDeviceIoError, where);
  // A name that points nowhere now (the book moved away, not yet put back)
  // leaves the change with the file this desk has open: making an empty
  // book in its place would hide every record from the next desk.
  if (Files().StatPath(path_, named) != 0) return false;
  if (named.device == open_info.device && named.inode == open_info.inode) return false;
  int fd = -1;
  bool is_read_only = false;
  bool created = false;
  const int error = OpenHandle(path_, read_only_, fd, is_read_only, created);
  // Gone again between the look and the open: keep the file open.
  if (error == ENOENT || (error == 0 && fd < 0)) return false;
  if (error == ENXIO || error == EISDIR) Fail(kPathFileAccessError, where);
  if (error != 0) Fail(CodeForErrno(error, !read_only_), where);
  FileInfo info;
  if (fd >= 0 && (Files().Stat(fd, info) != 0 || !info.regular)) {
    Files().Close(fd);
    Fail(kPathFileAccessError, where);
  }
  // The old file's lock ends with it; the new one is locked afresh.
  file_.Take(fd);
  read_only_ = is_read_only;
  unsynced_from_ = -1;
  directory_unsynced_ = created;
  if (created) directory_ = DirectoryOf(path_);
  ++replacements_;
  DropBlock();
  return true;
}

void RecordFile::Lock(LockKind kind, SourceLocation where) {
  if (!IsOpen()) Fail(kBadFileNumber, where);
  if (kind == LockKind::kExclusive && read_only_) Fail(kDiskWriteProtected, where);
  if (lock_depth_ > 0 || Fd() < 0) {
    ++lock_depth_;
    return;
  }
  // A restore or a sync tool may have put another file under the name
  // (`cp -a TRANSACT x && mv x TRANSACT`): the change goes to the file the
  // name points to now, which is the one every other desk will lock.
  // Looked at once the lock is held, so no rename slips in between; a name
  // that keeps changing is followed a few times, then the last one is kept.
  constexpr int kMostFollows = 8;
  WaitForLock(kind, where);
  for (int follows = 0; follows < kMostFollows && Fd() >= 0 && FollowName(where); ++follows) {
    if (kind == LockKind::kExclusive && read_only_) Fail(kDiskWriteProtected, where);
    if (Fd() >= 0) WaitForLock(kind, where);
  }
  ++lock_depth_;
  // What is read under the lock comes from the file as it is now.
  DropBlock();
}

void RecordFile::Unlock() {
  if (lock_depth_ == 0) return;
  if (--lock_depth_ > 0) return;
  if (Fd() >= 0) Files().Unlock(Fd());
}

long RecordsInUse(RecordFile& file, SourceLocation where) {
  long count = file.RecordCount(where);
  if (count > 0 && file.Read(count, where).Bytes()[0] == 0) --count;
  return count;
}

}  // namespace tb
