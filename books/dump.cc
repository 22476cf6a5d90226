/*
 * Writes a file of fixed-length records as CSV, led by the record number, with columns and value
 * formats taken from the field table of the chosen kind. FindFileKind picks a kind from a file's
 * name, and dump_file reads record by record through BookFile and sends each value through
 * FieldValue. Rows go to out, remarks about the file to err, so the CSV stays free of messages.
 */
#include "books/dump.h"

#include <array>
#include <charconv>
#include <system_error>

#include "formats/accounts.h"
#include "formats/arap.h"
#include "formats/carlog.h"
#include "formats/contract.h"
#include "formats/dbcr.h"
#include "formats/invent.h"
#include "formats/payck.h"
#include "formats/trans.h"
#include "formats/transact.h"

namespace tb::books {
namespace {

const std::array<FileKind, 9> kKinds{{
    {"TRANSACT", transaction_layout::kLength, transaction_layout::kFields},
    {"CONTRACT", contract_layout::kLength, contract_layout::kFields},
    {"CARLOG", car_log_layout::kLength, car_log_layout::kFields},
    {"Payck", payroll_layout::kLength, payroll_layout::kFields},
    {"trans", trans_layout::kLength, trans_layout::kFields},
    {"dbcr", dbcr_layout::kLength, dbcr_layout::kFields},
    {"INVENT", invent_layout::kLength, invent_layout::kFields},
    {"accounts", accounts_layout::kLength, accounts_layout::kFields},
    {"arap", arap_layout::kLength, arap_layout::kFields},
}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The shortest decimal that reads back as the same number, never in
// exponent form.
template <typename Number>
std::string Decimal(Number value) {
  // Fixed notation can be long: the largest double has 309 digits before the point, the smallest
  // more than 320 places after it.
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
  // Only the first character counts. The guard goes on before the quoting, so =A1,B becomes
  // "'=A1,B" with the apostrophe inside the quotes.
  if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos)
    text.insert(0, 1, '\'');
  return text;
}

std::string FieldValue(const Record& record, const Field& field) {
  switch (field.encoding) {
    case Encoding::kText:
    case Encoding::kFlag: return CsvField(GuardedText(FieldText(record, field)));
    case Encoding::kByte: return std::to_string(record.GetByte(field));
    case Encoding::kInt16: return std::to_string(record.GetInt16(field));
    case Encoding::kSingle: return Decimal(record.GetSingle(field));
    case Encoding::kDouble: return Decimal(record.GetDouble(field));
  }
  return {};
}

// The file name without a directory or drive.
std::string_view BaseName(std::string_view file) {
  const auto slash = file.find_last_of('/');
  if (slash != std::string_view::npos) return file.substr(slash + 1);
  // "B:TRANSACT" gives "TRANSACT".
  if (file.size() >= 2 && file[1] == ':') return file.substr(2);
  return file;
}

}  // namespace

std::span<const FileKind> FileKinds() { return kKinds; }

const FileKind* FindFileKind(std::string_view name) {
  name = BaseName(name);
  // An exact name wins; the second pass then lets "transact" find TRANSACT.
  for (const FileKind& kind : kKinds) {
    if (kind.name == name) return &kind;
  }
  for (const FileKind& kind : kKinds) {
    if (SameIgnoringCase(kind.name, name)) return &kind;
  }
  return nullptr;
}

int dump_file(BooksRun& run, std::string_view file, const FileKind& kind) {
  run.file = std::string(file);
  // Compares addresses, so kind must be a row of kKinds; a copy of the right row would still bring
  // the warning.
  if (const FileKind* named = FindFileKind(file); named != nullptr && named != &kind) {
    run.err << "tallybook: warning: " << file << " is read as " << kind.name << " records ("
            << kind.record_length << " bytes), not as the " << named->name << " records ("
            << named->record_length << " bytes) its name says\n";
  }
  BookFile reader(run.access, DataFilePath(run.settings, file), kind.record_length);
  std::ostream& out = run.out;
  out << "record";
  for (const Field& field : kind.fields) out << ',' << field.name;
  out << "\r\n";
  // The row of a record of zero bytes, after its number: a hole in a sparse
  // file is millions of them.
  std::string zero_row;
  {
    // Built through FieldValue like other rows, so the shortcut below prints the same text as
    // formatting each field would.
    Record zero(kind.record_length);
    for (const Field& field : kind.fields) zero_row += ',' + FieldValue(zero, field);
    zero_row += "\r\n";
  }
  long zero_first = 0;
  long zero_last = 0;
  // Reports a finished run of two or more: 5 to 9 is 5 records. A single zero record brings no
  // message. Zero in zero_last means no run is open, which works because records count from 1.
  const auto end_zero_run = [&] {
    if (zero_last > zero_first) {
      run.err << "tallybook: " << file << ": records " << zero_first << " to " << zero_last << " ("
              << zero_last - zero_first + 1 << " records) hold only zero bytes\n";
    }
    zero_last = 0;
  };
  const long count = reader.RecordCount();
  // Stops once out has failed, rather than format the rest of a long file for nothing.
  for (long n = 1; n <= count && out; ++n) {
    const Record& record = reader.Read(n);
    out << n;
    if (AllZero(record)) {
      out << zero_row;
      if (zero_last == 0) zero_first = n;
      zero_last = n;
      continue;
    }
    end_zero_run();
    for (const Field& field : kind.fields) out << ',' << FieldValue(record, field);
    out << "\r\n";
  }
  // A run that reaches the last record has no later record to close it.
  end_zero_run();
  if (reader.TrailingBytes() > 0) {
    run.err << "tallybook: " << file << ": " << reader.TrailingBytes()
            << (reader.TrailingBytes() == 1 ? " byte" : " bytes") << " after record " << count
            << " are not a whole record (" << kind.name << " records are " << kind.record_length
            << " bytes)\n";
    // The whole records have been written by now; the status alone tells a script that bytes were
    // left over.
    return 1;
  }
  return 0;
}

}  // namespace tb::books
