// Fixtures for the book, entry and check tests: TRANSACT bytes built and
// read back straight through the layout table, reference tables set in
// place, and the transaction functions run on a scripted session.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/readers.h"
#include "ledger/ledger.h"
#include "ledger/transaction_file.h"
#include "ledger/transaction_menu.h"
#include "storage/record.h"
#include "tests/ledger/tables_fixture.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb::entry_test {

using test::Padded;

// The record's 80 bytes.
inline std::string RecordBytes(const TransactionRecord& t) { return test::EncodeBook({t}); }

// Record n (from 1) of the file's bytes, read field by field through the
// layout.
inline TransactionRecord RecordAt(const std::vector<uint8_t>& bytes, long n) {
  namespace f = transaction_layout;
  Record r(f::kLength);
  auto start = static_cast<size_t>((n - 1) * f::kLength);
  std::copy(bytes.begin() + static_cast<long>(start), bytes.begin() + static_cast<long>(start + f::kLength),
            r.Bytes().begin());
  TransactionRecord t;
  t.month = r.GetByte(f::month);
  t.day = r.GetByte(f::day);
  t.description = r.GetText(f::description);
  t.payee = r.GetText(f::payee);
  t.amount = r.GetDouble(f::amount);
  t.class_number = r.GetByte(f::class_number);
  t.contractor_number = r.GetByte(f::contractor_number);
  t.check_number = r.GetInt16(f::check_number);
  t.cleared = r.GetText(f::cleared);
  t.bank_number = r.GetByte(f::bank_number);
  t.bank1_balance = r.GetDouble(f::bank1_balance);
  t.bank2_balance = r.GetDouble(f::bank2_balance);
  return t;
}

// The last record of a book: 1 Mar, bank 1 deposit, balances 500.00/20.00.
inline TransactionRecord OpeningRecord() {
  TransactionRecord t;
  t.month = 3;
  t.day = 1;
  t.description = "Opening balance";
  t.payee = "";
  t.amount = 500;
  t.class_number = 3;
  t.bank_number = 1;
  t.bank1_balance = 500;
  t.bank2_balance = 20;
  return t;
}

inline const CalendarDate kToday{5, 3, 1986};

// Runs main menu A (drive, sub menu, ...) on the session's files; setup may
// adjust the ledger first. Returns -1 when the keys ran out.
inline int RunTransactions(test::Session& s, const std::function<void(Ledger&)>& setup = {}) {
  return s.Run([&setup](Console& con) {
    Ledger ledger(con);
    test::FillTables(ledger.tables, test::kEntryTables);
    ledger.today = kToday;
    if (setup) setup(ledger);
    transactions(ledger);
    return 0;
  });
}

}  // namespace tb::entry_test
