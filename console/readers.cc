/*
 * Turns key presses into answers and puts up or blanks the screen rows around them. The key
 * readers loop on WaitKey until a key fits, and the in-range readers call a plain reader again
 * until its value fits, so a refused answer means another wait and not an error for the caller to
 * handle.
 */
#include "console/readers.h"

#include <array>

#include "console/field_editor.h"
#include "console/print_target.h"

namespace tb {

void WaitAnyKey(Console& con) { con.WaitKey(); }

bool YesNoKey(Console& con, YesNoCursor cursor) {
  if (cursor == YesNoCursor::kShown) con.screen.ShowCursor();
  for (;;) {
    const Key key = con.WaitKey();
    if (key.code == 'Y' || key.code == 'y' || key.code == 'N' || key.code == 'n') {
      if (cursor == YesNoCursor::kShown) con.screen.HideCursor();
      return key.code == 'Y' || key.code == 'y';
    }
  }
}

int MenuKey(Console& con, MenuWait wait) {
  if (wait == MenuWait::kEndsPrintout) con.EndPrintout();
  con.screen.ShowCursor();
  con.DiscardTypedAhead();
  int choice = 0;
  for (;;) {
    Key key = con.WaitKey();
    int c = key.code;
    if (c == '0' || c == kEnter) break;
    // Lets only letters through: 65-90 are A-Z, 97-122 are a-z, and the six codes between them are
    // refused. 'C' gives 67 - 64 = 3 and 'c' gives 99 - 96 = 3.
    if (c < 65 || c > 122 || (c >= 91 && c <= 96)) continue;
    choice = c <= 90 ? c - 64 : c - 96;
    break;
  }
  con.screen.HideCursor();
  return choice;
}

int MenuKeyInRange(Console& con, int first, int last, MenuWait wait) {
  for (;;) {
    // Each retry runs the whole of MenuKey, so keys typed ahead are dropped again. With first at
    // 1, "0" and Enter are refused too.
    int value = MenuKey(con, wait);
    if (value >= first && value <= last) return value;
  }
}

double InputFieldInRange(Console& con, int width, double first, double last) {
  for (;;) {
    const double value = InputField(con, width);
    if (value >= first && value <= last) return value;
  }
}

void PrinterReadyPrompt(Console& con) {
  ShowLine(con, " Make sure your printer is on with paper ready ");
  ShowLine(con, "         Press any key to start printing ");
  WaitAnyKey(con);
}

void ClearPromptRows(Console& con) {
  con.screen.BlankRows(8, 10);
  con.screen.MoveCursor(8, 1);
}

void ClearTopRows(Console& con) {
  con.screen.BlankRows(1, 8);
  con.screen.MoveCursor(1, 1);
}

std::string_view MonthName(int month) {
  static constexpr std::array<std::string_view, 13> kNames{"   ", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Month 13 or -1 picks slot 0, the blanks, so the index stays inside the table.
  return kNames[month >= 1 && month <= 12 ? static_cast<size_t>(month) : 0];
}

void ShowLine(Console& con, std::string_view text) { Out(con.screen).Text(text).End(); }

}  // namespace tb
