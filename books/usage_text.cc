/*
 * Builds the usage and help texts by walking the command and option tables, with fixed paragraphs
 * between the table parts. Both walks keep the tables' order and share the helpers that pad a name
 * to its column and indent continuation lines. A usage error prints the usage alone and points to
 * --help.
 */
#include "books/usage_text.h"

#include <string_view>

#include "books/command_args.h"
#include "books/command_table.h"

namespace tb::books {
namespace {

constexpr std::string_view kLineStart = "       tallybook ";
// A command's name and its help's first line share a line; the rest of its
// lines stand under that first one.
constexpr size_t kCommandColumn = 10;
constexpr size_t kOptionColumn = 19;

constexpr std::string_view kAbout =
    "\n"
    "Reads the TALLYBOOK-PRO data files of DIR (default: the current directory);\n"
    "only import and statement --mark change them.\n"
    "\n"
    "Commands:\n";

// The limits 2 and 6 are plain text here: a change to kFewestPlaces or kMostPlaces does not reach
// them.
constexpr std::string_view kPrecision =
    "\n"
    "Precision: check and export compare amounts at the book's own precision,\n"
    "the most decimal places any stored amount has: at least 2 (cents), at most\n"
    "6. The ledger adds its balances in binary floating point; that drift, far\n"
    "below a cent, is never a difference, and a change of one cent always is.\n"
    "\n"
    "Options:\n";

constexpr std::string_view kDrivesAndStatuses =
    "\n"
    "Drives B and C are the directories TALLYBOOK_DRIVE_B and TALLYBOOK_DRIVE_C,\n"
    "by default DIR/B and DIR/C.\n"
    "Exit status: 0 success, 1 the books or a file are not sound, 2 usage error.\n";

// The text up to column, at least two blanks after it.
std::string PaddedTo(std::string text, size_t column) {
  // With column 10, "  check" (7 characters) gets 3 blanks, while 9 characters get 2 and run past
  // the column. Testing first keeps the unsigned subtraction from wrapping.
  text.append(text.size() + 2 > column ? 2 : column - text.size(), ' ');
  return text;
}

// Each line of text after the first starts with indent.
std::string Indented(std::string_view text, std::string_view indent) {
  std::string lines;
  for (const char c : text) {
    lines += c;
    // A final newline would leave a bare indent behind it, so the callers add the last newline
    // themselves.
    if (c == '\n') lines += indent;
  }
  return lines;
}

}  // namespace

std::string UsageText() {
  std::string usage;
  const std::string indent(kLineStart.size(), ' ');
  for (const CommandRow& command : CommandTable()) {
    // Both starts are 17 characters wide, so one indent puts continuation lines under the "[" of
    // "[--dir DIR]" in every row.
    usage += usage.empty() ? "Usage: tallybook " : kLineStart;
    usage += "[--dir DIR] " + Indented(command.usage, indent) + "\n";
  }
  usage += std::string(kLineStart) + "--help | --version\n";
  return usage;
}

std::string HelpText() {
  std::string help(kAbout);
  const std::string indent(kCommandColumn, ' ');
  for (const CommandRow& command : CommandTable()) {
    help +=
        PaddedTo("  " + std::string(command.name), kCommandColumn) + Indented(command.help, indent) + "\n";
  }
  help += kPrecision;
  for (const OptionRow& option : OptionTable()) {
    // An option without help text is left out of the list.
    if (option.help.empty()) continue;
    std::string name = "  " + std::string(option.name);
    if (!option.value.empty()) name += " " + std::string(option.value);
    help += PaddedTo(name, kOptionColumn) + std::string(option.help) + "\n";
  }
  help += kDrivesAndStatuses;
  return help;
}

int UsageError(std::ostream& err, std::string_view message) {
  err << "tallybook: " << message << '\n' << UsageText() << "Try 'tallybook --help' for more information.\n";
  // The status that the help gives for a usage error.
  return 2;
}

}  // namespace tb::books
