// tallybook export on the command line: --year and --drive checked, then
// the journal.
#pragma once

#include "books/book_files.h"
#include "books/command_args.h"

namespace tb::books {

int ExportCommand(const CommandArgs& args, BooksRun& run);

}  // namespace tb::books
