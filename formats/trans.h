// The launcher suite's trans: 100-byte records, record n is transaction n; month 0 = not in use.
// Written by the suite's other programs; the launcher reads it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "storage/record.h"

namespace tb {

inline constexpr std::string_view kTransFileName = "trans";

namespace trans_layout {
// Each field gives its name, offset, width and encoding, and starts where the one before it ends:
// text_1 at 6 with 30 bytes puts text_2 at 36. Changing a width therefore moves every later
// offset, and existing files would no longer read correctly.
inline constexpr Field month{"month", 0, 1, Encoding::kByte};
inline constexpr Field day{"day", 1, 1, Encoding::kByte};
inline constexpr Field first_line_record{"first_line_record", 2, 4, Encoding::kSingle};
inline constexpr Field text_1{"text_1", 6, 30, Encoding::kText};
inline constexpr Field text_2{"text_2", 36, 25, Encoding::kText};
inline constexpr Field contractor{"contractor", 61, 1, Encoding::kByte};
inline constexpr Field first_item_record{"first_item_record", 62, 4, Encoding::kSingle};
inline constexpr Field arap_account{"arap_account", 66, 4, Encoding::kSingle};
inline constexpr Field amount{"amount", 70, 8, Encoding::kDouble};
inline constexpr Field paid{"paid", 78, 8, Encoding::kDouble};
inline constexpr Field status{"status", 86, 1, Encoding::kByte};
inline constexpr Field other_value{"other_value", 87, 4, Encoding::kSingle};
inline constexpr Field date_shipped{"date_shipped", 91, 9, Encoding::kText};
// The last field starts at 91 and takes 9 bytes, which ends the record at exactly 100.
inline constexpr int kLength = 100;
inline constexpr std::array kFields{month,
                                    day,
                                    first_line_record,
                                    text_1,
                                    text_2,
                                    contractor,
                                    first_item_record,
                                    arap_account,
                                    amount,
                                    paid,
                                    status,
                                    other_value,
                                    date_shipped};
// Checked while compiling, so a layout it rejects stops the build. It sees just what kFields
// lists; a new field must be added there too.
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace trans_layout

// One record as plain values. A fresh one has month 0 and so counts as not in use until a month is
// set.
struct TransRecord {
  int month = 0;
  int day = 0;
  // A float holds whole numbers exactly up to 16,777,216; beyond that neighbouring values merge.
  float first_line_record = 0;
  std::string text_1;
  std::string text_2;
  int contractor = 0;
  float first_item_record = 0;
  float arap_account = 0;
  double amount = 0;
  double paid = 0;
  int status = 0;
  float other_value = 0;
  std::string date_shipped;
};
// The status byte: payment status values and their names.
inline constexpr int kStatusPaidFull = 1;
using StatusNames = std::array<std::string, 5>;
// The caller owns the array and has it filled before looking names up. Its five slots have indexes
// 0 to 4, while the status byte can hold up to 255.
void fill_status_names(StatusNames& names);
// Empty for a value without a name.
const std::string& status_name(const StatusNames& names, int status);

// Texts keep their padding.
TransRecord decode_trans(const Record& record);
// Month, day, contractor and status are ints here but single bytes in the record, so just 0 to 255
// fits.
void encode_trans(const TransRecord& transaction, Record& record);

}  // namespace tb
