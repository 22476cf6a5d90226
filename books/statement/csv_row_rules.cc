/*
 * Reads the meaning of a cell by folding its text and comparing it with fixed word lists in
 * several languages. The callers' own words and indicator texts are compared as given, so they
 * must arrive folded or they match nothing. How strictly a text must match depends on the
 * question: titles by their start, status cells anywhere inside, indicators as a whole, and months
 * by a prefix of a listed name. Nothing is kept between calls but the constant month table.
 */
#include "books/statement/csv_row_rules.h"

#include <array>

#include "books/statement/csv_profile.h"

namespace tb::books {
namespace {

bool StartsWithAny(const std::string& folded, std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words) {
    if (folded.starts_with(word)) return true;
  }
  return false;
}

// Upper-case letters of the accented names folded too, as FoldedCell
// leaves them.
std::string FoldedName(std::string_view text) {
  std::string folded = FoldedCell(text);
  // These pairs cover the accented letters used in the lists below. A listed word with another
  // accented letter needs its pair here, or its upper-case spelling will not match.
  for (const auto& [upper, lower] : {std::pair<std::string_view, std::string_view>{"\xC3\x89", "\xC3\xA9"},
                                     {"\xC3\x9B", "\xC3\xBB"},
                                     {"\xC3\x84", "\xC3\xA4"}}) {
    for (size_t at = folded.find(upper); at != std::string::npos; at = folded.find(upper, at))
      folded.replace(at, upper.size(), lower);
  }
  return folded;
}

struct MonthNames {
  int month;
  std::initializer_list<std::string_view> names;
};

const std::array<MonthNames, 12>& Months() {
  // A prefix of a listed name needs no entry of its own; "mrt" has one because "maart" does not
  // start with it.
  static const std::array<MonthNames, 12> months{{
      {1, {"january", "januar", "januari", "janvier", "j\xC3\xA4nner"}},
      {2, {"february", "februar", "februari", "f\xC3\xA9vrier", "fevrier"}},
      {3, {"march", "m\xC3\xA4rz", "maerz", "maart", "mars", "mrt"}},
      {4, {"april", "avril"}},
      {5, {"may", "mai", "mei"}},
      {6, {"june", "juni", "juin"}},
      {7, {"july", "juli", "juillet"}},
      {8, {"august", "augustus", "ao\xC3\xBBt", "aout"}},
      {9, {"september", "septembre"}},
      {10, {"october", "oktober", "octobre", "okt"}},
      {11, {"november", "novembre"}},
      {12, {"december", "dezember", "d\303\251cembre", "decembre"}},
  }};
  return months;
}

}  // namespace

bool IsSummaryText(std::string_view cell) {
  return StartsWithAny(
      FoldedName(cell),
      {"total", "sous-total", "subtotal", "ending balance", "closing balance", "opening balance",
       "beginning balance", "starting balance", "balance", "summe", "saldo", "anfangssaldo", "endsaldo",
       "kontostand", "totaal", "beginsaldo", "eindsaldo", "solde"});
}

bool IsPendingText(std::string_view cell, const std::vector<std::string>& words) {
  const std::string folded = FoldedName(cell);
  if (StartsWithAny(folded, {"pending", "vorgemerkt", "vormerkung", "in behandeling", "en attente"}))
    return true;
  // An empty word is passed over, since every text starts with it.
  for (const std::string& word : words) {
    if (!word.empty() && folded.starts_with(word)) return true;
  }
  return false;
}

bool IsPendingStatus(std::string_view cell, const std::vector<std::string>& words) {
  // The raw length is tested first, so a long text is never folded. The tighter limit after
  // folding, in bytes, matters because the words are looked for anywhere: "Umsatz vorgemerkt" has
  // 17 and passes, a long description does not.
  if (cell.size() > 64) return false;
  const std::string folded = FoldedName(cell);
  if (folded.size() > 24) return false;
  for (const std::string_view word :
       {"pending", "vorgemerkt", "vormerkung", "in behandeling", "en attente"}) {
    if (folded.find(word) != std::string::npos) return true;
  }
  for (const std::string& word : words) {
    if (!word.empty() && folded.find(word) != std::string::npos) return true;
  }
  return false;
}

std::optional<bool> IndicatesDebit(std::string_view cell, const std::string& debit,
                                   const std::string& credit) {
  const std::string folded = FoldedName(cell);
  // A debit text turns the common pairs off: with "af" given, a cell "DR" is neither.
  if (!debit.empty()) {
    if (folded == debit) return true;
    if (folded == credit) return false;
    return std::nullopt;
  }
  for (const std::string_view d : {"af", "dr", "d", "debit", "debet", "s", "soll", "db", "d\303\251bit"}) {
    if (folded == d) return true;
  }
  for (const std::string_view c : {"bij", "cr", "c", "credit", "h", "haben", "cr\303\251dit"}) {
    if (folded == c) return false;
  }
  return std::nullopt;
}

int MonthOfName(std::string_view name) {
  std::string folded = FoldedName(name);
  if (folded.ends_with('.')) folded.pop_back();
  if (folded.size() < 3) return 0;
  int found = 0;
  for (const MonthNames& month : Months()) {
    for (const std::string_view full : month.names) {
      // A prefix shared by two months is no answer: "jui" fits "juin" (6) and then "juillet" (7),
      // so 0, while "mar" fits "march" and "mars", both 3.
      if (full == folded || full.starts_with(folded)) {
        if (found != 0 && found != month.month) return 0;
        found = month.month;
      }
    }
  }
  return found;
}

}  // namespace tb::books
