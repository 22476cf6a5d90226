// The 25x80 text screen model. All output goes here; terminal backends only
// mirror it. Rows and columns count from 1. Cells hold code page 437 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/print_target.h"

namespace tb {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
// Written to the screen, this code steps the cursor one column left.
inline constexpr unsigned char kCursorLeftCode = 29;

class Screen : public PrintTarget {
 public:
  Screen();

  void ClearScreen();
  void MoveCursor(int row, int column);
  void ShowCursor() { cursor_visible_ = true; }
  void HideCursor() { cursor_visible_ = false; }
  // Writes at the cursor, wrapping after column 80 and scrolling below row 25.
  // Code 29 steps the cursor left instead of being shown.
  void PrintText(std::string_view text);
  // Writes one byte as a glyph, even a control code.
  void PutGlyph(unsigned char byte);
  void EndLine() override;
  void CursorLeft();
  // Blanks rows first..last over all 80 columns; the cursor does not move.
  void BlankRows(int first, int last);
  // Puts back a row's 80 bytes as RowText gave them; the cursor does not move.
  void RestoreRow(int row, std::string_view cells);
  // Blanks the cursor's row from the cursor to column 80; the cursor does not move.
  void BlankToRowEnd();

  void Write(std::string_view bytes) override { PrintText(bytes); }
  int Column() const override { return column_; }

  int Row() const { return row_; }
  bool CursorVisible() const { return cursor_visible_; }
  unsigned char At(int row, int column) const { return cells_[Index(row, column)]; }
  // The 80 bytes of a row, trailing blanks included (blanks off the screen).
  std::string RowText(int row) const;
  // The same 80 bytes in place (row 1-25), valid until the screen changes.
  const unsigned char* RowCells(int row) const { return cells_.data() + Index(row, 1); }
  // The row with trailing blanks cut, handy in tests.
  std::string RowTrimmed(int row) const;
  // Bumped on every change, so a backend can tell whether to redraw.
  uint64_t Version() const { return version_; }

 private:
  // Rows are kept as a ring from top_, so that scrolling moves no cells.
  int Index(int row, int column) const { return (row - 1 + top_) % kRows * kColumns + (column - 1); }
  void ScrollUp();
  void Advance();

  std::array<unsigned char, static_cast<size_t>(kRows) * kColumns> cells_{};
  int top_ = 0;  // where row 1 is kept in cells_
  int row_ = 1;
  int column_ = 1;
  bool cursor_visible_ = false;
  uint64_t version_ = 0;
};

}  // namespace tb
