// The statement file as the user named it: OFX or QFX read as it is, CSV
// through its bank's profile; or, with --guess, a draft profile written
// for it.
#pragma once

#include <optional>

#include "books/book_files.h"
#include "books/statement/bank_statement.h"
#include "books/statement/statement.h"

namespace tb::books {

struct StatementInput {
  BankStatement statement;
  // A draft profile's line marked '?' is one it could not decide: the
  // report is made, but nothing is marked until the user has looked at it.
  bool profile_unchecked = false;
};

// The statement read; nothing, with the exit status in `status`, when the
// run ends here: a file that cannot be read (2), a profile not checked yet
// with --mark (2), or the draft of --guess.
std::optional<StatementInput> ReadStatementInput(BooksRun& run, const StatementOptions& options, int& status);

}  // namespace tb::books
