// The launcher suite's dbcr: 22-byte debit/credit lines; a transaction's lines are consecutive.
// Each line names its transaction; trans points at the first.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "storage/record.h"

namespace tb {

inline constexpr std::string_view kDebitCreditFileName = "dbcr";

namespace dbcr_layout {
inline constexpr Field account{"account", 0, 1, Encoding::kByte};
inline constexpr Field amount{"amount", 1, 8, Encoding::kDouble};
inline constexpr Field transaction{"transaction", 9, 4, Encoding::kSingle};
inline constexpr Field other_1{"other_1", 13, 4, Encoding::kSingle};
inline constexpr Field other_2{"other_2", 17, 1, Encoding::kByte};
inline constexpr Field other_3{"other_3", 18, 4, Encoding::kSingle};
inline constexpr int kLength = 22;
inline constexpr std::array kFields{account, amount, transaction, other_1, other_2, other_3};
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace dbcr_layout

// The fields of a line that the journal prints.
struct DebitCreditLine {
  int account = 0;
  double amount = 0;
};
DebitCreditLine decode_debit_credit_line(const Record& record);
// The transaction a line belongs to, as stored.
inline float line_transaction(const Record& record) { return record.GetSingle(dbcr_layout::transaction); }
// The line with its transaction; the other fields are left as the record holds them.
void encode_debit_credit_line(const DebitCreditLine& line, long transaction, Record& record);

}  // namespace tb
