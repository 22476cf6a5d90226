// tallybook statement on the command line: its options checked and put
// together, then the statement.
#pragma once

#include "books/book_files.h"
#include "books/command_args.h"

namespace tb::books {

int StatementCommand(const CommandArgs& args, BooksRun& run);

}  // namespace tb::books
