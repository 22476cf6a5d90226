/*
 * Turns records into CSV cells and CSV into a record file, both driven by the field list of a
 * FileKind. For output, FieldValue picks the form of a cell by the field's encoding, and texts are
 * guarded and then quoted. For input, ReadCsv splits the whole stream into rows, the header row is
 * matched to fields, and each later row is set into the file's one record buffer and written.
 * Input that does not fit is reported by throwing CsvError.
 */
#include "formats/record_csv.h"

#include <charconv>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <vector>

#include "formats/cp437_text.h"
#include "storage/file_system.h"
#include "storage/record_file.h"
#include "storage/settings.h"

namespace tb {
namespace {

// The shortest decimal that reads back as the same number, never in
// exponent form.
template <typename Number>
std::string Decimal(Number value) {
  // Fixed form is long at the extremes: the tiniest doubles need over 320 characters, which still
  // fit here.
  char text[512];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return "0";
  return std::string(text, result.ptr);
}

// RFC 4180: a field holding a comma, a quote or a line end is quoted, with
// its quotes doubled.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// A text that a spreadsheet would run as a formula is guarded the standard
// way, with a leading apostrophe; numbers are written as numbers.
std::string GuardedText(std::string text) {
  if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos)
    text.insert(0, 1, '\'');
  return text;
}

std::string FieldValue(const Record& record, const Field& field) {
  switch (field.encoding) {
    case Encoding::kText:
    // Guarding comes before quoting so that the apostrophe lands inside the quotes: =A1,B2 becomes
    // "'=A1,B2".
    case Encoding::kFlag: return CsvField(GuardedText(field_text(record, field)));
    case Encoding::kByte: return std::to_string(record.GetByte(field));
    case Encoding::kInt16: return std::to_string(record.GetInt16(field));
    case Encoding::kSingle: return Decimal(record.GetSingle(field));
    case Encoding::kDouble: return Decimal(record.GetDouble(field));
  }
  return {};
}

using Row = std::vector<std::string>;

// RFC 4180 rows: quoted fields may hold commas, quotes (doubled) and line
// ends; CR LF and LF both end a row.
std::vector<Row> ReadCsv(std::istream& in) {
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  std::vector<Row> rows;
  Row row;
  std::string field;
  bool quoted = false;
  bool row_started = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // The doubled quote must be tested before the single one, which would end the field: "a""b"
      // reads as a"b.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
      continue;
    }
    // Set by any character outside quotes and reset at a line end. It tells a last row without a
    // line end, which must still be added, from a text that ended with one, which must not yield
    // an extra empty row.
    row_started = true;
    if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      // A moved-from string has unspecified contents, so it is cleared before it collects the next
      // field.
      field.clear();
    } else if (c == '\n' || c == '\r') {
      // CR LF is consumed as one line end; otherwise the LF would add an empty row of its own.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      row_started = false;
    } else {
      field += c;
    }
  }
  if (quoted) throw CsvError("the CSV ends inside a quoted field");
  if (row_started) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

double Number(const std::string& text, long row) {
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must take up the whole cell: "12x" stops early and " 12" does not start, as
  // from_chars skips no blanks.
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    throw CsvError("row " + std::to_string(row) + ": '" + text + "' is not a number");
  }
  return value;
}

std::string cp437_text(const std::string& utf8) {
  auto bytes = cp437_from_utf8(utf8);
  if (!bytes) throw CsvError("'" + utf8 + "' has a character the PC character set lacks");
  return *bytes;
}

void SetField(Record& record, const Field& field, const std::string& value, long row) {
  switch (field.encoding) {
    case Encoding::kText:
    case Encoding::kFlag: {
      const std::string bytes = cp437_text(value);
      // The width is compared with the converted bytes, not the UTF-8 ones: an é takes two bytes
      // in the CSV but one in the record.
      if (bytes.size() > static_cast<size_t>(field.width)) {
        throw CsvError("row " + std::to_string(row) + ": '" + value + "' is longer than " +
                       std::string(field.name));
      }
      record.SetText(field, bytes);
      break;
    }
    case Encoding::kByte: record.SetByte(field, Number(value, row)); break;
    case Encoding::kInt16: record.SetInt16(field, Number(value, row)); break;
    case Encoding::kSingle: record.SetSingle(field, Number(value, row)); break;
    case Encoding::kDouble: record.SetDouble(field, Number(value, row)); break;
  }
}

}  // namespace

