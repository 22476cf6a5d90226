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
#include "console/record.h"
#include "ledger/contract_layout.h"
#include "ledger/transaction_file.h"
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
  result.status = run_books(args, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

inline TransactionRecord Entry(int month, int day, std::string description, std::string payee, double amount,
                               int class_number, int bank, int check, double bank1, double bank2,
                               std::string cleared = "N", int contractor = 0) {
  TransactionRecord t;
  t.month = month;
  t.day = day;
  t.description = std::move(description);
  t.payee = std::move(payee);
  t.amount = amount;
  t.class_number = class_number;
  t.contractor_number = contractor;
  t.check_number = check;
  t.cleared = std::move(cleared);
  t.bank_number = bank;
  t.bank1_balance = bank1;
  t.bank2_balance = bank2;
  return t;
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
      Entry(1, 2, "Opening deposit", "", 5000, 12, 1, 0, 5000, 0),                                    // 1
      Entry(1, 3, "Savings opening", "", 2000, 12, 2, 0, 5000, 2000),                                 // 2
      Entry(1, 5, "January rent", "Main Street Properties", 850, 4, 1, 1001, 4150, 2000, "Y"),        // 3
      Entry(1, 9, "Wiring, shop", "Rosa Alvarez Electric", 420.5, 7, 1, 1002, 3729.5, 2000, "Y", 2),  // 4
      Entry(1, 12, "Sales; week 2", "Cash sales", 1275.25, 1, 1, 0, 5004.75, 2000),                   // 5
      Entry(1, 15, "Truck mileage", "", 300, 8, 0, 0, 5004.75, 2000),                                 // 6
      Entry(1, 20, "Liability insurance", "Prairie Mutual", 610, 9, 2, 2001, 5004.75, 1390),          // 7
      Entry(1, 31, "Interest", "", 3.17, 3, 2, 0, 5004.75, 1393.17),                                  // 8
      Entry(2, 2, "Roof repair", "Bert Olson Roofing", 1200, 7, 1, 1003, 3804.75, 1393.17, "N", 4),   // 9
      Entry(2, 3, "Transfer to savings", "", 500, 12, 1, 1004, 3304.75, 1393.17, "Y"),                // 10
      Entry(2, 3, "Transfer from checking", "", 500, 12, 2, 0, 3304.75, 1893.17),                     // 11
      Entry(2, 14, "Service call", "J. Doe | Sons", 240, 2, 1, 0, 3544.75, 1893.17),                  // 12
      Entry(2, 20, "Voided check", "", 99, 6, 1, -7, 3544.75, 1893.17),                               // 13
      Entry(2, 25, "Petty cash", "", 40, 6, 3, 3001, 3544.75, 1893.17),                               // 14
      Entry(2, 10, "Owner draw", "", 1000, 11, 1, 1006, 2544.75, 1893.17),                            // 15
      Entry(2, 30, "Power", "City Power & Light", 187.43, 5, 1, 1005, 2357.32, 1893.17),              // 16
  };
}
inline constexpr std::string_view kDemoBank1 = "2357.32";
inline constexpr std::string_view kDemoBank2 = "1893.17";

// The demo contractors, as demo/contractors.txt lists them.
inline std::string DemoContract() {
  const char* names[] = {"Dale Hendricks Plumbing", "Rosa Alvarez Electric", "Kim Lee Painting",
                         "Bert Olson Roofing", "Northside Lumber Hauling"};
  std::string bytes;
  Record record(contract_layout::kLength);
  for (const char* name : names) {
    record.Clear();
    record.SetText(contract_layout::name, name);
    record.SetText(contract_layout::street, "");
    record.SetText(contract_layout::city_state_zip, "");
    record.SetText(contract_layout::id_number, "");
    bytes += Bytes(record);
  }
  return bytes;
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
