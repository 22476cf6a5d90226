/*
 * Describes the five tables and writes the text ones as CSV. FindTableKind turns a name or path
 * into a pointer into kTables, and DumpTable picks the reader by that entry's kind. The entry's
 * header is printed as the first row here, and an import compares its own first row with the same
 * string. For CONTRACT, DumpTable prints that header and no rows.
 */
#include "books/tables/tables.h"

#include <array>

#include "formats/cp437_text.h"
#include "formats/record_csv.h"
#include "formats/text_table_names.h"
#include "formats/text_table_reader.h"

namespace tb::books {
namespace {

// CONTRACT stays last: FindTableKind leaves it out by taking the first four entries.
const std::array<TableColumns, 5> kTables{{
    {TableKind::kClass, kClassFile, "class,name,type,extra"},
    {TableKind::kBank, kBankFile, "bank,name,number_1,number_2"},
    {TableKind::kScreen, kScreenFile, "line,text"},
    {TableKind::kCompany, kCompanyFile,
     "company_name,company_street,company_city_state_zip,company_id_number,fifth_line"},
    {TableKind::kContract, "CONTRACT", "record,name,street,city_state_zip,id_number,total_paid"},
}};

// A drive prefix is cut only when there is no slash: C:CLASS and books/CLASS both give CLASS.
std::string_view LastPart(std::string_view file) {
  const auto slash = file.find_last_of('/');
  if (slash != std::string_view::npos) return file.substr(slash + 1);
  if (file.size() >= 2 && file[1] == ':') return file.substr(2);
  return file;
}

// Folds A to Z only, so the result does not depend on the locale.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string Text(std::string_view cp437) { return csv_text_cell(utf8_from_cp437(cp437)); }

}  // namespace

std::span<const TableColumns> TableKinds() { return kTables; }

const TableColumns* FindTableKind(std::string_view name, bool with_contract) {
  name = LastPart(name);
  const auto kinds = with_contract ? std::span(kTables) : std::span(kTables).first(4);
  for (const TableColumns& table : kinds) {
    if (table.name == name) return &table;
  }
  // An exact name wins over one that differs in case, so this pass runs only when the first found
  // nothing. The pointer returned stays valid while the program runs, as it points into kTables.
  for (const TableColumns& table : kinds) {
    if (SameIgnoringCase(table.name, name)) return &table;
  }
  return nullptr;
}

int DumpTable(BooksRun& run, std::string_view file, const TableColumns& table) {
  run.file = std::string(file);
  // The table is read from its folder under its own name, as a path or a
  // data file name gives them.
  const std::string path = DataFilePath(run.settings, file);
  const auto slash = path.find_last_of('/');
  Settings settings = run.settings;
  // The slash is kept only for the root: /CLASS gives the folder /, data/CLASS gives data, and a
  // bare CLASS gives the current folder. The change is made to a copy, so run.settings keeps its
  // own folder.
  settings.data_dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::ostream& out = run.out;
  out << table.header << "\r\n";
  switch (table.kind) {
    case TableKind::kClass: {
      const auto classes = ReadClassTable(run.access, settings, name);
      for (size_t n = 1; n <= classes.size(); ++n) {
        const ClassRow& row = classes[n - 1];
        out << n << ',' << Text(row.name) << ',' << row.type << ',' << csv_number_cell(row.extra) << "\r\n";
      }
      break;
    }
    case TableKind::kBank: {
      const auto banks = ReadBankTable(run.access, settings, name);
      for (size_t n = 1; n <= banks.size(); ++n) {
        const BankRow& row = banks[n - 1];
        out << n << ',' << Text(row.name) << ',' << csv_number_cell(row.number_1) << ','
            << csv_number_cell(row.number_2) << "\r\n";
      }
      break;
    }
    case TableKind::kScreen: {
      const ClassMenuRows lines = ReadClassMenu(run.access, settings, name);
      for (size_t n = 1; n <= lines.size(); ++n) out << n << ',' << Text(lines[n - 1]) << "\r\n";
      break;
    }
    case TableKind::kCompany: {
      const CompanyLines lines = ReadCompany(run.access, settings, name);
      for (size_t n = 0; n < lines.size(); ++n) out << (n == 0 ? "" : ",") << Text(lines[n]);
      out << "\r\n";
      break;
    }
    case TableKind::kContract: break;  // a record file: dump_file writes it
  }
  return 0;
}

}  // namespace tb::books
