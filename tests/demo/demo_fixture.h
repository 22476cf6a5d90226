// The demo company's folders as make_demo writes them, for the tests: the
// ledger's on a chosen day, read back through the ledger's own layouts.
#pragma once

#include <string>
#include <vector>

#include "console/calendar.h"
#include "demo/tool/ledger_books.h"
#include "ledger/payroll_checks.h"
#include "ledger/transaction_file.h"
#include "storage/record.h"
#include "tests/support/session.h"

namespace tb::test {

inline std::string DemoSource() { return std::string(TALLYBOOK_SOURCE_DIR) + "/demo"; }

// Christmas Eve of a leap year: all but the last week's records are there,
// and the two reconciled statements are those of 31 October and 30 November.
inline constexpr CalendarDate kLateInTheYear{24, 12, 2024};

inline demo::LedgerBooks MakeLedgerDemo(const TempDir& dir, CalendarDate today = kLateInTheYear) {
  return demo::MakeLedgerBooks(DemoSource(), dir.path(), today);
}

inline std::vector<TransactionRecord> ReadBook(const TempDir& dir) {
  const std::vector<uint8_t> bytes = dir.ReadBytes("TRANSACT");
  std::vector<TransactionRecord> book;
  Record record(transaction_layout::kLength);
  for (size_t at = 0; at + transaction_layout::kLength <= bytes.size(); at += transaction_layout::kLength) {
    std::copy(bytes.begin() + static_cast<long>(at),
              bytes.begin() + static_cast<long>(at) + transaction_layout::kLength, record.Bytes().begin());
    book.push_back(decode_transaction(record));
  }
  return book;
}

inline std::vector<PayrollCheckRecord> ReadPayck(const TempDir& dir) {
  const std::vector<uint8_t> bytes = dir.ReadBytes("Payck");
  std::vector<PayrollCheckRecord> checks;
  Record record(payroll_layout::kLength);
  for (size_t at = 0; at + payroll_layout::kLength <= bytes.size(); at += payroll_layout::kLength) {
    std::copy(bytes.begin() + static_cast<long>(at),
              bytes.begin() + static_cast<long>(at) + payroll_layout::kLength, record.Bytes().begin());
    checks.push_back({record.GetByte(payroll_layout::month), record.GetByte(payroll_layout::day),
                      record.GetDouble(payroll_layout::check_amount),
                      record.GetInt16(payroll_layout::check_number)});
  }
  return checks;
}

}  // namespace tb::test
