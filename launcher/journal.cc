/*
 * Runs the journal's dialogue, then walks the transactions from the chosen number to the last,
 * printing those the selection takes and adding up their amounts. One JournalRun carries the
 * answers, the current AR/AP account, the page's line count and the totals from step to step. For
 * each number the order matters: the transaction is read, its AR/AP account looked up, and only
 * then is it tested and printed, because both of those steps read run.arap_kind. Blocks reach the
 * printer through PageLines, which keeps the line count that the page rule works from.
 */
#include "launcher/journal.h"

#include <cmath>
#include <string_view>

#include "console/field_editor.h"
#include "console/readers.h"

namespace tb {
namespace {

constexpr std::string_view kTotalPicture = "$$########,.##";
constexpr std::string_view kAmountPicture = "$$#######,.##";
constexpr std::string_view kPricePicture = "$$#####.##";

// The threshold of selection 7 is the single-precision 0.005.
constexpr double kOutOfBalance = static_cast<double>(0.005f);

void show_totals(Console& con, const JournalRun& run) {
  Out(con.screen)
      .Text(" Total ")
      .Picture(kTotalPicture, run.total)
      .Text("     Paid  ")
      .Picture(kTotalPicture, run.paid_total)
      .End();
}

// Pauses while keys are waiting; false when the user chose to quit.
bool go_on_after_keys(Console& con, const JournalRun& run) {
  // After N the keyboard is polled again, so a further waiting key brings the totals and the
  // question back before printing goes on.
  while (con.PollKey()) {
    show_totals(con, run);
    ShowLine(con, "Y-Quit Printing  N-Continue Printing");
    if (YesNoKey(con)) return false;
  }
  return true;
}

bool yes_to(Console& con, std::string_view question) {
  ShowLine(con, question);
  return YesNoKey(con);
}

// Any difference counts, in either direction: a quantity of 5 with 6 filled is unfilled here just
// as 5 with 4 is.
bool has_unfilled_item(const SuiteTransaction& t) {
  for (int i = 0; i < t.item_count; ++i) {
    const ItemLine& item = t.items[static_cast<size_t>(i)];
    if (item.quantity != item.quantity_filled) return true;
  }
  return false;
}

// Amounts carry their sign, so a balanced transaction such as 100, -60 and -40 comes to zero; one
// without lines gives 0 as well.
double line_sum(const SuiteTransaction& t) {
  double sum = 0;
  for (int i = 0; i < t.line_count; ++i) sum += t.lines[static_cast<size_t>(i)].amount;
  return sum;
}

// look_up_arap casts the stored byte without a check, so a kind such as 7 can arrive here; it
// matches no case and gets the empty string after the switch.
std::string_view arap_label(ArApKind kind) {
  switch (kind) {
    case ArApKind::kNone: return "???";
    case ArApKind::kReceivable: return "A/R";
    case ArApKind::kPayable: return "A/P";
  }
  return "";
}

// Looks the transaction's AR/AP account up when it names one in use.
void look_up_arap(LauncherSession& session, JournalRun& run, const TransRecord& record) {
  // The run is shared by all transactions, so without this reset one that names no account would
  // keep the kind of the one before. The name is not reset, which is why it may be used only when
  // the kind is not kNone.
  run.arap_kind = ArApKind::kNone;
  const double account = record.arap_account;
  // The range is tested before rounding, and a NaN fails both comparisons. As the upper bound is
  // whole, rounding cannot pass it: with 4 accounts, 3.6 reads account 4 and 4.2 is not looked up.
  if (account >= 1 && account <= static_cast<double>(session.data.last_arap)) {
    ArApAccount found = read_arap(session.files, std::lround(account));
    run.arap_kind = static_cast<ArApKind>(found.kind);
    run.arap_name = found.name;
  }
}

// Passes a block's lines on to the printer and counts each line it ends on
// the page, those begun by a tab to a column already passed included: a
// five-digit transaction number puts the rest of its head line on a line of
// its own. The page's fill goes to the printer uncounted.
class PageLines : public PrintTarget {
 public:
  PageLines(JournalRun& run, PrintTarget& out) : run_(run), out_(out) {}
  void Write(std::string_view bytes) override { out_.Write(bytes); }
  void EndLine() override {
    out_.EndLine();
    ++run_.page_line_count;
  }
  int Column() const override { return out_.Column(); }
  // The page rule, after each line of the block but its opening blank.
  void EndPageIfFull() { end_page_if_full(run_, out_); }

