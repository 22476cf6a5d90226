// The CSV tallybook import reads: a plain file no larger than any table's
// CSV can be, read through the file layer.
#pragma once

#include <optional>
#include <string>

#include "books/book_files.h"
#include "formats/table_number.h"
#include "formats/text_file_rules.h"

namespace tb::books {

// The largest CSV any table comes from, as dump writes it or a
// spreadsheet saves it: as many rows as the longest table holds (100
// classes or contractors) and its header, each with room for six cells
// (CONTRACT's count, the most) of the widest text a table holds (79
// characters, in UTF-8 three bytes each at most: every character of the PC
// character set takes three at most), quoted, guarded by a leading ' and
// with its comma; CR LF, and a byte order mark. No table's row comes near
// it: company's five texts, or a class's or bank's numbers written out in
// full (a double in fixed notation is at most 327 characters). About 143
// KiB: a larger file holds rows no table can take.
inline constexpr long long kMostTableCsvColumns = 6;
inline constexpr long long kWidestTableCsvCell = static_cast<long long>(kMaxTextColumns) * 3 + 3 + 1;
inline constexpr long long kLargestTableCsv =
    (kLargestTableNumber + 1) * (kMostTableCsvColumns * kWidestTableCsvCell + 2) + 3;

// The file's bytes; nothing, with the reason on run.err, when it is not a
// plain file (a directory, FIFO or device: refused before anything is
// read, as a data file is), cannot be read, or is larger than any table.
std::optional<std::string> ReadTableCsv(BooksRun& run, const std::string& path);

}  // namespace tb::books
