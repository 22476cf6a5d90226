// The draft profile --guess writes: the layout of a downloaded CSV told
// from its header's names where it has one and from its values always, so
// that a common layout reads unchanged and what the file cannot decide is
// left for the user to look at.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "books/statement/csv_balances.h"
#include "books/statement/csv_profile.h"
#include "books/statement/csv_row_rules.h"
#include "books/statement/csv_statement.h"

namespace tb::books {
namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

// A cell that names a column rather than holding a value.
bool IsName(const std::string& cell) {
  const std::string t = TrimmedCell(cell);
  return !t.empty() && !ParseCents(t) && !ParseCents(t, DecimalMark::kComma) &&
         std::any_of(t.begin(), t.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// A column's name holds the word: as a part of it, or for a word of two
// letters (Af, Bij, DR) as the whole of it.
bool NameHolds(const std::string& folded, std::string_view word) {
  if (word.size() <= 3) return folded == word;
  return folded.find(word) != std::string::npos;
}

struct Layout {
  const std::vector<std::string>* header = nullptr;
  size_t cells = 0;
  // The rows of values.
  std::vector<const SplitRow*> rows;
};

std::string CellOf(const SplitRow& row, size_t column) {
  return column < row.cells.size() ? TrimmedCell(row.cells[column]) : std::string();
}

// The value's digits, letters and the rest, as date format tokens: "02 Dec
// 2026" is "DD MMM YYYY". Empty when it is no date's shape.
struct DateShape {
  std::vector<std::string> parts;  // digits or letters
  std::vector<std::string> separators;
};

std::optional<DateShape> ShapeOf(const std::string& value) {
  DateShape shape;
  std::string part;
  std::string separator;
  int kind = 0;  // 1 digits, 2 letters
  const auto close = [&] {
    if (!part.empty()) {
      shape.parts.push_back(part);
      if (shape.parts.size() > 1) shape.separators.push_back(separator.empty() ? "" : separator);
      separator.clear();
    }
    part.clear();
  };
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    const int k = std::isdigit(byte) ? 1 : (std::isalpha(byte) || byte >= 0x80) ? 2 : 0;
    if (k != kind) close();
    kind = k;
    if (k == 0) {
      if (shape.parts.empty()) return std::nullopt;
      separator += c;
    } else {
      part += c;
    }
  }
  close();
  if (!separator.empty()) return std::nullopt;
  if (shape.parts.size() == 1 && shape.parts[0].size() == 8 &&
      (shape.parts[0].starts_with("19") || shape.parts[0].starts_with("20")))
    return shape;
  if (shape.parts.size() != 3) return std::nullopt;
  for (const std::string& s : shape.separators) {
    if (s.size() > 2) return std::nullopt;
  }
  return shape;
}

bool IsDigits(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Whether a cell could be a date at all.
bool LooksLikeDate(const std::string& value) {
  const auto shape = ShapeOf(value);
  if (!shape) return false;
  if (shape->parts.size() == 1) return true;
  int names = 0;
  for (const std::string& p : shape->parts) {
    if (IsDigits(p)) {
      if (p.size() > 4) return false;
    } else if (MonthOfName(p) != 0) {
      ++names;
    } else {
      return false;
    }
  }
  return names <= 1 && (names == 1 || shape->separators[0] == shape->separators[1]);
}

// The share of a column's filled cells a test passes, and how many are
// filled.
struct ColumnStats {
  size_t filled = 0;
  size_t dates = 0;
  size_t point_amounts = 0;
  size_t comma_amounts = 0;
  size_t digits_only = 0;
  size_t indicators = 0;
  size_t text_length = 0;
  bool All(size_t count) const { return filled > 0 && count == filled; }
};

ColumnStats StatsOf(const Layout& layout, size_t column) {
  ColumnStats s;
  for (const SplitRow* row : layout.rows) {
    const std::string v = CellOf(*row, column);
    if (v.empty()) continue;
    ++s.filled;
    s.dates += LooksLikeDate(v);
    s.point_amounts += ParseCents(v, DecimalMark::kPoint).has_value();
    s.comma_amounts += ParseCents(v, DecimalMark::kComma).has_value();
    s.digits_only += IsDigits(v);
    s.indicators += IndicatesDebit(v, "", "").has_value();
    s.text_length += v.size();
  }
  return s;
}

// The decimal mark a value shows: its last point or comma with exactly
// two digits after it. 0 when it shows none.
char MarkShown(const std::string& value) {
  std::string core;
  for (const char c : value) {
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ',') core += c;
  }
  if (core.size() < 3) return 0;
  const char mark = core[core.size() - 3];
  if ((mark == '.' || mark == ',') && std::isdigit(static_cast<unsigned char>(core[core.size() - 2])) &&
      std::isdigit(static_cast<unsigned char>(core.back())))
    return mark;
  return 0;
}

// The column a name of the list picks (the list in order of preference),
// passing over taken columns and names holding a word of avoid.
size_t Pick(const std::vector<std::string>& header, std::initializer_list<std::string_view> words,
            std::vector<bool>& taken, std::initializer_list<std::string_view> avoid = {}) {
  for (const std::string_view word : words) {
    for (size_t i = 0; i < header.size(); ++i) {
      const std::string folded = FoldedCell(header[i]);
      if (taken[i] || !NameHolds(folded, word)) continue;
      if (std::any_of(avoid.begin(), avoid.end(), [&](std::string_view a) { return NameHolds(folded, a); }))
        continue;
      taken[i] = true;
      return i;
    }
  }
  return kNone;
}

char PickDelimiter(std::string_view text) {
  // The delimiter that splits the most rows into the same number of
  // cells (two or more).
  char best = ',';
  size_t best_rows = 0;
  size_t best_width = 0;
  const std::string_view head = text.substr(0, 65536);
  for (const char d : {',', ';', '\t', '|'}) {
    std::string problem;
    long line = 0;
    std::map<size_t, size_t> counts;
    for (const SplitRow& row : SplitCsv(head, d, problem, line)) {
      if (row.cells.size() >= 2) ++counts[row.cells.size()];
    }
    // Of two that split as many rows alike, the one that splits them
    // into more cells: a decimal comma splits a line in two.
    size_t rows = 0;
    size_t width = 0;
    for (const auto& [cells, n] : counts) {
      if (n >= rows) {
        rows = n;
        width = cells;
      }
    }
    if (rows > best_rows || (rows == best_rows && width > best_width)) {
      best_rows = rows;
      best_width = width;
      best = d;
    }
  }
  return best;
}

struct DateGuess {
  std::string format;
  bool decided = true;
};

// The format of a column's dates: by their shape, and the day told from
// the month by the values above 12 in it.
DateGuess GuessDateFormat(const Layout& layout, size_t column, bool day_first_likely) {
  std::optional<DateShape> shape;
  bool first_over_12 = false;
  bool second_over_12 = false;
  for (const SplitRow* row : layout.rows) {
    const std::string v = CellOf(*row, column);
    if (!LooksLikeDate(v)) continue;
    const auto s = ShapeOf(v);
    if (!shape) shape = s;
    if (s->parts.size() == 3 && IsDigits(s->parts[0]) && IsDigits(s->parts[1]) && s->parts[0].size() <= 2) {
      first_over_12 = first_over_12 || std::stoi(s->parts[0]) > 12;
      second_over_12 = second_over_12 || std::stoi(s->parts[1]) > 12;
    }
  }
  if (!shape) return {"MM/DD/YYYY", false};
  if (shape->parts.size() == 1) return {"YYYYMMDD", true};
  // Any non-digit separates in a date format, so a separator the profile
  // could not hold as written (a comment's '#', a letter of the tokens, a
  // control byte) is written as '/'.
  std::vector<std::string> separators;
  for (std::string s : shape->separators) {
    for (char& c : s) {
      const auto b = static_cast<unsigned char>(c);
      if ((!std::ispunct(b) && c != ' ') || c == '#' || c == '=') c = '/';
    }
    separators.push_back(s);
  }
  const auto& p = shape->parts;
  const auto year = [](const std::string& part) { return part.size() == 2 ? "YY" : "YYYY"; };
  const auto join = [&](const std::string& a, const std::string& b, const std::string& c) {
    return a + separators[0] + b + separators[1] + c;
  };
  if (!IsDigits(p[0])) return {join("MMM", "DD", year(p[2])), true};
  if (!IsDigits(p[1])) return {join("DD", "MMM", year(p[2])), true};
  if (p[0].size() == 4) return {join("YYYY", "MM", "DD"), true};
  if (first_over_12 && !second_over_12) return {join("DD", "MM", year(p[2])), true};
  if (second_over_12 && !first_over_12) return {join("MM", "DD", year(p[2])), true};
  return {day_first_likely ? join("DD", "MM", year(p[2])) : join("MM", "DD", year(p[2])), false};
}

std::optional<int> WholeNumber(const std::string& text) {
  if (!IsDigits(text) || text.size() > 6) return std::nullopt;
  return std::stoi(text);
}

}  // namespace

std::string GuessProfile(std::string_view csv, std::string& problem) {
  problem.clear();
  if (LooksLikeUtf16(csv)) {
    problem = "is UTF-16 text; save it again as CSV in UTF-8 (or Windows-1252) and guess from that";
    return "";
  }
  const bool utf8 = IsValidUtf8(csv);
  const std::string text = utf8 ? std::string(csv) : Utf8FromCp1252(csv);
  const char delimiter = PickDelimiter(text);
  long problem_line = 0;
  const std::vector<SplitRow> rows = SplitCsv(text, delimiter, problem, problem_line);
  if (!problem.empty()) {
    problem = "line " + std::to_string(problem_line) + ": " + problem;
    return "";
  }

  // The header: the first row of three or more cells, most of them names,
  // with a date below it. Without one, the rows of values are those of the
  // most common width that hold a date.
  Layout layout;
  size_t header_row = kNone;
  for (size_t r = 0; r < rows.size() && r < 50; ++r) {
    const auto& cells = rows[r].cells;
    const auto names = static_cast<size_t>(std::count_if(cells.begin(), cells.end(), IsName));
    if (names < 3 || names * 2 <= cells.size()) continue;
    // A summary block above the lines has names too; the header is the
    // one whose next row is a line of its width.
    size_t next = r + 1;
    while (next < rows.size() &&
           std::count_if(rows[next].cells.begin(), rows[next].cells.end(),
                         [](const std::string& c) { return !TrimmedCell(c).empty(); }) < 2)
      ++next;
    if (next < rows.size() && rows[next].cells.size() == cells.size() &&
        std::any_of(rows[next].cells.begin(), rows[next].cells.end(),
                    [](const std::string& c) { return LooksLikeDate(TrimmedCell(c)); })) {
      header_row = r;
      break;
    }
  }
  std::map<size_t, size_t> widths;
  for (size_t r = header_row == kNone ? 0 : header_row + 1; r < rows.size(); ++r) {
    const auto& cells = rows[r].cells;
    if (std::any_of(cells.begin(), cells.end(),
                    [](const std::string& c) { return LooksLikeDate(TrimmedCell(c)); }))
      ++widths[cells.size()];
  }
  if (header_row != kNone) {
    layout.header = &rows[header_row].cells;
    layout.cells = layout.header->size();
  } else {
    size_t most = 0;
    for (const auto& [cells, n] : widths) {
      if (n > most) {
        most = n;
        layout.cells = cells;
      }
    }
  }
  // Under a header, a line may have a cell more or less than it (a
  // trailing delimiter, or empty cells left off).
  for (size_t r = header_row == kNone ? 0 : header_row + 1; r < rows.size(); ++r) {
    const auto& cells = rows[r].cells;
    const bool width = layout.header != nullptr
                           ? cells.size() + 1 >= layout.cells && cells.size() <= layout.cells + 1
                           : cells.size() == layout.cells;
    if (width && std::any_of(cells.begin(), cells.end(),
                             [](const std::string& c) { return LooksLikeDate(TrimmedCell(c)); }))
      layout.rows.push_back(&rows[r]);
  }
  std::vector<ColumnStats> stats;
  for (size_t i = 0; i < layout.cells; ++i) stats.push_back(StatsOf(layout, i));
  const auto is_amounts = [&](size_t i) {
    const ColumnStats& s = stats[i];
    return (s.All(s.point_amounts) || s.All(s.comma_amounts)) && !s.All(s.dates) && !s.All(s.digits_only);
  };

  std::vector<bool> taken(layout.cells, false);
  size_t date = kNone, balance = kNone, check = kNone, debit = kNone, credit = kNone, amount = kNone,
         indicator = kNone, description = kNone;
  if (layout.header != nullptr) {
    const auto& h = *layout.header;
    date = Pick(h,
                {"posting date", "posted date", "post date", "date posted", "transaction date", "buchungstag",
                 "buchungsdatum", "boekdatum", "date op\xC3\xA9ration", "date de l'op\xC3\xA9ration", "date",
                 "datum"},
                taken, {"valu", "wert", "effective", "rente"});
    if (date == kNone) date = Pick(h, {"date", "datum"}, taken);
    balance = Pick(h, {"running bal", "balance", "saldo", "solde", "kontostand"}, taken);
    check = Pick(h, {"check number", "check", "cheque", "chk", "scheck", "ch\xC3\xA8que", "serial"}, taken);
    indicator = Pick(
        h, {"af bij", "debit/credit", "credit/debit", "dr/cr", "cr/dr", "soll/haben", "d/c", "s/h"}, taken);
    debit = Pick(h, {"debit", "withdrawal", "paid out", "money out", "soll", "d\303\251bit", "ausgang", "af"},
                 taken);
    credit = Pick(h, {"credit", "deposit", "paid in", "money in", "haben", "cr\303\251dit", "eingang", "bij"},
                  taken);
    if (debit != kNone && credit == kNone) taken[std::exchange(debit, kNone)] = false;
    if (credit != kNone && debit == kNone) taken[std::exchange(credit, kNone)] = false;
    if (debit == kNone)
      amount =
          Pick(h, {"amount", "betrag", "bedrag", "montant", "umsatz", "cad$", "usd$", "value", "sum"}, taken);
    description = Pick(h,
                       {"description",
                        "details",
                        "narrative",
                        "verwendungszweck",
                        "buchungstext",
                        "omschrijving",
                        "libell\xC3\xA9",
                        "libelle",
                        "memo",
                        "payee",
                        "beschreibung",
                        "name",
                        "naam",
                        "text",
                        "transaction",
                        "mededelingen",
                        "empf\xC3\xA4nger",
                        "auftraggeber",
                        "beg\xC3\xBCnstigter",
                        "op\xC3\xA9ration"},
                       taken);
  }
  // The columns the names did not give, told by their values.
  if (date == kNone) {
    for (size_t i = 0; i < layout.cells && date == kNone; ++i) {
      if (!taken[i] && stats[i].All(stats[i].dates)) date = i;
    }
    if (date != kNone) taken[date] = true;
  }
  if (date == kNone) {
    problem = layout.header != nullptr ? "no column of the header row names a date"
                                       : "no header row naming the columns, and no column of dates";
    return "";
  }
  if (indicator == kNone && (amount != kNone || layout.header == nullptr)) {
    for (size_t i = 0; i < layout.cells && indicator == kNone; ++i) {
      const ColumnStats& s = stats[i];
      if (!taken[i] && s.All(s.indicators) && !s.All(s.point_amounts) && s.filled == layout.rows.size())
        indicator = i;
    }
    if (indicator != kNone) taken[indicator] = true;
  }
  std::vector<size_t> amounts;  // the value columns not yet placed, in order
  if (layout.header == nullptr) {
    for (size_t i = 0; i < layout.cells; ++i) {
      if (!taken[i] && is_amounts(i)) amounts.push_back(i);
    }
    for (size_t i = 0; i < layout.cells && check == kNone; ++i) {
      const ColumnStats& s = stats[i];
      if (!taken[i] && s.All(s.digits_only) && s.filled < layout.rows.size() && !is_amounts(i)) check = i;
    }
    if (check != kNone) taken[check] = true;
  }

  // The decimal mark: the one every amount reads with, and the one their
  // two last digits show.
  std::vector<size_t> money;
  for (const size_t i : {amount, debit, credit, balance}) {
    if (i != kNone) money.push_back(i);
  }
  for (const size_t i : amounts) money.push_back(i);
  bool point_reads = true, comma_reads = true;
  size_t point_shown = 0, comma_shown = 0;
  for (const SplitRow* row : layout.rows) {
    for (const size_t i : money) {
      const std::string v = CellOf(*row, i);
      if (v.empty()) continue;
      point_reads = point_reads && ParseCents(v, DecimalMark::kPoint);
      comma_reads = comma_reads && ParseCents(v, DecimalMark::kComma);
      const char shown = MarkShown(v);
      point_shown += shown == '.';
      comma_shown += shown == ',';
    }
  }
  const bool comma = comma_reads && (!point_reads || comma_shown > point_shown);
  const bool mark_decided = point_reads != comma_reads || (point_shown == 0) != (comma_shown == 0) ||
                            (point_shown == 0 && comma_shown == 0);
  const DecimalMark mark = comma ? DecimalMark::kComma : DecimalMark::kPoint;

  // A headerless file's value columns: one amount, debit and credit (one
  // of the two filled on each line), and a running balance the others add
  // up to.
  const auto cents_of = [&](const SplitRow& row, size_t i) { return ParseCents(CellOf(row, i), mark); };
  const auto balances_follow = [&](size_t balance_column, const std::vector<size_t>& parts,
                                   bool negate_first) {
    std::vector<BalanceRow> walk;
    for (const SplitRow* row : layout.rows) {
      long long sum = 0;
      for (size_t k = 0; k < parts.size(); ++k) {
        const auto v = cents_of(*row, parts[k]);
        const long long magnitude = v ? (*v < 0 ? -*v : *v) : 0;
        sum += parts.size() == 1 ? v.value_or(0) : (k == 0) == negate_first ? -magnitude : magnitude;
      }
      walk.push_back({row->line, sum, cents_of(*row, balance_column)});
    }
    return WalkBalances(walk, false).problem.empty() || WalkBalances(walk, true).problem.empty();
  };
  if (layout.header == nullptr) {
    for (size_t b = 0; b < amounts.size() && balance == kNone; ++b) {
      std::vector<size_t> others;
      for (size_t k = 0; k < amounts.size(); ++k) {
        if (k != b) others.push_back(amounts[k]);
      }
      if (stats[amounts[b]].filled == layout.rows.size() && !others.empty() && others.size() <= 2 &&
          (balances_follow(amounts[b], others, true) ||
           (others.size() == 2 && balances_follow(amounts[b], others, false))))
        balance = amounts[b];
    }
    std::vector<size_t> left;
    for (const size_t i : amounts) {
      if (i != balance) left.push_back(i);
    }
    if (left.size() == 1) {
      amount = left[0];
    } else if (left.size() == 2) {
      debit = left[0];
      credit = left[1];
      if (balance != kNone && !balances_follow(balance, left, true)) std::swap(debit, credit);
    }
    for (const size_t i : {amount, debit, credit, balance}) {
      if (i != kNone) taken[i] = true;
    }
    size_t longest = 0;
    for (size_t i = 0; i < layout.cells; ++i) {
      const size_t length = stats[i].text_length;
      if (!taken[i] && !is_amounts(i) && length > longest) {
        longest = length;
        description = i;
      }
    }
  }

  // The sign of one amount column: credits positive unless the balances
  // say otherwise; a file of positive amounts alone (a card's purchases)
  // is for the user to look at.
  bool debit_positive = false;
  bool sign_decided = true;
  if (amount != kNone && indicator == kNone) {
    if (balance != kNone) {
      if (!balances_follow(balance, {amount}, false)) {
        std::vector<BalanceRow> walk;
        for (const SplitRow* row : layout.rows) {
          const auto v = cents_of(*row, amount);
          walk.push_back(
              {row->line, v ? std::optional<long long>(-*v) : std::nullopt, cents_of(*row, balance)});
        }
        debit_positive =
            WalkBalances(walk, false).problem.empty() || WalkBalances(walk, true).problem.empty();
      }
    } else {
      bool negative = false;
      for (const SplitRow* row : layout.rows) negative = negative || cents_of(*row, amount).value_or(0) < 0;
      sign_decided = negative || layout.rows.empty();
    }
  }

  // Day first or month first, when no day is above 12: the way of the
  // file's country as its other marks show it.
  bool european = comma || delimiter == ';';
  if (layout.header != nullptr) {
    for (const std::string& name : *layout.header) {
      const std::string f = FoldedCell(name);
      european = european || f.find("datum") != std::string::npos || f.find("montant") != std::string::npos ||
                 f.find("betrag") != std::string::npos || f.find("bedrag") != std::string::npos ||
                 f.find("libell") != std::string::npos;
    }
  }
  for (const SplitRow* row : layout.rows) {
    for (const size_t i : money) {
      const std::string v = CellOf(*row, i);
      european =
          european || v.find("\xC2\xA3") != std::string::npos || v.find("\xE2\x82\xAC") != std::string::npos;
    }
  }
  const DateGuess date_format = GuessDateFormat(layout, date, european);

  // Oldest first or newest first, by the dates.
  std::optional<StatementDate> first_date, last_date;
  for (const SplitRow* row : layout.rows) {
    const auto d = ParseDate(CellOf(*row, date), date_format.format);
    if (!d) continue;
    if (!first_date) first_date = d;
    last_date = d;
  }

  std::vector<std::string> folded_names;
  if (layout.header != nullptr) {
    for (const std::string& n : *layout.header) folded_names.push_back(FoldedCell(n));
  }
  const auto name = [&](size_t column) {
    if (layout.header == nullptr) return std::to_string(column + 1);
    const std::string t = TrimmedCell((*layout.header)[column]);
    // A name that could not be read back as it is written, or that two
    // columns share, is given by its number.
    const bool plain = !t.empty() && t.find('#') == std::string::npos && t.find('=') == std::string::npos &&
                       !t.starts_with('?') && !WholeNumber(t) &&
                       std::count(folded_names.begin(), folded_names.end(), FoldedCell(t)) == 1 &&
                       std::none_of(t.begin(), t.end(), [](char c) {
                         const auto byte = static_cast<unsigned char>(c);
                         return byte < 0x20 || byte == 0x7f;
                       });
    return plain ? t : std::to_string(column + 1);
  };
  std::string out =
      "# A draft written by tallybook statement --guess from the statement.\n"
      "# A line starting with '?' is one the file could not decide: look at\n"
      "# it, and take the '?' away once it is right; until then the statement\n"
      "# is reported but not marked.\n";
  const char* delimiter_name = delimiter == ';'    ? "semicolon"
                               : delimiter == '\t' ? "tab"
                               : delimiter == '|'  ? "|"
                                                   : "comma";
  out += layout.header != nullptr ? "header = yes\n" : "header = no\n";
  out += std::string("delimiter = ") + delimiter_name + "\n";
  out += "date = " + name(date) + "\n";
  if (date_format.decided) {
    out += "date format = " + date_format.format + "\n";
  } else {
    out += "?date format = " + date_format.format +
           "  # no date in the file has a day above 12: check that day and month are this way round\n";
  }
  if (mark_decided) {
    out += std::string("decimal mark = ") + (comma ? "comma" : "point") + "\n";
  } else {
    out += std::string("?decimal mark = ") + (comma ? "comma" : "point") +
           "  # the amounts read either way: check one against the bank's figure\n";
  }
  if (amount != kNone) {
    out += "amount = " + name(amount) + "\n";
    if (indicator != kNone) {
      out += "indicator = " + name(indicator) + "\n";
    } else if (sign_decided) {
      out += std::string("amount sign = ") + (debit_positive ? "debit positive" : "credit positive") + "\n";
    } else {
      out += "?amount sign = credit positive  # every amount is positive: are money out and in told apart?\n";
    }
  } else if (debit != kNone && credit != kNone) {
    out += "debit = " + name(debit) + "\n";
    out += "credit = " + name(credit) + "\n";
  } else {
    out += "# amount = (no column named an amount, nor debit and credit)\n";
  }
  if (check != kNone) out += "check = " + name(check) + "\n";
  if (description != kNone) out += "description = " + name(description) + "\n";
  if (balance != kNone) out += "balance = " + name(balance) + "\n";
  if (first_date && last_date && DayNumber(*first_date) != DayNumber(*last_date))
    out +=
        DayNumber(*first_date) < DayNumber(*last_date) ? "order = oldest first\n" : "order = newest first\n";
  out += std::string("charset = ") + (utf8 ? "UTF-8" : "CP1252") + "\n";

  // The draft tried on the file it came from, so that the user sees at
  // once where it does not read.
  const ProfileRead draft = ParseProfile(out);
  if (draft.Ok()) {
    const StatementRead read = ReadCsvStatement(csv, draft.profile);
    if (!read.Ok()) {
      std::string said = read.problem;
      std::replace_if(
          said.begin(), said.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
      out += "# Read with this draft, the file stops at line " + std::to_string(read.problem_line) + ": " +
             said + "\n";
    }
  }
  return out;
}

}  // namespace tb::books
