/*
 * Builds a file of fixed-length records from CSV text whose header row names the fields. The whole
 * input is split into rows first and the header matched against the layout; only then is the old
 * file removed, and each row is encoded into the file's one buffer and written. Input that does
 * not fit ends in a DemoError.
 */
#include "demo/tool/record_csv.h"

#include <charconv>
#include <iterator>

#include "console/record_file.h"
#include "console/settings.h"
#include "demo/tool/company.h"
#include "demo/tool/description.h"

namespace tb::demo {
namespace {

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
      // The doubled quote is tested before the closing one: "a""b" gives a"b, where the other
      // order would end the quoted part at the first of the pair.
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
    row_started = true;
    if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      // With this false, a line end at the close of the text adds no empty row, while a last row
      // without a line end is still kept after the loop.
      row_started = false;
    } else {
      field += c;
    }
  }
  if (quoted) throw DemoError("the CSV ends inside a quoted field");
  if (row_started) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

// The whole text has to be a number as from_chars reads it: "12 " and "+5" are refused, and so is
// an empty cell.
double Number(const std::string& text, long row) {
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    throw DemoError("row " + std::to_string(row) + ": '" + text + "' is not a number");
  }
  return value;
}

void SetField(Record& record, const Field& field, const std::string& value, long row) {
  switch (field.encoding) {
    case Encoding::kText:
    case Encoding::kFlag: {
      const std::string bytes = Cp437Text(value);
      if (bytes.size() > static_cast<size_t>(field.width)) {
        throw DemoError("row " + std::to_string(row) + ": '" + value + "' is longer than " +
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

long WriteRecordsFromCsv(std::istream& csv, const std::string& path, const books::FileKind& kind) {
  const std::vector<Row> rows = ReadCsv(csv);
  if (rows.empty()) throw DemoError("the CSV has no header row");
  // Column k is field columns[k], or the record number when null.
  std::vector<const Field*> columns;
  // A header that does not match throws here, before RemoveOld, so an existing file stays as it
  // was.
  for (const std::string& name : rows[0]) {
    if (name == "record") {
      columns.push_back(nullptr);
      continue;
    }
    const Field* found = nullptr;
    for (const Field& field : kind.fields) {
      if (field.name == name) found = &field;
    }
    if (found == nullptr)
      throw DemoError("no field '" + name + "' in " + std::string(kind.name) + " records");
    columns.push_back(found);
  }

  const auto slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  RemoveOld(dir, name);
  RecordFile file = RecordFile::Open(HostFileAccess(), SettingsForDirectory(dir), name, kind.record_length);
  Record& record = file.Buffer();
  long written = 0;
  for (size_t r = 1; r < rows.size(); ++r) {
    const Row& row = rows[r];
    // The header is row 1, so r = 1 is reported as row 2. These are CSV rows, not lines of text: a
    // quoted field may span several lines.
    const long row_number = static_cast<long>(r) + 1;
    if (row.size() != columns.size()) {
      throw DemoError("row " + std::to_string(row_number) + " has " + std::to_string(row.size()) +
                      " fields, the header " + std::to_string(columns.size()));
    }
    record.Clear();
    // Gives text fields that have no column the form SetText has for an empty text, in place of
    // what Clear leaves.
    for (const Field& field : kind.fields) {
      if (field.encoding == Encoding::kText) record.SetText(field, "");
    }
    // Without a record column the rows become records 1, 2, 3 and so on; a record column overrides
    // this.
    long number = written + 1;
    for (size_t k = 0; k < columns.size(); ++k) {
      if (columns[k] != nullptr) {
        SetField(record, *columns[k], row[k], row_number);
      } else {
        const double n = Number(row[k], row_number);
        // The bounds come first, so that the cast to long stays in range; the cast and back then
        // shows up fractions, as 2.5 returns as 2.
        if (n < 1 || n > 1e9 || n != static_cast<double>(static_cast<long>(n))) {
          throw DemoError("row " + std::to_string(row_number) + ": record number " + row[k] +
                          " is not 1 or more");
        }
        number = static_cast<long>(n);
      }
    }
    file.Write(number);
    ++written;
  }
  // Counts the rows written, not the highest record: rows for records 5 and 9 give 2.
  return written;
}

}  // namespace tb::demo
