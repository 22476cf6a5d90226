/*
 * Loads the ledger's classes from a sequential text file into a ClassTable and answers lookups by
 * number. Reading fills entries from index 1 and raises class_count as it goes; the lookups test a
 * number against that count and the array's limit before indexing.
 */
#include "formats/class_file.h"

#include <cmath>

#include "formats/text_file_rules.h"
#include "formats/text_table_names.h"
#include "storage/sequential_reader.h"

namespace tb {
namespace {

// ClassName returns a reference, so its empty answer needs an object that outlives the call.
const std::string kNoName;

}  // namespace

const std::string& ClassTable::ClassName(long number) const {
  if (number < 1 || number > class_count || number > kLargestTableNumber) return kNoName;
  return classes[static_cast<size_t>(number)].class_name;
}

ClassKind ClassTable::ClassType(long number) const {
  if (number < 1 || number > class_count || number > kLargestTableNumber) return kNoClassKind;
  return static_cast<ClassKind>(classes[static_cast<size_t>(number)].class_type);
}

void read_class_file(const FileAccess& files, const Settings& settings, ClassTable& table) {
  SequentialReader classes = SequentialReader::Open(files, settings, kClassFile);
  const long long announced = announced_count(classes.ReadNumber());
  for (long long n = 1; n <= announced; ++n) {
    std::string name = classes.ReadString();
    double type = classes.ReadNumber();
    classes.ReadNumber();
    if (n <= kLargestTableNumber) {
      ClassEntry& entry = table.classes[static_cast<size_t>(n)];
      entry.class_name = cut_to_row(std::move(name));
      // The range is tested before the cast: 2 is kept, 2.5 and 7 become kNoClassKind.
      entry.class_type =
          (type >= 1 && type <= 3 && type == std::floor(type)) ? static_cast<int>(type) : kNoClassKind;
      // Raised only after the entry is filled, so a read that fails midway leaves just complete
      // entries counted.
      table.class_count = static_cast<int>(n);
    }
  }
}

}  // namespace tb