 private:
  // Both are borrowed, so they must outlive this object. The count lives in the run because a
  // PageLines is made for each block, while a page spans several blocks.
  JournalRun& run_;
  PrintTarget& out_;
};

}  // namespace

bool journal_selects(const JournalRun& run, const SuiteTransaction& t) {
  const TransRecord& r = t.record;
  const bool not_paid_full = r.status != kStatusPaidFull;
  switch (run.selection) {
    case JournalSelection::kAll: return true;
    case JournalSelection::kReceivable: return run.arap_kind == ArApKind::kReceivable;
    case JournalSelection::kPayable: return run.arap_kind == ArApKind::kPayable;
    case JournalSelection::kWithAccountLines: return t.line_count >= 2;
    case JournalSelection::kBackorders:
      // The first item's sign decides for the whole transaction: zero or below makes it a
      // backorder, zero or above a purchase. A first quantity of 0 therefore passes both this test
      // and the next, provided some item is unfilled.
      return t.item_count > 0 && t.items[0].quantity <= 0 && has_unfilled_item(t);
    case JournalSelection::kPurchasesNotReceived:
      return t.item_count > 0 && t.items[0].quantity >= 0 && has_unfilled_item(t);
    case JournalSelection::kOneContractor: return static_cast<double>(r.contractor) == run.chosen_contractor;
    // A transaction without lines is never out of balance. A sum of 0.004 is taken as rounding,
    // while one of 0.01 or -0.01 is selected.
    case JournalSelection::kOutOfBalance: return t.line_count > 0 && std::fabs(line_sum(t)) >= kOutOfBalance;
    case JournalSelection::kReceivableNotReceived:
      return run.arap_kind == ArApKind::kReceivable && not_paid_full;
    case JournalSelection::kPayableNotPaid: return run.arap_kind == ArApKind::kPayable && not_paid_full;
    case JournalSelection::kOneArApAccount:
      // Compares the stored number rather than the looked-up kind, so choosing 0 takes the
      // transactions that store account 0 and are not paid in full.
      return static_cast<double>(r.arap_account) == run.chosen_arap_account && not_paid_full;
  }
  return false;
}

// At 55 lines nothing happens; at 56 the loop writes 10 empty lines to reach 66, and the count
// starts again at 0.
void end_page_if_full(JournalRun& run, PrintTarget& out) {
  if (run.page_line_count <= kJournalPageFull) return;
  for (int line = run.page_line_count; line < kJournalPageLines; ++line) out.EndLine();
  run.page_line_count = 0;
}

void print_transaction_block(const LauncherSession& session, JournalRun& run, const SuiteTransaction& t,
                             PrintTarget& printer) {
  const TransRecord& r = t.record;
  const SuiteData& data = session.data;
  PageLines out(run, printer);

  // This blank is counted but not followed by the page rule. After 55 lines it makes 56, the head
  // line makes 57, and only then is the page filled, with 9 lines.
  out.EndLine();

  // A stored month above 12 prints as nothing, and MonthName is not asked for it.
  const std::string_view month = r.month <= 12 ? MonthName(r.month) : "";
  Out(out)
      .Plain(t.number)
      .Tab(7)
      .Plain(r.day)
      .Text(month)
      .Tab(17)
      .Text(r.text_1)
      .Tab(50)
      .Text(r.text_2)
      .End();
  out.EndPageIfFull();

  if (run.show_arap) {
    Out line(out);
    line.Text(arap_label(run.arap_kind)).Picture("#####", r.arap_account);
    // For kNone, arap_name may still hold the name from an earlier transaction, so it is left out.
    if (run.arap_kind != ArApKind::kNone) line.Tab(10).Text(run.arap_name);
    line.Tab(40)
        .Picture(kAmountPicture, r.amount)
        .Picture(kAmountPicture, r.paid)
        .Tab(70)
        .Text(status_name(session.status_names, r.status))
        .End();
    out.EndPageIfFull();
  }

  if (run.show_contractor) {
    Out(out)
        .Plain(r.contractor)
        .Tab(5)
        .Text(data.ContractorName(r.contractor))
        .Tab(55)
        .Text("Date Shipped ")
        .Text(r.date_shipped)
        .End();
    out.EndPageIfFull();
  }

  if (run.show_items) {
    for (int i = 0; i < t.item_count; ++i) {
      const ItemLine& item = t.items[static_cast<size_t>(i)];
      // An item numbered 0 prints nothing; the page rule below then has no effect, as the count
      // has not moved since it last ran.
      if (item.item_number != 0) {
        // The last column drops the sign: a quantity of -3 at 2.50 shows 7.50, while the quantity
        // column still shows -3.
        Out(out)
            .Picture("####", item.item_number)
            .Tab(8)
            .Text(item.description)
            .Tab(35)
            .Picture(kPricePicture, item.unit_price)
            .Tab(45)
            .Picture("#####", item.quantity)
            .Picture("#####", item.quantity_filled)
            .Tab(60)
            .Picture(kPricePicture, std::fabs(static_cast<double>(item.quantity) * item.unit_price))
            .End();
      }
      out.EndPageIfFull();
    }
  }

  if (run.show_accounts) {
    for (int i = 0; i < t.line_count; ++i) {
      const DebitCreditLine& line = t.lines[static_cast<size_t>(i)];
      // A line with account 0 is not printed, though its amount still counts in line_sum and the
      // line in line_count.
      if (line.account != 0) {
        Out(out)
            .Tab(3)
            .Picture("###", line.account)
            .Tab(8)
            .Text(data.account_names[static_cast<size_t>(line.account)])
            .Tab(23)
            .Picture(kAmountPicture, line.amount)
            .End();
      }
      out.EndPageIfFull();
    }
  }
}

void ask_journal_options(LauncherSession& session, JournalRun& run) {
  Console& con = session.con;
  run.show_arap = yes_to(con, "Print Accounts Receivables/ Payable  Y/N");
  run.show_contractor = yes_to(con, "Print Contractors?  Y/N ");
  run.show_items = yes_to(con, "Print Inventory Items? Y/N ");
  run.show_accounts = yes_to(con, "Print Accounts? Y/N ");
  ShowLine(con, "0 - All Transactions  1-Accounts Receivable Only  2-Accounts Payable Only ");
  ShowLine(con, " 3-Accounts only 4-Backorders 5-Purchases Not Received 6-Contractor ");
  ShowLine(con, " 7-Transactions out of Balance  8-A/R Not Received  9- A/P Not Paid");
  ShowLine(con, " 10 - Only One AR/AP Account ");
  // The bounds 0 to 10 keep the cast within the enum's values; the cast to int drops any fraction.
  run.selection =
      static_cast<JournalSelection>(static_cast<int>(InputFieldInRange(con, 2, 0, kLastJournalSelection)));
  // The upper limits for this number and the next come from the loaded files, so load_suite_data
  // must have run before these questions.
  if (run.selection == JournalSelection::kOneContractor) {
    ShowLine(con, "Enter the contractor number. ");
    // Contractor numbers are whole; a typed fraction counts by its whole part.
    run.chosen_contractor =
        std::floor(InputFieldInRange(con, 10, 0, static_cast<double>(session.data.contractor_count)));
  }
  if (run.selection == JournalSelection::kOneArApAccount) {
    ShowLine(con, " Enter the Number of the AR/AP Account You Want To Print ");
    run.chosen_arap_account = InputFieldInRange(con, 8, 0, static_cast<double>(session.data.last_arap));
  }
}

void print_journal(LauncherSession& session) {
  Console& con = session.con;
  load_suite_data(session);
  // A new run for each journal starts the totals and the page count at zero, even when the suite's
  // data is still loaded from an earlier one.
  JournalRun run;
  const long last = session.data.last_transaction;

  con.screen.ClearScreen();
  ShowLine(con, "Print Transactions on paper. ");
  ShowLine(con, "");
  Out(con.screen).Text("Maximum Transaction Number ").Plain(last).End();
  ShowLine(con, "Enter the Transaction Number to Start Printing At");
  ShowLine(con, "Enter 0 to Return to Main Menu. ");
  // A typed fraction starts at its whole part (so 0.5 returns like 0).
  run.start_number = static_cast<long>(std::floor(InputFieldInRange(con, 10, 0, static_cast<double>(last))));
  // With no transactions in use, 0 is the only number the field's range allows, so the journal
  // ends here and nothing is printed.
  if (run.start_number == 0) return;

  ask_journal_options(session, run);
  run.end_number = last;

  session.files.count_detail_records();
  SuiteTransaction transaction;
  for (long n = run.start_number; n <= run.end_number; ++n) {
    Out(con.screen).Text(" On Transaction").Plain(n).End();
    read_suite_transaction(session.files, n, transaction);
    look_up_arap(session, run, transaction.record);
    // Transactions the selection passes over add nothing to the totals, so these agree with what
    // is on paper.
    if (journal_selects(run, transaction)) {
      print_transaction_block(session, run, transaction, con.printer);
      run.total += transaction.record.amount;
      run.paid_total += transaction.record.paid;
      Out(con.screen).Picture(kTotalPicture, run.total).Picture(kTotalPicture, run.paid_total).End();
    }
    // Asked after skipped transactions too, so a long search that prints nothing can also be
    // stopped. Quitting still ends the printout properly but leaves out the end screen.
    if (!go_on_after_keys(con, run)) {
      con.EndPrintout();
      return;
    }
  }

  // Ended before the screen says so: a failure of the print command is
  // reported here, not after the end screen.
  con.EndPrintout();
  show_totals(con, run);
  ShowLine(con, "");
  con.screen.PrintText(" End of File.  Press any key to continue. ");
  WaitAnyKey(con);
}

}  // namespace tb
