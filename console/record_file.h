// Random-access files of fixed-length records numbered from 1, no header.
#pragma once

#include "console/source_location.h"
#include <string>
#include <string_view>
#include <vector>

#include "console/record.h"
#include "console/settings.h"

namespace tb {

// The host path of a file name as the programs give it: a bare name is in
// the data directory, "B:NAME" and "C:NAME" in the drive directories. A
// drive directory that does not exist fails with "DISK NOT READY ".
std::string HostPath(const Settings& settings, std::string_view name,
                     SourceLocation where = SourceLocation::current());

class RecordFile {
 public:
  // Opens for reading and writing; a missing file is created empty.
  static RecordFile Open(const Settings& settings, std::string_view name, int record_length,
                         SourceLocation where = SourceLocation::current());
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  // Whole part of (file length / record length).
  long RecordCount(SourceLocation where = SourceLocation::current()) const;
  // Fills the buffer with record n (from 1); bytes at or past the end read
  // as zero. n below 1 fails with "BAD RECORD NUMBER ".
  Record& Read(long n, SourceLocation where = SourceLocation::current());
  // Stores the buffer as record n, straight to the file. An append that
  // fails leaves the file at its old length.
  void Write(long n, SourceLocation where = SourceLocation::current());

  Record& Buffer() { return buffer_; }
  const std::string& Name() const { return name_; }
  int RecordLength() const { return buffer_.Length(); }
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  RecordFile(int fd, std::string name, int record_length);
  // Byte offset of record n; fails for n below 1, for an offset past what
  // the host can address, and on a closed file.
  long long OffsetOf(long n, SourceLocation where) const;
  int fd_ = -1;
  std::string name_;
  Record buffer_;
  // Read-ahead block: every read sees every write before it.
  std::vector<uint8_t> block_;
  long long block_start_ = -1;
  // The file ended inside the block: reads past its end within the block's
  // window are zeros without asking the file again.
  bool block_reaches_end_ = false;
};

}  // namespace tb
