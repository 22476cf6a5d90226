// Record files as CSV and back: a header row of "record" and the field
// names, then one row per record (RFC 4180, CRLF line ends). The books
// tool's dump writes it; the demo generator and the tests write record
// files from it, through the same layouts.
#pragma once

#include <istream>
#include <span>
#include <stdexcept>
#include <string>

#include "formats/catalogue.h"
#include "storage/record.h"

namespace tb {

// CSV that cannot be written as records: the message says where and why.
struct CsvError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The header row, its line end included.
std::string csv_header(const FileKind& kind);
// One record's fields, each after a comma, without the record number or
// the line end. Texts are UTF-8 without their padding; a text a
// spreadsheet would take for a formula starts with an apostrophe.
std::string csv_fields(const Record& record, const FileKind& kind);

// A text cell as the dump writes it (the text in UTF-8): a leading
// apostrophe where a spreadsheet would run it, then quoted as CSV needs.
// unguarded_text takes the apostrophe off again.
std::string csv_text_cell(const std::string& text);
std::string unguarded_text(std::string cell);
// A number cell: the shortest decimal that reads back the same.
std::string csv_number_cell(double value);

// Writes path afresh from the CSV: each row is one record, numbered by its
// "record" column when the header has one, else 1, 2, 3... A field the
// header does not name is blank (texts) or 0. Returns the records written.
long write_records_from_csv(std::istream& csv, const std::string& path, const FileKind& kind);

}  // namespace tb
