// YEAR, the year of the book in its folder: records carry month and day
// only, so the year is kept beside them. One line, the year in four digits
// ("2026\r\n"); a second item on it, "closed", marks the book of a year
// that has been closed.
#pragma once

#include <optional>
#include <string>

#include "storage/file_system.h"
#include "storage/settings.h"

namespace tb {

inline constexpr int kFirstBookYear = 1;
inline constexpr int kLastBookYear = 9999;

struct BookYear {
  int year = 0;
  bool closed = false;
  bool operator==(const BookYear&) const = default;
};

// The book's year from YEAR in the data folder, or nothing when there is
// no YEAR or its first item is not a year of four digits (1 to 9999): the
// readers then go on as with no YEAR. A second item other than "closed"
// is read as none.
std::optional<BookYear> read_book_year(const FileAccess& files, const Settings& settings);

// YEAR's bytes: the year in four digits, then ",closed" for a closed
// year, and CR LF.
std::string EncodeBookYear(const BookYear& year);

// Writes YEAR for `year` unless some YEAR is there already (another desk's
// first run, or the set-up program), so that a year once written stays.
void WriteBookYearIfNone(const FileAccess& files, const Settings& settings, int year);

}  // namespace tb
