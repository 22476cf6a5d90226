// A small, sound company: every data file of both programs, as the suite
// writes them. The robustness tests damage one file at a time from here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/accounts.h"
#include "formats/arap.h"
#include "formats/contract.h"
#include "formats/dbcr.h"
#include "formats/invent.h"
#include "formats/payck.h"
#include "formats/trans.h"
#include "formats/transact.h"
#include "storage/mbf.h"
#include "storage/record.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb::test {

inline std::string BytesOf(const Record& record) { return Bytes(record); }

// The first line gives the number of rows below it, so adding or dropping a class means changing
// the 4 too. The third name is quoted because it holds a comma; without the quotes the row would
// split into four fields. GoodTransact refers to these rows by position, 1 for Rent up to 4 for
// Contract Labor.
inline const std::string kGoodClass =
    "4\r\nRent,1,0\r\nSales,2,0\r\n\"Transfer, between banks\",3,0\r\nContract Labor,1,0\r\n";
// Laid out like kGoodClass: a count, then that many rows, one of them with a quoted comma.
inline const std::string kGoodBank = "2\r\nFirst National,0,0\r\n\"Savings, Loan\",0,0\r\n";
inline const std::string kGoodCompany =
    "Maple Street Carpentry\r\n412 Maple Street\r\n\"Springfield, IL 62704\"\r\n37-1234567\r\nSole "
    "proprietor\r\n";

// Each line is quoted since its text holds a comma; the first comes out as "  1 Class menu line,
// 1" with its quotes and a CR LF.
inline std::string GoodScreen() {
  std::string screen;
  for (int line = 1; line <= 12; ++line)
    screen += "\"  " + std::to_string(line) + " Class menu line, " + std::to_string(line) + "\"\r\n";
  return screen;
}

// The order matters: the contractor numbers 1 to 3 in GoodTransact, and those in GoodTrans, count
// these records from 1, so Ann Plumber is 2.
inline std::string GoodContract() {
  std::vector<ContractRecord> contracts;
  const char* names[] = {"Bob Builder", "Ann Plumber", "Carl Painter"};
  for (int n = 0; n < 3; ++n) {
    // With n = 1 this gives Ann Plumber, 2 Oak Lane, 11-0000001 and 100.0; the first contractor's
    // amount is zero.
    contracts.push_back({names[n], std::to_string(n + 1) + " Oak Lane", "Springfield, IL 62704",
                         "11-000000" + std::to_string(n), 100.0 * n});
  }
  return EncodeContracts(contracts);
}

// Encodes a book of one record, so that GoodTransact can build the file by joining records end to
// end.
inline std::string TransactBytes(const TransactionRecord& t) { return EncodeBook({t}); }

// Deposits, checks on both banks, a non-bank entry, cleared and open checks.
inline std::string GoodTransact() {
  // The records are kept decoded until all are added, because each one's balances start from those
  // of the record before it.
  std::vector<TransactionRecord> book;
  auto add = [&book](int month, int day, std::string description, std::string payee, double amount,
                     int class_number, int contractor, int check, std::string cleared, int bank) {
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
    // The first record starts from zero in both banks; later ones start from the last record
    // pushed, so the add calls must stay in date order.
    const BankBalances before =
        book.empty() ? BankBalances{} : BankBalances{book.back().bank1_balance, book.back().bank2_balance};
    // Needs the other fields of t already filled in. Using the program's own balance rule keeps
    // the stored balances consistent when an amount, class or bank in the list below is changed.
    const BankBalances after = balances_after(before, t);
    t.bank1_balance = after[0];
    t.bank2_balance = after[1];
    book.push_back(t);
  };
  add(1, 2, "Opening deposit", "", 5000, 2, 0, 0, "N", 1);
  add(1, 5, "Office rent", "Landlord Inc", 750.25, 1, 0, 101, "Y", 1);
  add(1, 9, "Framing job", "Bob Builder", 1200, 4, 1, 102, "N", 1);
  add(1, 15, "Savings deposit", "", 2000, 3, 0, 0, "N", 2);
  add(1, 20, "Plumbing", "Ann Plumber", 310.57, 4, 2, 5001, "N", 2);
  add(2, 1, "Cash sale", "", 99.99, 2, 0, 0, "N", 0);
  add(2, 3, "Painting", "Carl Painter", 450, 4, 3, 103, "N", 1);
  add(2, 10, "Sales", "", 1500, 2, 0, 0, "N", 1);
  std::string file;
  for (const TransactionRecord& t : book) file += TransactBytes(t);
  return file;
}

// The mileage is a float; 23.5, 61 and 8.25 below are exact in binary, so they are stored without
// rounding.
inline std::string CarLogRecord(std::string_view trip, float mileage) {
  return EncodeCarLog({CarTripRecord{std::string(trip), mileage}});
}

inline std::string GoodCarLog() {
  return CarLogRecord("Springfield lumber yard, Bob, framing bid, Jan 9", 23.5) +
         CarLogRecord("Capital City, Ann, plumbing supplies, Jan 20", 61) +
         CarLogRecord("Client site, Mrs Smith, kitchen estimate, Feb 3", 8.25);
}

// Payck records whose every byte is distinct, so that any stray change shows.
inline std::string GoodPayck() {
  std::string file;
  // The check numbers include a negative one and a zero beside the ordinary positive ones.
  const struct {
    int month, day;
    double amount;
    int check;
  } checks[] = {{1, 15, 812.5, 2001}, {1, 31, 812.5, -2002}, {2, 15, 790.1, 2003}, {2, 28, 805, 0}};
  size_t n = 0;
  for (const auto& c : checks) {
    ++n;
    // The filler depends on both record and offset: record 1 starts from 44, then 57, and record 2
    // from 85. As 13 is odd, the values do not repeat within 256 offsets. n is raised first, so
    // records count from 1.
    file += PayckBytes({c.month, c.day, c.amount, c.check},
                       [n](size_t i) { return (n * 41 + i * 13 + 3) % 256; });
  }
  return file;
}

