#include "books/statement/csv_profile.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "books/statement/bank_statement.h"

namespace tb::books {
namespace {

std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

ColumnRef Column(const std::string& value) {
  if (const auto number = WholeNumber(value); number && *number > 0) return {"", *number};
  return {value, 0};
}

bool IsDateFormat(std::string_view format) {
  int year = 0;
  int month = 0;
  int day = 0;
  for (const char c : format) {
    year += c == 'Y';
    month += c == 'M';
    day += c == 'D';
  }
  return (year == 2 || year == 4) && (month == 1 || month == 2) && (day == 1 || day == 2);
}

}  // namespace

std::string TrimmedCell(std::string_view text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(start, end - start));
}

std::string FoldedCell(std::string_view text) {
  std::string folded = TrimmedCell(text);
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

ProfileRead ParseProfile(std::string_view text) {
  ProfileRead read;
  CsvProfile& p = read.profile;
  long line_number = 0;
  size_t at = 0;
  if (text.starts_with("\xEF\xBB\xBF")) at = 3;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++line_number;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::string whole = TrimmedCell(line);
    if (whole.empty()) {
      if (end == text.size()) break;
      continue;
    }
    const size_t equals = whole.find('=');
    const auto fail = [&](const std::string& problem) {
      read.problem = problem;
      read.problem_line = line_number;
      return read;
    };
    if (equals == std::string::npos) return fail("want \"key = value\", not '" + whole + "'");
    const std::string key = FoldedCell(whole.substr(0, equals));
    const std::string value = TrimmedCell(whole.substr(equals + 1));
    if (value.empty() && key != "delimiter") return fail("'" + key + "' needs a value");
    if (key == "skip") {
      const auto rows = WholeNumber(value);
      if (!rows) return fail("skip takes a number of rows, not '" + value + "'");
      p.skip = *rows;
    } else if (key == "header") {
      const std::string v = FoldedCell(value);
      if (v != "yes" && v != "no") return fail("header takes yes or no");
      p.header = v == "yes";
    } else if (key == "delimiter") {
      const std::string v = FoldedCell(value);
      if (v == "," || v == "comma") {
        p.delimiter = ',';
      } else if (v == ";" || v == "semicolon") {
        p.delimiter = ';';
      } else if (v == "tab") {
        p.delimiter = '\t';
      } else if (v == "|") {
        p.delimiter = '|';
      } else {
        return fail("delimiter takes comma, semicolon, tab or |");
      }
    } else if (key == "date") {
      p.date = Column(value);
    } else if (key == "date format") {
      if (!IsDateFormat(value))
        return fail("date format wants YYYY or YY, MM or M and DD or D, as MM/DD/YYYY");
      p.date_format = value;
    } else if (key == "amount") {
      p.amount = Column(value);
    } else if (key == "amount sign") {
      const std::string v = FoldedCell(value);
      if (v != "credit positive" && v != "debit positive")
        return fail("amount sign takes 'credit positive' or 'debit positive'");
      p.debit_positive = v == "debit positive";
    } else if (key == "debit") {
      p.debit = Column(value);
    } else if (key == "credit") {
      p.credit = Column(value);
    } else if (key == "check") {
      p.check = Column(value);
    } else if (key == "description") {
      p.description = Column(value);
    } else if (key == "balance") {
      p.balance = Column(value);
    } else if (key == "statement end") {
      const std::string v = FoldedCell(value);
      if (v != "last line" && v != "month end") return fail("statement end takes 'last line' or 'month end'");
      p.ends_at_month_end = v == "month end";
    } else if (key == "charset") {
      const std::string v = FoldedCell(value);
      if (v == "utf-8" || v == "utf8") {
        p.charset = Charset::kUtf8;
      } else if (v == "cp1252" || v == "windows-1252" || v == "1252" || v == "iso-8859-1" || v == "latin1") {
        p.charset = Charset::kCp1252;
      } else {
        return fail("charset takes UTF-8 or CP1252 (also ISO-8859-1)");
      }
    } else {
      return fail("unknown key '" + key + "'");
    }
    if (end == text.size()) break;
  }
  const auto fail = [&](const std::string& problem) {
    read.problem = problem;
    read.problem_line = 0;
    return read;
  };
  if (!p.date) return fail("the profile names no date column");
  if (p.amount && (p.debit || p.credit))
    return fail("give either an amount column or debit and credit columns");
  if (!p.amount && !(p.debit && p.credit))
    return fail("the profile names no amount column (nor debit and credit)");
  if (!p.header) {
    for (const auto* column :
         {&p.date, &p.amount, &p.debit, &p.credit, &p.check, &p.description, &p.balance}) {
      if (*column && (*column)->number == 0) return fail("without a header row, columns go by number");
    }
  }
  return read;
}

