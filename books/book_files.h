// What the books tool shares between its commands: the data files opened
// for reading only, the texts of the PC character set as UTF-8, amounts as
// exact decimals, and the names of banks, classes and contractors.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/record.h"
#include "console/settings.h"
#include "console/source_location.h"
#include "ledger/reference_tables.h"

namespace tb::books {

// The data directory and drives for --dir DIR: the drives follow
// TALLYBOOK_DRIVE_B and TALLYBOOK_DRIVE_C, else DIR/B and DIR/C.
Settings SettingsForBooks(std::string_view dir);

// The host path of a file named on the command line: a name with a slash is
// a path as given; any other is a data file name, with an optional drive.
std::string DataFilePath(const Settings& settings, std::string_view name,
                         SourceLocation where = SourceLocation::current());

// A record file opened for reading only: the books tool never changes the
// data, never creates a file and reads a write-protected one as well. Its
// length is taken once, at opening.
class RecordReader {
 public:
  // "FILE NOT FOUND " for a missing file; "PATH/FILE ACCESS ERROR " for
  // anything that is not a plain file (a directory, a pipe, a device).
  static RecordReader Open(const std::string& path, int record_length,
                           SourceLocation where = SourceLocation::current());
  RecordReader(RecordReader&& other) noexcept;
  RecordReader& operator=(RecordReader&&) = delete;
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;
  ~RecordReader();

  // Whole records in the file.
  long RecordCount() const { return static_cast<long>(size_ / record_length_); }
  // Bytes after the last whole record (a partial record), 0 when none.
  long TrailingBytes() const { return static_cast<long>(size_ % record_length_); }
  int RecordLength() const { return record_length_; }
  // Record n (from 1); bytes past the end read as zero.
  const Record& Read(long n, SourceLocation where = SourceLocation::current());

 private:
  RecordReader(int fd, long long size, int record_length);
  int fd_;
  long long size_;
  int record_length_;
  Record record_;
  std::vector<uint8_t> block_;
  long long block_start_ = -1;
};

// The bytes of the PC character set (code page 437) as UTF-8. A zero byte
// becomes a blank.
std::string Utf8FromCp437(std::string_view bytes);
// All of a text field as UTF-8, with its padding (trailing blanks and zero
// bytes) cut.
std::string FieldText(const Record& record, const Field& field);
// The text without its leading and trailing blanks.
std::string Trimmed(std::string_view text);

// Amounts are compared and written in millionths of a dollar, exactly, so
// that the books tool and hledger (which adds decimals exactly) agree. Only
// magnitudes below this many dollars are sound; the ledger's fields hold
// far less.
inline constexpr double kLargestAmount = 1e12;
// The amount in millionths, or nothing when it is out of range.
std::optional<long long> Micros(double dollars);
// Millionths as a decimal with at least two places: -500.00, 12.345.
std::string DecimalFromMicros(long long micros);

// Contractor names from CONTRACT (records 1 to 100, as stored); a missing
// CONTRACT gives none and is not created.
void LoadContractorNames(const Settings& settings, ReferenceTables& tables);

}  // namespace tb::books

namespace tb::books {

// One run of the books tool: where the files are, where results and
// messages go, and the file being read (named when a failure ends the run).
struct BooksRun {
  Settings settings;
  std::ostream& out;
  std::ostream& err;
  std::string file;
};

}  // namespace tb::books
