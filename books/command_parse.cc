/*
 * Sorts the words into command, operand and options by looking them up in the tables.
 * ParseCommandLine fills the line first; OptionOfOtherCommands then needs the command's row to
 * judge the options.
 */
#include "books/command_parse.h"

#include <string_view>

namespace tb::books {
namespace {

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string_view>& names) {
  std::string list;
  for (size_t n = 0; n < names.size(); ++n) {
    if (n > 0) list += n + 1 == names.size() ? " and " : ", ";
    list += names[n];
  }
  return list;
}

}  // namespace

std::optional<std::string> ParseCommandLine(const std::vector<std::string>& words, CommandLine& line) {
  for (size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i];
    // A lone "-" is no option and falls through to the plain arguments.
    if (word.size() > 1 && word[0] == '-') {
      std::optional<std::string> value;
      // Only the first '=' splits, so a value may hold others; "-h=x" is not split and stays
      // unknown.
      if (const auto equals = word.find('='); word.starts_with("--") && equals != std::string::npos) {
        value = word.substr(equals + 1);
        word.resize(equals);
      }
      const OptionRow* option = FindOption(word);
      if (option == nullptr) return "unknown option '" + word + "'";
      // Stored under the row's full name, so "-h" is later found as "--help".
      const std::string name(option->name);
      if (option->value.empty()) {
        if (value) return "option '" + name + "' takes no value";
        line.args.options[name].clear();
        continue;
      }
      if (!value) {
        if (i + 1 >= words.size()) return "option '" + name + "' needs a value";
        // The next word is taken whatever it looks like: in "--year --drive", "--drive" becomes
        // the year's value.
        value = words[++i];
      }
      if (value->empty()) return "option '" + name + "' needs a value";
      line.args.options[name] = *value;
      continue;
    }
    // An unknown command has no row and so takes no operand: a further plain word is reported
    // before the command itself is.
    const CommandRow* command = line.command.empty() ? nullptr : FindCommand(line.command);
    if (line.command.empty()) {
      line.command = word;
    } else if (command != nullptr && !command->operand.empty() && !line.args.operand) {
      line.args.operand = word;
    } else {
      return "unexpected argument '" + word + "'";
    }
  }
  // Settled after the loop, since --dir may follow the command.
  line.args.dir = line.args.Value("--dir").value_or(".");
  return std::nullopt;
}

std::optional<std::string> OptionOfOtherCommands(const CommandRow& command, const CommandArgs& args) {
  for (const OptionRow& option : OptionTable()) {
    if (!args.Has(option.name) || TakesOption(command, option)) continue;
    std::vector<std::string_view> takers;
    for (const CommandRow& other : CommandTable()) {
      if (TakesOption(other, option)) takers.push_back(other.name);
    }
    return std::string(option.name) + " is an option of " + Listed(takers);
  }
  return std::nullopt;
}

}  // namespace tb::books
