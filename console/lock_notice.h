// Row 25 while a change waits for another desk to finish its own.
#pragma once

#include <string>

namespace tb {

struct Console;

// The notice shown while a lock is not granted.
inline constexpr const char* kLockWaitNotice = " Another desk is saving - waiting for it to finish ";

// waiting true: shows the notice on row 25 at once, keeping what was there;
// false: puts the row back.
void ShowLockWait(Console& con, std::string& row_kept, bool waiting);

}  // namespace tb
