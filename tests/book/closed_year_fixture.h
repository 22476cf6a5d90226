// A company folder after a year's close, written by hand: the 2027 book in
// the company folder (YEAR "2027"), the closed 2026 book in its folder
// "2026" (YEAR "2026,closed"), the next book's openings and carried checks
// as the close leaves them.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "book/year_end_records.h"
#include "formats/transact.h"
#include "storage/record.h"
#include "storage/record_file.h"
#include "storage/settings.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb::test {

// The records with their running balances worked out in order from zero.
inline std::vector<TransactionRecord> WithBalances(std::vector<TransactionRecord> records) {
  BankBalances running{0, 0};
  for (TransactionRecord& t : records) {
    running = balances_after(running, t);
    t.bank1_balance = running[0];
    t.bank2_balance = running[1];
  }
  return records;
}

inline TransactionRecord Entry(int month, int day, std::string description, std::string payee, double amount,
                               int check_number, const char* cleared, int bank, int class_number = 1) {
  return TransactionRecord{.month = month,
                           .day = day,
                           .description = std::move(description),
                           .payee = std::move(payee),
                           .amount = amount,
                           .class_number = class_number,
                           .check_number = check_number,
                           .cleared = cleared,
                           .bank_number = bank};
}

// 2026: bank 1 closes at 1030.00 with checks 101 (200.00) and 102 (50.00)
// not cleared; bank 2 at 425.00 with check 201 (75.00) not cleared.
inline std::vector<TransactionRecord> ClosedYearBook() {
  return WithBalances({
      Entry(1, 5, "Opening deposit", "Bank", 1000, 0, "Y", 1),  // 1
      Entry(3, 1, "Savings deposit", "", 500, 0, "Y", 2),       // 2
      Entry(12, 10, "Rent", "Landlord", 200, 101, "N", 1),      // 3
      Entry(12, 18, "Paper", "Stationer", 50, 102, "N", 1),     // 4
      Entry(12, 20, "Insurance", "Insurer", 75, 201, "N", 2),   // 5
      Entry(12, 28, "Takings", "", 300, 0, "Y", 1),             // 6
      Entry(12, 30, "Stamps", "Post office", 20, 103, "Y", 1),  // 7
  });
}

inline TransactionRecord Opening(int bank, double amount) {
  return Entry(1, 1, std::string(kOpeningDescription), "", amount, 0, "Y", bank, 0);
}

inline TransactionRecord Carried(int bank, int check_number, double amount, std::string payee, int month,
                                 int day) {
  return Entry(1, 1, carried_check_description(month, day, 2026), std::move(payee), amount, check_number, "N",
               bank, 0);
}

// 2027: the openings (1280.00 and 500.00), the three carried checks, then
// January's deposit and check 104 of bank 1.
inline std::vector<TransactionRecord> NextYearBook() {
  return WithBalances({
      Opening(1, 1280),                                // 1
      Opening(2, 500),                                 // 2
      Carried(1, 101, 200, "Landlord", 12, 10),        // 3
      Carried(1, 102, 50, "Stationer", 12, 18),        // 4
      Carried(2, 201, 75, "Insurer", 12, 20),          // 5
      Entry(1, 4, "Sales", "", 100, 0, "N", 1),        // 6
      Entry(1, 6, "Fuel", "Garage", 30, 104, "N", 1),  // 7
  });
}

inline constexpr const char* kClosedFolder = "2026";

// Writes the two books into the company folder.
inline void WriteClosedYearCompany(const TempDir& company, const std::vector<TransactionRecord>& closed,
                                   const std::vector<TransactionRecord>& next,
                                   const std::string& closed_folder = kClosedFolder,
                                   const std::string& closed_year_text = "2026,closed\r\n",
                                   const std::string& next_year_text = "2027\r\n") {
  ::mkdir(company.File(closed_folder).c_str(), 0755);
  company.Write(closed_folder + "/YEAR", closed_year_text);
  company.Write(closed_folder + "/TRANSACT", EncodeBook(closed));
  company.Write("YEAR", next_year_text);
  company.Write("TRANSACT", EncodeBook(next));
}

inline RecordFile OpenBookIn(const std::string& folder) {
  return RecordFile::Open(HostFileAccess(), SettingsForDirectory(folder), "TRANSACT",
                          transaction_layout::kLength);
}

// Every record of the book in the folder.
inline std::vector<TransactionRecord> ReadBookIn(const std::string& folder) {
  RecordFile file = OpenBookIn(folder);
  std::vector<TransactionRecord> records;
  for (long n = 1; n <= file.RecordCount(); ++n) records.push_back(decode_transaction(file.Read(n)));
  return records;
}

}  // namespace tb::test
