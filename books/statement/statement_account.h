// Which account a statement is of: the bank's account number remembered in
// its profile (the "account" key), the one asked for with --account, and
// the statement picked from a file of several accounts by it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/statement/bank_statement.h"

namespace tb::books {

// The value of the profile's "account" key, if it has one.
std::optional<std::string> ProfileAccount(std::string_view profile_text);

// Two account numbers are one when their letters and digits are: banks
// write the same number with blanks or dashes.
bool SameAccount(std::string_view a, std::string_view b);

// The statement of the account wanted (none: any, when the file holds one
// statement). When there is none to take, the problem says why, with the
// numbers.
struct AccountChoice {
  std::optional<size_t> statement;
  std::string problem;
};
// `whose` says where the wanted number comes from ("--account", or
// "bank 1's profile"), for the problem.
AccountChoice ChooseAccount(const std::vector<BankStatement>& statements,
                            const std::optional<std::string>& wanted, const std::string& whose);

// The profile's text with an "account" key added for the number; none when
// the number cannot be written as a profile's value.
std::optional<std::string> WithAccount(std::string_view profile_text, std::string_view account);

}  // namespace tb::books
