// Whole files made, written and copied through the file layer for a step
// that replaces several files at once: each new file is made under a name
// of its own (exclusive create, links not followed), written in blocks and
// synced, so that memory stays flat however large the file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "storage/file_system.h"
#include "storage/source_location.h"

namespace tb {

// "folder/name".
std::string path_in(const std::string& folder, const std::string& name);

// Fails with the error code of a host errno.
[[noreturn]] void fail_for_errno(int error, bool writing, SourceLocation where = SourceLocation::current());

// A file made afresh as `prefix` and six characters, open until it goes.
class NewFile {
 public:
  NewFile(FileSystem& system, const std::string& prefix, std::optional<unsigned> mode,
          SourceLocation where = SourceLocation::current());
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile();

  void WriteAt(long long offset, std::span<const uint8_t> bytes,
               SourceLocation where = SourceLocation::current());
  // Its bytes on stable storage (its folder is the caller's to sync).
  void Sync(SourceLocation where = SourceLocation::current());
  const std::string& Path() const { return path_; }

 private:
  FileSystem& system_;
  int fd_ = -1;
  std::string path_;
};

// Bytes written one after another from a starting offset of a new file,
// in blocks.
class BlockWriter {
 public:
  BlockWriter(NewFile& file, long long offset) : file_(file), offset_(offset) {}
  void Add(std::span<const uint8_t> bytes);
  // Writes what is held; called before the file is synced.
  void Flush();

 private:
  static constexpr size_t kBlockBytes = 1 << 18;
  NewFile& file_;
  long long offset_;
  std::vector<uint8_t> held_;
};

// The permission bits of the file at path (following links), or nothing
// when it cannot be told.
std::optional<unsigned> permissions_of(FileSystem& system, const std::string& path);

// Copies the whole file at `from` into `to` from offset 0, in blocks.
void copy_file_bytes(FileSystem& system, const std::string& from, NewFile& to,
                     SourceLocation where = SourceLocation::current());

// The whole file at path as bytes, for a small file; nothing when missing.
std::optional<std::vector<uint8_t>> read_small_file(FileSystem& system, const std::string& path, size_t most,
                                                    SourceLocation where = SourceLocation::current());

}  // namespace tb
