// The rows of a CSV statement as its bank wrote it, before any profile.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tb::books {

// One row of a CSV file and the lines it covers.
struct SplitRow {
  long line = 0;
  long last_line = 0;
  std::vector<std::string> cells;
  // For a row whose quoted cell holds a line break: the cells each of its
  // lines would make alone, its quotes taken as plain characters. A stray
  // quote that was never meant to open a cell gives a line that is a whole
  // row by itself.
  std::vector<size_t> line_cells;
};

// The rows of a CSV text: fields in double quotes may hold the delimiter,
// line breaks (each kept as a blank) and doubled quotes; a byte-order mark
// at the start is dropped; lines end in LF, CR LF or CR alone. Empty lines
// give no row. A quote left open to the end is a problem at the line it
// opened on.
std::vector<SplitRow> SplitCsv(std::string_view text, char delimiter, std::string& problem,
                               long& problem_line);

// The same rows one at a time, for a file of many rows that need not all
// be held at once. The text must outlive the reader.
class CsvRowReader {
 public:
  CsvRowReader(std::string_view text, char delimiter);
  // The next row; false at the end, and then Problem() says whether a
  // quoted field was left open.
  bool Next(SplitRow& row);
  const std::string& Problem() const { return problem_; }
  long ProblemLine() const { return problem_line_; }

 private:
  // Ends the row being read at row_end; true when it is a row to give.
  bool EndRow(size_t row_end, SplitRow& out);

  std::string_view text_;
  char delimiter_;
  size_t i_ = 0;
  long line_ = 1;
  size_t row_start_ = 0;
  SplitRow row_;
  std::string cell_;
  bool quoted_ = false;
  bool cell_started_ = false;
  long quote_line_ = 0;
  bool done_ = false;
  std::string problem_;
  long problem_line_ = 0;
};

// Whether a row's line breaks inside quotes are real: the row has the
// cells a row should have, and none of its lines alone would.
bool LineBreaksAreSound(const SplitRow& row, size_t cells);

// A text in UTF-16 (by its byte-order mark or its zero bytes), which the
// statement reader does not take.
bool LooksLikeUtf16(std::string_view text);

}  // namespace tb::books
