#include "books/statement/ofx_statement.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <vector>

#include "books/statement/libofx_library.h"
#include "books/statement/ofx_text.h"

namespace tb::books {
namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// libofx gives a date as an instant: a date without a time is 10:59 UTC of
// the day written, one with a time zone is moved to UTC. The day is read in
// UTC, never in the local zone, which would move it by a day east or west.
StatementDate UtcDate(time_t instant) {
  struct tm parts {};
  gmtime_r(&instant, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

// A transaction as libofx gives it, before the file's own text is laid
// over it: an amount or date it could not read is none.
struct Transaction {
  StatementLine line;
  std::optional<long long> cents;
  std::optional<StatementDate> date;
};

struct Statement {
  BankStatement statement;
  std::vector<Transaction> transactions;
};

struct Collected {
  std::vector<Statement> statements;
  std::string problem;
};

// The transaction types that are never a check paid.
bool IsPlainlyNoCheck(TransactionType type) {
  switch (type) {
    case OFX_POS:
    case OFX_ATM:
    case OFX_XFER:
    case OFX_FEE:
    case OFX_SRVCHG:
    case OFX_DIRECTDEBIT:
    case OFX_DIRECTDEP:
    case OFX_CASH:
    case OFX_INT:
    case OFX_DIV: return true;
    default: return false;
  }
}

long long RoundedCents(double amount) { return std::llround(amount * 100.0); }

int OnStatement(const OfxStatementData data, void* context) {
  auto& c = *static_cast<Collected*>(context);
  BankStatement& statement = c.statements.emplace_back().statement;
  if (data.ledger_balance_valid && std::fabs(data.ledger_balance) < 1e13) {
    statement.ending_balance = RoundedCents(data.ledger_balance);
  }
  if (data.date_start_valid) statement.start = UtcDate(data.date_start);
  if (data.date_end_valid) statement.end = UtcDate(data.date_end);
  // The account's number as the bank writes it (ACCTID); libofx's account
  // id puts the bank's routing number before it.
  if (data.account_ptr != nullptr && data.account_ptr->account_number_valid) {
    statement.account = RepairedText(data.account_ptr->account_number);
  } else if (data.account_id_valid) {
    statement.account = RepairedText(data.account_id);
  }
  return 0;
}

// libofx gives each statement before its transactions.
int OnTransaction(const OfxTransactionData data, void* context) {
  auto& c = *static_cast<Collected*>(context);
  if (c.statements.empty()) {
    if (c.problem.empty()) c.problem = "a transaction comes before any statement";
    return 0;
  }
  Statement& statement = c.statements.back();
  Transaction& t = statement.transactions.emplace_back();
  StatementLine& line = t.line;
  line.place = static_cast<long>(statement.transactions.size());
  if (data.amount_valid && std::fabs(data.amount) < 1e13) t.cents = RoundedCents(data.amount);
  if (data.date_posted_valid) t.date = UtcDate(data.date_posted);
  if (data.check_number_valid) line.check_number = CheckNumberFromDigits(data.check_number);
  const bool check_type = data.transactiontype_valid && data.transactiontype == OFX_CHECK;
  if (!line.check_number && check_type && data.reference_number_valid)
    line.check_number = CheckNumberFromDigits(data.reference_number);
  if (!line.check_number && data.name_valid) line.check_number = CheckNumberInText(data.name);
  if (!line.check_number && data.memo_valid) line.check_number = CheckNumberInText(data.memo);
  line.not_a_check = data.transactiontype_valid && IsPlainlyNoCheck(data.transactiontype);
  std::string text;
  if (data.name_valid) text = data.name;
  if (data.memo_valid && std::string_view(data.memo) != text) {
    text += text.empty() ? "" : " ";
    text += data.memo;
  }
  line.description = RepairedText(text);
  return 0;
}

std::string Numbered(const char* what, long place) { return std::string(what) + " " + std::to_string(place); }

// The statement with the file's own dates and amounts laid over libofx's,
// when they line up one for one; a problem when an amount cannot be read.
std::string Finish(Statement& s, const OfxStatementText* text, BankStatement& out) {
  out = std::move(s.statement);
  const bool dates_line_up = text != nullptr && text->posted.size() == s.transactions.size();
  const bool amounts_line_up = text != nullptr && text->amounts.size() == s.transactions.size();
  if (text != nullptr && !amounts_line_up) {
    // libofx reads 1,400.00 as 1.40: without the file's own amounts in
    // hand, a comma in one leaves every amount in doubt.
    for (const std::string& amount : text->amounts) {
      if (amount.find(',') != std::string::npos)
        return "the amounts cannot be told from the transactions (one is written '" + amount + "')";
    }
  }
  out.lines.reserve(s.transactions.size());
  for (size_t i = 0; i < s.transactions.size(); ++i) {
    Transaction& t = s.transactions[i];
    if (dates_line_up) {
      if (const auto date = OfxDateOf(text->posted[i])) t.date = date;
    }
    if (amounts_line_up) {
      const auto cents = OfxAmountCents(text->amounts[i]);
      if (!cents)
        return Numbered("transaction", t.line.place) + ": the amount '" + text->amounts[i] +
               "' cannot be read for certain";
      t.cents = cents;
    }
    if (!t.cents) return Numbered("transaction", t.line.place) + " has no amount";
    if (!t.date) return Numbered("transaction", t.line.place) + " has no date";
    t.line.cents = *t.cents;
    t.line.date = *t.date;
    out.lines.push_back(std::move(t.line));
  }
  if (text != nullptr) {
    // The dates as written: a time late in the evening in a zone west of
    // UTC is still the day the bank wrote.
    if (text->start) {
      if (const auto date = OfxDateOf(*text->start)) out.start = date;
    }
    if (text->end) {
      if (const auto date = OfxDateOf(*text->end)) out.end = date;
    }
    if (text->ledger_balance) {
      const auto cents = OfxAmountCents(*text->ledger_balance);
      if (!cents) return "the ending balance '" + *text->ledger_balance + "' cannot be read for certain";
      out.ending_balance = cents;
    }
  }
  for (const StatementLine& line : out.lines) {
    if (!IsValidDate(line.date)) return Numbered("transaction", line.place) + " has a date that is not a day";
  }
  if (!out.end) {
    // The period ends with its last line when the file does not say.
    for (const StatementLine& line : out.lines) {
      if (!out.end || DayNumber(line.date) > DayNumber(*out.end)) out.end = line.date;
    }
  }
  if (!out.end) return "the statement has neither a period nor a line";
  return {};
}

}  // namespace

bool LooksLikeOfx(std::string_view bytes) {
  const std::string head = Upper(bytes.substr(0, 4096));
  return head.find("OFXHEADER") != std::string::npos || head.find("<OFX>") != std::string::npos;
}

OfxRead ReadOfxStatements(const std::string& path, std::string_view bytes) {
  OfxRead read;
  // Before libofx: what would run it for minutes, or be read short.
  const OfxShape shape = CheckOfxShape(bytes);
  if (!shape.Ok()) {
    read.problem = shape.problem;
    read.problem_line = shape.problem_line;
    return read;
  }
  std::string unloaded;
  const std::optional<Libofx> ofx = LoadLibofx(unloaded);
  if (!ofx) {
    read.problem = "cannot be read without libofx: " + unloaded;
    return read;
  }
  // libofx speaks on stderr unless told not to; its findings that matter
  // come back as missing data, said below.
  for (int* const messages : ofx->messages) *messages = 0;

  Collected collected;
  LibofxContextPtr context = ofx->get_new_context();
  ofx->set_statement_cb(context, OnStatement, &collected);
  ofx->set_transaction_cb(context, OnTransaction, &collected);
  ofx->proc_file(context, path.c_str(), AUTODETECT);
  ofx->free_context(context);

  if (!collected.problem.empty()) {
    read.problem = collected.problem;
    return read;
  }
  if (collected.statements.empty()) {
    read.problem = "no bank statement found (is it a whole OFX or QFX download?)";
    return read;
  }
  const std::vector<OfxStatementText> texts = OfxStatementTexts(bytes);
  const bool line_up = texts.size() == collected.statements.size();
  for (size_t k = 0; k < collected.statements.size(); ++k) {
    BankStatement statement;
    read.problem = Finish(collected.statements[k], line_up ? &texts[k] : nullptr, statement);
    if (!read.problem.empty()) {
      if (collected.statements.size() > 1)
        read.problem = Numbered("statement", static_cast<long>(k) + 1) + ": " + read.problem;
      read.statements.clear();
      return read;
    }
    read.statements.push_back(std::move(statement));
  }
  return read;
}

StatementRead ReadOfxStatement(const std::string& path, std::string_view bytes) {
  OfxRead all = ReadOfxStatements(path, bytes);
  StatementRead read;
  read.problem = std::move(all.problem);
  read.problem_line = all.problem_line;
  if (!read.Ok()) return read;
  if (all.statements.size() > 1) {
    read.problem = "the file holds more than one statement; download one account at a time";
    return read;
  }
  read.statement = std::move(all.statements.front());
  return read;
}

}  // namespace tb::books
