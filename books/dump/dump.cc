/*
 * Turns a record file into CSV in one pass, holding one record at a time, while remarks on odd
 * content go to run.err and leave the rows as they are.
 */
#include "books/dump/dump.h"

#include "formats/record_csv.h"

namespace tb::books {

int DumpFile(BooksRun& run, std::string_view file, const FileKind& kind) {
  run.file = std::string(file);
  // A file name that matches no kind, or the kind given, passes silently. A mismatch only warns:
  // the given kind still sets the layout.
  if (const FileKind* named = find_file_kind(file); named != nullptr && named != &kind) {
    run.err << "tallybook: warning: " << file << " is read as " << kind.name << " records ("
            << kind.record_length << " bytes), not as the " << named->name << " records ("
            << named->record_length << " bytes) its name says\n";
  }
  BookFile reader(run.access, DataFilePath(run.settings, file), kind.record_length);
  std::ostream& out = run.out;
  out << csv_header(kind);
  // The row of a record of zero bytes, after its number: a hole in a sparse
  // file is millions of them.
  const std::string zero_row = csv_fields(Record(kind.record_length), kind) + "\r\n";
  long zero_first = 0;
  long zero_last = 0;
  // A zero_last of 0 means no run is open, since records count from 1. A lone zero record is not
  // reported; records 5 to 9 are, as 9 - 5 + 1 = 5 records.
  const auto end_zero_run = [&] {
    if (zero_last > zero_first) {
      run.err << "tallybook: " << file << ": records " << zero_first << " to " << zero_last << " ("
              << zero_last - zero_first + 1 << " records) hold only zero bytes\n";
    }
    zero_last = 0;
  };
  const long count = reader.RecordCount();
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
    out << csv_fields(record, kind) << "\r\n";
  }
  // A run that reaches the last record has no later record to end it.
  end_zero_run();
  if (reader.TrailingBytes() > 0) {
    run.err << "tallybook: " << file << ": " << reader.TrailingBytes()
            << (reader.TrailingBytes() == 1 ? " byte" : " bytes") << " after record " << count
            << " are not a whole record (" << kind.name << " records are " << kind.record_length
            << " bytes)\n";
    return 1;
  }
  return 0;
}

}  // namespace tb::books
