// TRANSACT as the books tool reads it: the ledger's record count, each
// record's figures with what makes it unsound, the book's precision and the
// balance rules by kind.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "book/book_entries.h"
#include "books/book_files.h"
#include "formats/transact.h"
#include "storage/settings.h"

namespace tb::books {

class TransactBook {
 public:
  // name: "TRANSACT", "B:TRANSACT" or "C:TRANSACT". The file is read under
  // a shared lock while the book is open.
  TransactBook(const FileAccess& files, const Settings& settings, std::string_view name);

  // The ledger's max_record: the whole records, less a last one whose month
  // is 0 (a record not in use).
  long Records() const { return records_; }
  bool LastRecordUnused() const { return last_unused_; }
  // Bytes of a partial record after the whole ones.
  long TrailingBytes() const { return file_.TrailingBytes(); }
  long WholeRecords() const { return file_.RecordCount(); }

  // The book's precision in decimal places: the most any amount of records
  // 1 to Records() has, at least kFewestPlaces, at most kMostPlaces. Reads
  // the amounts once, on the first call.
  int Places();
  // Record n's figures, amounts at the book's precision.
  BookEntry Entry(long n);
  // The book's file, under the shared lock.
  RecordFile& File() { return file_.File(); }
  // Record n as read by the last Entry or Read.
  const Record& Read(long n) { return file_.Read(n); }
  // Records n, n + 1, ... (at most `most`, their number in `count`) for a
  // walk that only looks; valid until the next read.
  const uint8_t* PeekRun(long n, long most, long& count) { return file_.PeekRun(n, most, count); }

 private:
  BookFile file_;
  long records_ = 0;
  bool last_unused_ = false;
  int places_ = -1;
};

}  // namespace tb::books
