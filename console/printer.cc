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
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd_ < 0) Fail(kDeviceUnavailable);
}

void Printer::Write(std::string_view bytes) { line_.append(bytes); }

void Printer::EndLine() {
  if (fd_ < 0) Open();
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
