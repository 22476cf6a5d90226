#include "books/statement/bank_statement.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "console/calendar.h"
#include "formats/cp437_text.h"

namespace tb::books {
namespace {

// Code points of 0x80..0x9F in code page 1252; 0 where it has none.
constexpr std::array<char32_t, 32> kCp1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes the UTF-8 in text; false at the first byte that is not.
template <typename Each>
bool DecodeUtf8(std::string_view text, Each each) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
      c = lead;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      extra = 1;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      extra = 2;
      c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      extra = 3;
      c = lead & 0x07;
    } else {
      return false;
    }
    if (extra > 0 && i + static_cast<size_t>(extra) >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return false;
    each(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// The code page 1252 byte of a code point; -1 when it has none.
int Cp1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (size_t i = 0; i < kCp1252High.size(); ++i) {
    if (kCp1252High[i] == c && c != 0) return static_cast<int>(0x80 + i);
  }
  // Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D pass some converters unchanged.
  if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) return static_cast<int>(c);
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The letters of text from at, upper-cased: a word when nothing but a
// letter stood before it.
std::string WordAt(std::string_view text, size_t at) {
  std::string word;
  while (at + word.size() < text.size() && IsLetter(text[at + word.size()]))
    word += UpperAscii(text[at + word.size()]);
  return word;
}

size_t SkipBlanks(std::string_view text, size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  return at;
}

}  // namespace

std::optional<long> CheckNumberFromDigits(std::string_view text) {
  constexpr long kKept = 1'000'000'000;
  size_t at = SkipBlanks(text, 0);
  size_t end = text.size();
  while (end > at && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  if (at == end) return std::nullopt;
  long value = 0;
  for (; at < end; ++at) {
    if (!IsDigit(text[at])) return std::nullopt;
    value = (value * 10 + (text[at] - '0')) % kKept;
  }
  if (value == 0) return std::nullopt;
  return value;
}

std::optional<long> CheckNumberInText(std::string_view text) {
  for (size_t at = 0; at < text.size(); ++at) {
    if (!IsLetter(text[at]) || (at > 0 && (IsLetter(text[at - 1]) || IsDigit(text[at - 1])))) continue;
    const std::string word = WordAt(text, at);
    const size_t after = at + word.size();
    at = after - 1;
    if (word != "CHECK" && word != "CHEQUE" && word != "CHK" && word != "CHQ") continue;
    size_t k = SkipBlanks(text, after);
    if (k < text.size() && text[k] == '#') {
      k = SkipBlanks(text, k + 1);
    } else if (const std::string label = WordAt(text, k);
               label == "NO" || label == "NUMBER" || label == "NBR" || label == "NUM") {
      k += label.size();
      if (k < text.size() && text[k] == '.') ++k;
      k = SkipBlanks(text, k);
      if (k < text.size() && text[k] == '#') k = SkipBlanks(text, k + 1);
    }
    const size_t first = k;
    while (k < text.size() && IsDigit(text[k])) ++k;
    if (k == first) continue;
    // A word, a date or an amount going on is no check number: "CHECK
    // 12/05", "CHECK 12.50", "CHECK 2B".
    if (k < text.size() && (IsLetter(text[k]) || text[k] == '/')) continue;
    if (k + 1 < text.size() && (text[k] == '.' || text[k] == ',' || text[k] == '-') && IsDigit(text[k + 1]))
      continue;
    if (const auto number = CheckNumberFromDigits(text.substr(first, k - first))) return number;
  }
  return std::nullopt;
}

bool TextSaysNotACheck(std::string_view text) {
  // The words one by one, with the one before, for the two-word phrases.
  std::string previous;
  std::string before_previous;
  for (size_t at = 0; at < text.size(); ++at) {
    if (!IsLetter(text[at]) || (at > 0 && (IsLetter(text[at - 1]) || IsDigit(text[at - 1])))) continue;
    const std::string word = WordAt(text, at);
    const size_t after = at + word.size();
    // A word runs into digits ("POS1234") only as a reference; it is still the word.
    at = after - 1;
    if (word == "POS" || word == "PURCHASE" || word == "CARD" || word == "CHECKCARD" || word == "DEBITCARD" ||
        word == "ATM" || word == "TRANSFER" || word == "XFER" || word == "FEE" || word == "FEES") {
      return true;
    }
    if (word == "SALE" && previous == "OF" && before_previous == "POINT") return true;
    if (word == "CHARGE" && previous == "SERVICE") return true;
    before_previous = std::move(previous);
    previous = word;
  }
  return false;
}

long DayNumber(const StatementDate& date) {
  const long y = date.year - (date.month <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long year_of_era = y - era * 400;
  const long month = date.month > 2 ? date.month - 3 : date.month + 9;
  const long day_of_year = (153 * month + 2) / 5 + date.day - 1;
  const long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era;
}

bool IsValidDate(const StatementDate& date) {
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) return false;
  return date.day <= DaysInMonth(date.month, date.year);
}

std::string DateText(const StatementDate& date) {
  // Written digit by digit: a report says a date for each of thousands of
  // lines. Anything outside the plain range goes the long way.
  if (date.year < 0 || date.year > 9999 || date.month < 0 || date.month > 99 || date.day < 0 ||
      date.day > 99) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
  }
  std::string text(10, '-');
  const auto digit = [](int value) { return static_cast<char>('0' + value); };
  text[0] = digit(date.year / 1000);
  text[1] = digit(date.year / 100 % 10);
  text[2] = digit(date.year / 10 % 10);
  text[3] = digit(date.year % 10);
  text[5] = digit(date.month / 10);
  text[6] = digit(date.month % 10);
  text[8] = digit(date.day / 10);
  text[9] = digit(date.day % 10);
  return text;
}

// Fifteen digits of cents.
constexpr long long kCentsLimit = 1'000'000'000'000'000;

namespace {

// The length of a blank at the start of text: a space, a tab, or UTF-8's
// no-break and narrow no-break spaces (French thousands groups).
size_t BlankAt(std::string_view text) {
  if (text.starts_with(' ') || text.starts_with('\t')) return 1;
  if (text.starts_with("\xC2\xA0")) return 2;
  if (text.starts_with("\xE2\x80\xAF") || text.starts_with("\xE2\x80\x89")) return 3;
  return 0;
}

size_t BlankBefore(std::string_view text) {
  for (const std::string_view blank : {" ", "\t", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"}) {
    if (text.ends_with(blank)) return blank.size();
  }
  return 0;
}

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The length of a currency sign or code at the start of text: $, the
// pound, euro and yen signs, a three-letter code (EUR, CAD) or a code of
// one to three letters before a dollar sign (US$, C$, CAD$).
size_t CurrencyAt(std::string_view text) {
  for (const std::string_view sign : {"$", "\xC2\xA3", "\xE2\x82\xAC", "\xC2\xA5"}) {
    if (text.starts_with(sign)) return sign.size();
  }
  size_t letters = 0;
  while (letters < text.size() && letters < 4 && IsUpper(text[letters])) ++letters;
  if (letters >= 1 && letters <= 3 && letters < text.size() && text[letters] == '$') return letters + 1;
  if (letters == 3 && (text.size() == 3 || !IsUpper(text[3]))) return 3;
  return 0;
}

size_t CurrencyBefore(std::string_view text) {
  for (const std::string_view sign : {"$", "\xC2\xA3", "\xE2\x82\xAC", "\xC2\xA5"}) {
    if (text.ends_with(sign)) return sign.size();
  }
  size_t letters = 0;
  while (letters < text.size() && letters < 4 && IsUpper(text[text.size() - 1 - letters])) ++letters;
  if (letters == 3 && (text.size() == 3 || !IsUpper(text[text.size() - 4]))) return 3;
  return 0;
}

// Takes blanks and currency signs off both ends of text.
void StripCurrency(std::string_view& text, bool& currency) {
  // Most figures are only digits, signs and marks at both ends.
  const auto plain = [](char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == ',';
  };
  if (text.empty() || (plain(text.front()) && plain(text.back()))) return;
  for (bool more = true; more;) {
    more = false;
    if (const size_t n = BlankAt(text); n > 0) {
      text.remove_prefix(n);
      more = true;
    } else if (const size_t m = BlankBefore(text); m > 0) {
      text.remove_suffix(m);
      more = true;
    } else if (const size_t c = CurrencyAt(text); c > 0 && !currency) {
      text.remove_prefix(c);
      currency = more = true;
    } else if (const size_t d = CurrencyBefore(text); d > 0 && !currency) {
      text.remove_suffix(d);
      currency = more = true;
    }
  }
}

}  // namespace

std::optional<long long> ParseCents(std::string_view text) { return ParseCents(text, DecimalMark::kPoint); }

std::optional<long long> ParseCents(std::string_view text, DecimalMark mark) {
  bool currency = false;
  StripCurrency(text, currency);
  bool parenthesis = false;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    parenthesis = true;
    text = text.substr(1, text.size() - 2);
    StripCurrency(text, currency);
  }
  // A sign before the figure, before or after its currency ("-$5",
  // "$-5"), or after it ("12.34-", as some banks write a debit).
  bool negative = false;
  bool signed_text = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    signed_text = true;
    text.remove_prefix(1);
    StripCurrency(text, currency);
  } else if (!text.empty() && text.back() == '-') {
    negative = signed_text = true;
    text.remove_suffix(1);
    StripCurrency(text, currency);
  }
  if (signed_text && parenthesis) return std::nullopt;

