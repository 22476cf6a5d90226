/*
 * Fills a CompanyInfo from a text file by reading its items one after another; the order of the
 * reads alone decides which item lands in which field, so it must match the file.
 */
#include "formats/company_file.h"

#include "formats/text_file_rules.h"
#include "formats/text_table_names.h"
#include "storage/sequential_reader.h"

namespace tb {

CompanyInfo read_company_file(const FileAccess& files, const Settings& settings) {
  SequentialReader company = SequentialReader::Open(files, settings, kCompanyFile);
  CompanyInfo info;
  info.company_name = cut_to_row(company.ReadString());
  info.company_street = cut_to_row(company.ReadString());
  info.company_city_state_zip = cut_to_row(company.ReadString());
  info.company_id_number = cut_to_row(company.ReadString());
  info.fifth_line = cut_to_row(company.ReadString());
  return info;
}

}  // namespace tb
