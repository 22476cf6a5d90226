// tallybook dump on the command line: the file's kind from --as or its
// name, a text table or a record file.
#pragma once

#include "books/book_files.h"
#include "books/command_args.h"

namespace tb::books {

int DumpCommand(const CommandArgs& args, BooksRun& run);

}  // namespace tb::books
