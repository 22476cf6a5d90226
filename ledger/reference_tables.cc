#include "ledger/reference_tables.h"

#include "console/formats.h"

namespace tb {
namespace {

void load_contractor_names(Console& con, ReferenceTables& tables) {
  RecordFile file = open_contractor_file(con, tables.contractor_count);
  // Only the table's entries are read; records past 100 have no name here.
  read_contractor_names(file, tables);
}

}  // namespace

RecordFile open_contractor_file(Console& con, long& contractor_count) {
  RecordFile file = RecordFile::Open(con.files, con.settings, kContractFileName, contract_layout::kLength);
  contractor_count = file.RecordCount();
  return file;
}

void load_reference_data(Console& con, ReferenceTables& tables) {
  // Start from empty tables so that nothing of an earlier run's files lingers
  // after a restart.
  tables = ReferenceTables{};
  load_contractor_names(con, tables);
  tables.class_menu_text = read_screen_file(con.files, con.settings);
  read_bank_file(con.files, con.settings, tables);
  read_class_file(con.files, con.settings, tables);
}

CompanyInfo load_company_info(Console& con) { return read_company_file(con.files, con.settings); }

void show_class_type(const ReferenceTables& tables, long class_number, PrintTarget& out) {
  switch (tables.ClassType(class_number)) {
    case kExpense: out.Write("Expense "); break;
    case kRevenue: out.Write("Revenue "); break;
    case kNeitherExpenseNorRevenue: out.Write("Neither Expense or Revenue "); break;
    case kNoClassKind: break;
  }
}

void list_contractors(const ReferenceTables& tables, PrintTarget& out) {
  // Only the table's entries: numbers past 100 can carry no name.
  const long listed = tables.NamedContractors();
  for (long i = 1; i <= listed; ++i) {
    Out(out).Text(FormatNumber(static_cast<int>(i))).Text(tables.ContractorName(i));
    if (i % 2 == 0) {
      out.EndLine();
    } else {
      TabTo(out, 40);
    }
  }
  Out(out).Text(" ").End();
}

}  // namespace tb
