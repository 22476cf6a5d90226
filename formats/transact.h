// TRANSACT, the ledger's book: one 80-byte record per transaction, each
// carrying both bank balances after it.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "formats/table_number.h"
#include "storage/mbf.h"
#include "storage/record.h"

namespace tb {

namespace transaction_layout {
inline constexpr Field month{"month", 0, 1, Encoding::kByte};
inline constexpr Field day{"day", 1, 1, Encoding::kByte};
inline constexpr Field description{"description", 2, 25, Encoding::kText};
inline constexpr Field payee{"payee", 27, 23, Encoding::kText};
inline constexpr Field amount{"amount", 50, 8, Encoding::kDouble};
inline constexpr Field class_number{"class_number", 58, 1, Encoding::kByte};
inline constexpr Field contractor_number{"contractor_number", 59, 1, Encoding::kByte};
inline constexpr Field check_number{"check_number", 60, 2, Encoding::kInt16};
inline constexpr Field cleared{"cleared", 62, 1, Encoding::kFlag};
inline constexpr Field bank_number{"bank_number", 63, 1, Encoding::kByte};
inline constexpr Field bank1_balance{"bank1_balance", 64, 8, Encoding::kDouble};
inline constexpr Field bank2_balance{"bank2_balance", 72, 8, Encoding::kDouble};
inline constexpr int kLength = 80;
inline constexpr std::array kFields{month,   day,          description,       payee,
                                    amount,  class_number, contractor_number, check_number,
                                    cleared, bank_number,  bank1_balance,     bank2_balance};
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace transaction_layout

// The twelve fields as plain values. Texts read from the file keep their
// padding; texts just typed are held unpadded until written.
struct TransactionRecord {
  int month = 0;
  int day = 0;
  std::string description;
  std::string payee;
  double amount = 0;
  int class_number = 0;
  int contractor_number = 0;
  int check_number = 0;
  std::string cleared = "N";
  int bank_number = 0;
  double bank1_balance = 0;
  double bank2_balance = 0;
};

// Numbers above kLargestTableNumber in the class and contractor bytes name
// nothing and read as 0; the byte itself keeps them.
constexpr int table_number_read_as(int stored) { return stored > kLargestTableNumber ? 0 : stored; }

// The check numbers a record can be given: the last four digits of a
// check, 0 for a deposit, a negative number for an entry that moves no
// bank, down to what the 2-byte field holds.
inline constexpr int kLowestCheckNumber = -32768;
inline constexpr int kHighestCheckNumber = 10000;
constexpr bool check_number_out_of_range(double value) {
  return value > kHighestCheckNumber || value < kLowestCheckNumber;
}

// The record as the ledger reads it (a class or contractor above 100 as 0).
TransactionRecord decode_transaction(const Record& record);
// The same into a record whose texts keep their storage, so that a walk over
// the whole book allocates nothing per record.
void decode_transaction_into(const Record& record, TransactionRecord& out);
// Every field, texts padded or cut to their widths. Fails like the record's
// setters for a number its field cannot hold.
void encode_transaction(const TransactionRecord& transaction, Record& record);

// A month of 0 marks a record not in use: the ledger's next entry takes its
// place when it is the last one.
inline bool transaction_in_use(const Record& record) {
  return record.GetByte(transaction_layout::month) != 0;
}

// The figures of one record without its texts, for whole-book work: read
// straight from the bytes of a whole record. Class and contractor as read.
struct TransactionFigures {
  int month = 0;
  int day = 0;
  double amount = 0;
  int class_number = 0;
  int contractor_number = 0;
  int check_number = 0;
  int bank_number = 0;
  double bank1_balance = 0;
  double bank2_balance = 0;
};

namespace transaction_bytes {
// One 8-byte number of a record of kLength bytes.
inline double number_at(const uint8_t* record, const Field& field) {
  std::array<uint8_t, 8> bytes;
  std::memcpy(bytes.data(), record + field.offset, bytes.size());
  return DecodeMbfDouble(bytes);
}
inline int check_number_of(const uint8_t* record) {
  const int at = transaction_layout::check_number.offset;
  return static_cast<int16_t>(static_cast<uint16_t>(record[at] | (record[at + 1] << 8)));
}
inline int contractor_of(const uint8_t* record) {
  return table_number_read_as(record[transaction_layout::contractor_number.offset]);
}
}  // namespace transaction_bytes

// record points at kLength bytes.
inline TransactionFigures decode_transaction_figures(const uint8_t* record) {
  namespace f = transaction_layout;
  namespace b = transaction_bytes;
  TransactionFigures t;
  t.month = record[f::month.offset];
  t.day = record[f::day.offset];
  t.amount = b::number_at(record, f::amount);
  t.class_number = table_number_read_as(record[f::class_number.offset]);
  t.contractor_number = b::contractor_of(record);
  t.check_number = b::check_number_of(record);
  t.bank_number = record[f::bank_number.offset];
  t.bank1_balance = b::number_at(record, f::bank1_balance);
  t.bank2_balance = b::number_at(record, f::bank2_balance);
  return t;
}

// The running balances of the two kept banks, bank 1 and bank 2.
using BankBalances = std::array<double, 2>;

// Which way a record moves its bank's balance: +1 for a deposit (check
// number 0), -1 for a check (above 0), 0 for an entry with a negative check
// number, which moves no bank.
constexpr int balance_direction(int check_number) {
  if (check_number < 0) return 0;
  return check_number == 0 ? 1 : -1;
}
// The bank whose balance the record carries, 1 or 2; 0 for any other bank
// number (a bank without a kept balance, or none).
constexpr int kept_bank(int bank_number) { return bank_number == 1 || bank_number == 2 ? bank_number : 0; }

// The balances after transaction t, from the balances before it.
BankBalances balances_after(const BankBalances& before, const TransactionRecord& t);
BankBalances balances_after(const BankBalances& before, int check_number, int bank_number, double amount);

}  // namespace tb
