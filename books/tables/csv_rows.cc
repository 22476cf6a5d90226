#include "books/tables/csv_rows.h"

namespace tb::books {
namespace {

// A spreadsheet's "Unicode text": its byte order mark, or, without one, a
// zero byte beside the first character, which no CSV of the tables holds.
bool LooksLikeUtf16(std::string_view text) {
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
  return text.size() >= 2 && (text[0] == '\0') != (text[1] == '\0');
}

}  // namespace

std::vector<CsvRow> ReadCsvRows(std::string_view text, std::optional<CsvProblem>& problem) {
  std::vector<CsvRow> rows;
  problem.reset();
  long line = 1;
  size_t i = 0;
  if (LooksLikeUtf16(text)) {
    problem = CsvProblem{1, 1, "the file is UTF-16 text: save it as CSV in UTF-8 and import that"};
    return rows;
  }
  // A spreadsheet's byte order mark is no part of the first cell.
  if (text.starts_with("\xEF\xBB\xBF")) i = 3;
  while (i < text.size()) {
    // Blank lines after the last row, as an editor leaves them, are no rows.
    if (text.find_first_not_of("\r\n", i) == std::string_view::npos) break;
    CsvRow row;
    row.line = line;
    for (;;) {
      std::string cell;
      if (i < text.size() && text[i] == '"') {
        const long opened = line;
        ++i;
        for (;;) {
          if (i >= text.size()) {
            problem =
                CsvProblem{opened, static_cast<long>(row.cells.size()) + 1, "a quoted cell is not closed"};
            return rows;
          }
          if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
            cell += '"';
            i += 2;
          } else if (text[i] == '"') {
            ++i;
            break;
          } else {
            if (text[i] == '\n') ++line;
            cell += text[i++];
          }
        }
        if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          problem = CsvProblem{line, static_cast<long>(row.cells.size()) + 1, "text after a closing quote"};
          return rows;
        }
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') cell += text[i++];
      }
      row.cells.push_back(std::move(cell));
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
    ++line;
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace tb::books
