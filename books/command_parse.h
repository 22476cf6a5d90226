// The command line read through the command and option tables.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/command_args.h"
#include "books/command_table.h"

namespace tb::books {

struct CommandLine {
  std::string command;  // as given: it may name no command
  CommandArgs args;
};

// Reads the arguments (without the program's name): options anywhere, in
// the forms --name VALUE and --name=VALUE, the command, then its operand.
// A usage error's message when an option is unknown or its value missing,
// or an argument is one too many.
std::optional<std::string> ParseCommandLine(const std::vector<std::string>& words, CommandLine& line);

// The usage error of an option given that the command does not take
// ("--year is an option of export"), or nothing.
std::optional<std::string> OptionOfOtherCommands(const CommandRow& command, const CommandArgs& args);

}  // namespace tb::books
