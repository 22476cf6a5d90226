/*
 * Tells the kind of a taxpayer number from how its digits are grouped, and says in words why one
 * cannot be used. read_tin gathers the digits and the length of each group in one pass; only the
 * 3-2-4 grouping goes on to ReadSsnForm, which parts SSNs from ITINs. A reading can carry both a
 * kind and a problem, so whether it is usable rests on the problem, not the kind.
 */
#include "book/tin.h"

#include <vector>

namespace tb {
namespace {

// The middle pairs the ITINs are issued with.
bool ItinMiddle(int pair) {
  return (pair >= 50 && pair <= 65) || (pair >= 70 && pair <= 88) || (pair >= 90 && pair <= 92) ||
         (pair >= 94 && pair <= 99);
}

int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// An SSN-shaped number's kind, or what rules it out.
void ReadSsnForm(TinReading& tin) {
  const int area = Number(std::string_view(tin.digits).substr(0, 3));
  const int middle = Number(std::string_view(tin.digits).substr(3, 2));
  if (tin.digits[0] == '9') {
    if (ItinMiddle(middle)) {
      tin.kind = TinKind::kItin;
      return;
    }
    // The kind stays kNone here, and Dashed() would give bare digits, so the dashes are put in by
    // hand: 912-66-1234 lands here because 66 is in none of the ranges.
    tin.problem = "an SSN cannot begin with 9, and " + tin.digits.substr(0, 3) + '-' +
                  tin.digits.substr(3, 2) + '-' + tin.digits.substr(5) + " is no ITIN";
    return;
  }
  tin.kind = TinKind::kSsn;
  // The kind is kept beside the problem, so Dashed() still writes 666-12-3456 in the SSN form.
  if (area == 0 || area == 666) tin.problem = "an SSN cannot begin with " + tin.digits.substr(0, 3);
}

}  // namespace

std::string TinReading::Dashed() const {
  if (digits.size() != 9 || kind == TinKind::kNone) return digits;
  if (kind == TinKind::kEin) return digits.substr(0, 2) + '-' + digits.substr(2);
  return digits.substr(0, 3) + '-' + digits.substr(3, 2) + '-' + digits.substr(5);
}

std::string TinReading::LastFour() const {
  if (digits.size() != 9) return "";
  return (kind == TinKind::kEin ? "**-***" : "***-**-") + digits.substr(5);
}

std::string_view tin_kind_name(TinKind kind) {
  switch (kind) {
    case TinKind::kEin: return "EIN";
    case TinKind::kSsn: return "SSN";
    case TinKind::kItin: return "ITIN";
    case TinKind::kNone: break;
  }
  return "";
}

TinReading read_tin(std::string_view text) {
  TinReading tin;
  // Lengths of the digit runs: "12-3456789" gives {2, 7}. A group opens only at a digit, so
  // leading, trailing or doubled separators add none.
  std::vector<size_t> groups;
  bool in_group = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (!in_group) groups.push_back(0);
      in_group = true;
      ++groups.back();
      tin.digits += c;
    } else if (c == '-' || c == ' ') {
      in_group = false;
    } else {
      tin.problem = "holds characters other than digits and dashes";
      return tin;
    }
  }
  if (tin.digits.empty()) {
    tin.problem = "missing";
    return tin;
  }
  if (tin.digits.size() != 9) {
    tin.problem = "has " + std::to_string(tin.digits.size()) + " digits, not 9";
    return tin;
  }
  if (groups == std::vector<size_t>{2, 7}) {
    tin.kind = TinKind::kEin;
    return tin;
  }
  if (groups == std::vector<size_t>{3, 2, 4}) {
    ReadSsnForm(tin);
    return tin;
  }
  tin.problem = groups.size() == 1
                    ? "has no dashes, so its kind is not known: write an EIN 12-3456789, an SSN "
                      "or ITIN 123-45-6789"
                    : "is in the form of neither an EIN (12-3456789) nor an SSN (123-45-6789)";
  return tin;
}

}  // namespace tb
