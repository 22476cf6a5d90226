// Rules shared by the readers of the small text files (BANK, CLASS,
// SCREEN, company).
#pragma once

#include <string>

namespace tb {

// Texts from the small files are shown on one screen row each (the class
// menu fills rows 12-23); a longer line would wrap and scroll the entry
// screen away, so each is cut to this many columns.
inline constexpr size_t kMaxTextColumns = 79;
std::string cut_to_row(std::string text);

// The number of entries a file announces, as a count of items to read: its
// whole part, 0 for a negative or unreadable count. A count far beyond the
// file simply runs into "INPUT PAST END " at the file's end.
long long announced_count(double announced);

}  // namespace tb
