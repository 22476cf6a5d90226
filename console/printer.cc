#include "console/printer.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <span>

#include "storage/failure.h"

namespace tb {
namespace {

static_assert(std::atomic<size_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free &&
              std::atomic<PendingPrinterLines*>::is_always_lock_free);

// The printer whose buffered lines a signal handler writes out. A handler
// can reach nothing else, so this is file-wide.
std::atomic<PendingPrinterLines*> pending_printer{nullptr};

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

// The signals that end the program from outside wait while the buffer goes
// to a plain file, so that their handler finds it either written or not,
// never half. A plain file's write does not wait for anyone.
class EndSignalsHeld {
 public:
  EndSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal_number);
    pthread_sigmask(SIG_BLOCK, &held, &old_);
  }
  ~EndSignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  EndSignalsHeld(const EndSignalsHeld&) = delete;
  EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

 private:
  sigset_t old_;
};

// How long the end of a printout waits for its command before it says so,
// and how often it then looks for the key that stops it.
constexpr auto kQuietCommandWait = std::chrono::milliseconds(1000);
constexpr auto kStopKeyInterval = std::chrono::milliseconds(20);

void Unregister(PendingPrinterLines& pending) {
  PendingPrinterLines* expected = &pending;
  pending_printer.compare_exchange_strong(expected, nullptr);
  pending.fd.store(-1);
  pending.whole.store(0);
}

}  // namespace

Printer::Printer(std::string path, FileAccess* files, std::string log_path)
    : path_(std::move(path)), files_(files), log_path_(std::move(log_path)), buffer_(new char[kBufferSize]) {
  pending_.data = buffer_.get();
}

Printer::~Printer() {
  // What the notice shows on may be gone already.
  command_wait_ = nullptr;
  CloseAfterFailure();
}

void Printer::SetPath(std::string path) {
  Close();
  path_ = std::move(path);
}

void Printer::Open() {
  if (IsCommand()) {
    system_ = &HostFileSystem();
    if (StartPrintJob(path_.substr(1), log_path_, job_) != 0) Fail(kDeviceUnavailable);
    file_ = job_.input;
    // A command that takes no more of a long printout is waited for as at
    // the printout's end, with the notice and Esc, not in a write.
    if (command_wait_) ::fcntl(file_, F_SETFL, ::fcntl(file_, F_GETFL) | O_NONBLOCK);
    regular_ = false;
    pipe_ = true;
  } else {
    system_ = files_ != nullptr ? files_->system : &HostFileSystem();
    // The layer opens without waiting, so a pipe nobody reads or a device
    // that does not answer is "not there" instead of a hang.
    int file = -1;
    bool created = false;
    if (system_->Open(path_, OpenMode::kAppend, file, created) != 0) Fail(kDeviceUnavailable);
    FileInfo info;
    const bool known = system_->Stat(file, info) == 0;
    file_ = file;
    regular_ = known && info.regular;
    // Only a pipe or a socket answers a write with SIGPIPE; for a file or a
    // device the signal need not be held at every write.
    pipe_ = !known || info.pipe;
  }
  // A signal handler writes with the host's calls, so only the host's
  // descriptors are handed to it.
  if (system_ == &HostFileSystem()) {
    pending_.pipe.store(pipe_);
    pending_.whole.store(0);
    pending_.fd.store(file_);
    pending_printer.store(&pending_);
  }
}

void Printer::Write(std::string_view bytes) {
  const size_t start = line_.size();
  line_.append(bytes);
  // Unused names in the suite's files are all NULs; on paper they are blanks.
  if (std::memchr(bytes.data(), '\0', bytes.size()) == nullptr) return;
  for (size_t i = start; i < line_.size(); ++i) {
    if (line_[i] == '\0') line_[i] = ' ';
  }
}

void Printer::EndLine() {
  if (file_ < 0 && stopped_) {
    // The rest of a printout whose command was stopped goes nowhere.
    line_.clear();
    return;
  }
  if (file_ < 0) {
    // The line that could not be printed goes with the failure.
    std::string line = std::move(line_);
    line_.clear();
    Open();
    line_ = std::move(line);
  }
  line_.push_back('\n');
  if (used_ + line_.size() > kBufferSize) Flush();
  if (file_ < 0 && stopped_) {
    line_.clear();
    return;
  }
  if (line_.size() > kBufferSize) {
    // Longer than the whole buffer: straight out.
    const int error = WriteOut(line_.data(), line_.size());
    line_.clear();
    if (error != 0) FailWrite();
    return;
  }
  std::memcpy(buffer_.get() + used_, line_.data(), line_.size());
  used_ += line_.size();
  // Published only once the line is whole in the buffer.
  pending_.whole.store(used_);
  line_.clear();
}

