#include "console/screen.h"

#include <algorithm>
#include <cstring>

namespace tb {

Screen::Screen() { cells_.fill(' '); }

void Screen::ClearScreen() {
  cells_.fill(' ');
  top_ = 0;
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
  // Copied a row's stretch at a time: a scan writes thousands of lines, and
  // byte-by-byte stepping was the larger part of its cost.
  while (!text.empty()) {
    if (static_cast<unsigned char>(text.front()) == kCursorLeftCode) {
      CursorLeft();
      text.remove_prefix(1);
      continue;
    }
    size_t run = std::min(text.size(), static_cast<size_t>(kColumns - column_ + 1));
    if (const void* left = std::memchr(text.data(), kCursorLeftCode, run)) {
      run = static_cast<size_t>(static_cast<const char*>(left) - text.data());
    }
    std::memcpy(cells_.data() + Index(row_, column_), text.data(), run);
    column_ += static_cast<int>(run);
    ++version_;
    text.remove_prefix(run);
    // Past column 80 the cursor goes on at the start of the next row.
    if (column_ > kColumns) {
      column_ = kColumns;
      EndLine();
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

void Screen::BlankToRowEnd() {
  std::fill_n(cells_.begin() + Index(row_, column_), kColumns - column_ + 1, ' ');
  ++version_;
}

void Screen::ScrollUp() {
  // The old row 1 becomes the new, blank row 25.
  top_ = (top_ + 1) % kRows;
  std::fill_n(cells_.begin() + Index(kRows, 1), kColumns, ' ');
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

void Screen::RestoreRow(int row, std::string_view cells) {
  for (int column = 1; column <= kColumns; ++column) {
    const auto at = static_cast<size_t>(column - 1);
    cells_[Index(row, column)] = at < cells.size() ? static_cast<unsigned char>(cells[at]) : ' ';
  }
  ++version_;
}

}  // namespace tb
