// The screen a terminal shows after the bytes written to it: enough of an
// xterm (cursor moves, erasing, autowrap, scrolling and its region) to read
// back the final rows of what the ledger's curses and cat write, so that
// two runs can be compared by what a person would see at the end.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tb::bench {

// Feed hands the bytes to Step, which writes characters through Put and passes escape sequences to
// Escape and on to Csi. They all work on one grid of cells, a cursor, a scrolling region and a
// pending wrap. Rows and columns count from 0 inside, but from 1 in the sequences and in
// RowTrimmed.
class TerminalEmulator {
 public:
  // Both sizes must be at least 1, or the clamping in MoveTo has no valid range. The scrolling
  // region starts as the whole screen.
  TerminalEmulator(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows * columns), " "), bottom_(rows - 1) {}

  // Step returns an index beyond the one it was given, so the loop ends. The screen carries over
  // between calls, but a sequence or UTF-8 character cut off at the end of bytes does not, so pass
  // a program's output in one piece.
  void Feed(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) i = Step(bytes, i);
  }

  // Row 1..rows without its trailing blanks.
  std::string RowTrimmed(int row) const {
    std::string text;
    for (int column = 0; column < columns_; ++column) text += Cell(row - 1, column);
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  int Rows() const { return rows_; }

 private:
  // Rows lie one after another: at 80 columns, row 2, column 5 is cell 165. Nothing is checked
  // here, so callers must keep both within the screen.
  std::string& Cell(int row, int column) { return cells_[static_cast<size_t>(row * columns_ + column)]; }
  const std::string& Cell(int row, int column) const {
    return cells_[static_cast<size_t>(row * columns_ + column)];
  }
  // Blanks from up to but not including to, cut to the row's width so that a large count cannot
  // spill into the next row.
  void Blank(int row, int from, int to) {
    for (int column = std::max(0, from); column < std::min(to, columns_); ++column) Cell(row, column) = " ";
  }
  // Moves rows first..last (inclusive) up by one when up, else down; the
  // row let in is blank.
  void ScrollRegion(int first, int last, bool up) {
    if (first > last) return;
    auto begin = cells_.begin() + first * columns_;
    auto end = cells_.begin() + (last + 1) * columns_;
    if (up) {
      // The rotation brings the first row round to the last place, where it is then blanked; the
      // rows between each move up by one.
      std::rotate(begin, begin + columns_, end);
      Blank(last, 0, columns_);
    } else {
      std::rotate(begin, end - columns_, end);
      Blank(first, 0, columns_);
    }
  }
  void Index() {
    // Only the region's bottom row scrolls. A cursor below the region moves down until the
    // screen's last row and stays there.
    if (row_ == bottom_) {
      ScrollRegion(top_, bottom_, true);
    } else if (row_ < rows_ - 1) {
      ++row_;
    }
  }
  void ReverseIndex() {
    if (row_ == top_) {
      ScrollRegion(top_, bottom_, false);
    } else if (row_ > 0) {
      --row_;
    }
  }
  // Clamps to the screen, not to the scrolling region, and cancels a pending wrap.
  void MoveTo(int row, int column) {
    row_ = std::clamp(row, 0, rows_ - 1);
    column_ = std::clamp(column, 0, columns_ - 1);
    wrap_pending_ = false;
  }
  void Put(std::string_view glyph) {
    // A glyph in the last column leaves the cursor there, and the wrap waits for the next glyph.
    // So 80 characters followed by \r\n end on the next row, with no empty row between.
    if (wrap_pending_) {
      column_ = 0;
      Index();
      wrap_pending_ = false;
    }
    Cell(row_, column_) = std::string(glyph);
    if (column_ == columns_ - 1) {
      wrap_pending_ = true;
    } else {
      ++column_;
    }
  }

  // One control, sequence or character from bytes[i]; the index after it.
  size_t Step(std::string_view bytes, size_t i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == 0x1b) return Escape(bytes, i + 1);
    if (c >= 0x80) {
      // A UTF-8 character takes one cell.
      size_t end = i + 1;
      while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xc0) == 0x80) ++end;
      Put(bytes.substr(i, end - i));
      return end;
    }
    if (c >= 0x20 && c != 0x7f) {
      Put(bytes.substr(i, 1));
    } else if (c == '\r') {
      column_ = 0;
      wrap_pending_ = false;
    } else if (c == '\n' || c == '\v' || c == '\f') {
      // The column stays as it is; going back to the left edge takes a \r of its own.
      Index();
      wrap_pending_ = false;
    } else if (c == '\b') {
      MoveTo(row_, column_ - 1);
    } else if (c == '\t') {
      // Moves to the next multiple of 8 without writing blanks: column 5 goes to 8, and 8 to 16.
      // Near the right edge MoveTo stops it at the last column.
      MoveTo(row_, (column_ / 8 + 1) * 8);
    }
    return i + 1;
  }

  size_t Escape(std::string_view bytes, size_t i) {
    if (i >= bytes.size()) return i;
    const char c = bytes[i];
    if (c == '[') return Csi(bytes, i + 1);
    if (c == ']') {
      // An operating system command, ended by BEL or ESC backslash.
      size_t end = i + 1;
      while (end < bytes.size() && bytes[end] != '\a' && bytes[end] != '\x1b') ++end;
      if (end >= bytes.size()) return end;
      // After an ESC two bytes are skipped, the ESC and the backslash; the min covers text that
      // ends between them.
      return bytes[end] == '\a' ? end + 1 : std::min(bytes.size(), end + 2);
    }
    // These take one more byte, which is skipped with them; otherwise the B of ESC ( B would show
    // up as text.
    if (c == '(' || c == ')' || c == '*' || c == '+' || c == '#') return std::min(bytes.size(), i + 2);
    if (c == 'D') Index();
    if (c == 'E') {
      column_ = 0;
      Index();
    }
    if (c == 'M') ReverseIndex();
    if (c == '7') {
      saved_row_ = row_;
      saved_column_ = column_;
    }
    if (c == '8') MoveTo(saved_row_, saved_column_);
    // The new screen is complete before it is assigned, so reading the sizes from this object is
    // fine. Cells, cursor, region and saved position all start over.
    if (c == 'c') *this = TerminalEmulator(rows_, columns_);
    return i + 1;
  }

  size_t Csi(std::string_view bytes, size_t i) {
    const bool private_mode = i < bytes.size() && (bytes[i] == '?' || bytes[i] == '>' || bytes[i] == '=');
    if (private_mode) ++i;
    // Starts with one zero, so params[0] and params.back() exist even when no number is given.
    std::vector<int> params{0};
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';' || bytes[i] == ':')) {
      if (bytes[i] == ';' || bytes[i] == ':') {
        params.push_back(0);
      } else {
        params.back() = params.back() * 10 + (bytes[i] - '0');
      }
      ++i;
    }
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2f) ++i;
    if (i >= bytes.size()) return i;
    const char final = bytes[i];
    if (private_mode) return i + 1;  // modes: the cursor, bracketed paste, the alternate screen
    // A missing or zero parameter takes the fallback: ESC[;5H gives row 1 and column 5, which is
    // MoveTo(0, 4).
    auto arg = [&](size_t n, int fallback) {
      return n < params.size() && params[n] > 0 ? params[n] : fallback;
    };
    const int n = arg(0, 1);
    switch (final) {
      case 'H':
      case 'f': MoveTo(arg(0, 1) - 1, arg(1, 1) - 1); break;
      case 'd': MoveTo(n - 1, column_); break;
      case 'G':
      case '`': MoveTo(row_, n - 1); break;
      case 'A': MoveTo(row_ - n, column_); break;
      case 'B': MoveTo(row_ + n, column_); break;
      case 'C': MoveTo(row_, column_ + n); break;
      case 'D': MoveTo(row_, column_ - n); break;
      // Takes the raw parameter, because 0 is a mode of its own here and must not turn into 1.
      case 'K': EraseLine(params[0]); break;
      case 'J': EraseDisplay(params[0]); break;
      case 'X': Blank(row_, column_, column_ + n); break;
      case 'P': DeleteChars(n); break;
      case '@': InsertChars(n); break;
      case 'L':
        // Works only with the cursor inside the region. Rows from the cursor down shift towards
        // bottom_, and those pushed past it are lost.
        for (int k = 0; k < n && row_ >= top_ && row_ <= bottom_; ++k) ScrollRegion(row_, bottom_, false);
        break;
      case 'M':
        for (int k = 0; k < n && row_ >= top_ && row_ <= bottom_; ++k) ScrollRegion(row_, bottom_, true);
        break;
      case 'S':
        for (int k = 0; k < n; ++k) ScrollRegion(top_, bottom_, true);
        break;
      case 'T':
        for (int k = 0; k < n; ++k) ScrollRegion(top_, bottom_, false);
        break;
      case 'r':
        top_ = arg(0, 1) - 1;
        bottom_ = std::min(arg(1, rows_), rows_) - 1;
        // A region needs at least two rows; anything less selects the whole screen. For example,
        // 5;20 gives top_ 4 and bottom_ 19.
        if (top_ >= bottom_) {
          top_ = 0;
          bottom_ = rows_ - 1;
        }
        MoveTo(0, 0);
        break;
      default: break;  // colours, modes, window reports
    }
    return i + 1;
  }

  void EraseLine(int how) {
    wrap_pending_ = false;
    if (how == 0) Blank(row_, column_, columns_);
    // The cursor's own cell is erased too, hence the plus one.
    if (how == 1) Blank(row_, 0, column_ + 1);
    if (how == 2) Blank(row_, 0, columns_);
  }
  void EraseDisplay(int how) {
    // Handles the cursor's row, in part for 0 and 1; the loops below then clear the other rows.
    // The cursor stays where it is.
    EraseLine(how);
    if (how == 0) {
      for (int row = row_ + 1; row < rows_; ++row) Blank(row, 0, columns_);
    } else if (how == 1) {
      for (int row = 0; row < row_; ++row) Blank(row, 0, columns_);
    } else {
      for (int row = 0; row < rows_; ++row) Blank(row, 0, columns_);
    }
  }
  void DeleteChars(int n) {
    auto begin = cells_.begin() + row_ * columns_ + column_;
    auto end = cells_.begin() + (row_ + 1) * columns_;
    // Limited to the cells left in the row, so that the rotation stays within it. At column 10 of
    // 80 with n 3, columns 13 to 79 move to 10 to 76, and 77 to 79 become blank.
    const int count = std::min(n, static_cast<int>(end - begin));
    std::rotate(begin, begin + count, end);
    Blank(row_, columns_ - count, columns_);
  }
  void InsertChars(int n) {
    auto begin = cells_.begin() + row_ * columns_ + column_;
    auto end = cells_.begin() + (row_ + 1) * columns_;
    const int count = std::min(n, static_cast<int>(end - begin));
    // The last count cells come round to the cursor and are blanked, so what is pushed past the
    // right edge is lost.
    std::rotate(begin, end - count, end);
    Blank(row_, column_, column_ + count);
  }

  int rows_;
  int columns_;
  // A string per cell, since one UTF-8 character can be several bytes.
  std::vector<std::string> cells_;
  int row_ = 0, column_ = 0;
  bool wrap_pending_ = false;
  // First and last row of the scrolling region, both inclusive.
  int top_ = 0;
  int bottom_;
  int saved_row_ = 0, saved_column_ = 0;
};

}  // namespace tb::bench
