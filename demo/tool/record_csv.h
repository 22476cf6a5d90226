// Record files written from CSV in the form `tallybook dump` reads them out:
// a header row of field names, then one row per record. The tests write
// their fixture files this way, through the programs' own layouts.
#pragma once

#include <istream>
#include <string>

#include "books/dump.h"

namespace tb::demo {

// Writes path afresh from the CSV: each row is one record, numbered by its
// "record" column when the header has one, else 1, 2, 3... A field the
// header does not name is blank (texts) or 0. Returns the records written.
long WriteRecordsFromCsv(std::istream& csv, const std::string& path, const books::FileKind& kind);

}  // namespace tb::demo
