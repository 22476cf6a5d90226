#include "books/transact_book.h"

#include <algorithm>
#include <cstring>

#include "console/mbf.h"

namespace tb::books {
namespace {

// Class and contractor numbers above this name nothing; the ledger reads
// them as 0.
constexpr int kLargestTableNumber = 100;

}  // namespace

TransactBook::TransactBook(const FileAccess& files, const Settings& settings, std::string_view name)
    : file_(files, DataFilePath(settings, name), transaction_layout::kLength) {
  records_ = file_.RecordCount();
  if (records_ > 0 && file_.Read(records_).GetByte(transaction_layout::month) == 0) {
    --records_;
    last_unused_ = true;
  }
}

int TransactBook::Places() {
  if (places_ >= 0) return places_;
  int places = kFewestPlaces;
  for (long n = 1; n <= records_ && places < kMostPlaces; ++n) {
    const Record& record = file_.Read(n);
    std::array<uint8_t, 8> bytes;
    std::memcpy(bytes.data(), record.Bytes().data() + transaction_layout::amount.offset, bytes.size());
    const double amount = DecodeMbfDouble(bytes);
    // Most amounts are written at the places found so far; only the others
    // are looked at more closely.
    if (Micros(amount, places) == Micros(amount, kMostPlaces)) continue;
    places = std::max(places, DecimalPlaces(amount));
  }
  places_ = places;
  return places_;
}

BookEntry TransactBook::Entry(long n) {
  namespace f = transaction_layout;
  const int places = Places();
  const Record& record = file_.Read(n);
  BookEntry entry;
  entry.number = n;
  if (AllZero(record)) {
    // Space never written (a hole in a sparse file): no date, amounts zero.
    entry.amount = 0;
    entry.balance = {0, 0};
    entry.problems = kMonthOutOfRange | kDayOutOfRange;
    entry.all_zero = true;
    return entry;
  }
  // Straight from the bytes: the layout is fixed and the record whole.
  const uint8_t* bytes = record.Bytes().data();
  const auto mbf = [&](const Field& field) {
    std::array<uint8_t, 8> b;
    std::memcpy(b.data(), bytes + field.offset, b.size());
    return DecodeMbfDouble(b);
  };
  entry.month = bytes[f::month.offset];
  entry.day = bytes[f::day.offset];
  entry.class_number = bytes[f::class_number.offset];
  entry.contractor_number = bytes[f::contractor_number.offset];
  if (entry.class_number > kLargestTableNumber) entry.class_number = 0;
  if (entry.contractor_number > kLargestTableNumber) entry.contractor_number = 0;
  entry.check_number =
      static_cast<int16_t>(bytes[f::check_number.offset] | (bytes[f::check_number.offset + 1] << 8));
  entry.bank_number = bytes[f::bank_number.offset];
  entry.amount = Micros(mbf(f::amount), places);
  entry.balance = {Micros(mbf(f::bank1_balance), places), Micros(mbf(f::bank2_balance), places)};
  if (entry.month < 1 || entry.month > 12) entry.problems |= kMonthOutOfRange;
  if (entry.day < 1 || entry.day > 31) entry.problems |= kDayOutOfRange;
  if (!entry.amount) entry.problems |= kAmountOutOfRange;
  if (!entry.balance[0]) entry.problems |= kBank1BalanceOutOfRange;
  if (!entry.balance[1]) entry.problems |= kBank2BalanceOutOfRange;
  return entry;
}

long long BalanceEffect(const BookEntry& entry, int bank) {
  if (entry.bank_number != bank || !entry.amount) return 0;
  if (entry.check_number == 0) return *entry.amount;
  if (entry.check_number > 0) return -*entry.amount;
  return 0;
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

}  // namespace tb::books
