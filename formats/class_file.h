// CLASS, the ledger's classes: a text file of a count, then per class its
// name, its type and a number the ledger reads past.
#pragma once

#include <array>
#include <string>

#include "formats/table_number.h"
#include "storage/file_system.h"
#include "storage/settings.h"

namespace tb {

// A class's type as CLASS stores it: 1, 2 or 3; 0 for a class without one.
enum ClassKind : int {
  kNoClassKind = 0,
  kExpense = 1,
  kRevenue = 2,
  kNeitherExpenseNorRevenue = 3,
};

struct ClassEntry {
  std::string class_name;
  int class_type = kNoClassKind;  // a ClassKind
};

// Index 0 stands for none and holds an empty name.
struct ClassTable {
  int class_count = 0;
  std::array<ClassEntry, kLargestTableNumber + 1> classes{};
  // Empty, or no kind, for a number without an entry.
  const std::string& ClassName(long number) const;
  ClassKind ClassType(long number) const;
};

// Reads CLASS from the data directory: every announced class is read past
// so that a short file is reported; only the first 100 are kept. A type
// that is no whole number from 1 to 3 is kNoClassKind.
void read_class_file(const FileAccess& files, const Settings& settings, ClassTable& table);

}  // namespace tb
