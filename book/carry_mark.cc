#include "book/carry_mark.h"

#include <cerrno>
#include <string>
#include <vector>

#include "storage/failure.h"

namespace tb {
namespace {

std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

[[noreturn]] void fail_for(int error, bool writing, SourceLocation where) {
  Fail(CodeForErrno(error, writing), where);
}

// Closes the layer's file however the scope is left.
struct OpenMark {
  FileSystem& system;
  int fd = -1;
  ~OpenMark() {
    if (fd >= 0) system.Close(fd);
  }
};

}  // namespace

FoundCarryMark read_carry_mark(const RecordFile& transact, SourceLocation where) {
  return read_carry_mark(transact.System(), transact.Path(), where);
}

FoundCarryMark read_carry_mark(FileSystem& system, const std::string& transact_path, SourceLocation where) {
  const std::string path = balance_carry_path(transact_path);
  FileInfo info;
  if (const int error = system.StatPath(path, info); error != 0) {
    if (error == ENOENT || error == ENOTDIR) return {};
    fail_for(error, false, where);
  }
  // Nothing but a plain file was ever written there: anything else is
  // refused as the data files are.
  if (!info.regular) Fail(kPathFileAccessError, where);
  OpenMark mark{system};
  bool created = false;
  if (const int error = system.Open(path, OpenMode::kReadOnly, mark.fd, created); error != 0) {
    if (error == ENOENT) return {};
    fail_for(error, false, where);
  }
  // One byte more than a mark holds tells a longer file from a mark.
  std::vector<uint8_t> bytes(static_cast<size_t>(balance_carry_layout::kLength) + 1);
  size_t got = 0;
  if (const int error = system.ReadAt(mark.fd, 0, bytes, got); error != 0) fail_for(error, false, where);
  bytes.resize(got);
  return {true, decode_balance_carry(bytes)};
}

void write_carry_mark(const RecordFile& transact, const BalanceCarry& carry, SourceLocation where) {
  FileSystem& system = transact.System();
  const std::string path = balance_carry_path(transact.Path());
  const Record record = encode_balance_carry(carry);
  // Written to a file of its own, made afresh (links not followed), and
  // renamed over the name: a link planted under the mark's name in a
  // shared folder is replaced, never written through.
  OpenMark mark{system};
  std::string fresh;
  if (const int error = system.CreateUnique(path + ".", std::nullopt, mark.fd, fresh); error != 0) {
    fail_for(error, true, where);
  }
  bool renamed = false;
  struct TakeAwayUnlessRenamed {
    FileSystem& system;
    const std::string& fresh;
    const bool& renamed;
    ~TakeAwayUnlessRenamed() {
      if (!renamed) system.Remove(fresh);
    }
  } take_away{system, fresh, renamed};
  size_t done = 0;
  if (const int error = system.WriteAt(mark.fd, 0, record.Bytes(), done); error != 0) {
    fail_for(error, true, where);
  }
  if (const int error = system.Sync(mark.fd); error != 0) fail_for(error, true, where);
  if (const int error = system.Rename(fresh, path); error != 0) fail_for(error, true, where);
  renamed = true;
  if (const int error = system.SyncDirectory(folder_of(path)); error != 0) fail_for(error, true, where);
}

void remove_carry_mark(const RecordFile& transact, SourceLocation where) {
  FileSystem& system = transact.System();
  const std::string path = balance_carry_path(transact.Path());
  if (const int error = system.Remove(path); error != 0 && error != ENOENT) fail_for(error, true, where);
  if (const int error = system.SyncDirectory(folder_of(path)); error != 0) fail_for(error, true, where);
}

}  // namespace tb
