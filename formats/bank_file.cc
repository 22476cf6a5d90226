/*
 * Loads the bank names into a BankTable and looks them up by number, with an empty name for a
 * number that has none.
 */
#include "formats/bank_file.h"

#include "formats/text_file_rules.h"
#include "formats/text_table_names.h"
#include "storage/sequential_reader.h"

namespace tb {
namespace {

// BankName returns a reference, so the empty name has to outlive the call.
const std::string kNoName;

}  // namespace

const std::string& BankTable::BankName(long number) const {
  if (number < 1 || number > bank_count || number > kMaxBanks) return kNoName;
  return banks[static_cast<size_t>(number)].bank_name;
}

void read_bank_file(const FileAccess& files, const Settings& settings, BankTable& table) {
  SequentialReader bank = SequentialReader::Open(files, settings, kBankFile);
  const long long announced = announced_count(bank.ReadNumber());
  for (long long n = 1; n <= announced; ++n) {
    std::string name = bank.ReadString();
    // These two reads move past the bank's numbers to the next name.
    bank.ReadNumber();
    bank.ReadNumber();
    if (n <= kMaxBanks) {
      table.banks[static_cast<size_t>(n)].bank_name = cut_to_row(std::move(name));
      table.bank_count = static_cast<int>(n);
    }
  }
}

}  // namespace tb
