// Records and a view session shared by the view and correction tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ledger/transaction_view.h"
#include "tests/ledger/book_fixture.h"

namespace tb::view_test {

using test::Padded;
using test::Session;

// A check on bank 1 to contractor 1.
inline TransactionRecord RentCheck() {
  return TransactionRecord{.month = 3,
                           .day = 5,
                           .description = "Office rent",
                           .payee = "Landlord Ltd",
                           .amount = 400,
                           .class_number = 1,
                           .contractor_number = 1,
                           .check_number = 123,
                           .cleared = "N",
                           .bank_number = 1,
                           .bank1_balance = 600,
                           .bank2_balance = 20};
}

// Check number 0 together with a bank is what makes this a deposit. Its balance follows on from
// RentCheck: 600 + 250 = 850.
inline TransactionRecord Deposit() {
  return TransactionRecord{.month = 3,
                           .day = 6,
                           .description = "Takings",
                           .payee = "",
                           .amount = 250,
                           .class_number = 2,
                           .check_number = 0,
                           .bank_number = 1,
                           .bank1_balance = 850,
                           .bank2_balance = 20};
}

// Bank 0 makes the record non-bank; the check number is left to the caller because corrections 4
// and 8 depend on it even so.
inline TransactionRecord NonBank(int check_number) {
  return TransactionRecord{.month = 3,
                           .day = 7,
                           .description = "Depreciation",
                           .payee = "",
                           .amount = 75,
                           .class_number = 3,
                           .check_number = check_number,
                           .bank_number = 0,
                           .bank1_balance = 850,
                           .bank2_balance = 20};
}

// Twelve records, record i dated 12 March i.
inline std::vector<TransactionRecord> TwelveRecords() {
  std::vector<TransactionRecord> records;
  for (int i = 1; i <= 12; ++i) {
    // Only the day and the description change, so either one on the screen tells which record is
    // shown; the month stays 3.
    TransactionRecord t = Deposit();
    t.day = i;
    t.description = "Record " + std::to_string(i);
    records.push_back(t);
  }
  return records;
}

// Runs the whole view in its constructor, so a test only reads the outcome. s must stay declared
// before ledger, which is built from s.con.
struct ViewRun {
  explicit ViewRun(std::string_view keys, const std::vector<TransactionRecord>& records) : s(keys) {
    test::PrepareLedger(ledger, s, records);
    // Taken after PrepareLedger has set up the records and before any key is played, which makes
    // it the baseline for byte comparisons.
    original = s.dir.Read("TRANSACT");
    result = s.Run([this](Console&) {
      view_transactions(ledger);
      return 0;
    });
  }
  Session s;
  Ledger ledger{s.con};
  std::string original;
  int result = 0;
};

// The description fills 49 columns, so the date starts at column 50. The caller's date must bring
// its own closing space, as in "Mar 5 ".
inline std::string Row1(std::string_view description, std::string_view date, long record) {
  return Padded(description, 49) + std::string(date) + "Record Number " + std::to_string(record);
}

}  // namespace tb::view_test
