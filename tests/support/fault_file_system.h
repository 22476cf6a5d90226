// A file system for tests, in the manner of leveldb's fault-injection
// environment: it passes every call on to the host's, logs it, can fail a
// chosen call with a chosen errno, and can cut the power after a chosen
// write. After the cut the files are left as a crash leaves them: what was
// not yet synced is lost (whole, or torn at a 512-byte sector boundary),
// and a file whose directory was never synced after it was made is gone.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "storage/file_system.h"

namespace tb::test {

enum class Call {
  kOpen,
  kClose,
  kStat,
  kStatPath,
  kRead,
  kWrite,
  kAppend,
  kTruncate,
  kSync,
  kSyncDirectory,
  kRename,
  kCreateUnique,
  kRemove,
  kLink,
  kMakeDirectory,
  kRemoveDirectory,
  kListDirectory,
  kLock,
  kUnlock
};

// The calls that change a file's bytes or length (a link is counted with
// them, as a rename is, for a power cut; so are a folder made or taken away).
inline bool IsWrite(Call call) {
  return call == Call::kWrite || call == Call::kAppend || call == Call::kTruncate;
}
// A rename, a link or a removal is no write, but the power may go right after
// one too: until its folder is synced, a crash leaves the folder as before.

// One call as the layer saw it. path is the file's (the directory's for
// kSyncDirectory, the new name for kRename, the name taken for kRemove).
struct FileEvent {
  Call call = Call::kOpen;
  int file = -1;
  std::string path;
  long long offset = 0;
  long long size = 0;
  int result = 0;
  LockKind lock = LockKind::kShared;
};

// Thrown by the write at which the power goes. Not a tb::Failure, so it
// passes the programs' restart loops and ends the run.
struct PowerCut {};

// What survives of the writes made since their file was last synced.
enum class CrashLoss {
  kWhole,   // nothing of them
  kTorn,    // only the cut write's sectors before its last inner 512-byte
            // boundary; an append leaves the file ending there
  kZeroed,  // nothing, but an append cut keeps its length and reads as
            // zeros: the new size reached the disk, the data did not
};

// The path's last name: "TRANSACT" for ".../TRANSACT".
std::string BaseName(std::string_view path);

class FaultFileSystem : public FileSystem {
 public:
  static constexpr long long kSectorBytes = 512;

  // Every call, oldest first.
  std::vector<FileEvent> events;
  // Told of each call before it is made.
  std::function<void(const FileEvent&)> on_call;

  // The nth call (from 1) of this kind on a file of this name answers the
  // errno and does nothing. A name ending in '*' stands for every name that
  // starts with the rest (".BANK.*": the new files made for BANK).
  void FailCall(Call call, std::string name, int nth, int error);
  // The power goes right after the nth write (WriteAt, Append or Truncate,
  // and Rename, Link and Remove, counted with them).
  void CutPowerAfterWrite(long nth, CrashLoss loss);
  long Writes() const { return writes_; }
  bool PowerIsCut() const { return cut_; }
  // Calls of the kind on files of this name (or pattern, as FailCall's) so far.
  int Count(Call call, std::string_view name) const;
  // Whether the file holds an exclusive lock now.
  bool HoldsExclusiveLock(int file) const;
  // Whether the file holds a lock of either kind now.
  bool HoldsLock(int file) const { return locks_.count(file) > 0; }
  bool AnyLockHeld() const { return !locks_.empty(); }
  const std::string& PathOf(int file) const { return paths_.at(file); }

  int Open(const std::string& path, OpenMode mode, int& file, bool& created) override;
  void Close(int file) override;
  int Stat(int file, FileInfo& info) override;
  int StatPath(const std::string& path, FileInfo& info) override;
  int ReadAt(int file, long long offset, std::span<uint8_t> out, size_t& got) override;
  int WriteAt(int file, long long offset, std::span<const uint8_t> bytes, size_t& done) override;
  int Append(int file, std::span<const uint8_t> bytes, size_t& done) override;
  int Truncate(int file, long long size) override;
  int Sync(int file) override;
  int SyncDirectory(const std::string& path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int CreateUnique(const std::string& prefix, std::optional<unsigned> mode, int& file,
                   std::string& path) override;
  int Remove(const std::string& path) override;
  int Link(const std::string& from, const std::string& to) override;
  int MakeDirectory(const std::string& path, unsigned mode) override;
  int RemoveDirectory(const std::string& path) override;
  int ListDirectory(const std::string& path, std::vector<FolderEntry>& entries) override;
  int Lock(int file, LockKind kind, bool wait) override;
  int Unlock(int file) override;

 private:
  // The bytes a write or truncation replaced, to put back at a crash.
  struct Undo {
    long long offset = 0;
    std::vector<uint8_t> old_bytes;
    long long old_size = 0;
  };
  // A rename (or a removal, `to` being the name taken) whose folder was not
  // synced since: a crash puts back what `to` held before (or takes `to`
  // away when there was nothing), and a renamed file or folder whose old
  // name was on the disk is back under it.
  struct PendingRename {
    std::string from;  // empty for a removal or a link
    std::string to;
    bool had_old = false;
    std::vector<uint8_t> old_bytes;
  };
  struct Fault {
    Call call;
    std::string name;
    int nth;
    int error;
    int seen = 0;
  };

  FileEvent On(Call call, int file, long long offset = 0, long long size = 0,
               LockKind lock = LockKind::kShared) const;
  // Logs the call and answers an injected errno, if one is due.
  std::optional<int> Begin(FileEvent event);
  void RememberOldBytes(int file, long long offset, long long length);
  // Counts a write that was made; at the chosen one, crashes and throws.
  void AfterWrite(int file, long long offset, std::span<const uint8_t> bytes);
  void AfterWrite(const std::string& path, long long offset, std::span<const uint8_t> bytes);
  void Crash(const std::string& cut_path, long long offset, std::span<const uint8_t> bytes);
  // What a rename or removal would have a crash put back at `to`.
  PendingRename Before(const std::string& to);

  FileSystem& host_ = HostFileSystem();
  std::map<int, std::string> paths_;
  std::map<int, LockKind> locks_;
  std::map<std::string, std::vector<Undo>> unsynced_;
  // Files made since their directory was last synced.
  std::set<std::string> unsynced_entries_;
  std::vector<PendingRename> pending_renames_;
  std::vector<Fault> faults_;
  long writes_ = 0;
  long cut_after_ = 0;
  CrashLoss loss_ = CrashLoss::kWhole;
  bool cut_ = false;
};

}  // namespace tb::test
