// The shared key readers and band clears that every menu and question uses.
#pragma once

#include <string_view>

#include "console/console.h"

namespace tb {

// Waits for one key and discards it; a key typed ahead ends the wait at once.
void WaitAnyKey(Console& con);
// Whether the cursor shows while YesNoKey waits. It does, but for the
// ledger's exit question.
enum class YesNoCursor { kShown, kHidden };
// True for Y or y, false for N or n; other keys are ignored. Keys typed
// ahead count.
bool YesNoKey(Console& con, YesNoCursor cursor = YesNoCursor::kShown);
// A menu choice ends the printout before it (a print command's job is then
// complete); the menu of a pause inside a printout does not.
enum class MenuWait { kEndsPrintout, kPauseInPrintout };
// Discards keys typed ahead, then reads "0" or Enter as 0 and a letter as
// 1-26; other keys are ignored.
int MenuKey(Console& con, MenuWait wait = MenuWait::kEndsPrintout);
// MenuKey until the value is within first..last.
int MenuKeyInRange(Console& con, int first, int last, MenuWait wait = MenuWait::kEndsPrintout);
// InputField of the width until the number lies within first..last; each
// refused number gets a fresh field on the next row. The number is returned
// as typed: a caller that wants a whole number cuts it.
double InputFieldInRange(Console& con, int width, double first, double last);
void PrinterReadyPrompt(Console& con);
// Blanks rows 8-10; cursor to row 8, column 1.
void ClearPromptRows(Console& con);
// Blanks rows 1-8; cursor to row 1, column 1.
void ClearTopRows(Console& con);
// "Jan".."Dec" for months 1-12; three blanks for 0 and for a month byte
// that is no month.
std::string_view MonthName(int month);

// Prints the text and ends the line on the screen.
void ShowLine(Console& con, std::string_view text);

}  // namespace tb
