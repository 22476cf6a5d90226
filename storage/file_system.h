// The one layer every data file and the printer go through: opens, full
// reads and writes, sync and locks. The host's calls sit behind it, so that
// a test can fail any call or cut the power.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tb {

enum class OpenMode {
  kReadWrite,          // a record file: created empty when missing
  kReadOnly,           // never created, never written
  kAppend,             // the printer: created when missing, every write at the end
  kReadWriteExisting,  // a text table held for a change: never created
};

enum class LockKind { kShared, kExclusive };

// One name in a folder, as the folder holds it (links not followed).
struct FolderEntry {
  std::string name;
  bool directory = false;  // a folder itself, not a link to one
};

struct FileInfo {
  long long size = 0;
  bool regular = false;  // a plain file, not a device, FIFO or directory
  bool pipe = false;     // a FIFO or socket: a write may raise SIGPIPE
  // Which file it is: two names or handles with both equal are one file.
  uint64_t device = 0;
  uint64_t inode = 0;
  unsigned mode = 0;  // the permission bits (07777)
};

// Every call answers 0 or the host's errno value; the caller maps it to its
// error code. A file is an integer handle that the layer gave out.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens without waiting (a FIFO with no other end, a device that does not
  // answer); reads and writes then block as usual. created: the file did not
  // exist and was made.
  virtual int Open(const std::string& path, OpenMode mode, int& file, bool& created) = 0;
  virtual void Close(int file) = 0;
  virtual int Stat(int file, FileInfo& info) = 0;
  // The file a path names now, following symbolic links; ENOENT when none.
  virtual int StatPath(const std::string& path, FileInfo& info) = 0;
  // Reads out.size() bytes at offset; fewer (got) only where the file ends.
  virtual int ReadAt(int file, long long offset, std::span<uint8_t> out, size_t& got) = 0;
  // Writes all of bytes at offset; done tells how many were written before a
  // failure. Nothing that fits is left unwritten.
  virtual int WriteAt(int file, long long offset, std::span<const uint8_t> bytes, size_t& done) = 0;
  // Writes all of bytes at the end of a file opened kAppend (or to a pipe or
  // device).
  virtual int Append(int file, std::span<const uint8_t> bytes, size_t& done) = 0;
  virtual int Truncate(int file, long long size) = 0;
  // The file's data on stable storage (fdatasync).
  virtual int Sync(int file) = 0;
  // The directory's entries on stable storage, after a file was made in it.
  virtual int SyncDirectory(const std::string& path) = 0;
  // Makes a new file named `prefix` and six characters of its own, opened
  // for reading and writing; never a file or link that was there before
  // (exclusive create, links not followed). With mode, the file has exactly
  // those permission bits; without, the usual ones for a new data file.
  virtual int CreateUnique(const std::string& prefix, std::optional<unsigned> mode, int& file,
                           std::string& path) = 0;
  // Takes the name away (unlink).
  virtual int Remove(const std::string& path) = 0;
  // Gives the file at `from` the name `to` too, only if no file has that
  // name (link): EEXIST when one has. Both in one folder.
  virtual int Link(const std::string& from, const std::string& to) = 0;
  // Puts the file at `from` in the place of `to` in one step (rename): a
  // reader sees the old file or the new one, never a mix. Both in one folder.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Makes the folder, with exactly these permission bits less the umask;
  // EEXIST when any name is there already.
  virtual int MakeDirectory(const std::string& path, unsigned mode) = 0;
  // Takes away an empty folder (rmdir).
  virtual int RemoveDirectory(const std::string& path) = 0;
  // The names in a folder but "." and "..", in no particular order.
  virtual int ListDirectory(const std::string& path, std::vector<FolderEntry>& entries) = 0;
  // A lock on the whole file, held by this open file and ended by Unlock,
  // by Close or by the end of the process. Without wait, a lock another
  // holds answers EAGAIN at once.
  virtual int Lock(int file, LockKind kind, bool wait) = 0;
  virtual int Unlock(int file) = 0;
};

// The host's file system.
FileSystem& HostFileSystem();

// What a program's record files share, owned by its console.
struct FileAccess {
  FileSystem* system = &HostFileSystem();
  // Told true when a change has waited about a second for another desk's
  // lock, and false once the lock is granted.
  std::function<void(bool waiting)> lock_notice;
  // The program's waits for a key so far. A read-ahead block filled before
  // the last wait is read again, so that what is read after a key shows
  // every write made before it, by this desk or another.
  uint64_t key_waits = 0;
};

// The host's file layer with no lock notices and no key waits, for a tool or
// test that works on files alone.
const FileAccess& HostFileAccess();

}  // namespace tb
