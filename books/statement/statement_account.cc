/*
 * Decides whose statement is being read by comparing account numbers in a folded form.
 * ProfileAccount pulls the remembered number out of a profile's text, ChooseAccount picks the one
 * statement that fits the wanted number or words the reason there is none, and WithAccount builds
 * the profile text that ProfileAccount later reads back. Nothing here opens a file or keeps state:
 * callers pass text in and store what comes out.
 */
#include "books/statement/statement_account.h"

#include "books/statement/csv_profile.h"

namespace tb::books {
namespace {

// Bytes from 0x80 up are kept as they are, so numbers that differ only in non-ASCII letters stay
// different; other signs are dropped: "12-34 ab" gives "1234AB".
std::string Folded(std::string_view number) {
  std::string folded;
  for (const char c : number) {
    if (c >= 'a' && c <= 'z') {
      folded += static_cast<char>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80) {
      folded += c;
    }
  }
  return folded;
}

std::string Listed(const std::vector<BankStatement>& statements) {
  std::string list;
  for (const BankStatement& statement : statements)
    list += "\n  " + (statement.account.empty() ? std::string("(no account number)") : statement.account);
  return list;
}

}  // namespace

std::optional<std::string> ProfileAccount(std::string_view profile_text) {
  std::optional<std::string> account;
  // A UTF-8 byte order mark is stepped over, or it would count as part of the first line's key.
  size_t at = profile_text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (at < profile_text.size()) {
    size_t end = profile_text.find('\n', at);
    if (end == std::string_view::npos) end = profile_text.size();
    std::string_view line = profile_text.substr(at, end - at);
    at = end + 1;
    // Cut before the '=' is looked for, so a commented-out key is not read and a value ends at its
    // '#'.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    if (FoldedCell(line.substr(0, equals)) != "account") continue;
    const std::string value = TrimmedCell(line.substr(equals + 1));
    // The last one counts, as with every key of the profile.
    if (!value.empty()) account = value;
  }
  return account;
}

bool SameAccount(std::string_view a, std::string_view b) {
  const std::string folded = Folded(a);
  // Numbers with no letter or digit fold to nothing and match none, not even each other.
  return !folded.empty() && folded == Folded(b);
}

AccountChoice ChooseAccount(const std::vector<BankStatement>& statements,
                            const std::optional<std::string>& wanted, const std::string& whose) {
  AccountChoice choice;
  if (statements.empty()) {
    choice.problem = "the file holds no statement";
    return choice;
  }
  if (!wanted) {
    if (statements.size() == 1) {
      choice.statement = 0;
    } else {
      choice.problem = "the file holds the statements of " + std::to_string(statements.size()) +
                       " accounts; name the one with --account NUMBER:" + Listed(statements);
    }
    return choice;
  }
  for (size_t k = 0; k < statements.size(); ++k) {
    if (!SameAccount(statements[k].account, *wanted)) continue;
    // A second match takes the choice back, since the number cannot tell the two apart; statement
    // and problem are never both set.
    if (choice.statement) {
      choice.statement.reset();
      choice.problem = "the file holds more than one statement of account " + *wanted;
      return choice;
    }
    choice.statement = k;
  }
  if (choice.statement) return choice;
  if (statements.size() == 1 && statements[0].account.empty()) {
    // A statement that does not say its account cannot be of another.
    choice.statement = 0;
  } else if (statements.size() == 1) {
    choice.problem = "the statement is of account " + statements[0].account + ", not of account " + *wanted +
                     " (" + whose + ")";
  } else {
    choice.problem = "the file holds no statement of account " + *wanted + " (" + whose +
                     "); it holds:" + Listed(statements);
  }
  return choice;
}

std::optional<std::string> WithAccount(std::string_view profile_text, std::string_view account) {
  // A value the profile reads back as it is: no line end, comment sign or
  // blank at its ends.
  if (account.empty() || TrimmedCell(account) != account) return std::nullopt;
  for (const char c : account) {
    if (c == '#' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
  }
  std::string text(profile_text);
  // Ends an unfinished last line first, in the line end the text uses, or the added lines would
  // run on from it.
  if (!text.empty() && text.back() != '\n') text += text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  text += "# The bank's account number, as its statements give it: a statement of\n";
  text += "# another account is refused.\n";
  text += "account = " + std::string(account) + "\n";
  return text;
}

}  // namespace tb::books
