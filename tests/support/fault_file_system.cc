/*
 * Stands between the code under test and the host's file system, so that tests can watch calls,
 * fail them and act out a crash. A call first goes through Begin, which logs it and may answer an
 * errno in the host's place; Close and Unlock go on to the host regardless. Writes, renames and
 * new names leave notes of how to reverse them, which Sync and SyncDirectory drop once the host
 * succeeds. AfterWrite counts changes, and at the chosen one Crash uses the remaining notes to
 * rewrite the real files before PowerCut is thrown.
 */
#include "tests/support/fault_file_system.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace tb::test {
namespace {

// Compares the folders on the disk, not their spelling, so "d/./f" counts as inside "d". When the
// comparison fails, say because a folder is gone, the answer is false.
bool SameDirectory(const std::string& file, const std::string& directory) {
  std::error_code ignored;
  return std::filesystem::equivalent(std::filesystem::path(file).parent_path(), directory, ignored);
}

bool NameMatches(std::string_view pattern, std::string_view name) {
  // Only a '*' at the end is special; "*" alone matches every name.
  if (!pattern.empty() && pattern.back() == '*') {
    pattern.remove_suffix(1);
    return name.starts_with(pattern);
  }
  return name == pattern;
}

}  // namespace

std::string BaseName(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A fault counts matching calls from when it is added, not from the start of the run.
void FaultFileSystem::FailCall(Call call, std::string name, int nth, int error) {
  faults_.push_back(Fault{call, std::move(name), nth, error});
}

// The count runs from the start: with 5 writes already made, nth 7 is the second one from now, and
// an nth of 5 or less never comes.
void FaultFileSystem::CutPowerAfterWrite(long nth, CrashLoss loss) {
  cut_after_ = nth;
  loss_ = loss;
}

int FaultFileSystem::Count(Call call, std::string_view name) const {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const FileEvent& e) {
    return e.call == call && NameMatches(name, BaseName(e.path));
  }));
}

bool FaultFileSystem::HoldsExclusiveLock(int file) const {
  auto lock = locks_.find(file);
  return lock != locks_.end() && lock->second == LockKind::kExclusive;
}

// PathOf throws std::out_of_range for a file not open through this layer, so callers must build
// the event before they forget the path.
FileEvent FaultFileSystem::On(Call call, int file, long long offset, long long size, LockKind lock) const {
  return FileEvent{
      .call = call, .file = file, .path = PathOf(file), .offset = offset, .size = size, .lock = lock};
}

std::optional<int> FaultFileSystem::Begin(FileEvent event) {
  // After the cut nothing reaches the disk; only releasing goes on, as the
  // program unwinds.
  if (cut_) return EIO;
  // Told before the event is logged, so Count called from inside on_call leaves this call out. The
  // event is then the last in the log when Begin returns, which callers rely on when they set
  // events.back().result.
  if (on_call) on_call(event);
  events.push_back(event);
  for (Fault& fault : faults_) {
    if (fault.call != event.call || !NameMatches(fault.name, BaseName(event.path))) continue;
    // seen goes on past nth, so a fault fires once: with nth 2 the second match fails and the
    // third goes through.
    if (++fault.seen == fault.nth) {
      events.back().result = fault.error;
      return fault.error;
    }
  }
  return std::nullopt;
}

int FaultFileSystem::Open(const std::string& path, OpenMode mode, int& file, bool& created) {
  created = false;
  if (auto error = Begin({.call = Call::kOpen, .path = path})) return *error;
  const int result = host_.Open(path, mode, file, created);
  events.back().result = result;
  if (result != 0) return result;
  paths_[file] = path;
  if (created) unsynced_entries_.insert(path);
  return 0;
}

void FaultFileSystem::Close(int file) {
  // The answer is ignored, so the file is released even when a fault is due or the power is gone.
  // The undo notes stay, since closing does not sync.
  Begin(On(Call::kClose, file));
  locks_.erase(file);
  paths_.erase(file);
  host_.Close(file);
}

int FaultFileSystem::Stat(int file, FileInfo& info) {
  if (auto error = Begin(On(Call::kStat, file))) return *error;
  return host_.Stat(file, info);
}

int FaultFileSystem::StatPath(const std::string& path, FileInfo& info) {
  if (auto error = Begin({.call = Call::kStatPath, .path = path})) return *error;
  return host_.StatPath(path, info);
}

