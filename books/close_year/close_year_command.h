// tallybook close-year YEAR: the year's close of book/year_close.h, or with
// --dry-run what it would carry.
#pragma once

#include "books/book_files.h"
#include "books/command_args.h"

namespace tb::books {

int CloseYearCommand(const CommandArgs& args, BooksRun& run);

}  // namespace tb::books
