#include "books/statement/ofx_statement.h"

#include <libofx/libofx.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <vector>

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

// The dates of one element as the file writes them (YYYYMMDD, the rest of
// the value being a time and its zone), in file order.
std::vector<StatementDate> WrittenDates(const std::string& upper, std::string_view element) {
  const std::string tag = "<" + std::string(element) + ">";
  std::vector<StatementDate> dates;
  for (size_t at = upper.find(tag); at != std::string::npos; at = upper.find(tag, at + 1)) {
    size_t i = at + tag.size();
    while (i < upper.size() && (upper[i] == ' ' || upper[i] == '\t' || upper[i] == '\r' || upper[i] == '\n'))
      ++i;
    int digits[8];
    int n = 0;
    for (; n < 8 && i + static_cast<size_t>(n) < upper.size(); ++n) {
      const char c = upper[i + static_cast<size_t>(n)];
      if (c < '0' || c > '9') break;
      digits[n] = c - '0';
    }
    if (n < 8) {
      dates.push_back({});
      continue;
    }
    dates.push_back({digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3],
                     digits[4] * 10 + digits[5], digits[6] * 10 + digits[7]});
  }
  return dates;
}

struct Collected {
  bool statement_seen = false;
  BankStatement statement;
  std::string problem;
  std::vector<time_t> posted;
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
  if (c.statement_seen) {
    c.problem = "the file holds more than one statement; download one account at a time";
    return 0;
  }
  c.statement_seen = true;
  if (data.ledger_balance_valid && std::fabs(data.ledger_balance) < 1e13) {
    c.statement.ending_balance = RoundedCents(data.ledger_balance);
  }
  if (data.date_start_valid) c.statement.start = UtcDate(data.date_start);
  if (data.date_end_valid) c.statement.end = UtcDate(data.date_end);
  if (data.account_id_valid) c.statement.account = RepairedText(data.account_id);
  return 0;
}

int OnTransaction(const OfxTransactionData data, void* context) {
  auto& c = *static_cast<Collected*>(context);
  const long place = static_cast<long>(c.statement.lines.size()) + 1;
  if (!data.amount_valid || !(std::fabs(data.amount) < 1e13)) {
    if (c.problem.empty()) c.problem = "transaction " + std::to_string(place) + " has no amount";
    return 0;
  }
  if (!data.date_posted_valid) {
    if (c.problem.empty()) c.problem = "transaction " + std::to_string(place) + " has no date";
    return 0;
  }
  StatementLine line;
  line.place = place;
  line.date = UtcDate(data.date_posted);
  line.cents = RoundedCents(data.amount);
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
  c.statement.lines.push_back(std::move(line));
  return 0;
}

}  // namespace

bool LooksLikeOfx(std::string_view bytes) {
  const std::string head = Upper(bytes.substr(0, 4096));
  return head.find("OFXHEADER") != std::string::npos || head.find("<OFX>") != std::string::npos;
}

StatementRead ReadOfxStatement(const std::string& path, std::string_view bytes) {
  // libofx speaks on stderr unless told not to; its findings that matter
  // come back as missing data, said below.
  ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = 0;
  ofx_DEBUG4_msg = ofx_DEBUG5_msg = ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = ofx_ERROR_msg = 0;
  ofx_show_position = 0;

  Collected collected;
  LibofxContextPtr context = libofx_get_new_context();
  ofx_set_statement_cb(context, OnStatement, &collected);
  ofx_set_transaction_cb(context, OnTransaction, &collected);
  libofx_proc_file(context, path.c_str(), AUTODETECT);
  libofx_free_context(context);

  StatementRead read;
  if (!collected.problem.empty()) {
    read.problem = collected.problem;
    return read;
  }
  if (!collected.statement_seen) {
    read.problem = "no bank statement found (is it a whole OFX or QFX download?)";
    return read;
  }
  read.statement = std::move(collected.statement);
  // The dates as written, when the file's own dates line up one for one
  // with what libofx found: a time late in the evening in a zone west of
  // UTC is still the day the bank wrote.
  const std::string upper = Upper(bytes);
  const std::vector<StatementDate> posted = WrittenDates(upper, "DTPOSTED");
  std::vector<StatementLine>& lines = read.statement.lines;
  if (posted.size() == lines.size()) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (IsValidDate(posted[i])) lines[i].date = posted[i];
    }
  }
  const std::vector<StatementDate> starts = WrittenDates(upper, "DTSTART");
  const std::vector<StatementDate> ends = WrittenDates(upper, "DTEND");
  if (starts.size() == 1 && IsValidDate(starts[0])) read.statement.start = starts[0];
  if (ends.size() == 1 && IsValidDate(ends[0])) read.statement.end = ends[0];
  for (const StatementLine& line : lines) {
    if (!IsValidDate(line.date)) {
      read.problem = "transaction " + std::to_string(line.place) + " has a date that is not a day";
      return read;
    }
  }
  if (!read.statement.end) {
    // The period ends with its last line when the file does not say.
    for (const StatementLine& line : lines) {
      if (!read.statement.end || DayNumber(line.date) > DayNumber(*read.statement.end))
        read.statement.end = line.date;
    }
  }
  if (!read.statement.end) read.problem = "the statement has neither a period nor a line";
  return read;
}

}  // namespace tb::books
