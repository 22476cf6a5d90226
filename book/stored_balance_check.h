// The check of a book's stored balances: each record's balances of banks 1
// and 2 compared with those of the record before it, as stored, carried by
// its own amount. The books tool's check and a year's close run it.
#pragma once

#include <ostream>
#include <string_view>

#include "storage/record_file.h"

namespace tb {

// Reports on `out` every record of the book (open, under the caller's lock)
// whose stored balance disagrees with the record before it, every record
// that cannot be read soundly and a partial record at the end, then a
// summary; `name` heads the report. Returns 0 when the book is consistent,
// 1 when it is not.
int check_stored_balances(RecordFile& transact, std::string_view name, std::ostream& out);

}  // namespace tb
