/*
 * Converts whole CONTRACT records to and from ContractRecord, and loads the contractors' names
 * into a table for lookup by number. Loading asks the file for its record count first, and that
 * count then limits both the loop and later lookups.
 */
#include "formats/contract.h"

namespace tb {
namespace {

const std::string kNoName;

}  // namespace

ContractRecord decode_contract(const Record& record) {
  namespace f = contract_layout;
  return ContractRecord{record.GetText(f::name), record.GetText(f::street), record.GetText(f::city_state_zip),
                        record.GetText(f::id_number), record.GetDouble(f::total_paid)};
}

void encode_contract(const ContractRecord& contract, Record& record) {
  namespace f = contract_layout;
  record.SetText(f::name, contract.name);
  record.SetText(f::street, contract.street);
  record.SetText(f::city_state_zip, contract.city_state_zip);
  record.SetText(f::id_number, contract.id_number);
  record.SetDouble(f::total_paid, contract.total_paid);
}

const std::string& ContractorNames::ContractorName(long number) const {
  // Zero is let through because slot 0 may hold a name the program set.
  if (number < 0 || number > NamedContractors()) return kNoName;
  return contractor_names[static_cast<size_t>(number)];
}

void read_contractor_names(RecordFile& file, ContractorNames& names) {
  // Must come before the loop, since NamedContractors works from it: with 250 records the count
  // stays 250 but only names 1 to 100 are read.
  names.contractor_count = file.RecordCount();
  for (long n = 1; n <= names.NamedContractors(); ++n) {
    names.contractor_names[static_cast<size_t>(n)] = file.Read(n).GetText(contract_layout::name);
  }
}

}  // namespace tb
