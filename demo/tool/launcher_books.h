// The launcher's demo: the suite's data files (trans, dbcr, INVENT, accounts,
// arap) of the same company, and its CONTRACT, dated this year up to today.
#pragma once

#include <string>

#include "console/calendar.h"

namespace tb::demo {

struct LauncherBooks {
  long transactions = 0;  // trans records, the ones not in use included
  long lines = 0;         // dbcr records
  long items = 0;         // INVENT records
};

// Reads demo_dir/launcher/journal.txt and demo_dir/contractors.txt and
// writes the files into out_dir, keeping the transactions dated on or
// before today's month and day.
LauncherBooks MakeLauncherBooks(const std::string& demo_dir, const std::string& out_dir,
                                const CalendarDate& today);

}  // namespace tb::demo
