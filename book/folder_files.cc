/*
 * Creates, fills, copies and reads files through FileSystem, turning its error numbers into Fail
 * with a code chosen for reading or writing. BlockWriter gathers bytes for a NewFile and has no
 * destructor to flush them, so the last ones reach the file only through a final Flush. OpenFile
 * and NewFile close their descriptors when destroyed, -1 meaning there is none.
 */
#include "book/folder_files.h"

#include <cerrno>

#include "storage/failure.h"

namespace tb {
namespace {

// Closes the layer's file however the scope is left.
struct OpenFile {
  FileSystem& system;
  int fd = -1;
  ~OpenFile() {
    if (fd >= 0) system.Close(fd);
  }
};

}  // namespace

std::string path_in(const std::string& folder, const std::string& name) { return folder + "/" + name; }

void fail_for_errno(int error, bool writing, SourceLocation where) {
  Fail(CodeForErrno(error, writing), where);
}

NewFile::NewFile(FileSystem& system, const std::string& prefix, std::optional<unsigned> mode,
                 SourceLocation where)
    : system_(system) {
  if (const int error = system_.CreateUnique(prefix, mode, fd_, path_); error != 0) {
    fd_ = -1;
    fail_for_errno(error, true, where);
  }
}

NewFile::~NewFile() {
  if (fd_ >= 0) system_.Close(fd_);
}

void NewFile::WriteAt(long long offset, std::span<const uint8_t> bytes, SourceLocation where) {
  size_t done = 0;
  if (const int error = system_.WriteAt(fd_, offset, bytes, done); error != 0)
    fail_for_errno(error, true, where);
}

void NewFile::Sync(SourceLocation where) {
  if (const int error = system_.Sync(fd_); error != 0) fail_for_errno(error, true, where);
}

void BlockWriter::Add(std::span<const uint8_t> bytes) {
  held_.insert(held_.end(), bytes.begin(), bytes.end());
  // A piece is not split: whatever is held once the threshold is reached goes out in one write.
  if (held_.size() >= kBlockBytes) Flush();
}

void BlockWriter::Flush() {
  if (held_.empty()) return;
  file_.WriteAt(offset_, held_);
  // Moved on only after the write has succeeded, so the next block starts where this one ended.
  offset_ += static_cast<long long>(held_.size());
  held_.clear();
}

std::optional<unsigned> permissions_of(FileSystem& system, const std::string& path) {
  FileInfo info;
  if (system.StatPath(path, info) != 0) return std::nullopt;
  return info.mode;
}

void copy_file_bytes(FileSystem& system, const std::string& from, NewFile& to, SourceLocation where) {
  OpenFile source{system};
  bool created = false;
  if (const int error = system.Open(from, OpenMode::kReadOnly, source.fd, created); error != 0) {
    // Leaves the destructor nothing to close after a failed open.
    source.fd = -1;
    fail_for_errno(error, false, where);
  }
  constexpr size_t kBlockBytes = 1 << 20;
  std::vector<uint8_t> block(kBlockBytes);
  long long offset = 0;
  for (;;) {
    size_t got = 0;
    if (const int error = system.ReadAt(source.fd, offset, block, got); error != 0) {
      fail_for_errno(error, false, where);
    }
    // Ends the copy of an empty file, or of one whose length is an exact multiple of the block.
    if (got == 0) return;
    to.WriteAt(offset, std::span(block).first(got), where);
    offset += static_cast<long long>(got);
    // A read that does not fill the block is taken as the end of the file, which saves a further
    // read.
    if (got < block.size()) return;
  }
}

std::optional<std::vector<uint8_t>> read_small_file(FileSystem& system, const std::string& path, size_t most,
                                                    SourceLocation where) {
  OpenFile file{system};
  bool created = false;
  if (const int error = system.Open(path, OpenMode::kReadOnly, file.fd, created); error != 0) {
    file.fd = -1;
    // Only a missing file gives nothing; any other error in opening fails.
    if (error == ENOENT) return std::nullopt;
    fail_for_errno(error, false, where);
  }
  // One byte more than is wanted tells a longer file.
  std::vector<uint8_t> bytes(most + 1);
  size_t got = 0;
  if (const int error = system.ReadAt(file.fd, 0, bytes, got); error != 0)
    fail_for_errno(error, false, where);
  // With most at 100, a file of 5000 bytes comes back as 101, so the caller has to compare the
  // size with most.
  bytes.resize(got);
  return bytes;
}

}  // namespace tb
