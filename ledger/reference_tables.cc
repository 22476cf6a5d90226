#include "ledger/reference_tables.h"

#include <filesystem>
#include <string_view>

#include "console/number_pictures.h"
#include "formats/text_table_names.h"

namespace tb {
namespace {

// The tables a company's folder holds; without any of them there is no
// company here yet.
constexpr std::string_view kCompanyTables[] = {kClassFile, kBankFile, kScreenFile, kCompanyFile, "CONTRACT"};

// Whether the table is in the folder: for CONTRACT, which the ledger makes
// empty when it is missing, only with a record in it.
bool table_is_there(Console& con, std::string_view name) {
  int file = -1;
  bool created = false;
  if (con.files.system->Open(HostPath(con.settings, name), OpenMode::kReadOnly, file, created) != 0)
    return false;
  FileInfo info;
  const bool there = con.files.system->Stat(file, info) == 0 && (name != "CONTRACT" || info.size > 0);
  con.files.system->Close(file);
  return there;
}

std::string full_folder(const std::string& folder) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(folder, error);
  if (error) return folder;
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// Runs read; a failure of it (only annotated here, and passed on to the
// restart) names the table, its folder and, in a folder without any of the
// company's tables, the program that starts one.
template <typename Read>
auto naming_the_table(Console& con, std::string_view name, Read read) {
  try {
    return read();
  } catch (Failure& failure) {
    if (!failure.failed_file) {
      FailedFile file{std::string(name), full_folder(con.settings.data_dir), ""};
      bool any_there = false;
      for (std::string_view table : kCompanyTables) any_there = any_there || table_is_there(con, table);
      if (!any_there) file.advice = "tallybook-setup starts a new company";
      failure.failed_file = std::move(file);
    }
    throw;
  }
}

void load_contractor_names(Console& con, ReferenceTables& tables) {
  RecordFile file = open_contractor_file(con, tables.contractor_count);
  // Only the table's entries are read; records past 100 have no name here.
  read_contractor_names(file, tables);
}

}  // namespace

RecordFile open_contractor_file(Console& con, long& contractor_count) {
  RecordFile file = naming_the_table(con, kContractFileName, [&] {
    return RecordFile::Open(con.files, con.settings, kContractFileName, contract_layout::kLength);
  });
  contractor_count = file.RecordCount();
  return file;
}

void load_reference_data(Console& con, ReferenceTables& tables) {
  // Start from empty tables so that nothing of an earlier run's files lingers
  // after a restart.
  tables = ReferenceTables{};
  naming_the_table(con, kContractFileName, [&] { load_contractor_names(con, tables); });
  tables.class_menu_text =
      naming_the_table(con, kScreenFile, [&] { return read_screen_file(con.files, con.settings); });
  naming_the_table(con, kBankFile, [&] { read_bank_file(con.files, con.settings, tables); });
  naming_the_table(con, kClassFile, [&] { read_class_file(con.files, con.settings, tables); });
}

CompanyInfo load_company_info(Console& con) {
  return naming_the_table(con, kCompanyFile, [&] { return read_company_file(con.files, con.settings); });
}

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