  const char point = mark == DecimalMark::kComma ? ',' : '.';
  long long value = 0;
  int digits = 0;
  int group = 0;  // digits since the last thousands separator
  bool grouped = false;
  std::string_view separator;
  int decimals = -1;  // -1 before the decimal mark
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (decimals >= 0 && ++decimals > 2) return std::nullopt;
      if (++digits > 15) return std::nullopt;
      value = value * 10 + (c - '0');
      ++group;
      ++i;
      continue;
    }
    if (c == point && decimals < 0) {
      if (grouped && group != 3) return std::nullopt;
      decimals = 0;
      ++i;
      continue;
    }
    // A thousands separator: the other mark, a blank or an apostrophe,
    // the same one throughout, after one to three digits and then between
    // groups of three.
    const size_t blank = BlankAt(text.substr(i));
    const bool other_mark = c == (point == '.' ? ',' : '.') || c == '\'';
    const size_t length = blank > 0 ? blank : other_mark ? 1 : 0;
    if (length == 0 || decimals >= 0 || digits == 0) return std::nullopt;
    const std::string_view this_separator = text.substr(i, length);
    if (grouped ? (group != 3 || this_separator != separator) : group > 3) return std::nullopt;
    separator = this_separator;
    grouped = true;
    group = 0;
    i += length;
  }
  if (digits == 0 || (grouped && decimals < 0 && group != 3)) return std::nullopt;
  for (int d = decimals < 0 ? 0 : decimals; d < 2; ++d) value *= 10;
  // The limit is on the cents, however they were written, so that every
  // amount read is one that CentsText writes and reads back.
  if (value >= kCentsLimit) return std::nullopt;
  return negative != parenthesis ? -value : value;
}

