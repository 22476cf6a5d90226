#include "console/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/failure.h"

namespace tb {
namespace {

constexpr size_t kBlockBytes = 64 * 1024;

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string HostPath(const Settings& settings, std::string_view name, std::source_location where) {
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
  if (name.empty() || name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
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
      block_start_(other.block_start_) {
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
                            std::source_location where) {
  std::string path = HostPath(settings, name, where);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    int error = errno;
    if (error == ENOENT) Fail(kPathNotFound, where);
    Fail(CodeForErrno(error, /*writing=*/true), where);
  }
  return RecordFile(fd, std::string(name), record_length);
}

long RecordFile::RecordCount(std::source_location where) const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) Fail(kDeviceIoError, where);
  return static_cast<long>(info.st_size / RecordLength());
}

Record& RecordFile::Read(long n, std::source_location where) {
  if (n < 1) Fail(kBadRecordNumber, where);
  if (fd_ < 0) Fail(kDeviceIoError, where);
  const long long length = RecordLength();
  const long long offset = (n - 1) * length;
  auto out = buffer_.Bytes();
  std::fill(out.begin(), out.end(), 0);
  long long done = 0;
  while (done < length) {
    long long at = offset + done;
    if (block_start_ < 0 || at < block_start_ || at >= block_start_ + static_cast<long long>(block_.size())) {
      // Refill the read-ahead block at this offset.
      block_.resize(kBlockBytes);
      ssize_t got;
      do {
        got = ::pread(fd_, block_.data(), kBlockBytes, at);
      } while (got < 0 && errno == EINTR);
      if (got < 0) {
        block_start_ = -1;
        Fail(CodeForErrno(errno, false), where);
      }
      block_.resize(static_cast<size_t>(got));
      block_start_ = at;
      if (got == 0) break;  // at or past the end: zeros
    }
    long long in_block = at - block_start_;
    long long take = std::min<long long>(length - done, static_cast<long long>(block_.size()) - in_block);
    if (take <= 0) break;
    std::memcpy(out.data() + done, block_.data() + in_block, static_cast<size_t>(take));
    done += take;
    if (static_cast<long long>(block_.size()) < static_cast<long long>(kBlockBytes) &&
        at + take >= block_start_ + static_cast<long long>(block_.size())) {
      break;  // the block ended at the end of the file
    }
  }
  return buffer_;
}

void RecordFile::Write(long n, std::source_location where) {
  if (n < 1) Fail(kBadRecordNumber, where);
  if (fd_ < 0) Fail(kDeviceIoError, where);
  const long long length = RecordLength();
  const long long offset = (n - 1) * length;
  struct stat info {};
  if (::fstat(fd_, &info) != 0) Fail(kDeviceIoError, where);
  const long long old_size = info.st_size;
  auto bytes = buffer_.Bytes();
  long long done = 0;
  while (done < length) {
    ssize_t put = ::pwrite(fd_, bytes.data() + done, static_cast<size_t>(length - done), offset + done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      int error = put < 0 ? errno : ENOSPC;
      // An append that fails must not leave part of a record behind.
      if (offset + length > old_size && ::ftruncate(fd_, std::max(old_size, offset)) != 0) {
        // Nothing more can be done; the failure below is what the user sees.
      }
      block_start_ = -1;
      Fail(CodeForErrno(error, true), where);
    }
    done += put;
  }
  // Keep the read-ahead block in step with what was written.
  if (block_start_ >= 0) {
    long long block_end = block_start_ + static_cast<long long>(block_.size());
    if (offset < block_end + 1 && offset + length > block_start_) {
      if (offset + length > block_end && block_.size() < kBlockBytes) {
        block_start_ = -1;  // the file grew past a short block: read afresh
      } else {
        long long from = std::max(offset, block_start_);
        long long to = std::min(offset + length, block_end);
        if (to > from) {
          std::memcpy(block_.data() + (from - block_start_), bytes.data() + (from - offset),
                      static_cast<size_t>(to - from));
        }
      }
    }
  }
}

}  // namespace tb
