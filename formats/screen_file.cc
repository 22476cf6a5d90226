/*
 * Reads the class menu into memory, one string per line, ready for rows of the screen.
 */
#include "formats/screen_file.h"

#include "formats/text_file_rules.h"
#include "formats/text_table_names.h"
#include "storage/sequential_reader.h"

namespace tb {

ClassMenuText read_screen_file(const FileAccess& files, const Settings& settings) {
  SequentialReader screen = SequentialReader::Open(files, settings, kScreenFile);
  ClassMenuText text{};
  // Starts at 1, so text[0] stays empty.
  for (size_t line = 1; line <= kClassMenuLines; ++line) text[line] = cut_to_row(screen.ReadString());
  return text;
}

}  // namespace tb
