/*
 * Splits CSV text into rows in one pass over its bytes. The reader keeps its place between calls
 * of Next: the position, the line count, the cell and row being built and whether a quote is open.
 * A row closes through EndRow, at a line end or at the end of the text, and SplitCsv gathers the
 * rows into a list. LineBreaksAreSound later judges a row by the line numbers and cell counts
 * recorded here.
 */
#include "books/statement/csv_split.h"

#include <algorithm>

#include "books/statement/csv_profile.h"

namespace tb::books {
namespace {

// The cells of each line of text read alone, quotes as plain characters.
std::vector<size_t> LineCells(std::string_view text, char delimiter) {
  std::vector<size_t> cells{1};
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == delimiter) {
      ++cells.back();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // A line end that closes the text starts no further line.
      if (i + 1 < text.size()) cells.push_back(1);
    }
  }
  return cells;
}

}  // namespace

CsvRowReader::CsvRowReader(std::string_view text, char delimiter)
    : text_(text), delimiter_(delimiter), i_(text.starts_with("\xEF\xBB\xBF") ? 3 : 0), row_start_(i_) {
  row_ = SplitRow{line_, line_, {}, {}};
}

bool CsvRowReader::EndRow(size_t row_end, SplitRow& out) {
  row_.cells.push_back(std::move(cell_));
  cell_.clear();
  cell_started_ = false;
  // A lone "" gives no row either, but a line of blanks does.
  const bool empty = row_.cells.size() == 1 && row_.cells[0].empty();
  // At a CR LF, row_end is the LF, so this slice ends in the CR, which LineCells does not count as
  // another line.
  if (row_.last_line > row_.line)
    row_.line_cells = LineCells(text_.substr(row_start_, row_end - row_start_), delimiter_);
  if (!empty) out = std::move(row_);
  row_ = SplitRow{line_, line_, {}, {}};
  return !empty;
}

bool CsvRowReader::Next(SplitRow& out) {
  if (done_) return false;
  const std::string_view text = text_;
  for (; i_ < text.size(); ++i_) {
    const char c = text[i_];
    const bool line_end = c == '\n' || c == '\r';
    // CR LF is one line end.
    if (c == '\r' && i_ + 1 < text.size() && text[i_ + 1] == '\n') ++i_;
    if (quoted_) {
      if (c == '"') {
        if (i_ + 1 < text.size() && text[i_ + 1] == '"') {
          cell_ += '"';
          ++i_;
        } else {
          quoted_ = false;
        }
      } else if (line_end) {
        ++line_;
        row_.last_line = line_;
        cell_ += ' ';
      } else {
        // The run of plain characters up to the next quote or line end,
        // taken at once.
        size_t end = i_ + 1;
        while (end < text.size() && text[end] != '"' && text[end] != '\n' && text[end] != '\r') ++end;
        cell_.append(text.substr(i_, end - i_));
        i_ = end - 1;
      }
      continue;
    }
    // A quote after other text is a plain character and falls to the last branch, so 5"x7 stays as
    // written.
    if (c == '"' && TrimmedCell(cell_).empty()) {
      // A quote opens a field only at its start (blanks before it aside).
      cell_.clear();
      quoted_ = true;
      cell_started_ = true;
      quote_line_ = line_;
    } else if (c == delimiter_) {
      row_.cells.push_back(std::move(cell_));
      cell_.clear();
      cell_started_ = false;
    } else if (line_end) {
      ++line_;
      const bool given = EndRow(i_, out);
      // The position must pass the line end before returning, as a return skips the loop's step;
      // when no row is given, that step is taken back below.
      row_start_ = ++i_;
      if (given) return true;
      --i_;  // the loop's step
    } else {
      size_t end = i_ + 1;
      while (end < text.size() && text[end] != delimiter_ && text[end] != '"' && text[end] != '\n' &&
             text[end] != '\r')
        ++end;
      cell_.append(text.substr(i_, end - i_));
      i_ = end - 1;
      cell_started_ = true;
    }
  }
  done_ = true;
  // Rows given earlier stand, so a caller must look at Problem() once Next returns false.
  if (quoted_) {
    problem_ = "a quoted field is not closed";
    problem_line_ = quote_line_;
    return false;
  }
  // The last row may lack a line end. After "a,b," the open cell is empty, but the row already has
  // cells, so it ends with a third, empty one.
  if (cell_started_ || !cell_.empty() || !row_.cells.empty()) return EndRow(text.size(), out);
  return false;
}

std::vector<SplitRow> SplitCsv(std::string_view text, char delimiter, std::string& problem,
                               long& problem_line) {
  std::vector<SplitRow> rows;
  CsvRowReader reader(text, delimiter);
  SplitRow row;
  while (reader.Next(row)) rows.push_back(std::move(row));
  if (!reader.Problem().empty()) {
    problem = reader.Problem();
    problem_line = reader.ProblemLine();
    return {};
  }
  return rows;
}

bool LineBreaksAreSound(const SplitRow& row, size_t cells) {
  if (row.last_line == row.line) return true;
  return row.cells.size() == cells &&
         std::find(row.line_cells.begin(), row.line_cells.end(), cells) == row.line_cells.end();
}

bool LooksLikeUtf16(std::string_view text) {
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
  // Without a byte-order mark: every other byte of plain text is zero.
  const std::string_view head = text.substr(0, 256);
  if (head.size() < 4) return false;
  const auto zeros = static_cast<size_t>(std::count(head.begin(), head.end(), '\0'));
  // Plain letters in UTF-16 make half the bytes zero, 128 of 256; a third, here 86, is enough,
  // which leaves room for other characters.
  return zeros * 3 >= head.size();
}

}  // namespace tb::books
