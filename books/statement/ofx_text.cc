/*
 * Checks an OFX file's tags and takes values from its text without building a tree. CheckOfxShape
 * walks the bytes once with a stack of open elements and refuses a file past the limits or without
 * its end. OfxStatementTexts searches an upper-case copy for tags but cuts the values from the
 * original bytes, so the two must stay the same length. The values come out as raw strings;
 * OfxAmountCents and OfxDateOf turn them into figures, giving nothing when a value is in doubt.
 */
#include "books/statement/ofx_text.h"

#include <algorithm>
#include <array>

namespace tb::books {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Only ASCII letters change, one byte for one byte, so a position in the upper-case copy is the
// same position in the original.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = Upper(c);
  return upper;
}

long LineAt(std::string_view bytes, size_t at) {
  return 1 + static_cast<long>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n'));
}

OfxShape Refused(std::string_view bytes, size_t at, std::string problem) {
  return {std::move(problem), at == std::string_view::npos ? 0 : LineAt(bytes, at)};
}

OfxShape EndsEarly() { return {"the file ends early, before its closing </OFX> (a download cut short?)", 0}; }

// The value after the tag at `at` (which ends at `close`): up to the next
// tag or line end, blanks aside.
std::string ValueAfter(std::string_view bytes, size_t close) {
  // Line ends count as blanks here, so a value may begin on the line after its tag. A tag followed
  // directly by another tag gives an empty string.
  size_t start = close + 1;
  while (start < bytes.size() && IsBlank(bytes[start])) ++start;
  size_t end = start;
  while (end < bytes.size() && bytes[end] != '<' && bytes[end] != '\r' && bytes[end] != '\n') ++end;
  while (end > start && IsBlank(bytes[end - 1])) --end;
  return std::string(bytes.substr(start, end - start));
}

// The values of every <TAG> (given with its brackets) in [from, to).
std::vector<std::string> ValuesIn(std::string_view bytes, const std::string& upper, std::string_view tag,
                                  size_t from, size_t to) {
  std::vector<std::string> values;
  // The tag's last character is its '>', hence the position at + tag.size() - 1 handed to
  // ValueAfter.
  for (size_t at = upper.find(tag, from); at != std::string::npos && at < to; at = upper.find(tag, at + 1))
    values.push_back(ValueAfter(bytes, at + tag.size() - 1));
  return values;
}

std::optional<std::string> FirstIn(std::string_view bytes, const std::string& upper, std::string_view tag,
                                   size_t from, size_t to) {
  const size_t at = upper.find(tag, from);
  if (at == std::string::npos || at >= to) return std::nullopt;
  return ValueAfter(bytes, at + tag.size() - 1);
}

}  // namespace

OfxShape CheckOfxShape(std::string_view bytes) {
  struct Open {
    std::string name;
    int values = 0;
  };
  // The elements still open, outermost first. Values are counted in the innermost one and never
  // pushed.
  std::vector<Open> open;
  long transactions = 0;
  long elements = 0;
  const auto npos = std::string_view::npos;
  for (size_t at = bytes.find('<'); at != npos;) {
    // A comment is skipped up to its "-->", since tags written inside it must not count.
    if (bytes.substr(at, 4) == "<!--") {
      const size_t end = bytes.find("-->", at + 4);
      if (end == npos) return EndsEarly();
      at = bytes.find('<', end + 3);
      continue;
    }
    const size_t close = bytes.find('>', at);
    if (close == npos) return EndsEarly();
    const size_t next = bytes.find('<', close + 1);
    if (at + 1 < bytes.size() && (bytes[at + 1] == '?' || bytes[at + 1] == '!')) {
      at = next;
      continue;
    }
    // Closing tags count here too, so an XML value takes two of the limit.
    if (++elements > kMostOfxElements) {
      return Refused(bytes, at,
                     "the file holds more than " + std::to_string(kMostOfxElements) +
                         " elements, more than any statement");
    }
    const bool closing = bytes[at + 1] == '/';
    std::string_view name = bytes.substr(at + 1 + (closing ? 1 : 0), close - at - 1 - (closing ? 1 : 0));
    const bool empty = !closing && name.ends_with('/');
    if (empty) name.remove_suffix(1);
    // The name stops at the first space, leaving attributes out; without a space, find gives npos
    // and min takes the whole.
    const std::string upper = UpperText(name.substr(0, std::min(name.find(' '), name.size())));
    if (closing) {
      // Closes the innermost element of its name with whatever values
      // (SGML leaves them unclosed) are inside it; the closing tag of a
      // value (XML) closes nothing here.
      for (size_t k = open.size(); k > 0; --k) {
        if (open[k - 1].name == upper) {
          open.resize(k - 1);
          break;
        }
      }
      at = next;
      continue;
    }
    const std::string_view text = bytes.substr(close + 1, next == npos ? npos : next - close - 1);
    // Text before the next tag makes an element a value, as does the empty form <X/>. In
    // <STMTTRN><TRNAMT>-5.00 the first is opened and the second is counted as one value in it.
    // This way SGML values, which have no closing tag, do not add to the nesting.
    const bool value = empty || std::any_of(text.begin(), text.end(), [](char c) { return !IsBlank(c); });
    if (value) {
      if (!open.empty() && ++open.back().values > kMostOfxValuesInOne) {
        return Refused(bytes, at,
                       "<" + open.back().name + "> holds more than " + std::to_string(kMostOfxValuesInOne) +
                           " values, more than any statement's");
      }
    } else {
      open.push_back({upper, 0});
      if (open.size() > static_cast<size_t>(kDeepestOfxNesting)) {
        return Refused(bytes, at,
                       "the file's elements nest more than " + std::to_string(kDeepestOfxNesting) +
                           " deep, deeper than any statement's");
      }
      if (upper == "STMTTRN" && ++transactions > kMostOfxTransactions) {
        return Refused(
            bytes, at,
            "the file holds more than " + std::to_string(kMostOfxTransactions) +
                " transactions, more than this tool reads from one file; download a shorter period");
      }
    }
    at = next;
  }
  // Blanks and NUL bytes after the last tag are passed over, so padding at the end does not read
  // as a file cut short.
  size_t end = bytes.size();
  while (end > 0 && (IsBlank(bytes[end - 1]) || bytes[end - 1] == '\0')) --end;
  constexpr std::string_view kEnd = "</OFX>";
  if (end < kEnd.size() || UpperText(bytes.substr(end - kEnd.size(), kEnd.size())) != kEnd)
    return EndsEarly();
  return {};
}

