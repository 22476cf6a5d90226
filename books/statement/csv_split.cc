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
      if (i + 1 < text.size()) cells.push_back(1);
    }
  }
  return cells;
}

}  // namespace

std::vector<SplitRow> SplitCsv(std::string_view text, char delimiter, std::string& problem,
                               long& problem_line) {
  std::vector<SplitRow> rows;
  size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  long line = 1;
  size_t row_start = i;
  SplitRow row{line, line, {}, {}};
  std::string cell;
  bool quoted = false;
  bool cell_started = false;
  long quote_line = 0;
  const auto end_row = [&](size_t row_end) {
    row.cells.push_back(std::move(cell));
    cell.clear();
    cell_started = false;
    const bool empty = row.cells.size() == 1 && row.cells[0].empty();
    if (row.last_line > row.line)
      row.line_cells = LineCells(text.substr(row_start, row_end - row_start), delimiter);
    if (!empty) rows.push_back(std::move(row));
    row = SplitRow{line, line, {}, {}};
  };
  for (; i < text.size(); ++i) {
    const char c = text[i];
    const bool line_end = c == '\n' || c == '\r';
    // CR LF is one line end.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else if (line_end) {
        ++line;
        row.last_line = line;
        cell += ' ';
      } else {
        // The run of plain characters up to the next quote or line end,
        // taken at once.
        size_t end = i + 1;
        while (end < text.size() && text[end] != '"' && text[end] != '\n' && text[end] != '\r') ++end;
        cell.append(text.substr(i, end - i));
        i = end - 1;
      }
      continue;
    }
    if (c == '"' && TrimmedCell(cell).empty()) {
      // A quote opens a field only at its start (blanks before it aside).
      cell.clear();
      quoted = true;
      cell_started = true;
      quote_line = line;
    } else if (c == delimiter) {
      row.cells.push_back(std::move(cell));
      cell.clear();
      cell_started = false;
    } else if (line_end) {
      ++line;
      end_row(i);
      row_start = i + 1;
    } else {
      size_t end = i + 1;
      while (end < text.size() && text[end] != delimiter && text[end] != '"' && text[end] != '\n' &&
             text[end] != '\r')
        ++end;
      cell.append(text.substr(i, end - i));
      i = end - 1;
      cell_started = true;
    }
  }
  if (quoted) {
    problem = "a quoted field is not closed";
    problem_line = quote_line;
    return {};
  }
  if (cell_started || !cell.empty() || !row.cells.empty()) end_row(text.size());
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
  return zeros * 3 >= head.size();
}

}  // namespace tb::books
