// The books tool run in-process on a private data directory holding the
// demo company's BANK, CLASS and CONTRACT and a small book of its own.
#pragma once

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "books/books.h"
#include "formats/contract.h"
#include "ledger/transaction_file.h"
#include "storage/record.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb::test {

struct BooksResult {
  int status = 0;
  std::string out;
  std::string err;
};

inline BooksResult RunBooks(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  BooksResult result;
  result.status = ::tb::RunBooks(args, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

// A book whose first records carry balances from before it: $1000 and $250
// before a $100 check on bank 1, then a $50 deposit to bank 2.
inline std::vector<TransactionRecord> CarriedBook() {
  return {TransactionRecord{.month = 3,
                            .day = 1,
                            .description = "Rent",
                            .payee = "Landlord",
                            .amount = 100,
                            .class_number = 4,
                            .check_number = 12,
                            .bank_number = 1,
                            .bank1_balance = 900,
                            .bank2_balance = 250},
          TransactionRecord{.month = 3,
                            .day = 2,
                            .description = "Sales",
                            .payee = "",
                            .amount = 50,
                            .class_number = 1,
                            .bank_number = 2,
                            .bank1_balance = 900,
                            .bank2_balance = 300}};
}

// Two months of the demo company's book with every kind of record in it,
// one record dated before the one above it and one on 30 February (both of
// which the ledger allows), the balances worked out by hand. Demo banks: 1 First National Bank,
// 2 Farmers Savings and Loan. Demo classes: 1 Sales, 2 Service Income,
// 3 Interest Income, 4 Rent, 5 Utilities, 6 Office Supplies, 7 Contract
// Labor, 8 Car Expense, 9 Insurance, 10 Advertising, 11 Owner Draw,
// 12 Transfer.
inline std::vector<TransactionRecord> DemoBook() {
  return {
      TransactionRecord{.month = 1,
                        .day = 2,
                        .description = "Opening deposit",
                        .payee = "",
                        .amount = 5000,
                        .class_number = 12,
                        .bank_number = 1,
                        .bank1_balance = 5000},  // 1
      TransactionRecord{.month = 1,
                        .day = 3,
                        .description = "Savings opening",
                        .payee = "",
                        .amount = 2000,
                        .class_number = 12,
                        .bank_number = 2,
                        .bank1_balance = 5000,
                        .bank2_balance = 2000},  // 2
      TransactionRecord{.month = 1,
                        .day = 5,
                        .description = "January rent",
                        .payee = "Main Street Properties",
                        .amount = 850,
                        .class_number = 4,
                        .check_number = 1001,
                        .cleared = "Y",
                        .bank_number = 1,
                        .bank1_balance = 4150,
                        .bank2_balance = 2000},  // 3
      TransactionRecord{.month = 1,
                        .day = 9,
                        .description = "Wiring, shop",
                        .payee = "Rosa Alvarez Electric",
                        .amount = 420.5,
                        .class_number = 7,
                        .contractor_number = 2,
                        .check_number = 1002,
                        .cleared = "Y",
                        .bank_number = 1,
                        .bank1_balance = 3729.5,
                        .bank2_balance = 2000},  // 4
      TransactionRecord{.month = 1,
                        .day = 12,
                        .description = "Sales; week 2",
                        .payee = "Cash sales",
                        .amount = 1275.25,
                        .class_number = 1,
                        .bank_number = 1,
                        .bank1_balance = 5004.75,
                        .bank2_balance = 2000},  // 5
      TransactionRecord{.month = 1,
                        .day = 15,
                        .description = "Truck mileage",
                        .payee = "",
                        .amount = 300,
                        .class_number = 8,
                        .bank1_balance = 5004.75,
                        .bank2_balance = 2000},  // 6
      TransactionRecord{.month = 1,
                        .day = 20,
                        .description = "Liability insurance",
                        .payee = "Prairie Mutual",
                        .amount = 610,
                        .class_number = 9,
                        .check_number = 2001,
                        .bank_number = 2,
                        .bank1_balance = 5004.75,
                        .bank2_balance = 1390},  // 7
      TransactionRecord{.month = 1,
                        .day = 31,
                        .description = "Interest",
                        .payee = "",
                        .amount = 3.17,
                        .class_number = 3,
                        .bank_number = 2,
                        .bank1_balance = 5004.75,
                        .bank2_balance = 1393.17},  // 8
      TransactionRecord{.month = 2,
                        .day = 2,
                        .description = "Roof repair",
                        .payee = "Bert Olson Roofing",
                        .amount = 1200,
                        .class_number = 7,
                        .contractor_number = 4,
                        .check_number = 1003,
                        .bank_number = 1,
                        .bank1_balance = 3804.75,
                        .bank2_balance = 1393.17},  // 9
      TransactionRecord{.month = 2,
                        .day = 3,
                        .description = "Transfer to savings",
                        .payee = "",
                        .amount = 500,
                        .class_number = 12,
                        .check_number = 1004,
                        .cleared = "Y",
                        .bank_number = 1,
                        .bank1_balance = 3304.75,
                        .bank2_balance = 1393.17},  // 10
      TransactionRecord{.month = 2,
                        .day = 3,
                        .description = "Transfer from checking",
                        .payee = "",
                        .amount = 500,
                        .class_number = 12,
                        .bank_number = 2,
                        .bank1_balance = 3304.75,
                        .bank2_balance = 1893.17},  // 11
      TransactionRecord{.month = 2,
                        .day = 14,
                        .description = "Service call",
                        .payee = "J. Doe | Sons",
                        .amount = 240,
                        .class_number = 2,
                        .bank_number = 1,
                        .bank1_balance = 3544.75,
                        .bank2_balance = 1893.17},  // 12
      TransactionRecord{.month = 2,
                        .day = 20,
                        .description = "Voided check",
                        .payee = "",
                        .amount = 99,
                        .class_number = 6,
                        .check_number = -7,
                        .bank_number = 1,
                        .bank1_balance = 3544.75,
                        .bank2_balance = 1893.17},  // 13
      TransactionRecord{.month = 2,
                        .day = 25,
                        .description = "Petty cash",
                        .payee = "",
                        .amount = 40,
                        .class_number = 6,
                        .check_number = 3001,
                        .bank_number = 3,
                        .bank1_balance = 3544.75,
                        .bank2_balance = 1893.17},  // 14
      TransactionRecord{.month = 2,
                        .day = 10,
                        .description = "Owner draw",
                        .payee = "",
                        .amount = 1000,
                        .class_number = 11,
                        .check_number = 1006,
                        .bank_number = 1,
                        .bank1_balance = 2544.75,
                        .bank2_balance = 1893.17},  // 15
      TransactionRecord{.month = 2,
                        .day = 30,
                        .description = "Power",
                        .payee = "City Power & Light",
                        .amount = 187.43,
                        .class_number = 5,
                        .check_number = 1005,
                        .bank_number = 1,
                        .bank1_balance = 2357.32,
                        .bank2_balance = 1893.17},  // 16
  };
}
inline constexpr std::string_view kDemoBank1 = "2357.32";
inline constexpr std::string_view kDemoBank2 = "1893.17";

// The demo contractors, as demo/contractors.txt lists them.
inline std::string DemoContract() {
  const char* names[] = {"Dale Hendricks Plumbing", "Rosa Alvarez Electric", "Kim Lee Painting",
                         "Bert Olson Roofing", "Northside Lumber Hauling"};
  std::vector<ContractRecord> contracts;
  for (const char* name : names) contracts.push_back({name, "", "", "", 0});
  return EncodeContracts(contracts);
}

inline std::string DemoFile(std::string_view name) {
  std::ifstream in(std::string(TALLYBOOK_SOURCE_DIR) + "/demo/" + std::string(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A data directory with the demo's BANK, CLASS and CONTRACT and the book.
struct DemoBooks {
  DemoBooks() : DemoBooks(DemoBook()) {}
  explicit DemoBooks(const std::vector<TransactionRecord>& book) {
    dir.Write("BANK", DemoFile("BANK"));
    dir.Write("CLASS", DemoFile("CLASS"));
    dir.Write("CONTRACT", DemoContract());
    dir.Write("TRANSACT", EncodeBook(book));
  }
  BooksResult Run(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--dir", dir.path()});
    return RunBooks(args);
  }
  TempDir dir;
};

// hledger on PATH; the tests that need it skip without it.
bool HaveHledger();
// Runs a shell command; its exit status and what it wrote on stdout and
// stderr together.
BooksResult Shell(const std::string& command);
// Runs hledger on a journal file with the arguments.
BooksResult Hledger(const std::string& journal, const std::string& arguments);
// ledger-cli on PATH; the tests that need it skip without it.
bool HaveLedger();
// Runs ledger-cli on a journal file with the arguments.
BooksResult LedgerCli(const std::string& journal, const std::string& arguments);

// A built program run as a child process: its exit status, and the most
// memory it held (its peak resident set, from getrusage).
struct ChildRun {
  int status = -1;
  long peak_kib = 0;
};
// Runs a program of the build (bin/NAME) with the arguments, its output
// and messages written to the files.
ChildRun RunBuilt(const std::string& name, const std::vector<std::string>& args, const std::string& out_path,
                  const std::string& err_path);

}  // namespace tb::test