std::optional<long long> OfxAmountCents(std::string_view value) {
  const size_t dot = value.rfind('.');
  const size_t comma = value.rfind(',');
  const auto npos = std::string_view::npos;
  const auto count = [&](char c) { return std::count(value.begin(), value.end(), c); };
  // The decimal mark, or 0 when there is none: the later of the two when both are written, else a
  // comma or period that occurs once. 1,400,000 has two commas and no period, so it has no mark
  // and the commas are separators.
  char mark = 0;
  if (dot != npos && comma != npos) {
    mark = dot > comma ? '.' : ',';
  } else if (comma != npos && count(',') == 1) {
    mark = ',';
  } else if (dot != npos && count('.') == 1) {
    mark = '.';
  }
  const char separator = mark == '.' ? ',' : mark == ',' ? '.' : (comma != npos ? ',' : '.');
  const size_t mark_at = mark == 0 ? npos : value.rfind(mark);
  std::string plain;
  size_t decimals = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == separator) {
      // A separator of thousands: between digits, three of them after it,
      // before the decimal mark.
      const bool between =
          i > 0 && value[i - 1] >= '0' && value[i - 1] <= '9' && (mark_at == npos || i < mark_at);
      size_t digits = 0;
      while (i + 1 + digits < value.size() && value[i + 1 + digits] >= '0' && value[i + 1 + digits] <= '9')
        ++digits;
      // In 1,400.00 the comma has a digit before it and three after it, so it is dropped and
      // 1400.00 goes on. 1,40.00 has only two after it and is refused.
      if (!between || digits != 3) return std::nullopt;
      continue;
    }
    if (i == mark_at) {
      plain += '.';
      continue;
    }
    if (mark_at != npos && i > mark_at && c >= '0' && c <= '9') ++decimals;
    // Signs and other characters pass through as they are, for ParseCents to judge.
    plain += c;
  }
  // A lone comma before three digits may be a decimal mark or a thousands
  // separator: 1,400 is 1.40 to one bank and 1400.00 to another.
  if (mark == ',' && dot == npos && decimals == 3) return std::nullopt;
  // Decimals past the cents only as zeros.
  while (decimals > 2 && !plain.empty() && plain.back() == '0') {
    // 5.1000 loses two zeros and becomes 5.10; 5.125 has none to lose and is refused below.
    plain.pop_back();
    --decimals;
  }
  if (decimals > 2) return std::nullopt;
  return ParseCents(plain);
}

std::optional<StatementDate> OfxDateOf(std::string_view value) {
  if (value.size() < 8) return std::nullopt;
  std::array<int, 8> d{};
  for (size_t i = 0; i < 8; ++i) {
    if (value[i] < '0' || value[i] > '9') return std::nullopt;
    d[i] = value[i] - '0';
  }
  // 20240131120000 gives 2024, 1, 31; what follows the eighth digit is not looked at.
  const StatementDate date{d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3], d[4] * 10 + d[5], d[6] * 10 + d[7]};
  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

std::vector<OfxStatementText> OfxStatementTexts(std::string_view bytes) {
  const std::string upper = UpperText(bytes);
  std::vector<size_t> starts;
  // The opening bracket keeps <STMTRS> from matching inside <CCSTMTRS>, so a statement is listed
  // once. The search goes tag by tag, so the starts need sorting to be back in file order.
  for (const std::string_view tag : {"<STMTRS>", "<CCSTMTRS>", "<INVSTMTRS>"}) {
    for (size_t at = upper.find(tag); at != std::string::npos; at = upper.find(tag, at + 1))
      starts.push_back(at);
  }
  std::sort(starts.begin(), starts.end());
  std::vector<OfxStatementText> texts;
  for (size_t k = 0; k < starts.size(); ++k) {
    const size_t from = starts[k];
    // A statement runs to the start of the next, or to the end of the file, so its values cannot
    // be taken from its neighbour.
    const size_t to = k + 1 < starts.size() ? starts[k + 1] : upper.size();
    OfxStatementText text;
    text.account = FirstIn(bytes, upper, "<ACCTID>", from, to).value_or("");
    text.start = FirstIn(bytes, upper, "<DTSTART>", from, to);
    text.end = FirstIn(bytes, upper, "<DTEND>", from, to);
    // OFX writes BALAMT for the available balance too, so the search for it starts at LEDGERBAL.
    const size_t ledger = upper.find("<LEDGERBAL>", from);
    if (ledger != std::string::npos && ledger < to)
      text.ledger_balance = FirstIn(bytes, upper, "<BALAMT>", ledger, to);
    text.posted = ValuesIn(bytes, upper, "<DTPOSTED>", from, to);
    text.amounts = ValuesIn(bytes, upper, "<TRNAMT>", from, to);
    texts.push_back(std::move(text));
  }
  return texts;
}

}  // namespace tb::books
