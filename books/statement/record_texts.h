// The date, description and payee of the TRANSACT records the statement's
// report names, read again for them alone once the matching is done.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/book_files.h"

namespace tb::books {

// The texts as stored, in CP437, without their padding.
struct RecordText {
  int month = 0;
  int day = 0;
  std::string_view description;
  std::string_view payee;
};

// Kept as one buffer of texts and a table sorted by record: the report may
// name tens of thousands of records, and a string of its own for each
// text would cost more than the texts.
class RecordTexts {
 public:
  // The record's texts, valid while this lives; none for a record the
  // book does not hold.
  std::optional<RecordText> Find(long record) const;

 private:
  friend RecordTexts ReadRecordTexts(BooksRun& run, const std::string& transact,
                                     const std::vector<long>& records);
  struct Entry {
    long record = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t description_size = 0;
    uint8_t payee_size = 0;
    size_t at = 0;  // the description's start in texts_, the payee after it
  };
  std::vector<Entry> entries_;
  std::string texts_;
};

// `records` sorted and each once.
RecordTexts ReadRecordTexts(BooksRun& run, const std::string& transact, const std::vector<long>& records);

}  // namespace tb::books
