/*
 * Connects the console's files and printer to its screen, so that waits are shown there and
 * printer failures are reported on a fresh row.
 */
#include "console/console.h"

#include "console/lock_notice.h"

namespace tb {

// The parameter is moved into the member, so the printer's paths are read through this->settings.
Console::Console(Terminal& terminal, Settings settings)
    : terminal(terminal),
      settings(std::move(settings)),
      printer(this->settings.printer_path, &files, this->settings.data_dir + "/printer.log") {
  // Both callbacks hold this, so the Console must stay at its address while they can be called.
  files.lock_notice = [this](bool waiting) { ShowLockWait(*this, row_under_lock_notice, waiting); };
  printer.SetCommandWaitNotice([this](CommandWait state) { return ShowPrintCommandWait(*this, state); });
}

namespace {

template <class Step>
void StartingReportOnItsOwnRow(Screen& screen, const Step& step) {
  try {
    step();
  } catch (const Failure&) {
    // Ends a half-written row first; the failure then goes on to the caller.
    if (screen.Column() != 1) screen.EndLine();
    throw;
  }
}

}  // namespace

void Console::FlushPrinter() {
  StartingReportOnItsOwnRow(screen, [this] { printer.Flush(); });
}

void Console::EndPrintout() {
  StartingReportOnItsOwnRow(screen, [this] { printer.EndPrintout(); });
}

}  // namespace tb
