#include "ledger/contractors.h"

#include <array>
#include <string>

#include "book/contractor_totals.h"
#include "console/field_editor.h"
#include "console/menu_table.h"
#include "console/number_pictures.h"
#include "console/print_target.h"
#include "console/readers.h"

namespace tb {
namespace {

constexpr const char* kFormPicture = "$$######.##";

// Form columns: the left block, the contractor's number, the amount.
constexpr int kFormLeft = 4;
constexpr int kFormIdColumn = 23;
constexpr int kFormAmountColumn = 39;

// Opens CONTRACT beside the book as the ledger's contractor file.
RecordFile& open_contracts(Ledger& ledger, long& contractor_count) {
  ledger.contract.reset();
  ledger.contract = open_contractor_file(ledger.con, contractor_count);
  return *ledger.contract;
}

// Function A: sums every transaction of the book by contractor (a refund
// by deposit taken off) and stores each sum as the contractor's total_paid.
void total_contractor_payments(Ledger& ledger) {
  Console& con = ledger.con;
  Book& book = ledger.book;
  open_transaction_file(con, book);

  // Only the contractor, the amount and whether it is a deposit count, so
  // only they are read: a year's book is read whole here.
  const ContractorTotals contractor_totals = total_contractor_payments(*book.file, book.max_record);

  long contractor_count = 0;
  RecordFile& file = open_contracts(ledger, contractor_count);
  for (long i = 1; i <= contractor_count; ++i) {
    // No transaction can name a contractor above the table's 100.
    const double total = contractor_totals.of(i);
    Record& record = file.Read(i);
    Out(con.screen).Text(record.GetText(contract_layout::name)).Zone().Picture(kMoneyPicture, total).End();
    // Only total_paid changes; the rest of the record is written back as
    // the file holds it under the lock, another desk's change included.
    {
      FileLock lock(file, LockKind::kExclusive);
      file.Read(i).SetDouble(contract_layout::total_paid, total);
      file.Write(i);
    }
  }
  // One sync for the whole run: the totals are shown as done only below.
  file.Sync();
  ShowLine(con, " Press any key to continue ");
  WaitAnyKey(con);
}

void print_blank_lines(Printer& printer, int count) {
  for (int i = 0; i < count; ++i) printer.EndLine();
}

// The 22 lines of one contractor's form, with the total_paid last stored.
void print_1099_form(Ledger& ledger, const CompanyInfo& company, long number) {
  const ContractRecord contract = decode_contract(ledger.contract->Read(number));
  const std::string& name = contract.name;
  const std::string& street = contract.street;
  const std::string& city_state_zip = contract.city_state_zip;
  const std::string& id_number = contract.id_number;
  const double total_paid = contract.total_paid;

  Printer& printer = ledger.con.printer;
  print_blank_lines(printer, 5);
  Out(printer).Tab(kFormLeft).Text(company.company_name).End();
  Out(printer).Tab(kFormLeft).Text(company.company_street).End();
  Out(printer).Tab(kFormLeft).Text(company.company_city_state_zip).End();
  print_blank_lines(printer, 2);
  Out(printer).Tab(kFormLeft).Text(company.company_id_number).Tab(kFormIdColumn).Text(id_number).End();
  print_blank_lines(printer, 1);
  Out(printer).Tab(kFormLeft).Text(name).End();
  print_blank_lines(printer, 2);
  Out(printer).Tab(kFormLeft).Text(street).Tab(kFormAmountColumn).Picture(kFormPicture, total_paid).End();
  print_blank_lines(printer, 1);
  Out(printer).Tab(kFormLeft).Text(city_state_zip).End();
  print_blank_lines(printer, 4);
}

// Function B: one contractor's form, or all of them, until 0 is chosen.
void print_1099_forms(Ledger& ledger) {
  Console& con = ledger.con;
  const CompanyInfo company = load_company_info(con);
  long contractor_count = 0;
  open_contracts(ledger, contractor_count);

  for (;;) {
    con.screen.ClearScreen();
    ShowLine(con, " Print 1099 Forms  Make Sure Your Printer is ready with the forms in place.");
    ShowLine(con, "");
    list_contractors(ledger.tables, con.screen);
    ShowLine(con, " Enter the number of the Contractor do you want to print  0-Exit  -1 All");
    double chosen = 0;
    for (;;) {
      chosen = InputField(con, 8);
      if (chosen >= -1 && chosen <= static_cast<double>(contractor_count)) break;
    }
    if (chosen == 0) {
      con.EndPrintout();
      return;
    }
    if (chosen > 0) {
      print_1099_form(ledger, company, static_cast<long>(chosen));
      continue;
    }
    for (long i = 1; i <= contractor_count; ++i) {
      print_1099_form(ledger, company, i);
      // A key pressed meanwhile is taken once the form is finished.
      if (!con.PollKey()) continue;
      ShowLine(con, " A - Continue Printing  0 - Stop Printing ");
      if (MenuKeyInRange(con, 0, 1, MenuWait::kPauseInPrintout) == 0) break;
    }
  }
}

constexpr std::array<MenuChoice<void (*)(Ledger&)>, 2> kChoices{{
    {"  A - Total payments to each contractor ", total_contractor_payments},
    {"  B - Print 1099 Tax Forms ", print_1099_forms},
}};

void draw_contractor_menu(Console& con) {
  con.screen.ClearScreen();
  ShowLine(con, " Contractor Sub Menu ");
  ShowLine(con, "");
  ShowLine(con, "  0 - Return");
  ShowChoices(con, kChoices);
}

}  // namespace

void contractor_menu(Ledger& ledger) {
  Console& con = ledger.con;
  draw_contractor_menu(con);
  // Every path ends in the main menu, which closes the files.
  if (const auto* choice = AskChoice(con, kChoices)) choice->action(ledger);
}

}  // namespace tb
