// A CSV statement read through its bank's profile.
#pragma once

#include <string_view>

#include "books/statement/bank_statement.h"
#include "books/statement/csv_profile.h"

namespace tb::books {

// Reads the statement; a problem names the line it is on. The period is
// from the earliest line to the latest (to the end of its month, and from
// the start of it, when the profile says the statements end at month
// ends); the ending balance is the balance
// column's on the latest line (of those on the latest day, the one the
// file lists last in its own order, newest first or oldest first).
StatementRead ReadCsvStatement(std::string_view csv, const CsvProfile& profile);

// The date of a value in the format (see CsvProfile::date_format).
std::optional<StatementDate> ParseDate(std::string_view value, std::string_view format);

}  // namespace tb::books
