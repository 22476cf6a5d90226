/*
 * Converts between record bytes and a plain struct through the payroll_layout fields, with no
 * range checks of its own. Encode into a buffer that already holds the same check, or the
 * remaining fields will be another check's.
 */
#include "formats/payck.h"

namespace tb {

PayrollCheckRecord decode_payroll_check(const Record& record) {
  namespace f = payroll_layout;
  PayrollCheckRecord check;
  check.month = record.GetByte(f::month);
  check.day = record.GetByte(f::day);
  check.check_amount = record.GetDouble(f::check_amount);
  check.check_number = record.GetInt16(f::check_number);
  return check;
}

void encode_payroll_check(const PayrollCheckRecord& check, Record& record) {
  namespace f = payroll_layout;
  record.SetByte(f::month, check.month);
  record.SetByte(f::day, check.day);
  record.SetDouble(f::check_amount, check.check_amount);
  record.SetInt16(f::check_number, check.check_number);
}

}  // namespace tb
