// tallybook dump: any of the system's record files as CSV.
#pragma once

#include <string_view>

#include "books/book_files.h"
#include "formats/catalogue.h"

namespace tb::books {

// Writes the file as CSV (RFC 4180, CRLF line ends) on run.out: a header row
// of "record" and the field names, then one row per whole record. Returns
// 0, or 1 when a partial record follows the whole ones (named on run.err).
int DumpFile(BooksRun& run, std::string_view file, const FileKind& kind);

}  // namespace tb::books
