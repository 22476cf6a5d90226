// tallybook import on the command line: the table --as names, then the
// import.
#pragma once

#include "books/book_files.h"
#include "books/command_args.h"

namespace tb::books {

int ImportCommand(const CommandArgs& args, BooksRun& run);

}  // namespace tb::books
