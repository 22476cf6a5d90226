// Payck, the checks written by the suite's payroll program: 90-byte records
// of which the ledger reads four fields and rewrites only the check number.
#pragma once

#include <array>
#include <string_view>

#include "storage/record.h"

namespace tb {

inline constexpr std::string_view kPayrollChecksFileName = "Payck";

namespace payroll_layout {
inline constexpr Field month{"month", 0, 1, Encoding::kByte};
inline constexpr Field day{"day", 1, 1, Encoding::kByte};
// Fields 3 to 13 and 15 to 20 belong to the payroll program; the ledger
// never decodes them, so whatever they hold passes through untouched.
inline constexpr Field field3{"field_3", 2, 2, Encoding::kInt16};
inline constexpr Field field4{"field_4", 4, 8, Encoding::kDouble};
inline constexpr Field field5{"field_5", 12, 4, Encoding::kSingle};
inline constexpr Field field6{"field_6", 16, 8, Encoding::kDouble};
inline constexpr Field field7{"field_7", 24, 8, Encoding::kDouble};
inline constexpr Field field8{"field_8", 32, 4, Encoding::kSingle};
inline constexpr Field field9{"field_9", 36, 4, Encoding::kSingle};
inline constexpr Field field10{"field_10", 40, 4, Encoding::kSingle};
inline constexpr Field field11{"field_11", 44, 4, Encoding::kSingle};
inline constexpr Field field12{"field_12", 48, 4, Encoding::kSingle};
inline constexpr Field field13{"field_13", 52, 4, Encoding::kSingle};
inline constexpr Field check_amount{"check_amount", 56, 8, Encoding::kDouble};
inline constexpr Field field15{"field_15", 64, 4, Encoding::kSingle};
inline constexpr Field field16{"field_16", 68, 4, Encoding::kSingle};
inline constexpr Field field17{"field_17", 72, 4, Encoding::kSingle};
inline constexpr Field field18{"field_18", 76, 4, Encoding::kSingle};
inline constexpr Field field19{"field_19", 80, 4, Encoding::kSingle};
inline constexpr Field field20{"field_20", 84, 4, Encoding::kSingle};
// Field 21. Stored negated once the check has cleared.
inline constexpr Field check_number{"check_number", 88, 2, Encoding::kInt16};
inline constexpr int kLength = 90;
inline constexpr std::array kFields{month,   day,     field3,  field4,  field5,  field6,  field7,
                                    field8,  field9,  field10, field11, field12, field13, check_amount,
                                    field15, field16, field17, field18, field19, field20, check_number};
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace payroll_layout

// The four fields the ledger uses. Month and day are the bytes as stored,
// 0..255, whatever the payroll program left there.
struct PayrollCheckRecord {
  int month = 0;
  int day = 0;
  double check_amount = 0;
  int check_number = 0;  // 1 or more: still open
};
PayrollCheckRecord decode_payroll_check(const Record& record);
// The four fields into the record; the payroll program's own fields keep
// whatever the record holds.
void encode_payroll_check(const PayrollCheckRecord& check, Record& record);

}  // namespace tb
