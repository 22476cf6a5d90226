#include "console/screen.h"

#include <algorithm>

namespace tb {

Screen::Screen() { cells_.fill(' '); }

void Screen::ClearScreen() {
  cells_.fill(' ');
  row_ = 1;
  column_ = 1;
  ++version_;
}

void Screen::MoveCursor(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  ++version_;
}

void Screen::PrintText(std::string_view text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte == kCursorLeftCode) {
      CursorLeft();
    } else {
      PutGlyph(byte);
    }
  }
}

void Screen::PutGlyph(unsigned char byte) {
  cells_[Index(row_, column_)] = byte;
  Advance();
  ++version_;
}

void Screen::Advance() {
  if (column_ < kColumns) {
    ++column_;
    return;
  }
  EndLine();
}

void Screen::EndLine() {
  column_ = 1;
  if (row_ < kRows) {
    ++row_;
  } else {
    ScrollUp();
  }
  ++version_;
}

void Screen::CursorLeft() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    // Stepping back over a field that wrapped onto the next row.
    --row_;
    column_ = kColumns;
  }
  ++version_;
}

void Screen::BlankRows(int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kRows);
  for (int row = first; row <= last; ++row) {
    std::fill_n(cells_.begin() + Index(row, 1), kColumns, ' ');
  }
  ++version_;
}

void Screen::ScrollUp() {
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), ' ');
}

std::string Screen::RowText(int row) const {
  if (row < 1 || row > kRows) return std::string(kColumns, ' ');
  auto start = cells_.begin() + Index(row, 1);
  return std::string(start, start + kColumns);
}

std::string Screen::RowTrimmed(int row) const {
  std::string text = RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace tb
