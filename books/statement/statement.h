// tallybook statement: a bank's statement file (OFX, QFX or CSV) matched
// against the book's checks and deposits of one bank, with the
// reconciliation's summary, and with --mark the matched checks marked
// cleared as the reconciliation marks them.
#pragma once

#include <optional>
#include <string>

#include "books/book_files.h"

namespace tb::books {

struct StatementOptions {
  std::string file;
  int bank = 0;
  std::string transact = "TRANSACT";
  std::optional<std::string> profile;
  bool mark = false;
  bool guess = false;
  // Payroll checks (Payck) counted: yes, no, or when the statement pays one.
  std::optional<bool> payroll;
  // The ending balance, for a file that does not give one (cents).
  std::optional<long long> ending_balance;
  // The account whose statement is read from a file of several.
  std::optional<std::string> account;
};

// Exit status 0 when every line matched and the difference is zero, 1
// when something needs the user, 2 when a file cannot be read.
int RunStatement(BooksRun& run, const StatementOptions& options);

// The profile a bank's CSV statements are read with when none is named.
std::string DefaultProfileName(int bank);

}  // namespace tb::books
