// The line printer: a device or a file, opened for appending at the first
// line printed, or a print command ("|lp -d Office") that takes each
// printout as one print job. Whole lines are buffered and written when the
// buffer fills, when the program waits for a key and when a printout ends.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "console/print_command.h"
#include "console/print_target.h"
#include "storage/file_system.h"

namespace tb {

// The lines buffered and not yet written, as a signal handler sees them.
struct PendingPrinterLines {
  std::atomic<int> fd{-1};
  std::atomic<bool> pipe{false};
  // The program's own write of the buffer is under way.
  std::atomic<bool> writing{false};
  // Bytes of whole lines at the start of data.
  std::atomic<size_t> whole{0};
  const char* data = nullptr;
};

// Where a printout's end stands while its command keeps it waiting.
enum class CommandWait {
  kBegun,    // the end has waited about a second
  kGoingOn,  // asked every few milliseconds: true stops the command
  kEnded,    // the command finished by itself
  kStopped,  // the command was stopped
};
// Told what the end of a printout waits for; its answer counts at kGoingOn.
using CommandWaitNotice = std::function<bool(CommandWait)>;

class Printer : public PrintTarget {
 public:
  static constexpr size_t kBufferSize = size_t{64} * 1024;

  // files: the program's file layer (the host's when null). log_path: where
  // a print command's own output goes (discarded when empty).
  explicit Printer(std::string path, FileAccess* files = nullptr, std::string log_path = {});
  // Writes what is buffered and ends a print job; a failure now is not
  // reported (the program is ending).
  ~Printer() override;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // A NUL byte prints as a blank.
  void Write(std::string_view bytes) override;
  // Fails with "DEVICE UNAVAILABLE " when the printer cannot be opened (or
  // the command started), and "DEVICE FAULT " when the buffer is full and
  // cannot be written.
  void EndLine() override;
  int Column() const override { return static_cast<int>(line_.size()) + 1; }

  // Writes the buffered lines. A write that fails is "DEVICE FAULT "; for a
  // command, its report once it has ended.
  void Flush();
  // The printout is complete: the lines are written and a command's job is
  // ended (its input closed, the command waited for). A command that failed
  // is "DEVICE FAULT ", one that could not run "DEVICE UNAVAILABLE ". A
  // device or file stays open, and a begun line stays.
  void EndPrintout();
  // Ends the printout and closes the device; the next line opens it again.
  // A line begun and not ended is dropped.
  void Close();
  // As Close, after another failure: a fault now is not reported, the
  // report shown is of the first one.
  void CloseAfterFailure();
  void SetPath(std::string path);
  // Without one, the end of a printout waits for its command as long as it
  // runs.
  void SetCommandWaitNotice(CommandWaitNotice notice) { command_wait_ = std::move(notice); }

 private:
  bool IsCommand() const { return !path_.empty() && path_[0] == '|'; }
  void Open();
  // 0 or the errno of the write.
  int WriteOut(const char* data, size_t size);
  // Ends the command's job; its report code, 0 when it did its work or
  // was stopped at the user's word.
  int EndJob();
  // Waits for the command, telling command_wait_; its exit status.
  int AwaitCommand();
  // Until ready answers true (asked with how long it may wait): quietly
  // for about a second, then with command_wait_ told. False when the user
  // stopped the command instead.
  bool WaitForCommand(const std::function<bool(std::chrono::milliseconds)>& ready);
  // Until the command's input takes more; false when it was stopped.
  bool WaitForRoom();
  void EndStoppedPrintout();
  // Drops everything after a failed write and fails with its report.
  [[noreturn]] void FailWrite();
  void Forget();

  std::string path_;
  FileAccess* files_ = nullptr;
  std::string log_path_;
  FileSystem* system_ = nullptr;  // the layer the open file came from
  std::string line_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  int file_ = -1;
  PrintJob job_;
  CommandWaitNotice command_wait_;
  // The command was stopped in the middle of the printout: its other lines
  // are dropped until it ends.
  bool stopped_ = false;
  bool regular_ = false;  // a plain file: its writes never wait long
  bool pipe_ = false;     // a pipe or socket: a write may raise SIGPIPE
  PendingPrinterLines pending_;
};

// For a handler of a signal that ends the program: writes the whole lines
// buffered for the printer and not yet written, so that the paper ends on
// a whole line. Async-signal-safe.
void WritePendingPrinterLines();

}  // namespace tb