std::vector<CsvRow> SplitCsv(std::string_view text, char delimiter, std::string& problem,
                             long& problem_line) {
  std::vector<CsvRow> rows;
  size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  long line = 1;
  CsvRow row{line, {}};
  std::string cell;
  bool quoted = false;
  bool cell_started = false;
  long quote_line = 0;
  const auto end_row = [&] {
    row.cells.push_back(std::move(cell));
    cell.clear();
    cell_started = false;
    const bool empty = row.cells.size() == 1 && row.cells[0].empty();
    if (!empty) rows.push_back(std::move(row));
    row = CsvRow{line, {}};
  };
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        if (c == '\n') ++line;
        cell += c;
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
    } else if (c == '\n') {
      ++line;
      end_row();
    } else if (c == '\r' && (i + 1 == text.size() || text[i + 1] == '\n')) {
      // The CR of CR LF.
    } else {
      cell += c;
      cell_started = true;
    }
  }
  if (quoted) {
    problem = "a quoted field is not closed";
    problem_line = quote_line;
    return {};
  }
  if (cell_started || !cell.empty() || !row.cells.empty()) end_row();
  return rows;
}

namespace {

// A cell that names a column rather than holding a value.
bool IsName(const std::string& cell) {
  const std::string t = TrimmedCell(cell);
  return !t.empty() && !ParseCents(t) &&
         std::any_of(t.begin(), t.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// The first column whose name holds one of the words, or nothing.
std::optional<size_t> Pick(const std::vector<std::string>& header, std::initializer_list<const char*> words,
                           const std::vector<bool>& taken) {
  for (const char* word : words) {
    for (size_t i = 0; i < header.size(); ++i) {
      if (!taken[i] && FoldedCell(header[i]).find(word) != std::string::npos) return i;
    }
  }
  return std::nullopt;
}

// The date format a value fits: by its separators and which part can only
// be a day.
std::string DateFormatOf(const std::string& value) {
  std::vector<std::string> parts;
  std::string separator;
  std::string part;
  for (const char c : TrimmedCell(value)) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      part += c;
    } else {
      if (!part.empty()) parts.push_back(part);
      part.clear();
      if (separator.empty()) separator = c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  // Any non-digit separates in a date format, so a separator the profile
  // could not hold as written (a comment's '#', a letter of the tokens, a
  // control byte) is written as '/'.
  if (separator.size() == 1) {
    const auto c = static_cast<unsigned char>(separator[0]);
    if (!std::ispunct(c) && c != ' ') separator = "/";
    if (c == '#' || c == '=') separator = "/";
  }
  if (parts.size() == 1 && parts[0].size() == 8) return "YYYYMMDD";
  if (parts.size() != 3) return "MM/DD/YYYY";
  const std::string y = parts[2].size() == 2 ? "YY" : "YYYY";
  if (parts[0].size() == 4) return "YYYY" + separator + "MM" + separator + "DD";
  const int first = std::atoi(parts[0].c_str());
  if (first > 12) return "DD" + separator + "MM" + separator + y;
  return "MM" + separator + "DD" + separator + y;
}

}  // namespace

std::string GuessProfile(std::string_view csv, std::string& problem) {
  long problem_line = 0;
  // The delimiter the first lines use most.
  char delimiter = ',';
  {
    const std::string_view head = csv.substr(0, 4096);
    size_t best = 0;
    for (const char d : {',', ';', '\t', '|'}) {
      const auto count = static_cast<size_t>(std::count(head.begin(), head.end(), d));
      if (count > best) {
        best = count;
        delimiter = d;
      }
    }
  }
  const std::vector<CsvRow> rows = SplitCsv(csv, delimiter, problem, problem_line);
  if (!problem.empty()) {
    problem = "line " + std::to_string(problem_line) + ": " + problem;
    return "";
  }
  size_t header_row = rows.size();
  for (size_t r = 0; r < rows.size() && r < 50; ++r) {
    const auto& cells = rows[r].cells;
    const auto names = static_cast<size_t>(std::count_if(cells.begin(), cells.end(), IsName));
    if (cells.size() >= 3 && names * 2 > cells.size()) {
      header_row = r;
      break;
    }
  }
  if (header_row == rows.size()) {
    problem = "no header row naming the columns in the first 50 rows";
    return "";
  }
  const std::vector<std::string>& header = rows[header_row].cells;
  std::vector<bool> taken(header.size(), false);
  const auto take = [&](std::initializer_list<const char*> words) -> std::optional<size_t> {
    auto found = Pick(header, words, taken);
    if (found) taken[*found] = true;
    return found;
  };
  const auto date = take({"posted", "date"});
  const auto balance = take({"balance"});
  const auto check = take({"check", "cheque", "chk", "ref"});
  const auto debit = take({"debit", "withdrawal", "paid out", "money out"});
  const auto credit = take({"credit", "deposit", "paid in", "money in"});
  const auto amount = debit && credit ? std::nullopt : take({"amount", "value"});
  const auto description = take({"description", "payee", "memo", "details", "narrative", "name", "text"});
  if (!date) {
    problem = "no column of the header row names a date";
    return "";
  }

  std::string date_format = "MM/DD/YYYY";
  bool all_utf8 = true;
  for (size_t r = header_row + 1; r < rows.size(); ++r) {
    for (const std::string& cell : rows[r].cells) all_utf8 = all_utf8 && IsValidUtf8(cell);
    if (*date < rows[r].cells.size() && r == header_row + 1) date_format = DateFormatOf(rows[r].cells[*date]);
  }
  const auto name = [&](size_t column) {
    const std::string text = TrimmedCell(header[column]);
    // A name that could not be read back as it is written (a quoted
    // header with a line break would start a line of its own) is given by
    // its number.
    const bool plain = !text.empty() && text.find('#') == std::string::npos &&
                       text.find('=') == std::string::npos && !WholeNumber(text) &&
                       std::none_of(text.begin(), text.end(), [](char c) {
                         const auto byte = static_cast<unsigned char>(c);
                         return byte < 0x20 || byte == 0x7f;
                       });
    return plain ? text : std::to_string(column + 1);
  };
  std::string out =
      "# A draft written by tallybook statement --guess from the header row of\n"
      "# the statement: check each line against the file before using it.\n";
  const char* delimiter_name = delimiter == ';'    ? "semicolon"
                               : delimiter == '\t' ? "tab"
                               : delimiter == '|'  ? "|"
                                                   : "comma";
  out += "skip = " + std::to_string(rows[header_row].line - 1) + "\n";
  out += "header = yes\n";
  out += std::string("delimiter = ") + delimiter_name + "\n";
  out += "date = " + name(*date) + "\n";
  out += "date format = " + date_format + "\n";
  if (amount) {
    out += "amount = " + name(*amount) + "\n";
    out += "amount sign = credit positive\n";
  } else if (debit && credit) {
    out += "debit = " + name(*debit) + "\n";
    out += "credit = " + name(*credit) + "\n";
  } else {
    out += "# amount = (no column named an amount, nor debit and credit)\n";
  }
  if (check) out += "check = " + name(*check) + "\n";
  if (description) out += "description = " + name(*description) + "\n";
  if (balance) out += "balance = " + name(*balance) + "\n";
  out += std::string("charset = ") + (all_utf8 ? "UTF-8" : "CP1252") + "\n";
  return out;
}

}  // namespace tb::books