int FaultFileSystem::ReadAt(int file, long long offset, std::span<uint8_t> out, size_t& got) {
  got = 0;
  if (auto error = Begin(On(Call::kRead, file, offset, static_cast<long long>(out.size())))) return *error;
  return host_.ReadAt(file, offset, out, got);
}

// Must run before the host changes the file. It asks the host directly, so its own stat and read
// are neither logged nor counted for faults.
void FaultFileSystem::RememberOldBytes(int file, long long offset, long long length) {
  FileInfo info;
  host_.Stat(file, info);
  Undo undo;
  undo.offset = offset;
  undo.old_size = info.size;
  // Only bytes that exist can be saved: in a file of 100 bytes, a write of 50 at 80 keeps 20, and
  // one at 120 keeps none, as -20 is clamped to 0. Growth is undone through old_size.
  const long long kept = std::clamp(info.size - offset, 0LL, length);
  undo.old_bytes.resize(static_cast<size_t>(kept));
  size_t got = 0;
  host_.ReadAt(file, offset, undo.old_bytes, got);
  undo.old_bytes.resize(got);
  unsynced_[PathOf(file)].push_back(std::move(undo));
}

int FaultFileSystem::WriteAt(int file, long long offset, std::span<const uint8_t> bytes, size_t& done) {
  done = 0;
  if (auto error = Begin(On(Call::kWrite, file, offset, static_cast<long long>(bytes.size())))) return *error;
  RememberOldBytes(file, offset, static_cast<long long>(bytes.size()));
  const int result = host_.WriteAt(file, offset, bytes, done);
  // Set before AfterWrite, which may throw; the log then still shows how the cut write ended.
  events.back().result = result;
  AfterWrite(file, offset, bytes.first(done));
  return result;
}

int FaultFileSystem::Append(int file, std::span<const uint8_t> bytes, size_t& done) {
  done = 0;
  FileInfo info;
  host_.Stat(file, info);
  if (auto error = Begin(On(Call::kAppend, file, info.size, static_cast<long long>(bytes.size()))))
    return *error;
  RememberOldBytes(file, info.size, static_cast<long long>(bytes.size()));
  const int result = host_.Append(file, bytes, done);
  events.back().result = result;
  // Appends are the printer's: its lines are no part of the book, so the
  // power is never cut there.
  (void)info;
  return result;
}

int FaultFileSystem::Truncate(int file, long long size) {
  if (auto error = Begin(On(Call::kTruncate, file, 0, size))) return *error;
  FileInfo info;
  host_.Stat(file, info);
  // Shrinking from 1000 to 600 saves the 400 bytes from 600 on; growing from 600 to 1000 saves
  // none and needs only the old size.
  RememberOldBytes(file, std::min(size, info.size), std::max(0LL, info.size - size));
  const int result = host_.Truncate(file, size);
  events.back().result = result;
  // No bytes are passed, so a cut here undoes the truncation whole, whatever the CrashLoss.
  AfterWrite(file, size, {});
  return result;
}

int FaultFileSystem::Sync(int file) {
  if (auto error = Begin(On(Call::kSync, file))) return *error;
  const int result = host_.Sync(file);
  events.back().result = result;
  // The notes are kept by path, so one sync settles the writes made through any file open under
  // that path. A failed sync keeps them.
  if (result == 0) unsynced_.erase(PathOf(file));
  return result;
}

int FaultFileSystem::SyncDirectory(const std::string& path) {
  if (auto error = Begin({.call = Call::kSyncDirectory, .path = path})) return *error;
  const int result = host_.SyncDirectory(path);
  events.back().result = result;
  if (result != 0) return result;
  std::erase_if(unsynced_entries_, [&](const std::string& entry) { return SameDirectory(entry, path); });
  std::erase_if(pending_renames_,
                [&](const PendingRename& pending) { return SameDirectory(pending.to, path); });
  return 0;
}

FaultFileSystem::PendingRename FaultFileSystem::Before(const std::string& to) {
  PendingRename pending;
  pending.to = to;
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(to, ignored)) return pending;
  int fd = -1;
  bool created = false;
  if (host_.Open(to, OpenMode::kReadOnly, fd, created) != 0) return pending;
  FileInfo info;
  host_.Stat(fd, info);
  pending.old_bytes.resize(static_cast<size_t>(info.size));
  size_t got = 0;
  host_.ReadAt(fd, 0, pending.old_bytes, got);
  pending.old_bytes.resize(got);
  host_.Close(fd);
  pending.had_old = true;
  return pending;
}

