/*
 * Takes a one-line address apart from its right end, where the ZIP code and state have fixed
 * shapes and the city has none. split_city_state_zip has LastWord take off two words, gives back
 * to the city what a comma glued to the state, then checks ZIP, state and city in that order. The
 * parts of the result are filled only when all three pass, so a problem comes with empty parts.
 */
#include "book/us_address.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tb {
namespace {

constexpr std::array<std::string_view, 62> kStateCodes{
    "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID", "IL", "IN", "IA", "KS",
    "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY",
    "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV",
    "WI", "WY", "DC", "AS", "GU", "MP", "PR", "VI", "FM", "MH", "PW", "AA", "AE", "AP"};

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsZip(std::string_view text) {
  if (text.size() == 5) return AllDigits(text);
  // The length is tested first, so text[5] exists; "123456-789" also has ten characters but fails
  // on its sixth.
  return text.size() == 10 && text[5] == '-' && AllDigits(text.substr(0, 5)) && AllDigits(text.substr(6));
}

std::string_view TrimmedView(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The line's last word and what comes before it.
std::string_view LastWord(std::string_view& line) {
  // Without this trim a trailing blank would give an empty word. When one word is left the line
  // becomes empty, and a further call returns an empty word.
  line = TrimmedView(line);
  const size_t blank = line.find_last_of(' ');
  const std::string_view word = blank == std::string_view::npos ? line : line.substr(blank + 1);
  line = blank == std::string_view::npos ? std::string_view() : line.substr(0, blank);
  return word;
}

}  // namespace

bool is_us_state_code(std::string_view code) {
  return std::find(kStateCodes.begin(), kStateCodes.end(), code) != kStateCodes.end();
}

CityStateZip split_city_state_zip(std::string_view line) {
  CityStateZip split;
  std::string_view rest = TrimmedView(line);
  if (rest.empty()) {
    split.problem = "the city, state and ZIP line is empty";
    return split;
  }
  std::string_view zip = LastWord(rest);
  std::string_view state = LastWord(rest);
  std::string city(rest);
  // "Peoria,IL 61602": the city's last word runs into the state.
  if (const size_t comma = state.find_last_of(','); comma != std::string_view::npos) {
    // For "East Peoria,IL 61602" the city so far is "East" and the state "Peoria,IL"; they become
    // "East Peoria" and "IL".
    if (!city.empty()) city += ' ';
    city += state.substr(0, comma);
    state.remove_prefix(comma + 1);
  }
  city = std::string(TrimmedView(city));
  // "Peoria , IL 61602" leaves "Peoria ,", so dropping the comma bares a blank that the second
  // trim takes off.
  if (!city.empty() && city.back() == ',') city.pop_back();
  city = std::string(TrimmedView(city));
  if (!IsZip(zip)) {
    split.problem =
        "'" + std::string(TrimmedView(line)) +
        "' ends in no ZIP code (12345 or 12345-6789): a foreign address, or one that cannot be split "
        "into city, state and ZIP";
    return split;
  }
  if (!is_us_state_code(state)) {
    split.problem = "'" + std::string(state) + "' before the ZIP code is not a US state's two-letter code";
    return split;
  }
  if (city.empty()) {
    split.problem = "the city is missing before the state";
    return split;
  }
  split.city = city;
  split.state = std::string(state);
  split.zip = std::string(zip);
  return split;
}

}  // namespace tb
