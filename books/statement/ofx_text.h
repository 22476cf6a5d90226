// An OFX file's own text, read beside libofx: its shape checked before
// libofx is given it (libofx takes time growing with the square of some
// inputs, and reads a file cut short as a shorter statement), and the
// dates and amounts as written, where libofx loses them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/statement/bank_statement.h"

namespace tb::books {

// What no bank's statement is: past these the file is refused unread.
inline constexpr int kDeepestOfxNesting = 32;
// Values (elements with text) one element holds: a transaction has a
// dozen or two.
inline constexpr int kMostOfxValuesInOne = 200;
inline constexpr long kMostOfxTransactions = 50'000;
inline constexpr long kMostOfxElements = 2'000'000;

struct OfxShape {
  std::string problem;  // empty when the file may go to libofx
  long problem_line = 0;
  bool Ok() const { return problem.empty(); }
};
// One pass over the tags: their nesting, the values each element holds,
// the transactions, and that the file ends with its </OFX>.
OfxShape CheckOfxShape(std::string_view bytes);

// An amount as OFX writes it: a period or a comma as the decimal mark (the
// last of them, when both are written, the other separating thousands),
// at most two decimals other than zeros.
std::optional<long long> OfxAmountCents(std::string_view value);
// The date of an OFX date-time value (YYYYMMDD and whatever follows).
std::optional<StatementDate> OfxDateOf(std::string_view value);

// One statement's values as the file writes them, in file order.
struct OfxStatementText {
  std::string account;  // ACCTID
  std::optional<std::string> start;
  std::optional<std::string> end;
  std::optional<std::string> ledger_balance;
  std::vector<std::string> posted;
  std::vector<std::string> amounts;
};
// The statements (STMTRS, CCSTMTRS, INVSTMTRS) of the file, in its order.
std::vector<OfxStatementText> OfxStatementTexts(std::string_view bytes);

}  // namespace tb::books
