#include "formats/text_table_writer.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>

#include "storage/failure.h"
#include "storage/record_file.h"

namespace tb {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool NeedsQuotes(std::string_view text) {
  // The empty test must come first, as front and back need at least one character.
  return text.empty() || text.find(',') != std::string_view::npos || text.front() == ' ' ||
         text.back() == ' ';
}

std::string Item(std::string_view text) {
  if (!NeedsQuotes(text)) return std::string(text);
  return "\"" + std::string(text) + "\"";
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // "CLASS" gives ".", "/CLASS" gives "/" and "/data/CLASS" gives "/data".
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The new files that take the table's place start so: beside it, so that
// the rename stays in one folder, and hidden.
std::string NewFilePrefix(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, start) + "." + path.substr(start) + ".";
}

// Every round that finds the name moved on follows a change another
// program finished; this many in a row means the name is not settling.
constexpr int kMostRounds = 1000;

[[noreturn]] void FailWriting(int error, SourceLocation where) {
  Fail(CodeForErrno(error, /*writing=*/true), where);
}

// The table's file, open and locked for one change; none when there is no
// table. Closing it ends the lock.
class HeldTable {
 public:
  explicit HeldTable(FileSystem& files) : files_(files) {}
  ~HeldTable() {
    if (fd_ >= 0) files_.Close(fd_);
  }
  HeldTable(const HeldTable&) = delete;
  HeldTable& operator=(const HeldTable&) = delete;

  // Opens and locks the file the path names; false when, once the lock is
  // held, the name points to another file (a writer renamed its new table
  // over this one): the caller starts again.
  bool Take(const FileAccess& access, const std::string& path, SourceLocation where) {
    const int error = files_.Open(path, OpenMode::kReadWriteExisting, fd_, created_);
    if (error == ENOENT) return true;
    if (error == ENXIO || error == EISDIR) Fail(kPathFileAccessError, where);
    if (error != 0) FailWriting(error, where);
    if (int stat_error = files_.Stat(fd_, info_); stat_error != 0) FailWriting(stat_error, where);
    if (!info_.regular) Fail(kPathFileAccessError, where);
    if (int lock_error = WaitForLock(access, fd_, LockKind::kExclusive); lock_error != 0) {
      FailWriting(lock_error, where);
    }
    FileInfo named;
    const int named_error = files_.StatPath(path, named);
    return named_error == 0 && named.device == info_.device && named.inode == info_.inode;
  }
  bool Exists() const { return fd_ >= 0; }
  const FileInfo& Info() const { return info_; }

 private:
  FileSystem& files_;
  int fd_ = -1;
  bool created_ = false;
  FileInfo info_;
};

// A new file made for the table, taken away again unless it was given the
// table's name.
class NewTable {
 public:
  explicit NewTable(FileSystem& files) : files_(files) {}
  ~NewTable() {
    if (fd_ >= 0) files_.Close(fd_);
    if (!path_.empty()) files_.Remove(path_);
  }
  NewTable(const NewTable&) = delete;
  NewTable& operator=(const NewTable&) = delete;

  void Write(const std::string& prefix, std::optional<unsigned> mode, std::string_view bytes,
             SourceLocation where) {
    if (int error = files_.CreateUnique(prefix, mode, fd_, path_); error != 0) {
      fd_ = -1;
      path_.clear();
      FailWriting(error, where);
    }
    size_t done = 0;
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (int error = files_.WriteAt(fd_, 0, data, done); error != 0) FailWriting(error, where);
    if (int error = files_.Sync(fd_); error != 0) FailWriting(error, where);
    files_.Close(fd_);
    fd_ = -1;
  }
  const std::string& Path() const { return path_; }
  // The file has the table's name now; its own name is no longer to go.
  void Placed() { path_.clear(); }
  // The file has the table's name too: its own name goes now, before the
  // folder is synced.
  void DropOwnName() {
    files_.Remove(path_);
    path_.clear();
  }

