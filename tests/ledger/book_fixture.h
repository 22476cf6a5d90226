// A ledger on a scripted session with a TRANSACT file written from
// records, and reference tables set directly, for the view and scan tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/readers.h"
#include "ledger/ledger.h"
#include "ledger/transaction_file.h"
#include "storage/record_file.h"
#include "tests/ledger/tables_fixture.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb::test {

// Writes TRANSACT from the bytes and opens it as the ledger's book.
inline void OpenBook(Ledger& ledger, Session& s, const std::string& bytes) {
  s.dir.Write("TRANSACT", bytes);
  ledger.book.file = RecordFile::Open(s.con.files, s.con.settings, "TRANSACT", transaction_layout::kLength);
  ledger.book.max_record = ledger.book.file->RecordCount();
}

inline void PrepareLedger(Ledger& ledger, Session& s, const std::vector<TransactionRecord>& records) {
  FillTables(ledger.tables, kBookTables);
  OpenBook(ledger, s, EncodeBook(records));
}

// The first screen row that equals the text, or 0.
inline int RowOf(const Session& s, std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (s.Row(row) == text) return row;
  }
  return 0;
}

// The first screen row that begins with the text, or 0.
inline int RowStarting(const Session& s, std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (s.Row(row).starts_with(text)) return row;
  }
  return 0;
}

}  // namespace tb::test
