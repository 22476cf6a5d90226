/*
 * Turns the parsed command line into StatementOptions and hands them to RunStatement, whose exit
 * status it returns. The options are checked before that call, so a usage error stops the command
 * before the statement is opened.
 */
#include "books/statement/statement_command.h"

#include "books/statement/bank_statement.h"
#include "books/statement/statement.h"

namespace tb::books {

int StatementCommand(const CommandArgs& args, BooksRun& run) {
  StatementOptions statement;
  // The operand must be there already: it is read without a check.
  statement.file = *args.operand;
  statement.mark = args.Has("--mark");
  statement.guess = args.Has("--guess");
  statement.profile = args.Value("--profile");
  const std::optional<std::string> bank = args.Value("--bank");
  if (bank && *bank != "1" && *bank != "2") return UsageError(run.err, "--bank takes 1 or 2");
  if (bank) statement.bank = *bank == "1" ? 1 : 2;
  // A guess uses the bank only to name the default profile, so a profile named by the user makes
  // it needless; bank then stays 0.
  if (!bank && !(statement.guess && statement.profile)) {
    return UsageError(run.err, "statement needs --bank 1|2");
  }
  if (statement.guess && statement.mark) return UsageError(run.err, "--guess and --mark do not go together");
  const std::optional<std::string> payroll = args.Value("--payroll");
  if (payroll && *payroll != "yes" && *payroll != "no")
    return UsageError(run.err, "--payroll takes yes or no");
  // Without the option payroll stays empty, which leaves the choice to the matching.
  if (payroll) statement.payroll = *payroll == "yes";
  if (const std::optional<std::string> balance = args.Value("--ending-balance")) {
    statement.ending_balance = ParseCents(*balance);
    if (!statement.ending_balance) return UsageError(run.err, "--ending-balance takes an amount, as 1234.56");
  }
  statement.account = args.Value("--account");
  const std::optional<std::string> transact = TransactOfDrive(args);
  if (!transact) return UsageError(run.err, "--drive takes A, B or C");
  statement.transact = *transact;
  return RunStatement(run, statement);
}

}  // namespace tb::books