std::string csv_text_cell(const std::string& text) { return CsvField(GuardedText(text)); }

std::string unguarded_text(std::string cell) {
  // The apostrophe goes only when a character that GuardedText guards follows it: '=x becomes =x,
  // while 'tis keeps its own.
  if (cell.size() >= 2 && cell[0] == '\'' &&
      std::string_view("=+-@\t\r").find(cell[1]) != std::string_view::npos)
    cell.erase(0, 1);
  return cell;
}

std::string csv_number_cell(double value) { return Decimal(value); }

std::string csv_header(const FileKind& kind) {
  std::string header = "record";
  for (const Field& field : kind.fields) header += "," + std::string(field.name);
  return header + "\r\n";
}

std::string csv_fields(const Record& record, const FileKind& kind) {
  std::string row;
  for (const Field& field : kind.fields) row += ',' + FieldValue(record, field);
  return row;
}

long write_records_from_csv(std::istream& csv, const std::string& path, const FileKind& kind) {
  // Parsing and the header checks come before the old file is removed, so a CSV that fails them
  // throws with that file untouched.
  const std::vector<Row> rows = ReadCsv(csv);
  if (rows.empty()) throw CsvError("the CSV has no header row");
  // Column k is field columns[k], or the record number when null.
  std::vector<const Field*> columns;
  for (const std::string& name : rows[0]) {
    if (name == "record") {
      columns.push_back(nullptr);
      continue;
    }
    const Field* found = nullptr;
    for (const Field& field : kind.fields) {
      if (field.name == name) found = &field;
    }
    if (found == nullptr) throw CsvError("no field '" + name + "' in " + std::string(kind.name) + " records");
    columns.push_back(found);
  }

  // The storage layer takes directory and name apart: "out/CARLOG" gives "out" and "CARLOG", and a
  // bare name means the current directory.
  const auto slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Nothing of an older file may be left past the new records.
  std::error_code ignored;
  std::filesystem::remove(dir + "/" + name, ignored);
  RecordFile file = RecordFile::Open(HostFileAccess(), SettingsForDirectory(dir), name, kind.record_length);
  // This is a reference to the file's own buffer: what SetField puts into it is what file.Write
  // stores.
  Record& record = file.Buffer();
  long written = 0;
  for (size_t r = 1; r < rows.size(); ++r) {
    const Row& row = rows[r];
    // Rows are counted from 1 with the header as row 1, so rows[1] is reported as row 2. A quoted
    // line end does not add to the count.
    const long row_number = static_cast<long>(r) + 1;
    if (row.size() != columns.size()) {
      throw CsvError("row " + std::to_string(row_number) + " has " + std::to_string(row.size()) +
                     " fields, the header " + std::to_string(columns.size()));
    }
    // The buffer still holds the previous row. Without this reset, a field the header does not
    // name would carry over from one record to the next.
    record.Clear();
    for (const Field& field : kind.fields) {
      if (field.encoding == Encoding::kText) record.SetText(field, "");
    }
    long number = written + 1;
    // Cells are applied in header order, so when a column is named twice the later cell wins.
    for (size_t k = 0; k < columns.size(); ++k) {
      if (columns[k] != nullptr) {
        SetField(record, *columns[k], row[k], row_number);
      } else {
        const double n = Number(row[k], row_number);
        // The range is tested first so that the cast is made on a value a long can hold; the cast
        // back then catches fractions, as 2.5 becomes 2 and differs.
        if (n < 1 || n > 1e9 || n != static_cast<double>(static_cast<long>(n))) {
          throw CsvError("row " + std::to_string(row_number) + ": record number " + row[k] +
                         " is not 1 or more");
        }
        number = static_cast<long>(n);
      }
    }
    // Written only once every cell of the row has been accepted, so a row that throws leaves no
    // half-filled record.
    file.Write(number);
    ++written;
  }
  return written;
}

}  // namespace tb
