#include "books/books.h"

#include <sys/stat.h>

#include <new>

#include "books/book_files.h"
#include "books/command_parse.h"
#include "books/command_table.h"
#include "books/usage_text.h"
#include "console/command_line.h"
#include "storage/failure.h"

namespace tb {
namespace {

// The command's own usage errors, then the command.
int RunCommand(const books::CommandLine& line, books::BooksRun& run) {
  const books::CommandRow* command = books::FindCommand(line.command);
  if (command == nullptr) return books::UsageError(run.err, "unknown command '" + line.command + "'");
  if (const auto problem = books::OptionOfOtherCommands(*command, line.args)) {
    return books::UsageError(run.err, *problem);
  }
  if (!command->operand.empty() && !line.args.operand) {
    return books::UsageError(run.err,
                             std::string(command->name) + " needs a " + std::string(command->operand));
  }
  return command->run(line.args, run);
}

}  // namespace

int RunBooks(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  books::CommandLine line;
  if (const auto problem = books::ParseCommandLine(args, line)) return books::UsageError(err, *problem);
  if (line.args.Has("--help")) {
    out << books::UsageText() << books::HelpText();
    return out.flush() ? 0 : 1;
  }
  if (line.args.Has("--version")) {
    out << "tallybook (TALLYBOOK-PRO) " << kTallybookVersion << '\n';
    return out.flush() ? 0 : 1;
  }
  if (line.command.empty()) return books::UsageError(err, "no command given");

  const std::string& dir = line.args.dir;
  books::BooksRun run(SettingsFromEnvironment(dir), out, err);
  int status = 0;
  try {
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) Fail(kPathNotFound);
    status = RunCommand(line, run);
  } catch (const Failure& failure) {
    // A separate program: no error report here, a message and status 1.
    out.flush();
    std::string message = books::Trimmed(ErrorMessage(failure.code));
    if (message.empty()) message = "ERROR";
    err << "tallybook: " << (run.file.empty() ? dir : run.file) << ": " << message << " (code "
        << failure.code << ")\n";
    // A command may say a file it cannot read apart (the statement: 2, as
    // its usage errors).
    const books::CommandRow* command = books::FindCommand(line.command);
    return command != nullptr ? command->unreadable_status : 1;
  } catch (const std::bad_alloc&) {
    // Memory stays flat whatever the file's size; should the host still
    // refuse, the run ends with a message, never an abort.
    out.flush();
    err << "tallybook: " << (run.file.empty() ? dir : run.file) << ": not enough memory\n";
    return 1;
  }
  if (!out.flush()) {
    err << "tallybook: cannot write the output\n";
    return 1;
  }
  return status;
}

}  // namespace tb