 private:
  FileSystem& files_;
  int fd_ = -1;
  std::string path_;
};

// Link where the file system has none: the rename is then the best there is.
bool LinksUnsupported(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

}  // namespace

std::optional<std::string> TextItemProblem(std::string_view text, size_t limit) {
  for (char c : text) {
    if (c == '"') return "a double quote, which the tables cannot hold";
    // Without the cast, bytes from 128 up would be negative where char is signed, and accented
    // letters would count as control characters.
    if (static_cast<unsigned char>(c) < 32) return "a control character or line end";
  }
  if (text.size() > limit) return "more than " + std::to_string(limit) + " characters";
  return std::nullopt;
}

std::string TableNumber(double value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";  // also -0
  // Fixed form can run past 300 characters, as with 1e308; a buffer too small would turn such a
  // number into "0".
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return "0";
  return std::string(text, result.ptr);
}

std::string EncodeClassTable(std::span<const ClassRow> classes) {
  std::string bytes = std::to_string(classes.size()) + std::string(kLineEnd);
  for (const ClassRow& row : classes) {
    bytes += Item(row.name) + "," + std::to_string(row.type) + "," + TableNumber(row.extra);
    bytes += kLineEnd;
  }
  return bytes;
}

std::string EncodeBankTable(std::span<const BankRow> banks) {
  std::string bytes = std::to_string(banks.size()) + std::string(kLineEnd);
  for (const BankRow& row : banks) {
    bytes += Item(row.name) + "," + TableNumber(row.number_1) + "," + TableNumber(row.number_2);
    bytes += kLineEnd;
  }
  return bytes;
}

std::string EncodeClassMenu(const ClassMenuRows& lines) {
  // Each line is one item: quoted always, so that its leading blanks, its
  // commas and an empty line all read back.
  std::string bytes;
  for (const std::string& line : lines) bytes += Quoted(line) + std::string(kLineEnd);
  return bytes;
}

std::string EncodeCompany(const CompanyLines& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Item(line) + std::string(kLineEnd);
  return bytes;
}

void ChangeTextTable(const FileAccess& access, const Settings& settings, std::string_view name,
                     const std::function<std::optional<std::string>(bool exists)>& change,
                     SourceLocation where) {
  FileSystem& files = *access.system;
  const std::string path = HostPath(settings, name, where);
  for (int round = 0; round < kMostRounds; ++round) {
    HeldTable table(files);
    if (!table.Take(access, path, where)) continue;
    const std::optional<std::string> bytes = change(table.Exists());
    if (!bytes) return;
    NewTable fresh(files);
    fresh.Write(NewFilePrefix(path),
                table.Exists() ? std::optional<unsigned>(table.Info().mode) : std::nullopt, *bytes, where);
    if (table.Exists()) {
      if (int error = files.Rename(fresh.Path(), path); error != 0) FailWriting(error, where);
      fresh.Placed();
    } else {
      const int error = files.Link(fresh.Path(), path);
      // Another program made the table first: the change is made to it.
      if (error == EEXIST) continue;
      if (error != 0 && !LinksUnsupported(error)) FailWriting(error, where);
      if (error == 0) {
        fresh.DropOwnName();
      } else {
        if (int rename_error = files.Rename(fresh.Path(), path); rename_error != 0) {
          FailWriting(rename_error, where);
        }
        fresh.Placed();
      }
    }
    if (int error = files.SyncDirectory(FolderOf(path)); error != 0) FailWriting(error, where);
    return;
  }
  Fail(kPathFileAccessError, where);
}

void WriteTextTable(const FileAccess& access, const Settings& settings, std::string_view name,
                    std::string_view bytes, SourceLocation where) {
  ChangeTextTable(
      access, settings, name, [&](bool) { return std::optional<std::string>(bytes); }, where);
}

}  // namespace tb
