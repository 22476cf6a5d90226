/*
 * Reads and writes the one-line YEAR file. Reading puts the first item through a strict four-digit
 * check, so an unreadable file and a malformed year give the same empty result. First-time writing
 * encodes an open book.
 */
#include "formats/book_year.h"

#include <cstdio>

#include "formats/text_table_writer.h"
#include "storage/failure.h"
#include "storage/sequential_reader.h"

namespace tb {

namespace {

std::optional<int> FourDigitYear(const std::string& text) {
  if (text.size() != 4) return std::nullopt;
  int year = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    year = year * 10 + (c - '0');
  }
  // Four digits give 0 to 9999, so "0000" is the one text stopped here.
  if (year < kFirstBookYear || year > kLastBookYear) return std::nullopt;
  return year;
}

}  // namespace

std::optional<BookYear> read_book_year(const FileAccess& files, const Settings& settings) {
  std::string first;
  std::string second;
  try {
    SequentialReader file = SequentialReader::Open(files, settings, "YEAR");
    first = file.ReadString();
    // This read has its own try: in the outer one, a failure here would lose the year already
    // read.
    try {
      second = file.ReadString();
    } catch (const Failure&) {
      second.clear();  // the year alone: an open book
    }
  } catch (const Failure&) {
    return std::nullopt;
  }
  const std::optional<int> year = FourDigitYear(first);
  if (!year) return std::nullopt;
  return BookYear{*year, second == "closed"};
}

std::string EncodeBookYear(const BookYear& year) {
  char text[16];
  // Padded with zeros, 7 as "0007", because FourDigitYear refuses a shorter text.
  std::snprintf(text, sizeof text, "%04d", year.year);
  return std::string(text) + (year.closed ? ",closed" : "") + "\r\n";
}

void WriteBookYearIfNone(const FileAccess& files, const Settings& settings, int year) {
  ChangeTextTable(files, settings, "YEAR", [&](bool exists) -> std::optional<std::string> {
    if (exists) return std::nullopt;
    return EncodeBookYear({year, false});
  });
}

}  // namespace tb
