// The line printer: a device or a file, opened for appending at the first
// line printed. Lines are written whole and flushed at each line end.
#pragma once

#include "console/source_location.h"
#include <string>
#include <string_view>

#include "console/print_target.h"

namespace tb {

class Printer : public PrintTarget {
 public:
  explicit Printer(std::string path) : path_(std::move(path)) {}
  ~Printer() override;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Fails with "DEVICE UNAVAILABLE " when the printer cannot be opened and
  // "DEVICE FAULT " when a line cannot be written.
  void Write(std::string_view bytes) override;
  void EndLine() override;
  int Column() const override { return static_cast<int>(line_.size()) + 1; }

  // Closes the device; the next line opens it again. A line begun and not
  // ended is dropped.
  void Close();
  void SetPath(std::string path);

 private:
  void Open();
  std::string path_;
  std::string line_;
  int fd_ = -1;
  bool pipe_ = false;  // a pipe or socket: a write may raise SIGPIPE
};

}  // namespace tb
