// What the books tool shares between its commands: the data files opened
// for reading only, the texts of the PC character set as UTF-8, amounts as
// exact decimals, and the names of banks, classes and contractors.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "book/decimal_amounts.h"
#include "book/name_tables.h"
#include "formats/cp437_text.h"
#include "storage/record.h"
#include "storage/record_file.h"
#include "storage/settings.h"
#include "storage/source_location.h"

namespace tb::books {

// The host path of a file named on the command line: a name with a slash is
// a path as given; any other is a data file name, with an optional drive.
std::string DataFilePath(const Settings& settings, std::string_view name,
                         SourceLocation where = SourceLocation::current());

// A record file of the data opened for reading only (the books tool never
// changes the data, never creates a file and reads a write-protected one as
// well), and held under a shared lock until it closes: another desk's save
// ends before the file is read, and none starts while it is read, so no
// half-written record is ever seen. "FILE NOT FOUND " for a missing file;
// "PATH/FILE ACCESS ERROR " for anything that is not a plain file.
class BookFile {
 public:
  BookFile(const FileAccess& files, const std::string& path, int record_length,
           SourceLocation where = SourceLocation::current());
  BookFile(const BookFile&) = delete;
  BookFile& operator=(const BookFile&) = delete;

  // Taken once, under the lock, so they hold for the whole command.
  long RecordCount() const { return records_; }
  long TrailingBytes() const { return trailing_; }
  int RecordLength() const { return file_.RecordLength(); }
  // Record n (from 1); bytes past the end read as zero.
  // The file itself, under the lock, for a reader of the book's rules.
  RecordFile& File() { return file_; }
  const Record& Read(long n, SourceLocation where = SourceLocation::current()) {
    return file_.Read(n, where);
  }
  // Record n's bytes (RecordLength() of them), as Read gives them, without
  // copying them out of the read-ahead block; valid until the next read.
  const uint8_t* Peek(long n, SourceLocation where = SourceLocation::current()) {
    long count = 0;
    return file_.PeekRun(n, 1, count, where);
  }
  // Records n, n + 1, ... straight from the read-ahead block, as
  // RecordFile::PeekRun gives them.
  const uint8_t* PeekRun(long n, long most, long& count, SourceLocation where = SourceLocation::current()) {
    return file_.PeekRun(n, most, count, where);
  }

 private:
  RecordFile file_;
  FileLock lock_;
  long records_ = 0;
  long trailing_ = 0;
};

// True when every byte of the record is zero: space never written.
bool AllZero(const Record& record);
using tb::AllZero;

// The text without its leading and trailing blanks.
std::string Trimmed(std::string_view text);

// Contractor names from CONTRACT (records 1 to 100, as stored); a missing
// CONTRACT gives none and is not created.
void LoadContractorNames(const FileAccess& files, const Settings& settings, ContractorNames& names);

}  // namespace tb::books

namespace tb::books {

// One run of the books tool: where the files are, where results and
// messages go, and the file being read (named when a failure ends the run).
struct BooksRun {
  // Its own file access says on err when a read waits for another desk's
  // save, naming the file being read.
  BooksRun(Settings run_settings, std::ostream& run_out, std::ostream& run_err);
  BooksRun(const BooksRun&) = delete;
  BooksRun& operator=(const BooksRun&) = delete;

  FileAccess access;
  Settings settings;
  std::ostream& out;
  std::ostream& err;
  std::string file;
};

}  // namespace tb::books
