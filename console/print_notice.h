// Row 25 while the end of a printout waits for its print command.
#pragma once

#include "console/printer.h"

namespace tb {

struct Console;

inline constexpr const char* kPrintWaitNotice =
    " Waiting for the print command to finish - Esc stops waiting ";
inline constexpr const char* kPrintStoppedNotice = " Printout stopped - its print command was ended ";

// The console's answer to the printer: the waiting notice on row 25 (what
// was there kept), Esc looked for while it shows, the row put back when
// the command finishes by itself, the stopped notice when it was ended.
bool ShowPrintCommandWait(Console& con, CommandWait state);

// After the next key: row 25 back as it was under the stopped notice,
// unless the screen has written over the notice since.
void PutBackRowUnderStoppedNotice(Console& con);

}  // namespace tb
