// A taxpayer identification number as CONTRACT or company holds it: its
// kind told by its form, and what keeps it off a form.
#pragma once

#include <string>
#include <string_view>

namespace tb {

enum class TinKind { kNone, kEin, kSsn, kItin };

struct TinReading {
  TinKind kind = TinKind::kNone;
  // The nine digits, when there are nine.
  std::string digits;
  // Empty when the number can go on a form; else what is wrong, in words.
  std::string problem;

  bool Usable() const { return problem.empty(); }
  // "12-3456789" for an EIN, "123-45-6789" for an SSN or ITIN; the digits
  // alone for a number of no known kind.
  std::string Dashed() const;
  // Only the last four digits shown, as the recipient's copy allows:
  // "**-***6789" or "***-**-6789".
  std::string LastFour() const;
};

// Reads the number: digits in groups of 2 and 7 are an EIN, of 3, 2 and 4
// an SSN, or an ITIN when it begins with 9 and its middle pair is one the
// ITINs use. Blanks count as dashes between groups and around the number.
TinReading read_tin(std::string_view text);

// "EIN", "SSN", "ITIN" or "" for none.
std::string_view tin_kind_name(TinKind kind);

}  // namespace tb
