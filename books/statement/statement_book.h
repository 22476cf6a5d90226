// The book as a bank statement meets it: the checks, deposits and payroll
// checks of one bank as matching items, the figures of the ledger's
// reconciliation for the statement's last day, and the marks the
// reconciliation makes, written under the record lock.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "book/reconciliation_summary.h"
#include "books/book_files.h"
#include "books/statement/statement_match.h"

namespace tb::books {

// A check's records named in full; a number the book has used for many
// checks is said with a count past these.
inline constexpr size_t kNamedRecords = 3;

// A check the reconciliation's first walk asks about (not cleared, a check
// number other than 0, on or before the statement date).
struct OpenCheck {
  long record = 0;
  std::optional<uint32_t> item;  // none for a negative check number
};

// The checks the first walk asks about, kept as the report needs them and
// no more, for a book may hold a great many: the sum of all their amounts
// in book order, as the ledger adds them; the amounts of those a statement
// line may match (by their number), which the summary takes off again when
// matched; and the ones the report lists, each item's first and every
// check that is no item.
struct OpenChecks {
  double sum = 0;
  struct Matchable {
    uint32_t item = 0;
    double amount = 0;
  };
  std::vector<Matchable> matchable;
  std::vector<OpenCheck> listed;
};

// A payroll check the payroll walk asks about.
struct OpenPayrollCheck {
  long record = 0;
  double amount = 0;
  size_t item = 0;
};

struct StatementBook {
  int bank = 0;
  std::vector<BookItem> items;
  // The records of each item: TRANSACT records, or the Payck record, with
  // the amount each held when read.
  struct ItemRecord {
    long record = 0;
    double amount = 0;
  };
  std::vector<ItemRecord> item_record;
  // The further kept records of TRANSACT's items, item by item in book order:
  // item i's are more_records[more_start[i]] to more_records[more_start[i + 1]]
  // (one flat list, so that a check used for many records costs no
  // allocation of its own). Items past more_start's end have none.
  std::vector<uint32_t> more_start;
  std::vector<ItemRecord> more_records;
  bool has_payroll = false;  // Payck is in the data folder
  // Items from here on are Payck's.
  size_t first_payroll_item = 0;

  // The reconciliation's figures that do not depend on the answers.
  int statement_month = 0;
  int statement_day = 0;
  double computer_balance = 0;
  double deposits_after = 0;
  double checks_after = 0;
  double payroll_after = 0;
  OpenChecks open_checks;
  std::vector<OpenPayrollCheck> open_payroll;
  // Items the first walk passes: in the book only when not matched.
  std::vector<bool> item_in_walk;

  // The check numbers (modulo 10000) the statement's lines name.
  std::vector<bool> numbers_on_statement;
  // The amounts of its lines, in cents, sorted: a deposit of none of them
  // matches no line.
  std::vector<long long> line_cents;
  // How many records each TRANSACT item has in the book, kept or not.
  std::vector<uint32_t> records_of_item;

  // The item's kept records: its first kNamedRecords and, when the
  // statement names its number, every one not cleared when read, in book
  // order.
  std::vector<ItemRecord> Records(size_t item) const;
  size_t KeptCount(size_t item) const;
  // All its records in the book.
  size_t RecordCount(size_t item) const;
  // Kept record k (from 0) of the item.
  const ItemRecord& RecordAt(size_t item, size_t k) const;
};

// Reads TRANSACT (name "TRANSACT", "B:TRANSACT" or "C:TRANSACT") and, when
// asked and it is in the data folder, Payck, each under a shared lock, for
// bank 1 or 2 and the statement's period: its first day's DayNumber and its
// last day. Deposits are items only near the period.
StatementBook ReadStatementBook(BooksRun& run, const std::string& transact, int bank, long first_day,
                                const StatementDate& end, bool read_payroll,
                                const std::vector<StatementLine>& lines);

// The twelve lines of the reconciliation's summary, as main menu B shows
// them, with the matched checks counted as cleared and payroll included or
// not.
using Summary = ReconciliationFigures;
Summary WorkOutSummary(const StatementBook& book, const Matching& matching, bool payroll,
                       double statement_balance);
void WriteSummary(std::ostream& out, const Summary& summary);
// One line of it: the label, then the amount in the summary's picture.
void WriteSummaryLine(std::ostream& out, const char* label, double amount);

}  // namespace tb::books
