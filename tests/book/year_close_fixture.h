// A company folder of 2026 for the year's close, the table of closes with
// the books each should leave, and a folder's files as one value.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "book/year_close.h"
#include "book/year_end_records.h"
#include "storage/file_system.h"
#include "storage/settings.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb::test::year_close {

inline TransactionRecord Entry(int month, int day, std::string description, double amount, int check,
                               int bank, std::string cleared = "N", std::string payee = "") {
  TransactionRecord t;
  t.month = month;
  t.day = day;
  t.description = std::move(description);
  t.payee = std::move(payee);
  t.amount = amount;
  t.check_number = check;
  t.bank_number = bank;
  t.cleared = std::move(cleared);
  return t;
}

// The records with their running balances carried from `from`.
inline std::vector<TransactionRecord> Carried(std::vector<TransactionRecord> records,
                                              BankBalances from = {0, 0}) {
  for (TransactionRecord& r : records) {
    from = balances_after(from, r);
    r.bank1_balance = from[0];
    r.bank2_balance = from[1];
  }
  return records;
}

inline TransactionRecord Opening(int bank, double amount) {
  return Entry(1, 1, std::string(kOpeningDescription), amount, 0, bank, "Y");
}

inline TransactionRecord CarriedCheck(const TransactionRecord& old) {
  TransactionRecord t = Entry(1, 1, carried_check_description(old.month, old.day, 2026), old.amount,
                              old.check_number, old.bank_number, "N", old.payee);
  return t;
}

inline const std::string kContracts = test::EncodeContracts(
    {{.name = "Ace Plumbing",
      .street = "1 Main St",
      .city_state_zip = "Troy NY 12180",
      .id_number = "12-3456789",
      .total_paid = 1800},
     {.name = "Bo Carpentry", .street = "", .city_state_zip = "", .id_number = "", .total_paid = 0}});

// A company folder of 2026: the book with the tables beside it.
inline void WriteCompany(const TempDir& dir, const std::vector<TransactionRecord>& book,
                         const std::string& year = "2026\r\n") {
  dir.Write("TRANSACT", test::EncodeBook(book));
  dir.Write("CONTRACT", kContracts);
  dir.Write("CARLOG", std::string(64, 'c'));
  dir.Write("Payck", std::string(90, 'p'));
  dir.Write("CLASS", "1\r\nRent,1,0\r\n");
  dir.Write("BANK", "2\r\nFirst\r\nSecond\r\n");
  dir.Write("company", "Acme\r\n");
  dir.Write("bank1.profile", "date=1\r\n");
  if (!year.empty()) dir.Write("YEAR", year);
}

struct Company {
  TempDir dir;
  Settings settings = SettingsForDirectory(dir.path());
  explicit Company(const std::vector<TransactionRecord>& book, const std::string& year = "2026\r\n") {
    WriteCompany(dir, book, year);
  }
  YearCloseOutcome Close(bool dry_run = false, const FileAccess& access = HostFileAccess()) {
    return close_year(access, settings, 2026, dry_run);
  }
};

inline std::string ZeroedContracts() {
  return test::EncodeContracts(
      {{.name = "Ace Plumbing",
        .street = "1 Main St",
        .city_state_zip = "Troy NY 12180",
        .id_number = "12-3456789",
        .total_paid = 0},
       {.name = "Bo Carpentry", .street = "", .city_state_zip = "", .id_number = "", .total_paid = 0}});
}

struct CloseCase {
  const char* name;
  std::vector<TransactionRecord> old_book;
  std::vector<TransactionRecord> old_year;   // the old folder's book
  std::vector<TransactionRecord> next_book;  // the company folder's
  long moved;
};

inline std::vector<CloseCase> Closes() {
  std::vector<CloseCase> cases;
  {
    // Every check cleared: the openings alone, at the book's balances.
    auto book = Carried({Entry(1, 2, "Deposit", 1000, 0, 1, "Y"), Entry(3, 4, "Rent", 300, 101, 1, "Y"),
                         Entry(6, 15, "Savings", 250, 0, 2, "Y")});
    cases.push_back({"no outstanding checks", book, book, Carried({Opening(1, 700), Opening(2, 250)}), 0});
  }
  {
    // Checks not cleared in both banks, carried in book order; a deposit
    // not cleared and a check with a negative number are not carried.
    const auto c1 = Entry(11, 20, "Rent", 300, 101, 1, "N", "Landlord");
    const auto c2 = Entry(12, 2, "Fee", 12.5, 7, 2, "N", "Bank");
    const auto c3 = Entry(12, 18, "Paper", 45.25, 102, 1, "N", "Office Co");
    auto book =
        Carried({Entry(1, 2, "Deposit", 1000, 0, 1, "N"), Entry(2, 3, "Savings", 500, 0, 2, "Y"), c1, c2,
                 Entry(12, 10, "Void", 99, -5, 1, "N"), c3, Entry(12, 20, "Old", 10, 103, 1, "Y")});
    cases.push_back({"checks outstanding in both banks", book, book,
                     Carried({Opening(1, 1000 - 10), Opening(2, 500), CarriedCheck(c1), CarriedCheck(c2),
                              CarriedCheck(c3)}),
                     0});
  }
  {
    // The next year's entries typed in before the close move, whatever
    // their place; a late December entry among them stays.
    const auto dec = Entry(12, 20, "Rent", 300, 101, 1, "N", "Landlord");
    const auto jan1 = Entry(1, 3, "Sales", 400, 0, 1, "N");
    const auto late = Entry(12, 31, "Fuel", 60, 104, 1, "N", "Gas Co");
    const auto jan2 = Entry(1, 5, "Stamps", 20, 105, 2, "N", "USPS");
    const auto book = Carried({Entry(1, 2, "Deposit", 1000, 0, 1, "Y"),
                               Entry(8, 1, "Savings", 200, 0, 2, "Y"), dec, jan1, late, jan2});
    const auto old_year = Carried({book[0], book[1], dec, late});
    const auto next =
        Carried({Opening(1, 640 + 360), Opening(2, 200), CarriedCheck(dec), CarriedCheck(late), jan1, jan2});
    cases.push_back({"new-year entries interleaved with a late December entry", book, old_year, next, 2});
  }
  {
    // A deposit dated the year's last day is the old year's.
    auto book = Carried({Entry(1, 2, "Deposit", 100, 0, 1, "Y"), Entry(12, 31, "Year end", 50, 0, 1, "N")});
    cases.push_back({"a deposit dated the year's last day", book, book, Carried({Opening(1, 150)}), 0});
  }
  return cases;
}

// Every file of a folder, by name, with its bytes; folders by their files.
inline std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = std::filesystem::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      files[name + "/"] = "";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    files[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

}  // namespace tb::test::year_close
