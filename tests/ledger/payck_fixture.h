// Payck files for the payroll-check tests: every byte of every record holds
// a value of its own, so a rewrite that touches more than the check number
// shows in a byte comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/payck.h"
#include "storage/record.h"
#include "tests/support/kit.h"

namespace tb::test {

struct PayrollCheck {
  int month;
  int day;
  double check_amount;
  int check_number;
};

// Record n (from 1) of a fixture: distinct bytes, then the four fields the
// ledger reads.
inline std::string PayckRecord(size_t n, const PayrollCheck& check) {
  return PayckBytes({check.month, check.day, check.check_amount, check.check_number},
                    [n](size_t i) { return (n * 37 + i * 11 + 1) % 256; });
}

inline std::string EncodePayck(const std::vector<PayrollCheck>& checks) {
  std::string file;
  for (size_t i = 0; i < checks.size(); ++i) file += PayckRecord(i + 1, checks[i]);
  return file;
}

// The file with check number of record n (from 1) stored as the value.
inline std::string WithCheckNumber(std::string file, size_t n, int check_number) {
  const size_t at = (n - 1) * payroll_layout::kLength + payroll_layout::check_number.offset;
  const auto stored = static_cast<uint16_t>(static_cast<int16_t>(check_number));
  file[at] = static_cast<char>(stored & 0xFF);
  file[at + 1] = static_cast<char>(stored >> 8);
  return file;
}

}  // namespace tb::test
