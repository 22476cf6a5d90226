// A data folder for tallybook 1099: contractors of every kind of TIN and
// address, the company's lines and a book paying them across the
// thresholds of 2025 and 2026.
#pragma once

#include <string>
#include <vector>

#include "tests/books/books_fixture.h"

namespace tb::test {

inline TransactionRecord Payment(int contractor, double amount, int bank = 1, int check = 100) {
  return TransactionRecord{.month = 5,
                           .day = 15,
                           .description = "Contract work",
                           .payee = "",
                           .amount = amount,
                           .class_number = 7,
                           .contractor_number = contractor,
                           .check_number = check,
                           .bank_number = bank};
}

inline const char* const kForm1099Company =
    "Prairie Hardware Co\r\n100 Main Street\r\n\"Peoria, IL 61602\"\r\n37-1234567\r\n309-555-0100\r\n";

inline std::vector<ContractRecord> Form1099Contractors() {
  return {
      {"Ace Plumbing", "12 Oak Lane", "Peoria, IL 61602", "36-1234567", 0},
      {"Bea Smith", "9 Pipe Road", "Peoria IL 61602-1234", "123-45-6789", 0},
      {"Cal Ortiz", "1 Brush Way", "Washington, D.C., DC 20001", "912-70-1234", 0},
      {"Dee Tran", "5 King Street W", "Toronto, ON M5V 2T6", "123 45 6788", 0},
      {"Eve Stone", "", "Springfield", "", 0},
      {"Fay Glass", "3 Elm Street", "Pekin, IL 61554", "321-54-9876", 0},
  };
}

// 1 is paid $2,000.00 in two checks, 2 a cent less, 3 $600.00 (one check
// and a non-bank entry), 4 a cent less than that, 5 $2,500.00, and 6 gives
// back by deposit more than it was paid.
inline std::vector<TransactionRecord> Form1099Book() {
  return {
      Payment(1, 1500),   Payment(1, 500),  Payment(2, 1999.99), Payment(3, 400),       Payment(3, 200, 0, 0),
      Payment(4, 599.99), Payment(5, 2500), Payment(6, 100),     Payment(6, 150, 1, 0), Payment(0, 9000),
  };
}

struct Form1099Books {
  Form1099Books(const std::vector<ContractRecord>& contractors = Form1099Contractors(),
                const std::vector<TransactionRecord>& book = Form1099Book()) {
    dir.Write("CONTRACT", EncodeContracts(contractors));
    dir.Write("TRANSACT", EncodeBook(book));
    dir.Write("company", kForm1099Company);
  }
  BooksResult Run(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--dir", dir.path(), "1099"});
    return RunBooks(args);
  }
  TempDir dir;
};

}  // namespace tb::test
