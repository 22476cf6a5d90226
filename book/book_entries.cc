#include "book/book_entries.h"

#include <algorithm>
#include <utility>

namespace tb {

int BookPlaces(RecordFile& transact, long records) {
  int places = kFewestPlaces;
  // Walked a block at a time: the per-record cost of finding a record in
  // the read-ahead block is most of this pass otherwise.
  long count = 0;
  for (long n = 1; n <= records && places < kMostPlaces; n += count) {
    const uint8_t* bytes = transact.PeekRun(n, records - n + 1, count);
    for (long i = 0; i < count && places < kMostPlaces; ++i, bytes += transaction_layout::kLength) {
      const double amount = transaction_bytes::number_at(bytes, transaction_layout::amount);
      // Most amounts are written at the places found so far; only the others
      // are looked at more closely.
      if (Micros(amount, places) == Micros(amount, kMostPlaces)) continue;
      places = std::max(places, DecimalPlaces(amount));
    }
  }
  return places;
}

BookEntry EntryOf(long n, const uint8_t* bytes, int places) {
  BookEntry entry;
  entry.number = n;
  if (AllZero(bytes, transaction_layout::kLength)) {
    // Space never written (a hole in a sparse file): no date, amounts zero.
    entry.amount = 0;
    entry.balance = {0, 0};
    entry.problems = kMonthOutOfRange | kDayOutOfRange;
    entry.all_zero = true;
    return entry;
  }
  // The record is whole: its figures come straight from its bytes.
  const TransactionFigures t = decode_transaction_figures(bytes);
  entry.month = t.month;
  entry.day = t.day;
  entry.class_number = t.class_number;
  entry.contractor_number = t.contractor_number;
  entry.check_number = t.check_number;
  entry.bank_number = t.bank_number;
  entry.amount = Micros(t.amount, places);
  entry.balance = {Micros(t.bank1_balance, places), Micros(t.bank2_balance, places)};
  if (entry.month < 1 || entry.month > 12) entry.problems |= kMonthOutOfRange;
  if (entry.day < 1 || entry.day > 31) entry.problems |= kDayOutOfRange;
  if (!entry.amount) entry.problems |= kAmountOutOfRange;
  if (!entry.balance[0]) entry.problems |= kBank1BalanceOutOfRange;
  if (!entry.balance[1]) entry.problems |= kBank2BalanceOutOfRange;
  return entry;
}

std::array<long long, 2> OpeningBalances(const BookEntry& first) {
  std::array<long long, 2> opening{};
  if (!first.amount) return opening;
  for (int bank = 1; bank <= 2; ++bank) {
    const auto& stored = first.balance[static_cast<size_t>(bank - 1)];
    if (stored) opening[static_cast<size_t>(bank - 1)] = *stored - BalanceEffect(first, bank);
  }
  return opening;
}

void WriteProblems(std::ostream& out, const BookEntry& entry, std::string_view separator) {
  std::string_view between;
  const auto next = [&]() -> std::ostream& {
    out << between;
    between = separator;
    return out;
  };
  if (entry.problems & kMonthOutOfRange) next() << "month " << entry.month << " out of range";
  if (entry.problems & kDayOutOfRange) next() << "day " << entry.day << " out of range";
  if (entry.problems & kAmountOutOfRange) next() << "amount out of range";
  if (entry.problems & kBank1BalanceOutOfRange) next() << "bank 1 balance out of range";
  if (entry.problems & kBank2BalanceOutOfRange) next() << "bank 2 balance out of range";
}

void WriteProblemKinds(std::ostream& out, unsigned problems) {
  static constexpr std::pair<unsigned, std::string_view> kKinds[] = {
      {kMonthOutOfRange, "month out of range"},
      {kDayOutOfRange, "day out of range"},
      {kAmountOutOfRange, "amount out of range"},
      {kBank1BalanceOutOfRange, "bank 1 balance out of range"},
      {kBank2BalanceOutOfRange, "bank 2 balance out of range"},
  };
  std::string_view between;
  for (const auto& [bit, text] : kKinds) {
    if ((problems & bit) == 0) continue;
    out << between << text;
    between = ", ";
  }
}

}  // namespace tb
