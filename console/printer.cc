#include "console/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/failure.h"

namespace tb {

Printer::~Printer() {
  if (fd_ >= 0) ::close(fd_);
}

void Printer::SetPath(std::string path) {
  Close();
  path_ = std::move(path);
}

void Printer::Open() {
  // Opened without waiting, so a pipe nobody reads or a device that does not
  // answer is "not there" instead of a hang; writes then block as usual.
  int fd;
  do {
    fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail(kDeviceUnavailable);
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    Fail(kDeviceUnavailable);
  }
  fd_ = fd;
}

void Printer::Write(std::string_view bytes) { line_.append(bytes); }

void Printer::EndLine() {
  if (fd_ < 0) {
    // The line that could not be printed goes with the failure.
    std::string line = std::move(line_);
    line_.clear();
    Open();
    line_ = std::move(line);
  }
  line_.push_back('\n');
  std::string_view rest = line_;
  while (!rest.empty()) {
    ssize_t written = ::write(fd_, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      line_.clear();
      Fail(kDeviceFault);
    }
    rest.remove_prefix(static_cast<size_t>(written));
  }
  line_.clear();
}

void Printer::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  line_.clear();
}

}  // namespace tb
