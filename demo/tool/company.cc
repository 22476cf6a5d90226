/*
 * Turns the readable contractor list into CONTRACT's fixed-width records and puts the table files
 * beside them. ReadContractors converts and checks the texts, and WriteContract stores the list in
 * the order it is given. A contractor's place in the list, counted from 1, is therefore its record
 * number, and the launcher's transactions refer to it by that number.
 */
#include "demo/tool/company.h"

#include <filesystem>

#include "formats/contract.h"
#include "formats/text_table_names.h"
#include "storage/record_file.h"
#include "storage/settings.h"

namespace tb::demo {

std::vector<Contractor> ReadContractors(const std::string& demo_dir) {
  const Description d = ReadDescription(demo_dir + "/contractors.txt");
  std::vector<Contractor> contractors;
  for (const DescriptionLine& line : d.lines) {
    // Only the name must be filled; the other three cells may be empty, but their separators must
    // be there.
    if (line.cells.size() != 4 || line.cells[0].empty()) d.Fail(line, "want name|street|city|id");
    Contractor c;
    c.name = Cp437Text(d, line, line.cells[0]);
    c.street = Cp437Text(d, line, line.cells[1]);
    c.city_state_zip = Cp437Text(d, line, line.cells[2]);
    c.id_number = Cp437Text(d, line, line.cells[3]);
    namespace f = contract_layout;
    // Sizes are taken after conversion, when a character is one byte: an accented letter of two
    // UTF-8 bytes counts once against the width.
    if (c.name.size() > static_cast<size_t>(f::name.width) ||
        c.street.size() > static_cast<size_t>(f::street.width) ||
        c.city_state_zip.size() > static_cast<size_t>(f::city_state_zip.width) ||
        c.id_number.size() > static_cast<size_t>(f::id_number.width)) {
      d.Fail(line, "a text is longer than its field");
    }
    contractors.push_back(std::move(c));
  }
  return contractors;
}

std::vector<std::string> ContractorNames(const std::vector<Contractor>& contractors) {
  std::vector<std::string> names;
  for (const Contractor& c : contractors) names.push_back(c.name);
  return names;
}

void RemoveOld(const std::string& out_dir, const std::string& name) {
  std::error_code ignored;
  // With the error code passed in, a file that does not exist is no failure and nothing is thrown.
  std::filesystem::remove(out_dir + "/" + name, ignored);
}

void WriteContract(const std::string& out_dir, const std::vector<Contractor>& contractors,
                   const std::vector<double>& totals) {
  namespace f = contract_layout;
  RemoveOld(out_dir, "CONTRACT");
  RecordFile file = RecordFile::Open(HostFileAccess(), SettingsForDirectory(out_dir), "CONTRACT", f::kLength);
  Record& record = file.Buffer();
  for (size_t i = 0; i < contractors.size(); ++i) {
    const Contractor& c = contractors[i];
    const size_t number = i + 1;
    record.Clear();
    record.SetText(f::name, c.name);
    record.SetText(f::street, c.street);
    record.SetText(f::city_state_zip, c.city_state_zip);
    record.SetText(f::id_number, c.id_number);
    // Totals go by record number, not by i: with totals {0, 50, 75} and three contractors, records
    // 1 and 2 get 50 and 75, and record 3 gets 0.
    record.SetDouble(f::total_paid, number < totals.size() ? totals[number] : 0.0);
    file.Write(static_cast<long>(number));
  }
}

void CopyTables(const std::string& demo_dir, const std::string& out_dir) {
  for (std::string_view table : kTextTableFiles) {
    const std::string name(table);
    std::error_code error;
    std::filesystem::copy_file(demo_dir + "/" + name, out_dir + "/" + name,
                               std::filesystem::copy_options::overwrite_existing, error);
    // The first table that fails ends the copying; those copied before it stay in out_dir.
    if (error) throw DemoError(demo_dir + "/" + name + ": cannot be copied: " + error.message());
  }
}

void MakeCompany(const std::string& demo_dir, const std::string& out_dir) {
  CopyTables(demo_dir, out_dir);
  WriteContract(out_dir, ReadContractors(demo_dir));
}

}  // namespace tb::demo
