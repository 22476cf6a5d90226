// tallybook 1099 on the command line: --year, --threshold, --drive and the
// files' options checked, then the report.
#pragma once

#include "books/book_files.h"
#include "books/command_args.h"

namespace tb::books {

int Form1099Command(const CommandArgs& args, BooksRun& run);

}  // namespace tb::books
