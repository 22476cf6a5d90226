// The date, description and payee of the TRANSACT records the statement's
// report names, read again for them alone once the matching is done.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Kept as a table sorted by record, each distinct text once: the report
// may name tens of thousands of records, most of them of the same few
// payees and descriptions, and a string of its own for each text would
// cost more than the book's figures.
class RecordTexts {
 public:
  // The record's texts, valid while this lives; none for a record the
  // book does not hold.
  std::optional<RecordText> Find(long record) const;

 private:
  friend RecordTexts ReadRecordTexts(BooksRun& run, const std::string& transact,
                                     const std::vector<uint32_t>& records);
  // The text's number, the same for the same bytes.
  uint32_t Keep(std::string_view text);

  struct Entry {
    uint32_t record = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint32_t description = 0;  // in texts_
    uint32_t payee = 0;
  };
  std::vector<Entry> entries_;
  std::vector<std::string_view> texts_;
  std::unordered_map<std::string_view, uint32_t> numbers_;
  // The bytes texts_ points into, in blocks that never move.
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t block_used_ = 0;
};

// `records` sorted and each once.
RecordTexts ReadRecordTexts(BooksRun& run, const std::string& transact, const std::vector<uint32_t>& records);

}  // namespace tb::books
