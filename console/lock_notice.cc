#include "console/lock_notice.h"

#include "console/console.h"

namespace tb {

void ShowLockWait(Console& con, std::string& row_kept, bool waiting) {
  Screen& screen = con.screen;
  if (waiting) {
    row_kept = screen.RowText(kRows);
    std::string notice = kLockWaitNotice;
    notice.resize(kColumns, ' ');
    screen.RestoreRow(kRows, notice);
  } else {
    screen.RestoreRow(kRows, row_kept);
  }
  // Nothing waits for a key meanwhile, so the terminal is brought up to date
  // here.
  con.terminal.Flush(screen);
}

}  // namespace tb
