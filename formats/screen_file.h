// SCREEN, the class menu the entry screen shows: a text file of twelve
// lines, shown as they are on rows 12 to 23.
#pragma once

#include <array>
#include <string>

#include "storage/file_system.h"
#include "storage/settings.h"

namespace tb {

inline constexpr int kClassMenuLines = 12;
// Lines 1-12; index 0 is unused.
using ClassMenuText = std::array<std::string, kClassMenuLines + 1>;

// Reads the twelve lines of SCREEN from the data directory, each cut to one
// screen row; a shorter file is "INPUT PAST END ".
ClassMenuText read_screen_file(const FileAccess& files, const Settings& settings);

}  // namespace tb
