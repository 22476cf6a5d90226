// Platform settings: where the data files, the drives and the printer are.
#pragma once

#include <string>
#include <string_view>

namespace tb {

struct Settings {
  // Directory of the default drive (the current directory).
  std::string data_dir = ".";
  // Directories standing for drives B: and C:.
  std::string drive_b = "./B";
  std::string drive_c = "./C";
  // Printer device or file, opened for appending.
  std::string printer_path = "./printer.txt";
};

// The settings of a data directory (the current one unless given), with
// TALLYBOOK_PRINTER, TALLYBOOK_DRIVE_B and TALLYBOOK_DRIVE_C in place of
// the printer and drives inside it where they are set and not empty.
Settings SettingsFromEnvironment(std::string_view dir = ".");

// Settings for a data directory, with the drives and printer inside it.
Settings SettingsForDirectory(std::string_view dir);

}  // namespace tb
