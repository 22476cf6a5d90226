// TRANSACT, the ledger's book: one 80-byte record per transaction, each
// carrying both bank balances after it.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/record.h"
#include "console/record_file.h"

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

// Where current_transaction stands with the file.
enum class InFile {
  kRecord,       // record record_number, read from the book
  kNewEntry,     // an entry not yet stored
  kStoredEntry,  // an entry appended already, as record record_number
};

// The shared in-memory transaction and the open book.
struct Book {
  TransactionRecord current_transaction;
  long record_number = 0;
  long max_record = 0;
  std::array<double, 2> balance_before{};  // banks 1 and 2
  InFile current_in_file = InFile::kRecord;
  std::optional<RecordFile> file;  // TRANSACT while open
};

// Asks for the drive, opens TRANSACT and sets max_record.
void open_transaction_file(Console& con, Book& book);
// Sets max_record from the file as it is now (other desks may have added
// records) and returns it.
long count_transactions(Book& book);
// Loads record n into current_transaction (nothing for n below 1).
void read_transaction(Book& book, long n);
// Rewrites record n (one in the book) with the fields of current_transaction
// whose value changed, from the record as it is in the file now; synced.
void write_transaction(Book& book, long n);
// Stores current_transaction: a record read from the book is rewritten in
// place; a new entry is appended at the end of the book as it is now, with
// its balances worked out from the last record then, and record_number set
// to it; an entry appended before is rewritten there, its balances worked
// out again from the record before it. Synced before it returns.
void store_transaction(Book& book);

// TransactionRecord to and from the record buffer.
TransactionRecord decode_transaction(const Record& record);
void encode_transaction(const TransactionRecord& transaction, Record& record);

}  // namespace tb