int FaultFileSystem::Rename(const std::string& from, const std::string& to) {
  if (auto error = Begin({.call = Call::kRename, .path = to})) return *error;
  PendingRename pending = Before(to);
  const int result = host_.Rename(from, to);
  events.back().result = result;
  if (result != 0) return result;
  // What was not synced of the file moves with it; its old name is gone.
  if (auto moved = unsynced_.extract(from)) {
    moved.key() = to;
    // insert leaves an existing key alone, so the replaced file's notes must go first or the moved
    // ones would be lost.
    unsynced_.erase(to);
    unsynced_.insert(std::move(moved));
  }
  // A file made since its folder was synced has no old name on the disk
  // to go back to.
  if (unsynced_entries_.erase(from) == 0) pending.from = from;
  pending_renames_.push_back(std::move(pending));
  // The rename is listed before it is counted, so a cut at this very call undoes it too.
  AfterWrite(to, 0, {});
  return 0;
}

int FaultFileSystem::CreateUnique(const std::string& prefix, std::optional<unsigned> mode, int& file,
                                  std::string& path) {
  // Logged under the prefix, as the name is not chosen yet.
  if (auto error = Begin({.call = Call::kCreateUnique, .path = prefix + "*"})) return *error;
  const int result = host_.CreateUnique(prefix, mode, file, path);
  events.back().result = result;
  if (result != 0) return result;
  // Faults were matched against the prefix with its '*', while Count finds the event under the
  // chosen name.
  events.back().path = path;
  paths_[file] = path;
  unsynced_entries_.insert(path);
  return 0;
}

int FaultFileSystem::Remove(const std::string& path) {
  if (auto error = Begin({.call = Call::kRemove, .path = path})) return *error;
  PendingRename pending = Before(path);
  const int result = host_.Remove(path);
  events.back().result = result;
  if (result != 0) return result;
  // What was not synced of it goes with it; a file made and removed before
  // its folder was synced leaves nothing to put back.
  unsynced_.erase(path);
  if (unsynced_entries_.erase(path) > 0) pending.had_old = false;
  pending_renames_.push_back(std::move(pending));
  AfterWrite(path, 0, {});
  return 0;
}

int FaultFileSystem::Link(const std::string& from, const std::string& to) {
  if (auto error = Begin({.call = Call::kLink, .path = to})) return *error;
  const int result = host_.Link(from, to);
  events.back().result = result;
  if (result != 0) return result;
  // Until the folder is synced, a crash takes the new name away again.
  pending_renames_.push_back(PendingRename{.from = {}, .to = to, .had_old = false, .old_bytes = {}});
  AfterWrite(to, 0, {});
  return 0;
}

int FaultFileSystem::MakeDirectory(const std::string& path, unsigned mode) {
  if (auto error = Begin({.call = Call::kMakeDirectory, .path = path})) return *error;
  const int result = host_.MakeDirectory(path, mode);
  events.back().result = result;
  if (result != 0) return result;
  // Until the parent folder is synced, a crash takes this one away with everything in it.
  unsynced_entries_.insert(path);
  AfterWrite(path, 0, {});
  return 0;
}

int FaultFileSystem::RemoveDirectory(const std::string& path) {
  if (auto error = Begin({.call = Call::kRemoveDirectory, .path = path})) return *error;
  const int result = host_.RemoveDirectory(path);
  events.back().result = result;
  if (result != 0) return result;
  unsynced_entries_.erase(path);
  AfterWrite(path, 0, {});
  return 0;
}

int FaultFileSystem::ListDirectory(const std::string& path, std::vector<FolderEntry>& entries) {
  entries.clear();
  if (auto error = Begin({.call = Call::kListDirectory, .path = path})) return *error;
  const int result = host_.ListDirectory(path, entries);
  events.back().result = result;
  return result;
}

int FaultFileSystem::Lock(int file, LockKind kind, bool wait) {
  if (auto error = Begin(On(Call::kLock, file, 0, 0, kind))) return *error;
  const int result = host_.Lock(file, kind, wait);
  events.back().result = result;
  // Recorded only once the host grants it; a second lock on the same file replaces the kind.
  if (result == 0) locks_[file] = kind;
  return result;
}

