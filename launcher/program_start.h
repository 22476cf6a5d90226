// Starting one of the suite's other programs in place of the launcher.
#pragma once

#include <string_view>

#include "launcher/launcher.h"
#include "storage/source_location.h"

namespace tb {

// Closes every file, gives the terminal back with the screen as it is and
// replaces the launcher by the program file of that name in the data
// directory. Returns only when a stand-in starter took the program; a
// missing or unstartable file is "FILE NOT FOUND ".
void start_suite_program(LauncherSession& session, std::string_view name,
                         SourceLocation where = SourceLocation::current());

}  // namespace tb
