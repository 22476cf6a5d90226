// tallybook check on the command line: --drive checked, then the check.
#pragma once

#include "books/book_files.h"
#include "books/command_args.h"

namespace tb::books {

int CheckCommand(const CommandArgs& args, BooksRun& run);

}  // namespace tb::books
