/*
 * Builds the launcher's data files from a readable journal in two stages. ReadJournal parses and
 * checks the whole text into a Journal, turning names into record numbers; the Write functions
 * then store it record by record. The files refer to one another by these numbers, counted from 1
 * with 0 for none, so the order in the Journal's lists must not change between parsing and
 * writing. WriteTransactions fills three files in step and relies on the date order that
 * ReadJournal enforces.
 */
#include "demo/tool/launcher_books.h"

#include <cstdio>
#include <optional>

#include "demo/tool/company.h"
#include "demo/tool/description.h"
#include "formats/accounts.h"
#include "formats/arap.h"
#include "formats/dbcr.h"
#include "formats/invent.h"
#include "formats/trans.h"
#include "storage/record_file.h"
#include "storage/settings.h"

namespace tb::demo {
namespace {

// One posting under a transaction; account is a place in Journal::accounts counted from 1, or 0 if
// the cell was empty.
struct Line {
  int account = 0;
  double amount = 0;
};

struct Item {
  int item_number = 0;
  std::string description;
  double unit_price = 0;
  double quantity = 0;
  double quantity_filled = 0;
};

// A transaction with the lines and items that followed it in the journal. When in_use is false
// only the date is filled, and the record is written as zeros.
struct Transaction {
  MonthDay date;
  bool in_use = true;
  std::string text_1;
  std::string text_2;
  // Contractor and AR/AP account are record numbers from 1; an empty cell gives 0.
  int contractor = 0;
  int arap_account = 0;
  double amount = 0;
  double paid = 0;
  // Counted from 0, unlike the record numbers above.
  int status = 0;
  std::optional<MonthDay> shipped;
  std::vector<Line> lines;
  std::vector<Item> items;
};

struct ArAp {
  // 1 is receivable, 2 is payable.
  int kind = 0;
  std::string name;
};

// The parsed journal. An account or AR/AP entry at index i becomes record i + 1 of its file, which
// is the number the transactions already hold.
struct Journal {
  std::vector<std::string> accounts;
  std::vector<ArAp> araps;
  std::vector<Transaction> transactions;
};

// Converts before measuring, so the width limits characters of the PC set rather than UTF-8 bytes.
// A text that is too long fails with its line number instead of reaching the record.
std::string Text(const Description& d, const DescriptionLine& line, std::string_view cell,
                 const Field& field) {
  std::string text = Cp437Text(d, line, cell);
  if (text.size() > static_cast<size_t>(field.width)) {
    d.Fail(line, "'" + std::string(cell) + "' is longer than " + std::to_string(field.width) + " characters");
  }
  return text;
}

void Want(const Description& d, const DescriptionLine& line, size_t cells, const char* form) {
  if (line.cells.size() != cells) d.Fail(line, std::string("want ") + form);
}

std::vector<std::string> ArApNames(const Journal& j) {
  std::vector<std::string> names;
  for (const ArAp& a : j.araps) names.push_back(a.name);
  return names;
}

// Looks AR/AP names up in what j holds so far, so an account must stand in the journal above the
// first transaction that names it.
Transaction ParseTransaction(const Description& d, const DescriptionLine& line, const Journal& j,
                             const std::vector<std::string>& contractors) {
  namespace f = trans_layout;
  Want(d, line, 10, "trans|date|text 1|text 2|contractor|AR/AP account|amount|paid|status|shipped");
  const auto& c = line.cells;
  Transaction t;
  t.date = ParseMonthDay(d, line, c[1]);
  t.text_1 = Text(d, line, c[2], f::text_1);
  t.text_2 = Text(d, line, c[3], f::text_2);
  t.contractor = FindByStart(d, line, contractors, c[4], "contractor");
  t.arap_account = FindByStart(d, line, ArApNames(j), c[5], "AR/AP account");
  t.amount = ParseAmount(d, line, c[6]);
  t.paid = ParseAmount(d, line, c[7]);
  StatusNames status_names;
  fill_status_names(status_names);
  // FindByStart counts from 1 and the stored status from 0, so the third status name is stored as
  // 2. An empty cell comes back as 0 and becomes -1, which the next check refuses.
  t.status = FindByStart(d, line, {status_names.begin(), status_names.end()}, c[8], "status") - 1;
  if (t.status < 0) d.Fail(line, "a transaction needs a status");
  if (!c[9].empty()) t.shipped = ParseMonthDay(d, line, c[9]);
  return t;
}

// Reads the journal in a single pass, so a name must be listed before a line uses it. A line or
// item attaches to the latest transaction, and a line that fits no known section or kind stops the
// reading.
Journal ReadJournal(const std::string& demo_dir, const std::vector<std::string>& contractors) {
  const Description d = ReadDescription(demo_dir + "/launcher/journal.txt");
  Journal j;
  for (const DescriptionLine& line : d.lines) {
    const auto& c = line.cells;
    if (line.section == "accounts") {
      Want(d, line, 1, "an account name");
      j.accounts.push_back(Text(d, line, c[0], accounts_layout::name));
    } else if (line.section == "arap") {
      Want(d, line, 2, "receivable or payable|name");
      if (c[0] != "receivable" && c[0] != "payable")
        d.Fail(line, "an AR/AP account is receivable or payable");
      j.araps.push_back({c[0] == "receivable" ? 1 : 2, Text(d, line, c[1], arap_layout::name)});
    } else if (line.section == "transactions" && c[0] == "trans") {
      j.transactions.push_back(ParseTransaction(d, line, j, contractors));
    } else if (line.section == "transactions" && c[0] == "unused") {
      Want(d, line, 2, "unused|date");
      Transaction t;
      // An unused entry still needs a date: it takes part in the order check and in the cut-off at
      // today.
      t.date = ParseMonthDay(d, line, c[1]);
      t.in_use = false;
      j.transactions.push_back(t);
    } else if (line.section == "transactions" && (c[0] == "line" || c[0] == "item")) {
      // Refuses a line before the first transaction, and one under an unused entry, whose zeroed
      // record could not point to it.
      if (j.transactions.empty() || !j.transactions.back().in_use)
        d.Fail(line, "a line belongs under a trans line");
      Transaction& t = j.transactions.back();
      if (c[0] == "line") {
        Want(d, line, 3, "line|account|amount");
        t.lines.push_back({FindByStart(d, line, j.accounts, c[1], "account"), ParseAmount(d, line, c[2])});
      } else {
        Want(d, line, 6, "item|number|description|unit price|quantity|filled");
        t.items.push_back({ParseWhole(d, line, c[1]), Text(d, line, c[2], invent_layout::description),
                           ParseAmount(d, line, c[3]), ParseAmount(d, line, c[4]),
                           ParseAmount(d, line, c[5])});
      }
    } else {
      d.Fail(line, "not a line of the [accounts], [arap] or [transactions] sections");
    }
    // Compares the last two transactions after each line of the section. Equal dates pass, but 3/5
    // after 3/9 fails. WriteTransactions stops at the first date after today, so an entry out of
    // order could be lost or kept wrongly.
    if (line.section == "transactions" && j.transactions.size() >= 2 &&
        j.transactions.back().date < j.transactions[j.transactions.size() - 2].date) {
      d.Fail(line, "the transactions are not in date order");
    }
  }
  return j;
}

// The shipping date as the entering program writes it: MM-DD-YY.
std::string ShippedText(const std::optional<MonthDay>& shipped, int year) {
  if (!shipped) return "";
  char text[16];
  // 9 March 2026 gives 03-09-26; the year is always two digits, so 2005 ends in 05.
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", shipped->month, shipped->day, year % 100);
  return text;
}

// A record file written afresh in out_dir.
RecordFile Fresh(const std::string& out_dir, std::string_view name, int length) {
  RemoveOld(out_dir, std::string(name));
  return RecordFile::Open(HostFileAccess(), SettingsForDirectory(out_dir), name, length);
}

// Every text field blank, every number 0, as the suite's programs leave a
// record they have not filled.
void ClearRecord(Record& record, std::span<const Field> fields) {
  record.Clear();
  for (const Field& field : fields) {
    if (field.encoding == Encoding::kText) record.SetText(field, "");
  }
}

void WriteAccounts(const std::string& out_dir, const Journal& j) {
  RecordFile file = Fresh(out_dir, kAccountsFileName, accounts_layout::kLength);
  for (size_t i = 0; i < j.accounts.size(); ++i) {
    ClearRecord(file.Buffer(), accounts_layout::kFields);
    file.Buffer().SetText(accounts_layout::name, j.accounts[i]);
    file.Write(static_cast<long>(i + 1));
  }
}

void WriteArAp(const std::string& out_dir, const Journal& j) {
  RecordFile file = Fresh(out_dir, kArApFileName, arap_layout::kLength);
  for (size_t i = 0; i < j.araps.size(); ++i) {
    ClearRecord(file.Buffer(), arap_layout::kFields);
    file.Buffer().SetByte(arap_layout::kind, j.araps[i].kind);
    file.Buffer().SetText(arap_layout::name, j.araps[i].name);
    file.Write(static_cast<long>(i + 1));
  }
}

// Writes each transaction followed by its lines and items. The counters in books double as the
// last record number used in each file, so the totals returned are also the record counts.
LauncherBooks WriteTransactions(const std::string& out_dir, const Journal& j, const CalendarDate& today) {
  RecordFile trans = Fresh(out_dir, kTransFileName, trans_layout::kLength);
  RecordFile dbcr = Fresh(out_dir, kDebitCreditFileName, dbcr_layout::kLength);
  RecordFile invent = Fresh(out_dir, kInventFileName, invent_layout::kLength);
  LauncherBooks books;
  for (const Transaction& t : j.transactions) {
    // Today itself is kept: on 3/15 an entry of 3/15 is written and one of 3/16 ends the loop.
    // Stopping here is right only because the journal is in date order.
    if (t.date > MonthDay{today.month, today.day}) break;
    const long number = ++books.transactions;
    Record& record = trans.Buffer();
    record.Clear();
    // The unused entry has already taken its number, so the transactions after it count it too.
    if (!t.in_use) {
      trans.Write(number);  // all zeros: month 0 marks it
      continue;
    }
    namespace f = trans_layout;
    ClearRecord(record, f::kFields);
    record.SetByte(f::month, t.date.month);
    record.SetByte(f::day, t.date.day);
    // Must be set before the loops below move the counters. With 5 line records written, a
    // transaction with two lines stores 6 and its lines become records 6 and 7; one without lines
    // stores 0.
    record.SetSingle(f::first_line_record, t.lines.empty() ? 0 : static_cast<double>(books.lines + 1));
    record.SetText(f::text_1, t.text_1);
    record.SetText(f::text_2, t.text_2);
    record.SetByte(f::contractor, t.contractor);
    record.SetSingle(f::first_item_record, t.items.empty() ? 0 : static_cast<double>(books.items + 1));
    record.SetSingle(f::arap_account, t.arap_account);
    record.SetDouble(f::amount, t.amount);
    record.SetDouble(f::paid, t.paid);
    record.SetByte(f::status, t.status);
    record.SetText(f::date_shipped, ShippedText(t.shipped, today.year));
    trans.Write(number);
    for (const Line& line : t.lines) {
      Record& r = dbcr.Buffer();
      r.Clear();
      r.SetByte(dbcr_layout::account, line.account);
      r.SetDouble(dbcr_layout::amount, line.amount);
      // The link back to the trans record, so a line leads to its transaction as first_line_record
      // leads the other way.
      r.SetSingle(dbcr_layout::transaction, static_cast<double>(number));
      dbcr.Write(++books.lines);
    }
    for (const Item& item : t.items) {
      namespace g = invent_layout;
      Record& r = invent.Buffer();
      ClearRecord(r, g::kFields);
      r.SetInt16(g::item_number, item.item_number);
      r.SetText(g::description, item.description);
      r.SetDouble(g::unit_price, item.unit_price);
      r.SetSingle(g::quantity, item.quantity);
      r.SetSingle(g::quantity_filled, item.quantity_filled);
      r.SetSingle(g::transaction, static_cast<double>(number));
      invent.Write(++books.items);
    }
  }
  return books;
}

}  // namespace

// Both text files are parsed before the first write, so a fault in either one leaves out_dir as it
// was. CONTRACT is written without totals, so each total_paid is 0.
LauncherBooks MakeLauncherBooks(const std::string& demo_dir, const std::string& out_dir,
                                const CalendarDate& today) {
  const std::vector<Contractor> contractors = ReadContractors(demo_dir);
  const Journal journal = ReadJournal(demo_dir, ContractorNames(contractors));
  WriteContract(out_dir, contractors);
  WriteAccounts(out_dir, journal);
  WriteArAp(out_dir, journal);
  return WriteTransactions(out_dir, journal, today);
}

}  // namespace tb::demo
