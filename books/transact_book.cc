#include "books/transact_book.h"

namespace tb::books {
namespace {

// Class and contractor numbers above this name nothing; the ledger reads
// them as 0.
constexpr int kLargestTableNumber = 100;

}  // namespace

TransactBook::TransactBook(const Settings& settings, std::string_view name)
    : file_(RecordReader::Open(DataFilePath(settings, name), transaction_layout::kLength)) {
  records_ = file_.RecordCount();
  if (records_ > 0 && file_.Read(records_).GetByte(transaction_layout::month) == 0) {
    --records_;
    last_unused_ = true;
  }
}

BookEntry TransactBook::Entry(long n) {
  BookEntry entry;
  entry.number = n;
  entry.t = DecodeTransaction(file_.Read(n));
  TransactionRecord& t = entry.t;
  if (t.class_number > kLargestTableNumber) t.class_number = 0;
  if (t.contractor_number > kLargestTableNumber) t.contractor_number = 0;
  if (t.month < 1 || t.month > 12) entry.problems.push_back("month " + std::to_string(t.month) + " out of range");
  if (t.day < 1 || t.day > 31) entry.problems.push_back("day " + std::to_string(t.day) + " out of range");
  entry.amount = Micros(t.amount);
  if (!entry.amount) entry.problems.push_back("amount out of range");
  entry.balance = {Micros(t.bank1_balance), Micros(t.bank2_balance)};
  for (int bank = 1; bank <= 2; ++bank) {
    if (!entry.balance[static_cast<size_t>(bank - 1)]) {
      entry.problems.push_back("bank " + std::to_string(bank) + " balance out of range");
    }
  }
  return entry;
}

long long BalanceEffect(const BookEntry& entry, int bank) {
  if (entry.t.bank_number != bank || !entry.amount) return 0;
  if (entry.t.check_number == 0) return *entry.amount;
  if (entry.t.check_number > 0) return -*entry.amount;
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

}  // namespace tb::books
