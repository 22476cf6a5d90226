#include "console/print_notice.h"

#include <string>

#include "console/console.h"

namespace tb {
namespace {

std::string NoticeRow(const char* text) {
  std::string row = text;
  row.resize(kColumns, ' ');
  return row;
}

// Only Esc counts; other keys typed while the program waits are dropped.
bool EscapeTyped(Console& con) {
  while (auto key = con.terminal.Poll(con.screen)) {
    if (!key->pasted && key->code == kEscape) return true;
  }
  return false;
}

}  // namespace

bool ShowPrintCommandWait(Console& con, CommandWait state) {
  Screen& screen = con.screen;
  switch (state) {
    case CommandWait::kBegun:
      PutBackRowUnderStoppedNotice(con);
      con.row_under_print_notice = screen.RowText(kRows);
      screen.RestoreRow(kRows, NoticeRow(kPrintWaitNotice));
      break;
    case CommandWait::kGoingOn: return EscapeTyped(con);
    case CommandWait::kEnded: screen.RestoreRow(kRows, con.row_under_print_notice); break;
    case CommandWait::kStopped:
      screen.RestoreRow(kRows, NoticeRow(kPrintStoppedNotice));
      con.print_stopped_shown = true;
      break;
  }
  // Nothing waits for a key meanwhile, so the terminal is brought up to date
  // here.
  con.terminal.Flush(screen);
  return false;
}

void PutBackRowUnderStoppedNotice(Console& con) {
  if (!con.print_stopped_shown) return;
  con.print_stopped_shown = false;
  if (con.screen.RowText(kRows) == NoticeRow(kPrintStoppedNotice)) {
    con.screen.RestoreRow(kRows, con.row_under_print_notice);
  }
}

}  // namespace tb
