#include "console/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "console/failure.h"

namespace tb {
namespace {

// A printer reached through a pipe whose reader has gone answers a write
// with SIGPIPE, which would end the program without its report. The signal
// is held back for the write, and one the write raised is taken, so that
// the write fails with EPIPE like any other printer fault.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    was_pending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~PipeSignalHeld() {
    if (!was_pending_) {
      const timespec no_wait{};
      while (sigtimedwait(&pipe_, nullptr, &no_wait) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_;
  sigset_t old_;
  bool was_pending_ = false;
};

}  // namespace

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
  // Only a pipe or a socket answers a write with SIGPIPE; for a file or a
  // device the signal need not be held at every line.
  struct stat info {};
  pipe_ = ::fstat(fd, &info) != 0 || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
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
  std::optional<PipeSignalHeld> held;
  if (pipe_) held.emplace();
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
