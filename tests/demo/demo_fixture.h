// The demo company's folders as make_demo writes them, for the tests: the
// ledger's on a chosen day (this year's book, last year's closed in its
// folder), read back through the ledger's own layouts.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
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

// Christmas Eve of a leap year: all but the last week's records of this
// year are there, and its two reconciled statements are those of 31 October
// and 30 November; 2023 is closed in its folder.
inline constexpr CalendarDate kLateInTheYear{24, 12, 2024};

inline demo::LedgerBooks MakeLedgerDemo(const TempDir& dir, CalendarDate today = kLateInTheYear) {
  return demo::MakeLedgerBooks(DemoSource(), dir.path(), today);
}

// The bytes of a file in a folder; empty when it cannot be read.
inline std::vector<uint8_t> ReadFolderFile(const std::string& folder, const std::string& name) {
  std::ifstream in(folder + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The demo's files of a folder copied into the session's own, so that the
// ledger runs on last year's closed book.
inline void CopyFolderFiles(const std::string& folder, const TempDir& into) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      std::filesystem::copy_file(entry.path(), into.File(entry.path().filename().string()),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
}

inline std::vector<TransactionRecord> ReadBook(const std::string& folder) {
  const std::vector<uint8_t> bytes = ReadFolderFile(folder, "TRANSACT");
  std::vector<TransactionRecord> book;
  Record record(transaction_layout::kLength);
  for (size_t at = 0; at + transaction_layout::kLength <= bytes.size(); at += transaction_layout::kLength) {
    std::copy(bytes.begin() + static_cast<long>(at),
              bytes.begin() + static_cast<long>(at) + transaction_layout::kLength, record.Bytes().begin());
    book.push_back(decode_transaction(record));
  }
  return book;
}

inline std::vector<TransactionRecord> ReadBook(const TempDir& dir) { return ReadBook(dir.path()); }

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

// The three days a year's demo is tried on: the close's records and little
// else, half a year, a whole year; 2026 is last year.
inline constexpr CalendarDate kDemoDays[] = {{4, 1, 2027}, {15, 6, 2027}, {31, 12, 2027}};

}  // namespace tb::test