std::string CentsText(long long cents) {
  const unsigned long long magnitude =
      cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
  // As "%s%llu.%02llu" would write it, without the formatting machinery.
  char text[40];
  char* at = text;
  if (cents < 0) *at++ = '-';
  at = std::to_chars(at, text + sizeof text, magnitude / 100).ptr;
  *at++ = '.';
  *at++ = static_cast<char>('0' + magnitude % 100 / 10);
  *at++ = static_cast<char>('0' + magnitude % 10);
  return {text, at};
}

std::string Utf8FromCp1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto b = static_cast<uint8_t>(byte);
    if (b >= 0x80 && b < 0xA0) {
      const char32_t c = kCp1252High[b - 0x80];
      append_utf8(out, c != 0 ? c : U'\uFFFD');
    } else {
      append_utf8(out, b);
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  return DecodeUtf8(bytes, [](char32_t) {});
}

std::string RepairedText(std::string_view bytes) {
  if (!IsValidUtf8(bytes)) return Utf8FromCp1252(bytes);
  // Taken for code page 1252 once too often: every character has a byte
  // there, and those bytes are UTF-8 with at least one letter beyond ASCII.
  std::string undone;
  bool fits = true;
  bool beyond_ascii = false;
  DecodeUtf8(bytes, [&](char32_t c) {
    const int b = Cp1252Byte(c);
    if (b < 0) fits = false;
    if (b >= 0x80) beyond_ascii = true;
    undone += static_cast<char>(b < 0 ? '?' : b);
  });
  if (fits && beyond_ascii && IsValidUtf8(undone)) return undone;
  return std::string(bytes);
}

}  // namespace tb::books
