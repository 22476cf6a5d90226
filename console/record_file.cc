#include "console/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "console/failure.h"

namespace tb {
namespace {

constexpr size_t kBlockBytes = 64 * 1024;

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

RecordFile::RecordFile(int fd, std::string name, int record_length)
    : fd_(fd), name_(std::move(name)), buffer_(record_length) {}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(other.fd_),
      name_(std::move(other.name_)),
      buffer_(std::move(other.buffer_)),
      block_(std::move(other.block_)),
      block_start_(other.block_start_),
      block_reaches_end_(other.block_reaches_end_) {
  other.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    name_ = std::move(other.name_);
    buffer_ = std::move(other.buffer_);
    block_ = std::move(other.block_);
    block_start_ = other.block_start_;
    block_reaches_end_ = other.block_reaches_end_;
    other.fd_ = -1;
  }
  return *this;
}

RecordFile::~RecordFile() { Close(); }

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  block_start_ = -1;
}

RecordFile RecordFile::Open(const Settings& settings, std::string_view name, int record_length,
                            SourceLocation where) {
  if (record_length < 1) Fail(kIllegalFunctionCall, where);
  std::string path = HostPath(settings, name, where);
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    int error = errno;
    // With O_CREAT a missing file is made, so ENOENT means a missing directory.
    if (error == ENOENT) Fail(kPathNotFound, where);
    Fail(CodeForErrno(error, /*writing=*/true), where);
  }
  return RecordFile(fd, std::string(name), record_length);
}

long RecordFile::RecordCount(SourceLocation where) const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) Fail(kDeviceIoError, where);
  return static_cast<long>(info.st_size / RecordLength());
}

long long RecordFile::OffsetOf(long n, SourceLocation where) const {
  // The record must end within what the host can address: n x L at most the
  // largest offset. Multiplied with an overflow check, not divided, as this
  // runs for every record read.
  long long end = 0;
  if (n < 1 || __builtin_mul_overflow(static_cast<long long>(n), static_cast<long long>(RecordLength()), &end) ||
      end > std::numeric_limits<off_t>::max()) {
    Fail(kBadRecordNumber, where);
  }
  if (fd_ < 0) Fail(kBadFileNumber, where);
  return static_cast<long long>(n - 1) * RecordLength();
}

Record& RecordFile::Read(long n, SourceLocation where) {
  const long long offset = OffsetOf(n, where);
  const long long length = RecordLength();
  const auto block_size = static_cast<long long>(block_.size());
  const long long window = block_reaches_end_ ? static_cast<long long>(kBlockBytes) + length : block_size;
  if (block_start_ < 0 || offset < block_start_ || offset + length > block_start_ + window) {
    // Refill the read-ahead block around this record, from an aligned start
    // so that stepping backwards gains as much as stepping forwards. A short
    // block means the file ended there; what lies beyond reads as zero.
    const auto block_bytes = static_cast<long long>(kBlockBytes);
    const long long start = offset / block_bytes * block_bytes;
    const size_t want = kBlockBytes + static_cast<size_t>(length);
    block_.resize(want);
    size_t got = 0;
    block_start_ = -1;
    while (got < want) {
      ssize_t part = ::pread(fd_, block_.data() + got, want - got,
                             static_cast<off_t>(start + static_cast<long long>(got)));
      if (part < 0 && errno == EINTR) continue;
      if (part < 0) {
        int error = errno;
        block_.clear();
        Fail(CodeForErrno(error, /*writing=*/false), where);
      }
      if (part == 0) break;
      got += static_cast<size_t>(part);
    }
    block_.resize(got);
    block_start_ = start;
    block_reaches_end_ = got < want;
  }
  auto out = buffer_.Bytes();
  const long long in_block = offset - block_start_;
  const long long available = static_cast<long long>(block_.size()) - in_block;
  const long long take = std::clamp<long long>(available, 0, length);
  if (take > 0) std::memcpy(out.data(), block_.data() + in_block, static_cast<size_t>(take));
  std::fill(out.begin() + take, out.end(), 0);
  return buffer_;
}

void RecordFile::Write(long n, SourceLocation where) {
  const long long offset = OffsetOf(n, where);
  const long long length = RecordLength();
  struct stat info {};
  if (::fstat(fd_, &info) != 0) Fail(kDeviceIoError, where);
  const long long old_size = info.st_size;
  auto bytes = buffer_.Bytes();
  // The bytes of the file that the record covers, so that a write failing
  // part way through (a full disk) can put them back: a record is then all
  // old, never half new.
  std::vector<uint8_t> covered;
  if (S_ISREG(info.st_mode) && offset < old_size) {
    covered.resize(static_cast<size_t>(std::min(length, old_size - offset)));
    size_t got = 0;
    while (got < covered.size()) {
      ssize_t part = ::pread(fd_, covered.data() + got, covered.size() - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
      if (part < 0 && errno == EINTR) continue;
      if (part < 0) {
        int error = errno;
        Fail(CodeForErrno(error, /*writing=*/false), where);
      }
      if (part == 0) break;
      got += static_cast<size_t>(part);
    }
    covered.resize(got);
  }
  long long done = 0;
  while (done < length) {
    ssize_t put = ::pwrite(fd_, bytes.data() + done, static_cast<size_t>(length - done),
                           static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // pwrite reports no progress without an errno only when nothing more fits.
      int error = put < 0 ? errno : ENOSPC;
      // Those bytes were just written, so writing them again takes no new
      // room.
      for (size_t back = 0, restore = std::min(static_cast<size_t>(done), covered.size()); back < restore;) {
        ssize_t again = ::pwrite(fd_, covered.data() + back, restore - back, static_cast<off_t>(offset) + static_cast<off_t>(back));
        if (again < 0 && errno == EINTR) continue;
        if (again <= 0) break;
        back += static_cast<size_t>(again);
      }
      // An append must not leave part of a record behind: back to the old
      // length. A failed rewrite in place may have changed some bytes, so
      // the read-ahead block is dropped either way.
      if (offset + length > old_size && S_ISREG(info.st_mode)) {
        while (::ftruncate(fd_, static_cast<off_t>(old_size)) != 0 && errno == EINTR) {
        }
      }
      block_start_ = -1;
      block_.clear();
      Fail(CodeForErrno(error, /*writing=*/true), where);
    }
    done += put;
  }
  // Keep the read-ahead block in step: copy the part of the record that it
  // holds. Bytes past its end are not held, so a later read there refills.
  if (block_start_ >= 0) {
    const long long block_end = block_start_ + static_cast<long long>(block_.size());
    if (block_reaches_end_ && offset + length > block_end) {
      // The file grew past the end the block holds: read it afresh.
      block_start_ = -1;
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

}  // namespace tb
