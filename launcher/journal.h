// The journal: the suite's transactions printed from a start number to the
// last one in use, with optional detail lines and one of eleven selections.
#pragma once

#include <string>

#include "console/print_target.h"
#include "launcher/launcher.h"
#include "launcher/suite_data.h"

namespace tb {

inline constexpr int kJournalPageLines = 66;
// A page is filled out once more lines than this are on it.
inline constexpr int kJournalPageFull = 55;

// Which transactions the journal prints, numbered as the question offers
// them.
enum class JournalSelection {
  kAll = 0,
  kReceivable = 1,
  kPayable = 2,
  kWithAccountLines = 3,
  kBackorders = 4,
  kPurchasesNotReceived = 5,
  kOneContractor = 6,
  kOutOfBalance = 7,
  kReceivableNotReceived = 8,
  kPayableNotPaid = 9,
  kOneArApAccount = 10,
};
inline constexpr int kLastJournalSelection = 10;

// The kind byte of an AR/AP account as the journal reads it; other stored
// values are kept as they are and print no label.
enum class ArApKind : int { kNone = 0, kReceivable = 1, kPayable = 2 };

struct JournalRun {
  long start_number = 0;
  long end_number = 0;
  bool show_arap = false;
  bool show_contractor = false;
  bool show_items = false;
  bool show_accounts = false;
  JournalSelection selection = JournalSelection::kAll;
  double chosen_contractor = 0;
  double chosen_arap_account = 0;
  int page_line_count = 0;
  double total = 0;
  double paid_total = 0;
  // Kind and name of the current transaction's AR/AP account; kNone when
  // it was not looked up.
  ArApKind arap_kind = ArApKind::kNone;
  std::string arap_name;
};

// Choice F of the program menu: the dialogue, the printout and its end
// screen. Returns to the menu.
void print_journal(LauncherSession& session);

// The four yes/no questions and the selection with its number.
void ask_journal_options(LauncherSession& session, JournalRun& run);

// Whether the selection takes the transaction (run.arap_kind already set).
bool journal_selects(const JournalRun& run, const SuiteTransaction& transaction);

// The printer lines of one transaction as the four flags choose, with the
// page rule after each counted line. Lines count as printed: a line that a
// tab to a column already passed breaks in two counts two.
void print_transaction_block(const LauncherSession& session, JournalRun& run,
                             const SuiteTransaction& transaction, PrintTarget& out);

// Fills the page to 66 lines once more than 55 are on it.
void end_page_if_full(JournalRun& run, PrintTarget& out);

}  // namespace tb
