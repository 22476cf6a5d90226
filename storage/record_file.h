// Random-access files of fixed-length records numbered from 1, no header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/file_system.h"
#include "storage/record.h"
#include "storage/settings.h"
#include "storage/source_location.h"

namespace tb {

// The host path of a file name as the programs give it: a bare name is in
// the data directory, "B:NAME" and "C:NAME" in the drive directories. A
// drive directory that does not exist fails with "DISK NOT READY ".
std::string HostPath(const Settings& settings, std::string_view name,
                     SourceLocation where = SourceLocation::current());

// A record file's hold on the file layer: closed, open on one of the
// layer's files, or open on none (a missing file that could not be made,
// which reads as empty). It closes its file when it goes; a move hands the
// file on and leaves the handle closed.
class FileHandle {
 public:
  explicit FileHandle(FileSystem& system) : system_(&system) {}
  FileHandle(FileHandle&& other) noexcept
      : system_(other.system_), fd_(std::exchange(other.fd_, -1)), open_(std::exchange(other.open_, false)) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) {
      Close();
      system_ = other.system_;
      fd_ = std::exchange(other.fd_, -1);
      open_ = std::exchange(other.open_, false);
    }
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { Close(); }

  // Open on the layer's file fd (-1: on none), in place of the one held,
  // which is closed.
  void Take(int fd) {
    if (fd_ >= 0 && fd_ != fd) system_->Close(fd_);
    fd_ = fd;
    open_ = true;
  }
  // Closing the file ends its lock too.
  void Close() {
    if (fd_ >= 0) system_->Close(fd_);
    fd_ = -1;
    open_ = false;
  }
  bool IsOpen() const { return open_; }
  // The layer's file; -1 when closed or open on none.
  int Descriptor() const { return fd_; }
  FileSystem& System() const { return *system_; }

 private:
  FileSystem* system_;
  int fd_ = -1;
  bool open_ = false;
};

// Takes a lock on one of the layer's files, waiting for another desk's
// (quietly for a moment, then with the lock notice told); 0, or the errno.
// A file system that keeps no locks answers 0: the change goes ahead
// unlocked, as on a single desk.
int WaitForLock(const FileAccess& access, int file, LockKind kind);

// Moving a record file hands its open file on; it is never copied.
class RecordFile {
 public:
  // Opens for reading and writing; a missing file is created empty. A file
  // that may be read but not written opens for reading only, and a write
  // then fails with "DISK WRITE PROTECTED ". Anything but a plain file (a
  // device, a FIFO, a directory) fails with "PATH/FILE ACCESS ERROR ".
  static RecordFile Open(const FileAccess& files, const Settings& settings, std::string_view name,
                         int record_length, SourceLocation where = SourceLocation::current());
  // Opens a host path for reading only: never created, never written.
  // "FILE NOT FOUND " when missing, "PATH/FILE ACCESS ERROR " when not a
  // plain file.
  static RecordFile OpenReadOnly(const FileAccess& files, const std::string& path, int record_length,
                                 SourceLocation where = SourceLocation::current());
  // Whole part of (file length / record length), the file as it is now.
  long RecordCount(SourceLocation where = SourceLocation::current()) const;
  // Bytes after the last whole record.
  long TrailingBytes(SourceLocation where = SourceLocation::current()) const;
  // Fills the buffer with record n (from 1); bytes at or past the end read
  // as zero. n below 1 fails with "BAD RECORD NUMBER ".
  Record& Read(long n, SourceLocation where = SourceLocation::current());
  // Records n, n + 1, ... as Read would give them, one after another, for a
  // walk that only looks: as many as the read-ahead block holds whole, at
  // least one and at most `most`, their number in `count`. Valid until the
  // next read of this file; the buffer may be left as it was.
  const uint8_t* PeekRun(long n, long most, long& count, SourceLocation where = SourceLocation::current());
  // Stores the buffer as record n, straight to the file (not yet synced).
  // An append that fails leaves the file at its old length.
  void Write(long n, SourceLocation where = SourceLocation::current());
  // What was written is on stable storage, and the file's directory entry
  // too when this open made the file. When the sync fails, records appended
  // since the last sync are taken off again, so that the step reported as
  // failed leaves nothing behind to be entered twice.
  void Sync(SourceLocation where = SourceLocation::current());

  // Takes the lock for one change (exclusive) or one consistent reading
  // (shared); while it waits for another desk the lock notice is told.
  // Reads under it come from the file, not from a block read before. When
  // the name now points to another file than the one open (a restore, a
  // sync tool's rename), that file is opened and locked in its place.
  // Prefer FileLock, which ends it.
  void Lock(LockKind kind, SourceLocation where = SourceLocation::current());
  void Unlock();

  // How many times a lock found another file under the name and changed to
  // it: a record number taken from the file before may name another record
  // now.
  int Replacements() const { return replacements_; }

  Record& Buffer() { return buffer_; }
  const std::string& Name() const { return name_; }
  // The host path the name stands for, as last looked up.
  const std::string& Path() const { return path_; }
  // The file layer the file is reached through.
  FileSystem& System() const { return file_.System(); }
  // What the file was opened with (its layer, lock notice and key waits),
  // for opening a file that belongs with it.
  const FileAccess& Access() const { return *access_; }
  int RecordLength() const { return buffer_.Length(); }
  bool ReadOnly() const { return read_only_; }
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }

 private:
  RecordFile(const FileAccess& files, std::string name, std::string path, int record_length);
  // Opens path for reading and writing, or for reading only when that is
  // asked or all the host allows; answers the host's errno.
  int OpenHandle(const std::string& path, bool read_only, int& fd, bool& is_read_only, bool& created);
  void WaitForLock(LockKind kind, SourceLocation where);
  // With the lock held: when the name points to another file than the one
  // open, closes this one (ending its lock) and opens that one, unlocked.
  bool FollowName(SourceLocation where);
  // Byte offset of record n; fails for n below 1, for an offset past what
  // the host can address, and on a closed file.
  long long OffsetOf(long n, SourceLocation where) const;
  FileSystem& Files() const { return file_.System(); }
  int Fd() const { return file_.Descriptor(); }
  void DropBlock() { block_start_ = -1; }
  bool BlockIsFresh() const;

  const FileAccess* access_ = nullptr;
  FileHandle file_;
  bool read_only_ = false;
  // This open made the file: its directory is synced with the first Sync.
  bool directory_unsynced_ = false;
  std::string directory_;
  // The file's length before the first append since the last sync; -1
  // when nothing was appended since.
  long long unsynced_from_ = -1;
  int lock_depth_ = 0;
  int replacements_ = 0;
  std::string name_;
  std::string path_;  // the host path, looked up again before each lock
  Record buffer_;
  // Read-ahead block: every read sees every write before it.
  std::vector<uint8_t> block_;
  long long block_start_ = -1;
  uint64_t block_key_waits_ = 0;
  // The file ended inside the block: reads past its end within the block's
  // window are zeros without asking the file again.
  bool block_reaches_end_ = false;
};

// The record count less an unused last record (first byte zero), whose
// place the next new record takes. Only the last record is looked at.
long RecordsInUse(RecordFile& file, SourceLocation where = SourceLocation::current());

// One change to a record file, or one consistent reading of it: the lock is
// held from here to the end of the scope, never across a wait for a key.
class FileLock {
 public:
  FileLock(RecordFile& file, LockKind kind, SourceLocation where = SourceLocation::current()) : file_(file) {
    file_.Lock(kind, where);
  }
  ~FileLock() { file_.Unlock(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  RecordFile& file_;
};

}  // namespace tb