// The launcher's suite files.
inline std::string GoodTrans() {
  namespace f = trans_layout;
  std::string file;
  // The rows point into the other suite files, counting from 1. first_line 1, 3 and 5 are where
  // each transaction's pair starts in GoodDbcr; first_item 1 and 3 are where its items start in
  // GoodInvent, and 0 marks the transaction that has none there. arap 1 and 2 match the entries of
  // GoodArap. Reordering any of those files means changing these numbers.
  const struct {
    int month, day;
    double first_line, first_item, arap;
    const char* text;
    int contractor, status;
    double amount, paid;
  } rows[] = {{3, 1, 1, 1, 1, "Invoice 1001", 0, 0, 199, 0},
              {3, 2, 3, 0, 2, "Purchase order 17", 1, 4, 80, 20},
              {3, 9, 5, 3, 0, "Check to Ann", 2, 1, 310.5, 310.5}};
  for (const auto& row : rows) {
    Record r(f::kLength);
    r.SetByte(f::month, row.month);
    r.SetByte(f::day, row.day);
    r.SetSingle(f::first_line_record, row.first_line);
    r.SetText(f::text_1, row.text);
    r.SetText(f::text_2, "second text");
    r.SetByte(f::contractor, row.contractor);
    r.SetSingle(f::first_item_record, row.first_item);
    r.SetSingle(f::arap_account, row.arap);
    r.SetDouble(f::amount, row.amount);
    r.SetDouble(f::paid, row.paid);
    r.SetByte(f::status, row.status);
    r.SetSingle(f::other_value, 7);
    r.SetText(f::date_shipped, "03-04-90");
    file += BytesOf(r);
  }
  return file;
}

// Each transaction has two neighbouring rows whose amounts cancel, such as 199 and -199 for
// transaction 1. The account numbers 1 to 4 follow the order of names in GoodAccounts.
inline std::string GoodDbcr() {
  namespace f = dbcr_layout;
  std::string file;
  const struct {
    int account;
    double amount, transaction;
  } rows[] = {{1, 199, 1}, {2, -199, 1}, {3, 80, 2}, {1, -80, 2}, {4, 310.5, 3}, {1, -310.5, 3}};
  for (const auto& row : rows) {
    Record r(f::kLength);
    r.SetByte(f::account, row.account);
    r.SetDouble(f::amount, row.amount);
    r.SetSingle(f::transaction, row.transaction);
    file += BytesOf(r);
  }
  return file;
}

// The three items cover a quantity filled in full (-10 of -10), not at all (0 of -4) and in part
// (1 of 3). Items of one transaction stand together, as first_item in GoodTrans gives only where
// they start.
inline std::string GoodInvent() {
  namespace f = invent_layout;
  std::string file;
  const struct {
    int item;
    const char* description;
    double price, quantity, filled, transaction;
  } rows[] = {
      {7, "Oak board", 9.95, -10, -10, 1}, {8, "Nails 1 lb", 3.5, -4, 0, 1}, {9, "Paint", 20, 3, 1, 3}};
  for (const auto& row : rows) {
    Record r(f::kLength);
    r.SetInt16(f::item_number, row.item);
    r.SetText(f::description, row.description);
    r.SetDouble(f::unit_price, row.price);
    r.SetSingle(f::quantity, row.quantity);
    r.SetSingle(f::quantity_filled, row.filled);
    r.SetSingle(f::transaction, row.transaction);
    file += BytesOf(r);
  }
  return file;
}

// GoodDbcr refers to these names by position, so a new one belongs at the end.
inline std::string GoodAccounts() {
  std::string file;
  for (const char* name : {"Cash", "Sales", "Purchases", "Labor"}) {
    Record r(accounts_layout::kLength);
    r.SetText(accounts_layout::name, name);
    file += BytesOf(r);
  }
  return file;
}

// One entry of each kind, 1 and 2, in the order GoodTrans numbers them.
inline std::string GoodArap() {
  std::string file;
  for (auto [kind, name] : {std::pair{1, "Mrs Smith"}, std::pair{2, "Lumber Yard"}}) {
    Record r(arap_layout::kLength);
    r.SetByte(arap_layout::kind, kind);
    r.SetText(arap_layout::name, name);
    file += BytesOf(r);
  }
  return file;
}

// Every data file of both programs into the directory.
inline void WriteGoodFiles(const TempDir& dir) {
  // Tests that want a file changed or absent do that after this call, as the car log test does
  // when it removes CARLOG.
  dir.Write("CLASS", kGoodClass);
  dir.Write("BANK", kGoodBank);
  dir.Write("SCREEN", GoodScreen());
  dir.Write("company", kGoodCompany);
  // The year of FixedDate's day, so that a run writes no YEAR of its own.
  dir.Write("YEAR", std::string_view("1991\r\n"));
  dir.Write("CONTRACT", GoodContract());
  dir.Write("TRANSACT", GoodTransact());
  dir.Write("CARLOG", GoodCarLog());
  dir.Write("Payck", GoodPayck());
  dir.Write("trans", GoodTrans());
  dir.Write("dbcr", GoodDbcr());
  dir.Write("INVENT", GoodInvent());
  dir.Write("accounts", GoodAccounts());
  dir.Write("arap", GoodArap());
}

}  // namespace tb::test
