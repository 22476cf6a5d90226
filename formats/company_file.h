// company, the lines the ledger prints on checks and 1099 forms: a text
// file of five lines.
#pragma once

#include <string>

#include "storage/file_system.h"
#include "storage/settings.h"

namespace tb {

struct CompanyInfo {
  std::string company_name;
  std::string company_street;
  std::string company_city_state_zip;
  std::string company_id_number;
  std::string fifth_line;
};

// Reads the five lines of company from the data directory, each cut to one
// screen row; a shorter file is "INPUT PAST END ".
CompanyInfo read_company_file(const FileAccess& files, const Settings& settings);

}  // namespace tb
