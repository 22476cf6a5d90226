/*
 * Reads the chosen records of the transaction book once and keeps their dates and texts for lookup
 * by record number. ReadRecordTexts fills the table in the order it is given, which Find's binary
 * search relies on. Keep stores equal texts once, and the entries refer to them by number.
 */
#include "books/statement/record_texts.h"

#include <algorithm>
#include <cstring>

#include "books/transact_book.h"
#include "formats/transact.h"

namespace tb::books {
namespace {

namespace t = transaction_layout;

constexpr size_t kBlockBytes = 16384;
// Keep starts a new block for a text that does not fit, so no field may be wider than a block.
static_assert(t::description.width <= kBlockBytes && t::payee.width <= kBlockBytes);

// The field's text as stored (CP437), without its padding.
std::string_view FieldText(const uint8_t* bytes, const Field& field) {
  std::string_view text(reinterpret_cast<const char*>(bytes) + field.offset,
                        static_cast<size_t>(field.width));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

}  // namespace

uint32_t RecordTexts::Keep(std::string_view text) {
  const auto found = numbers_.find(text);
  if (found != numbers_.end()) return found->second;
  if (blocks_.empty() || block_used_ + text.size() > kBlockBytes) {
    blocks_.push_back(std::make_unique<char[]>(kBlockBytes));
    block_used_ = 0;
  }
  char* const at = blocks_.back().get() + block_used_;
  std::memcpy(at, text.data(), text.size());
  block_used_ += text.size();
  // The table and the map's key must view the block's copy: the bytes passed in belong to the
  // caller.
  const std::string_view kept(at, text.size());
  const auto number = static_cast<uint32_t>(texts_.size());
  texts_.push_back(kept);
  numbers_.emplace(kept, number);
  return number;
}

std::optional<RecordText> RecordTexts::Find(long record) const {
  // Checked before the cast, which would wrap such a number onto another record.
  if (record < 0 || record > static_cast<long>(UINT32_MAX)) return std::nullopt;
  const auto found = std::lower_bound(entries_.begin(), entries_.end(), static_cast<uint32_t>(record),
                                      [](const Entry& e, uint32_t n) { return e.record < n; });
  if (found == entries_.end() || found->record != record) return std::nullopt;
  return RecordText{found->month, found->day, texts_[found->description], texts_[found->payee]};
}

RecordTexts ReadRecordTexts(BooksRun& run, const std::string& transact,
                            const std::vector<uint32_t>& records) {
  RecordTexts texts;
  if (records.empty()) return texts;
  run.file = transact;
  TransactBook file(run.access, run.settings, transact);
  texts.entries_.reserve(records.size());
  for (const uint32_t n : records) {
    // A number outside the book gets no entry, so Find gives nothing for it.
    if (n < 1 || n > file.Records()) continue;
    long count = 0;
    const uint8_t* bytes = file.PeekRun(n, 1, count);
    texts.entries_.push_back({n, bytes[t::month.offset], bytes[t::day.offset],
                              texts.Keep(FieldText(bytes, t::description)),
                              texts.Keep(FieldText(bytes, t::payee))});
  }
  run.file.clear();
  return texts;
}

}  // namespace tb::books
