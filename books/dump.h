// tallybook dump: any of the system's record files as CSV.
#pragma once

#include <span>
#include <string_view>

#include "books/book_files.h"
#include "console/record.h"

namespace tb::books {

// A record file kind: its file name and layout.
struct FileKind {
  std::string_view name;
  int record_length;
  std::span<const Field> fields;
};

// The kinds, by the file names the suite gives them.
std::span<const FileKind> FileKinds();
// The kind of that name: exact, else ignoring case; nothing when unknown.
const FileKind* FindFileKind(std::string_view name);

// Writes the file as CSV (RFC 4180, CRLF line ends) on run.out: a header row
// of "record" and the field names, then one row per whole record. Returns
// 0, or 1 when a partial record follows the whole ones (named on run.err).
int dump_file(BooksRun& run, std::string_view file, const FileKind& kind);

}  // namespace tb::books
