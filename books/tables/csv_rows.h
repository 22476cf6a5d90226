// CSV as spreadsheets write it (RFC 4180), read with the line each row
// starts on, so that a refusal can name its line and column.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb::books {

struct CsvRow {
  long line = 0;  // from 1
  std::vector<std::string> cells;
};

// Where a CSV cannot be read, and why.
struct CsvProblem {
  long line = 0;
  long column = 0;
  std::string message;
};

// The rows of the text: quoted cells may hold commas, doubled quotes and
// line ends; CR LF, LF and CR each end a row; blank lines after the last
// row are no rows. A problem when a quote is not closed, text follows a
// closing quote, or the text is UTF-16.
std::vector<CsvRow> ReadCsvRows(std::string_view text, std::optional<CsvProblem>& problem);

}  // namespace tb::books