int FaultFileSystem::Unlock(int file) {
  // As in Close, a fault here is logged but does not keep the lock held.
  Begin(On(Call::kUnlock, file));
  locks_.erase(file);
  return host_.Unlock(file);
}

void FaultFileSystem::AfterWrite(int file, long long offset, std::span<const uint8_t> bytes) {
  AfterWrite(PathOf(file), offset, bytes);
}

void FaultFileSystem::AfterWrite(const std::string& path, long long offset, std::span<const uint8_t> bytes) {
  ++writes_;
  // cut_after_ starts at 0 and the count is at least 1 here, so without CutPowerAfterWrite the
  // power stays on.
  if (cut_ || writes_ != cut_after_) return;
  Crash(path, offset, bytes);
  // Set before the throw, so that calls made while the stack unwinds already find the power gone.
  cut_ = true;
  throw PowerCut{};
}

// The steps depend on their order. Undo notes are stored under current names, so contents are
// restored before renames are reversed, and what survives of the cut write is laid over the
// restored contents. The host is called directly, past the log and the faults.
void FaultFileSystem::Crash(const std::string& cut_path, long long offset, std::span<const uint8_t> bytes) {
  // Every unsynced change undone, newest first.
  for (auto& [path, undos] : unsynced_) {
    int fd = -1;
    bool created = false;
    if (host_.Open(path, OpenMode::kReadWrite, fd, created) != 0) continue;
    // Each note describes the file just before its own change: after growing from 100 to 110 and
    // then to 120, the size goes back to 110 and then to 100.
    for (auto undo = undos.rbegin(); undo != undos.rend(); ++undo) {
      size_t done = 0;
      host_.WriteAt(fd, undo->offset, undo->old_bytes, done);
      host_.Truncate(fd, undo->old_size);
    }
    host_.Close(fd);
  }
  unsynced_.clear();

  const long long end = offset + static_cast<long long>(bytes.size());
  if (loss_ != CrashLoss::kWhole && !bytes.empty()) {
    int fd = -1;
    bool created = false;
    if (host_.Open(cut_path, OpenMode::kReadWrite, fd, created) == 0) {
      FileInfo info;
      host_.Stat(fd, info);
      // The write is already undone, so growing the file fills the gap with zeros: 512 bytes
      // appended at 1024 leave a length of 1536 with the last 512 zero. An overwrite inside the
      // file keeps the old bytes.
      if (loss_ == CrashLoss::kZeroed && end > info.size) host_.Truncate(fd, end);
      if (loss_ == CrashLoss::kTorn) {
        // The last sector boundary strictly inside the write: the sectors
        // before it reached the disk, the rest did not. A write inside one
        // sector is lost whole.
        const long long boundary = (end - 1) / kSectorBytes * kSectorBytes;
        // A write of 1000 bytes at 100 ends at 1100; 1099 / 512 * 512 is 1024, so 924 bytes are
        // kept. The - 1 makes a write that ends right on a boundary lose its last sector.
        const long long kept = boundary > offset ? boundary - offset : 0;
        size_t done = 0;
        host_.WriteAt(fd, offset, bytes.first(static_cast<size_t>(kept)), done);
      }
      host_.Close(fd);
    }
  }

  // A rename whose folder was never synced after it did not happen: the
  // old file is back in its place.
  for (auto pending = pending_renames_.rbegin(); pending != pending_renames_.rend(); ++pending) {
    std::error_code ignored;
    // Going backwards, A to B and then B to C becomes C to B and then B to A. symlink_status looks
    // at the link itself, so a dangling link still counts as there.
    if (!pending->from.empty() && std::filesystem::exists(std::filesystem::symlink_status(pending->to))) {
      std::filesystem::rename(pending->to, pending->from, ignored);
    } else {
      std::filesystem::remove_all(pending->to, ignored);
    }
    if (!pending->had_old) continue;
    int fd = -1;
    bool created = false;
    if (host_.Open(pending->to, OpenMode::kReadWrite, fd, created) != 0) continue;
    size_t done = 0;
    host_.WriteAt(fd, 0, pending->old_bytes, done);
    host_.Close(fd);
  }
  pending_renames_.clear();

  // A file whose directory entry never reached the disk is not there.
  for (const std::string& path : unsynced_entries_) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  unsynced_entries_.clear();
}

}  // namespace tb::test
