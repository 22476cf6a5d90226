// CONTRACT: 118-byte records, record n is contractor n. The ledger keeps
// the file (and writes total_paid); the launcher and the books tool read it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "formats/table_number.h"
#include "storage/record.h"
#include "storage/record_file.h"

namespace tb {

inline constexpr std::string_view kContractFileName = "CONTRACT";

namespace contract_layout {
inline constexpr Field name{"name", 0, 30, Encoding::kText};
inline constexpr Field street{"street", 30, 30, Encoding::kText};
inline constexpr Field city_state_zip{"city_state_zip", 60, 30, Encoding::kText};
inline constexpr Field id_number{"id_number", 90, 20, Encoding::kText};
inline constexpr Field total_paid{"total_paid", 110, 8, Encoding::kDouble};
inline constexpr int kLength = 118;
inline constexpr std::array kFields{name, street, city_state_zip, id_number, total_paid};
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace contract_layout

struct ContractRecord {
  std::string name;
  std::string street;
  std::string city_state_zip;
  std::string id_number;
  double total_paid = 0;
};
// Texts keep their padding.
ContractRecord decode_contract(const Record& record);
void encode_contract(const ContractRecord& contract, Record& record);

// The names of contractors 1..100 as stored. Index 0 stands for none: empty
// unless a program gives it a name of its own.
struct ContractorNames {
  // CONTRACT's whole records, named or not.
  long contractor_count = 0;
  std::array<std::string, kLargestTableNumber + 1> contractor_names{};

  // The name of contractor 0..min(contractor_count, 100); empty for any
  // other number.
  const std::string& ContractorName(long number) const;
  // Contractors 1 up to this have a name here.
  long NamedContractors() const {
    return contractor_count < kLargestTableNumber ? contractor_count : kLargestTableNumber;
  }
};

// Counts the open CONTRACT's records and reads names 1..100 into names;
// names[0] is left as it is.
void read_contractor_names(RecordFile& file, ContractorNames& names);

}  // namespace tb
