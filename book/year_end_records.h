// The records a year's close writes at the head of the next year's book,
// told apart from the entries typed at the keyboard by their texts alone,
// since TRANSACT has no byte for it:
// - an opening record of bank 1 or 2: a deposit (check number 0) of the
//   balance the bank will show, class 0, no contractor, its description
//   "Opening balance" (the set-up program's opening balances are the same
//   record, dated the company's first day);
// - a carried check: a check not yet cleared at the year's end, with its
//   check number, amount, payee and bank, class 0 and no contractor,
//   dated the new year's first day, its description "Carried from " and
//   its old date as MM/DD/YYYY.
// A carried check whose old check the closed book later finds cleared
// keeps its place but moves no bank: its check number is stored negated
// and it is marked cleared.
// The closed year's files go to a folder named after the year, four
// digits, inside the company folder.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "formats/transact.h"

namespace tb {

inline constexpr std::string_view kOpeningDescription = "Opening balance";
inline constexpr std::string_view kCarriedFrom = "Carried from ";

// The folder, relative to the company folder, of a closed year's files.
inline std::string closed_year_folder_name(int year) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", year);
  return text;
}

// "Carried from 12/18/2026".
inline std::string carried_check_description(int month, int day, int year) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", month, day, year);
  return std::string(kCarriedFrom) + text;
}

namespace year_end_detail {
inline std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}
}  // namespace year_end_detail

inline bool is_opening_record(const TransactionRecord& t) {
  return t.check_number == 0 && t.class_number == 0 && t.contractor_number == 0 &&
         year_end_detail::trimmed(t.description) == kOpeningDescription;
}

// A carried check, in effect or no longer moving its bank (negated).
inline bool is_carried_check(const TransactionRecord& t) {
  return t.check_number != 0 && t.class_number == 0 && t.contractor_number == 0 &&
         year_end_detail::trimmed(t.description).starts_with(kCarriedFrom);
}

// The old date of a carried check, when its description holds one.
struct CarriedFromDate {
  int month = 0;
  int day = 0;
  int year = 0;
};
inline std::optional<CarriedFromDate> carried_from_date(const TransactionRecord& t) {
  if (!is_carried_check(t)) return std::nullopt;
  const std::string date(year_end_detail::trimmed(t.description).substr(kCarriedFrom.size()));
  CarriedFromDate d;
  char slash1 = 0;
  char slash2 = 0;
  int used = 0;
  if (std::sscanf(date.c_str(), "%2d%c%2d%c%4d%n", &d.month, &slash1, &d.day, &slash2, &d.year, &used) != 5 ||
      slash1 != '/' || slash2 != '/' || used != static_cast<int>(date.size()) || d.month < 1 ||
      d.month > 12 || d.day < 1 || d.day > 31) {
    return std::nullopt;
  }
  return d;
}

}  // namespace tb
