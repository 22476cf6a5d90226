// The host's calls behind the file layer, each with its EINTR and
// short-count handling written once.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "storage/file_system.h"

namespace tb {
namespace {

// No mode carries O_CREAT. Open adds it on a second try, so that it can tell a file it made from
// one it found.
int OpenFlags(OpenMode mode) {
  // Never the controlling terminal, never inherited by a started program.
  const int common = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  switch (mode) {
    case OpenMode::kReadWrite: return O_RDWR | common;
    case OpenMode::kReadOnly: return O_RDONLY | common;
    case OpenMode::kAppend: return O_WRONLY | O_APPEND | common;
    // The same flags as kReadWrite; the difference lies in Open, which does not create a missing
    // file for this mode.
    case OpenMode::kReadWriteExisting: return O_RDWR | common;
  }
  // Reached only by a value outside the enumerators, which then gets the mode that cannot write.
  return O_RDONLY | common;
}

// A failure leaves errno as open set it, for the caller to read before any other call. The 0644
// counts only with O_CREAT, and the umask cuts it.
int OpenOnce(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// A lock on the whole file. The open-file-description kind belongs to this
// open file, not to the process, so two opens in one program exclude each
// other too; where the kernel lacks it, the classic kind.
int LockCommand(int file, short type, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  // A length of 0 reaches to the end of the file however far it grows, so records appended under
  // the lock are covered too.
  lock.l_len = 0;
  for (;;) {
#ifdef F_OFD_SETLK
    if (::fcntl(file, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return 0;
    if (errno == EINTR) continue;
    // EINVAL is the answer of a kernel without this kind of lock, and only then does control reach
    // the classic call below. A lock held elsewhere may be reported as EACCES; it becomes EAGAIN,
    // which WaitForLock retries on.
    if (errno != EINVAL) return errno == EACCES ? EAGAIN : errno;
    lock.l_pid = 0;
#endif
    if (::fcntl(file, wait ? F_SETLKW : F_SETLK, &lock) == 0) return 0;
    if (errno == EINTR) continue;
    return errno == EACCES ? EAGAIN : errno;
  }
}

FileInfo InfoOf(const struct stat& host) {
  FileInfo info;
  info.size = static_cast<long long>(host.st_size);
  info.regular = S_ISREG(host.st_mode);
  info.pipe = S_ISFIFO(host.st_mode) || S_ISSOCK(host.st_mode);
  // RecordFile::FollowName compares this pair to learn whether a path still names the file it has
  // open.
  info.device = static_cast<uint64_t>(host.st_dev);
  info.inode = static_cast<uint64_t>(host.st_ino);
  // The mask strips the file type bits: 0100644 becomes 0644.
  info.mode = static_cast<unsigned>(host.st_mode) & 07777U;
  return info;
}

class HostFiles : public FileSystem {
 public:
  int Open(const std::string& path, OpenMode mode, int& file, bool& created) override {
    created = false;
    int fd = OpenOnce(path, OpenFlags(mode));
    // ENOENT may also mean a missing folder. The create below then fails with ENOENT as well, and
    // RecordFile::Open reports that as a path not found.
    if (fd < 0 && errno == ENOENT && mode != OpenMode::kReadOnly && mode != OpenMode::kReadWriteExisting) {
      // Made here only if no one else made it first, so that `created`
      // tells whether the directory needs syncing.
      fd = OpenOnce(path, OpenFlags(mode) | O_CREAT | O_EXCL);
      if (fd >= 0) {
        created = true;
      } else if (errno == EEXIST) {
        // Another program made the file between the two opens, so it is opened as an existing one
        // and created stays false.
        fd = OpenOnce(path, OpenFlags(mode));
      }
    }
    if (fd < 0) return errno;
    // With O_NONBLOCK left on, a read or write on a pipe or device could answer EAGAIN instead of
    // waiting. Only that bit is cleared, so O_APPEND survives.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      // Saved first, because close may change errno.
      const int error = errno;
      ::close(fd);
      return error;
    }
    file = fd;
    return 0;
  }

  void Close(int file) override { ::close(file); }

  int Stat(int file, FileInfo& info) override {
    struct stat host {};
    if (::fstat(file, &host) != 0) return errno;
    info = InfoOf(host);
    return 0;
  }

  int StatPath(const std::string& path, FileInfo& info) override {
    struct stat host {};
    int result = 0;
    do {
      result = ::stat(path.c_str(), &host);
    } while (result != 0 && errno == EINTR);
    if (result != 0) return errno;
    info = InfoOf(host);
    return 0;
  }

  int ReadAt(int file, long long offset, std::span<uint8_t> out, size_t& got) override {
    got = 0;
    // One pread may give less than asked, so the loop runs until the buffer is full or a read
    // gives 0. For 20 bytes at offset 90 of a 100-byte file, the first pass gives 10 and the
    // second 0: the answer is 0 with got = 10.
    while (got < out.size()) {
      const ssize_t part = ::pread(file, out.data() + got, out.size() - got,
                                   static_cast<off_t>(offset + static_cast<long long>(got)));
      if (part < 0 && errno == EINTR) continue;
      if (part < 0) return errno;
      if (part == 0) break;
      got += static_cast<size_t>(part);
    }
    return 0;
  }

  int WriteAt(int file, long long offset, std::span<const uint8_t> bytes, size_t& done) override {
    done = 0;
    while (done < bytes.size()) {
      const ssize_t put = ::pwrite(file, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + static_cast<long long>(done)));
      if (put < 0 && errno == EINTR) continue;
      // No progress without an errno happens only when nothing more fits.
      if (put <= 0) return put < 0 ? errno : ENOSPC;
      // After a later error, done still counts the bytes that reached the file; RecordFile::Write
      // uses it to put back only those.
      done += static_cast<size_t>(put);
    }
    return 0;
  }

  int Append(int file, std::span<const uint8_t> bytes, size_t& done) override {
    done = 0;
    while (done < bytes.size()) {
      // No offset is passed: under O_APPEND the host moves to the end of the file for each write,
      // so the rest after a short count also lands at the end.
      const ssize_t put = ::write(file, bytes.data() + done, bytes.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return put < 0 ? errno : ENOSPC;
      done += static_cast<size_t>(put);
    }
    return 0;
  }

  int Truncate(int file, long long size) override {
    while (::ftruncate(file, static_cast<off_t>(size)) != 0) {
      if (errno != EINTR) return errno;
    }
    return 0;
  }

  int Sync(int file) override {
    while (::fdatasync(file) != 0) {
      if (errno != EINTR) return errno;
    }
    return 0;
  }

  int SyncDirectory(const std::string& path) override {
    // A folder can be opened for reading only, which is enough for fsync. O_DIRECTORY turns away
    // any other kind of file.
    const int fd = OpenOnce(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    while (::fsync(fd) != 0) {
      if (errno == EINTR) continue;
      // Some file systems cannot sync a directory; their entries are then
      // as safe as they get.
      if (errno != EINVAL && errno != EROFS) error = errno;
      break;
    }
    ::close(fd);
    return error;
  }

  int CreateUnique(const std::string& prefix, std::optional<unsigned> mode, int& file,
                   std::string& path) override {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    // The distribution includes both ends, hence the - 1: 62 letters give indexes 0 to 61.
    std::uniform_int_distribution<size_t> pick(0, kLetters.size() - 1);
    // Another's file under a guessed name only costs another guess; so
    // many taken means something else is wrong.
    constexpr int kMostGuesses = 100;
    // Starts as EEXIST to enter the loop, and is still EEXIST at the end if every guess was taken.
    int error = EEXIST;
    for (int guess = 0; guess < kMostGuesses && error == EEXIST; ++guess) {
      std::string name = prefix;
      for (int n = 0; n < 6; ++n) name += kLetters[pick(seed)];
      const int fd = OpenOnce(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
      if (fd < 0) {
        error = errno;
        // Back to the loop's test, which ends the loop for any error but EEXIST.
        continue;
      }
      // The umask has already cut the bits given by open, while fchmod sets them exactly. If it
      // fails, the new file is closed and its name removed, so that no stray file stays behind.
      if (mode && ::fchmod(fd, static_cast<mode_t>(*mode)) != 0) {
        error = errno;
        ::close(fd);
        ::unlink(name.c_str());
        return error;
      }
      file = fd;
      path = std::move(name);
      return 0;
    }
    return error;
  }

  int Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

  int Link(const std::string& from, const std::string& to) override {
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int Rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int MakeDirectory(const std::string& path, unsigned mode) override {
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : errno;
  }

  int RemoveDirectory(const std::string& path) override { return ::rmdir(path.c_str()) == 0 ? 0 : errno; }

  int ListDirectory(const std::string& path, std::vector<FolderEntry>& entries) override {
    entries.clear();
    const int fd = OpenOnce(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
      // fdopendir takes over fd only when it succeeds, and closedir then closes it. Here it is
      // still ours to close.
      const int error = errno;
      ::close(fd);
      return error;
    }
    int error = 0;
    for (;;) {
      // readdir returns null both at the end and on an error, and leaves errno alone at the end.
      // Clearing it before each call tells the two apart.
      errno = 0;
      const struct dirent* entry = ::readdir(folder);
      if (entry == nullptr) {
        // Entries read before an error stay in the list, so a result other than 0 means the list
        // may be incomplete.
        error = errno;
        break;
      }
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      // The entry's own kind: a link to a folder is no folder here.
      struct stat host {};
      // An entry whose fstatat fails, for one because it was removed meanwhile, is still listed,
      // as no folder.
      const bool directory =
          ::fstatat(::dirfd(folder), name.c_str(), &host, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(host.st_mode);
      entries.push_back(FolderEntry{name, directory});
    }
    ::closedir(folder);
    return error;
  }

  int Lock(int file, LockKind kind, bool wait) override {
    // The host grants a shared lock only on a file open for reading and an exclusive one only on a
    // file open for writing.
    return LockCommand(file, kind == LockKind::kShared ? F_RDLCK : F_WRLCK, wait);
  }

  // Nothing is counted here: one call frees the whole file. RecordFile keeps the depth of nested
  // locks and calls this when it is back to 0.
  int Unlock(int file) override { return LockCommand(file, F_UNLCK, false); }
};

}  // namespace

FileSystem& HostFileSystem() {
  // Holds no state: every call goes straight to the host.
  static HostFiles host;
  return host;
}

const FileAccess& HostFileAccess() {
  // key_waits stays 0 in this const object, so a read-ahead block is not made stale by a key wait.
  static const FileAccess access;
  return access;
}

}  // namespace tb
