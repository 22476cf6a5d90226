#include "books/statement/record_texts.h"

#include <algorithm>

#include "books/transact_book.h"
#include "formats/transact.h"

namespace tb::books {
namespace {

namespace t = transaction_layout;

// The field's text as stored (CP437), without its padding, put after
// `texts`; its size.
uint8_t AppendText(std::string& texts, const uint8_t* bytes, const Field& field) {
  static_assert(t::description.width <= 255 && t::payee.width <= 255);
  std::string_view text(reinterpret_cast<const char*>(bytes) + field.offset,
                        static_cast<size_t>(field.width));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  texts.append(text);
  return static_cast<uint8_t>(text.size());
}

}  // namespace

std::optional<RecordText> RecordTexts::Find(long record) const {
  const auto found = std::lower_bound(entries_.begin(), entries_.end(), record,
                                      [](const Entry& e, long n) { return e.record < n; });
  if (found == entries_.end() || found->record != record) return std::nullopt;
  const std::string_view texts(texts_);
  return RecordText{found->month, found->day, texts.substr(found->at, found->description_size),
                    texts.substr(found->at + found->description_size, found->payee_size)};
}

RecordTexts ReadRecordTexts(BooksRun& run, const std::string& transact, const std::vector<long>& records) {
  RecordTexts texts;
  if (records.empty()) return texts;
  run.file = transact;
  TransactBook file(run.access, run.settings, transact);
  texts.entries_.reserve(records.size());
  // Never more than the two fields' widths a record: one allocation.
  texts.texts_.reserve(records.size() * static_cast<size_t>(t::description.width + t::payee.width));
  for (const long n : records) {
    if (n > file.Records()) continue;
    long count = 0;
    const uint8_t* bytes = file.PeekRun(n, 1, count);
    RecordTexts::Entry entry{n, bytes[t::month.offset], bytes[t::day.offset], 0, 0, texts.texts_.size()};
    entry.description_size = AppendText(texts.texts_, bytes, t::description);
    entry.payee_size = AppendText(texts.texts_, bytes, t::payee);
    texts.entries_.push_back(entry);
  }
  run.file.clear();
  return texts;
}

}  // namespace tb::books
