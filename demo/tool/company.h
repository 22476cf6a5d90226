// The demo company without its books: the table files (CLASS, BANK, SCREEN,
// company) as they are in the demo folder, and CONTRACT from the readable
// contractors list.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "demo/tool/description.h"

namespace tb::demo {

struct Contractor {
  std::string name;
  std::string street;
  std::string city_state_zip;
  std::string id_number;
};

// contractors.txt of the demo folder: name|street|city, state and ZIP|ID.
std::vector<Contractor> ReadContractors(const std::string& demo_dir);

// The contractors' names, for FindByStart.
std::vector<std::string> ContractorNames(const std::vector<Contractor>& contractors);

// Writes CONTRACT in out_dir: record n is contractor n, with total_paid
// from totals[n] (index 0 and numbers past the end of totals count 0).
void WriteContract(const std::string& out_dir, const std::vector<Contractor>& contractors,
                   const std::vector<double>& totals = {});

// Copies CLASS, BANK, SCREEN and company from the demo folder, byte for byte.
void CopyTables(const std::string& demo_dir, const std::string& out_dir);

// The tables and CONTRACT with no totals: the company as a fresh book
// starts it.
void MakeCompany(const std::string& demo_dir, const std::string& out_dir);

// Removes a file the demo is about to write, so that nothing of an older one
// is left past the new records.
void RemoveOld(const std::string& out_dir, const std::string& name);

}  // namespace tb::demo
