/*
 * Turns --drive into a TRANSACT name and runs the check on it, or returns status 2.
 */
#include "books/check/check_command.h"

#include "books/check/check.h"

namespace tb::books {

int CheckCommand(const CommandArgs& args, BooksRun& run) {
  const std::optional<std::string> transact = TransactOfDrive(args);
  if (!transact) return UsageError(run.err, "--drive takes A, B or C");
  return CheckBook(run, *transact);
}

}  // namespace tb::books