int Printer::WriteOut(const char* data, size_t size) {
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data), size);
  size_t done = 0;
  int error = 0;
  if (regular_) {
    EndSignalsHeld held;
    error = system_->Append(file_, bytes, done);
    pending_.whole.store(0);
    return error;
  }
  // A pipe or device may wait on its reader, so the end signals are not
  // held. Pieces of at most PIPE_BUF bytes ending on a line end go into a
  // pipe whole or not at all: one cut short by a signal leaves whole lines.
  pending_.writing.store(true);
  {
    std::optional<PipeSignalHeld> held;
    if (pipe_) held.emplace();
    size_t at = 0;
    while (at < size && error == 0) {
      size_t piece = size - at;
      if (piece > PIPE_BUF) {
        const void* last_end = ::memrchr(data + at, '\n', PIPE_BUF);
        piece = last_end != nullptr
                    ? static_cast<size_t>(static_cast<const char*>(last_end) - (data + at)) + 1
                    : PIPE_BUF;
      }
      error = system_->Append(file_, bytes.subspan(at, piece), done);
      // A piece of a pipe goes in whole or not at all: it is tried again
      // once there is room.
      if (error == EAGAIN && IsCommand() && command_wait_) {
        if (!WaitForRoom()) {
          stopped_ = true;
          error = 0;
          break;
        }
        error = 0;
        continue;
      }
      at += piece;
    }
  }
  pending_.whole.store(0);
  pending_.writing.store(false);
  if (stopped_ && file_ >= 0) {
    // The command is gone, its input closed with it.
    Unregister(pending_);
    file_ = -1;
  }
  return error;
}

void Printer::Flush() {
  if (used_ == 0) return;
  const int error = WriteOut(buffer_.get(), used_);
  used_ = 0;
  if (error != 0) FailWrite();
}

int Printer::EndJob() {
  Unregister(pending_);
  file_ = -1;
  ClosePrintJobInput(job_);
  const int status = AwaitCommand();
  if (status == 0) return 0;
  return CouldNotRun(status) ? kDeviceUnavailable : kDeviceFault;
}

bool Printer::WaitForCommand(const std::function<bool(std::chrono::milliseconds)>& ready) {
  if (ready(kQuietCommandWait)) return true;
  try {
    command_wait_(CommandWait::kBegun);
    for (;;) {
      if (ready(kStopKeyInterval)) {
        command_wait_(CommandWait::kEnded);
        return true;
      }
      if (command_wait_(CommandWait::kGoingOn)) break;
    }
  } catch (...) {
    // The program is ending (no key can come): it leaves no command behind.
    StopPrintJob(job_);
    throw;
  }
  StopPrintJob(job_);
  command_wait_(CommandWait::kStopped);
  return false;
}

int Printer::AwaitCommand() {
  if (!command_wait_) return FinishPrintJob(job_);
  std::optional<int> status;
  const bool ended = WaitForCommand([this, &status](std::chrono::milliseconds longest) {
    status = WaitPrintJob(job_, longest);
    return status.has_value();
  });
  // Stopped at the user's word: not a fault of the printer.
  return ended ? *status : 0;
}

bool Printer::WaitForRoom() {
  return WaitForCommand([this](std::chrono::milliseconds longest) {
    pollfd room{file_, POLLOUT, 0};
    int ready;
    do {
      ready = ::poll(&room, 1, static_cast<int>(longest.count()));
    } while (ready < 0 && errno == EINTR);
    // A reader gone or a failed poll: the next write says what it is.
    return ready != 0;
  });
}

void Printer::FailWrite() {
  int code = kDeviceFault;
  // A command that stopped reading is reported by how it ended: one the
  // shell could not run at all is not there.
  if (IsCommand() && file_ >= 0 && EndJob() == kDeviceUnavailable) code = kDeviceUnavailable;
  Forget();
  Fail(code);
}

void Printer::Forget() {
  Unregister(pending_);
  stopped_ = false;
  if (IsCommand()) {
    if (file_ >= 0) FinishPrintJob(job_);
  } else if (file_ >= 0) {
    system_->Close(file_);
  }
  file_ = -1;
  used_ = 0;
  line_.clear();
}

void Printer::EndPrintout() {
  if (file_ < 0) {
    EndStoppedPrintout();
    return;
  }
  Flush();
  if (!IsCommand()) return;
  const int code = EndJob();
  if (code != 0) Fail(code);
}

void Printer::EndStoppedPrintout() {
  stopped_ = false;
  used_ = 0;
}

void Printer::Close() {
  line_.clear();
  if (file_ < 0) {
    EndStoppedPrintout();
    return;
  }
  EndPrintout();
  Forget();
}

void Printer::CloseAfterFailure() {
  try {
    Close();
  } catch (const Failure&) {
    Forget();
  }
}

void WritePendingPrinterLines() {
  PendingPrinterLines* pending = pending_printer.load();
  // An interrupted write of the program's own leaves the rest unwritten:
  // writing it again could repeat lines.
  if (pending == nullptr || pending->writing.load()) return;
  const int fd = pending->fd.exchange(-1);
  const size_t size = pending->whole.exchange(0);
  if (fd < 0 || size == 0) return;
  const char* data = pending->data;
  const bool pipe = pending->pipe.load();
  if (pipe) {
    // A reader that is gone or does not read must neither end the program
    // before its own signal nor hold it: a line at a time (each goes in
    // whole or not at all), without waiting, until one does not go.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  }
  size_t done = 0;
  while (done < size) {
    size_t chunk = size - done;
    if (pipe) {
      size_t end = done;
      while (end < size && data[end] != '\n') ++end;
      chunk = (end < size ? end + 1 : size) - done;
    }
    const ssize_t put = write(fd, data + done, chunk);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
}

}  // namespace tb
