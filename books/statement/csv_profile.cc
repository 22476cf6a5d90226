/*
 * Turns the text of a profile, one "key = value" to a line, into the settings a CSV statement is
 * read with. ParseProfile takes the lines in order, trims and folds what it compares, and stores
 * each value in the profile of its result. The first problem ends the reading and is returned in
 * that same result, beside whatever earlier lines had set. Rules that join several keys wait until
 * the last line, so keys may come in any order. The trimming and folding helpers also serve the
 * guessing of a draft, so that names compare alike in both.
 */
#include "books/statement/csv_profile.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tb::books {
namespace {

// The whole text must be digits: "12a" stops short of the end, an empty text or one too large for
// an int sets an error, and "-5" parses but is refused as negative.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// A number above 0 is a column's place counted from 1; anything else is its name, with number left
// at 0. So "3" gives {"", 3}, while "0" and "Betrag" are names.
ColumnRef Column(const std::string& value) {
  if (const auto number = WholeNumber(value); number && *number > 0) return {"", *number};
  return {value, 0};
}

// Counts the capital letters alone, whatever their order or separators: MM/DD/YYYY counts 4, 2 and
// 2 and passes, mm/dd/yyyy counts nothing and fails.
bool IsDateFormat(std::string_view format) {
  int year = 0;
  int month = 0;
  int day = 0;
  for (const char c : format) {
    year += c == 'Y';
    month += c == 'M';
    day += c == 'D';
  }
  return (year == 2 || year == 4) && (month >= 1 && month <= 3) && (day == 1 || day == 2);
}

}  // namespace

// The casts matter: isspace is undefined for a negative char, which a byte of UTF-8 text can be. A
// blank cell gives an empty string.
std::string TrimmedCell(std::string_view text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(start, end - start));
}

std::string FoldedCell(std::string_view text) {
  std::string folded = TrimmedCell(text);
  // Works byte by byte, so in the default C locale only A to Z change and an accented capital
  // stays as it is.
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

ProfileRead ParseProfile(std::string_view text) {
  ProfileRead read;
  CsvProfile& p = read.profile;
  long line_number = 0;
  size_t at = 0;
  // A byte order mark left in place would become part of the first line's key, which would then be
  // unknown.
  if (text.starts_with("\xEF\xBB\xBF")) at = 3;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++line_number;
    // The cut is made at any '#', even inside a value, so a column whose name holds one has to be
    // given by number.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::string whole = TrimmedCell(line);
    if (whole.starts_with('?')) whole = TrimmedCell(whole.substr(1));
    // The line is shorter only if a '?' was taken off: "?date = 3" has 9 characters, what is left
    // has 8. The setting still takes effect; its key is merely listed as unchecked.
    const bool unchecked = whole.size() < TrimmedCell(line).size();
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
    // Only the first '=' divides, so a value may hold more of them. The key is folded but the
    // value keeps its case, as it may be a column's name.
    const std::string key = FoldedCell(whole.substr(0, equals));
    const std::string value = TrimmedCell(whole.substr(equals + 1));
    if (unchecked) read.unchecked.push_back({line_number, key});
    // An empty delimiter is let through to its own branch, which refuses it with the list of
    // accepted words.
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
        return fail("date format wants YYYY or YY, MM, M or MMM (a month's name) and DD or D, as MM/DD/YYYY");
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
    } else if (key == "decimal mark") {
      const std::string v = FoldedCell(value);
      if (v != "point" && v != "comma" && v != "." && v != ",")
        return fail("decimal mark takes point or comma");
      p.decimal_mark = v == "comma" || v == "," ? DecimalMark::kComma : DecimalMark::kPoint;
    } else if (key == "order") {
      const std::string v = FoldedCell(value);
      if (v != "oldest first" && v != "newest first")
        return fail("order takes 'oldest first' or 'newest first'");
      p.order = v == "oldest first" ? LineOrder::kOldestFirst : LineOrder::kNewestFirst;
    } else if (key == "indicator") {
      p.indicator = Column(value);
    } else if (key == "indicator values") {
      const size_t slash = value.find('/');
      // Without a slash this takes the whole value and the credit's text stays empty, which is
      // refused below. "Af/Bij" gives "af" and "bij".
      p.debit_indicator = FoldedCell(value.substr(0, slash));
      p.credit_indicator = slash == std::string::npos ? "" : FoldedCell(value.substr(slash + 1));
      if (p.debit_indicator.empty() || p.credit_indicator.empty() || p.debit_indicator == p.credit_indicator)
        return fail("indicator values takes the debit's text and the credit's, as Af/Bij or DR/CR");
    } else if (key == "pending") {
      // Adds to a list, so the key may be repeated; for the other keys that hold one setting, a
      // later line replaces an earlier one.
      p.pending.push_back(FoldedCell(value));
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
    } else if (key == "account") {
      // The bank's account number: the statement's account is checked
      // against it, where the account is read (statement_account).
    } else if (key == "charset") {
      const std::string v = FoldedCell(value);
      if (v == "utf-8" || v == "utf8") {
        // ISO-8859-1 can share CP1252 below, as the two differ only in bytes 0x80 to 0x9F, which
        // are control codes in the former.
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
  // With the next check this leaves either one amount column or both debit and credit; a debit
  // column alone is refused.
  if (p.amount && (p.debit || p.credit))
    return fail("give either an amount column or debit and credit columns");
  if (!p.amount && !(p.debit && p.credit))
    return fail("the profile names no amount column (nor debit and credit)");
  if (p.indicator && !p.amount) return fail("an indicator goes with one amount column");
  if (!p.header) {
    for (const auto* column :
         {&p.date, &p.amount, &p.debit, &p.credit, &p.indicator, &p.check, &p.description, &p.balance}) {
      // Number 0 marks a column given by name, which nothing could be matched to here.
      if (*column && (*column)->number == 0) return fail("without a header row, columns go by number");
    }
  }
  return read;
}

}  // namespace tb::books
