// BANK, the ledger's banks: a text file of a count, then per bank its name
// and two numbers the ledger reads past.
#pragma once

#include <array>
#include <string>

#include "storage/file_system.h"
#include "storage/settings.h"

namespace tb {

inline constexpr int kMaxBanks = 5;

struct BankEntry {
  std::string bank_name;
};

// Index 0 stands for none and holds an empty name.
struct BankTable {
  int bank_count = 0;
  std::array<BankEntry, kMaxBanks + 1> banks{};
  // Empty for a number without an entry.
  const std::string& BankName(long number) const;
};

// Reads BANK from the data directory: every announced bank is read past so
// that a short file is reported ("INPUT PAST END "); only the first five
// are kept, each name cut to one screen row.
void read_bank_file(const FileAccess& files, const Settings& settings, BankTable& table);

}  // namespace tb
