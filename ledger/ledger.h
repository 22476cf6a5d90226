// The ledger program's state, owned by run_ledger and passed by reference.
#pragma once

#include <optional>

#include "console/console.h"
#include "console/date_entry.h"
#include "ledger/reference_tables.h"
#include "ledger/transaction_file.h"
#include "storage/record_file.h"

namespace tb {

struct Ledger {
  explicit Ledger(Console& con) : con(con) {}
  Console& con;
  ReferenceTables tables;
  Book book;
  CalendarDate today;
  // The year of today's date when the notice of a book of an earlier year
  // was shown: once in a run of the program, not again after a restart.
  int year_notice_shown_for = 0;
  // Files opened by a function beside TRANSACT; all closed by the main menu.
  std::optional<RecordFile> contract;
  std::optional<RecordFile> payck;
  std::optional<RecordFile> carlog;

  void close_all() {
    book.file.reset();
    contract.reset();
    payck.reset();
    carlog.reset();
    con.printer.Close();
  }
};

// The whole program: start-up, the restart point and the main menu.
// Returns the exit status when the user leaves.
int run_ledger(Console& con);

}  // namespace tb
