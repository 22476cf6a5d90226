/*
 * Turns a BalanceCarry into its record bytes and back, and places the mark in the folder of the
 * book. Decoding checks the length, the record number, the banks and the balances, since the bytes
 * may come from a write cut short.
 */
#include "formats/balance_carry.h"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {

namespace f = balance_carry_layout;

// A record number a book can reach: the file layer addresses a record's
// bytes by a long long offset.
constexpr double kLargestRecord = 2147483647.0;

}  // namespace

Record encode_balance_carry(const BalanceCarry& carry) {
  Record record(f::kLength);
  record.SetDouble(f::first_record, static_cast<double>(carry.first_record));
  record.SetByte(f::banks, (carry.banks[0] ? 1 : 0) + (carry.banks[1] ? 2 : 0));
  record.SetDouble(f::bank1_before, carry.before[0]);
  record.SetDouble(f::bank2_before, carry.before[1]);
  return record;
}

std::optional<BalanceCarry> decode_balance_carry(std::span<const uint8_t> bytes) {
  if (bytes.size() != static_cast<size_t>(f::kLength)) return std::nullopt;
  Record record(f::kLength);
  std::copy(bytes.begin(), bytes.end(), record.Bytes().begin());
  const double first = record.GetDouble(f::first_record);
  const int banks = record.GetByte(f::banks);
  // Written as a negated range so that a NaN fails too; the range also bounds the value for the
  // cast to long below. 12 passes, 0 and 2.5 do not.
  if (!(first >= 1 && first <= kLargestRecord) || std::floor(first) != first) return std::nullopt;
  if (banks < 1 || banks > 3) return std::nullopt;
  const double bank1 = record.GetDouble(f::bank1_before);
  const double bank2 = record.GetDouble(f::bank2_before);
  if (!std::isfinite(bank1) || !std::isfinite(bank2)) return std::nullopt;
  return BalanceCarry{static_cast<long>(first), {(banks & 1) != 0, (banks & 2) != 0}, {bank1, bank2}};
}

std::string balance_carry_path(std::string_view transact_path) {
  const auto slash = transact_path.find_last_of('/');
  // Keeps the slash: 'books/TRANSACT' gives 'books/.TRANSACT.carry', and a bare 'TRANSACT' just
  // the mark's name.
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : transact_path.substr(0, slash + 1);
  return std::string(folder) + std::string(kBalanceCarryFileName);
}

}  // namespace tb
