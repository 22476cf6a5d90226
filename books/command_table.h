// The books tool's commands and options as two tables: one row per option
// and one per command, which drive the parsing, the usage and the help. A
// new command is a new row, and so is a new option.
#pragma once

#include <span>
#include <string_view>

#include "books/book_files.h"
#include "books/command_args.h"

namespace tb::books {

struct OptionRow {
  std::string_view name;        // "--drive"
  std::string_view value;       // what it takes, for the help ("A|B|C"); empty for a flag
  std::string_view help;        // its line under "Options:"; empty when its command's text tells it
  std::string_view short_name;  // "-h", or empty
  bool every_command = false;   // taken whatever the command (--dir, --help, --version)
};

struct CommandRow {
  std::string_view name;
  std::string_view operand;   // the one argument it takes ("FILE"), or empty for none
  std::string_view options;   // the options it takes, blank-separated
  std::string_view usage;     // its usage after "tallybook [--dir DIR] "; '\n' goes on to a new line
  std::string_view help;      // its lines under "Commands:"
  int unreadable_status = 1;  // the exit status when a file cannot be read
  int (*run)(const CommandArgs& args, BooksRun& run) = nullptr;
};

std::span<const OptionRow> OptionTable();
std::span<const CommandRow> CommandTable();

// The option of that name or short name, or nothing.
const OptionRow* FindOption(std::string_view name);
const CommandRow* FindCommand(std::string_view name);
bool TakesOption(const CommandRow& command, const OptionRow& option);

}  // namespace tb::books
