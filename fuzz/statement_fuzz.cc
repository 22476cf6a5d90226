// A bank's CSV profile and a CSV statement from any bytes: the profile
// parser, the row splitter, the reader through the profile and through
// plain ones of each kind (a signed amount by number; a decimal comma, an
// indicator column and newest first; month names and debit and credit
// columns under a header), the amount reader with each decimal mark, and
// the profile guessed from the statement. A statement read has lines, an end on or after its start and
// every line's date valid and inside the period; descriptions are UTF-8;
// the amounts and dates the report prints read back as they were.
#include <cstdio>
#include <string>

#include "books/statement/bank_statement.h"
#include "books/statement/csv_profile.h"
#include "books/statement/csv_statement.h"
#include "books/statement/ofx_text.h"
#include "books/statement/statement_account.h"
#include "fuzz/fuzz_support.h"

namespace {

using tb::books::CsvProfile;
using tb::books::StatementDate;

std::string PrintedDate(const StatementDate& date) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

void CheckStatement(const tb::books::StatementRead& read) {
  if (!read.Ok()) {
    TB_FUZZ_CHECK(read.problem_line >= 0);
    return;
  }
  const tb::books::BankStatement& s = read.statement;
  TB_FUZZ_CHECK(!s.lines.empty());
  TB_FUZZ_CHECK(s.start && s.end);
  TB_FUZZ_CHECK(tb::books::IsValidDate(*s.start) && tb::books::IsValidDate(*s.end));
  const long first = tb::books::DayNumber(*s.start);
  const long last = tb::books::DayNumber(*s.end);
  TB_FUZZ_CHECK(first <= last);
  TB_FUZZ_CHECK(tb::books::DateText(*s.end) == PrintedDate(*s.end));
  for (const tb::books::StatementLine& line : s.lines) {
    TB_FUZZ_CHECK(tb::books::IsValidDate(line.date));
    const long day = tb::books::DayNumber(line.date);
    TB_FUZZ_CHECK(day >= first && day <= last);
    TB_FUZZ_CHECK(tb::books::DateText(line.date) == PrintedDate(line.date));
    TB_FUZZ_CHECK(tb::books::IsValidUtf8(line.description));
    TB_FUZZ_CHECK(!line.check_number || *line.check_number > 0);
    TB_FUZZ_CHECK(tb::books::ParseCents(tb::books::CentsText(line.cents)) == line.cents);
  }
  if (s.ending_balance) {
    TB_FUZZ_CHECK(tb::books::ParseCents(tb::books::CentsText(*s.ending_balance)) == *s.ending_balance);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The profile, then the statement.
  tb::fuzz::Pieces pieces(data, size);
  const std::string_view profile_text = pieces.Next();
  const std::string_view csv = pieces.Next();

  const tb::books::ProfileRead profile = tb::books::ParseProfile(profile_text);
  if (profile.Ok()) {
    TB_FUZZ_CHECK(profile.profile.skip >= 0);
    CheckStatement(tb::books::ReadCsvStatement(csv, profile.profile));
  } else {
    TB_FUZZ_CHECK(profile.problem_line >= 0);
  }
  // A plain profile by column numbers, so that any statement is read.
  CsvProfile plain;
  plain.header = false;
  plain.date = tb::books::ColumnRef{"", 1};
  plain.amount = tb::books::ColumnRef{"", 2};
  plain.check = tb::books::ColumnRef{"", 3};
  plain.balance = tb::books::ColumnRef{"", 4};
  CheckStatement(tb::books::ReadCsvStatement(csv, plain));

  CsvProfile european = plain;
  european.delimiter = ';';
  european.date_format = "DD.MM.YY";
  european.decimal_mark = tb::books::DecimalMark::kComma;
  european.indicator = tb::books::ColumnRef{"", 3};
  european.check.reset();
  european.order = tb::books::LineOrder::kNewestFirst;
  european.pending = {"later"};
  CheckStatement(tb::books::ReadCsvStatement(csv, european));

  CsvProfile named;
  named.date = tb::books::ColumnRef{"Date", 0};
  named.date_format = "DD MMM YYYY";
  named.debit = tb::books::ColumnRef{"Paid out", 0};
  named.credit = tb::books::ColumnRef{"Paid in", 0};
  named.balance = tb::books::ColumnRef{"Balance", 0};
  named.description = tb::books::ColumnRef{"", 2};
  named.charset = tb::books::Charset::kCp1252;
  CheckStatement(tb::books::ReadCsvStatement(csv, named));

  // An amount read with either mark is one CentsText writes, and with a
  // decimal comma it reads back written with one.
  const std::string_view amount = csv.substr(0, 64);
  if (const auto cents = tb::books::ParseCents(amount, tb::books::DecimalMark::kComma)) {
    std::string text = tb::books::CentsText(*cents);
    text[text.size() - 3] = ',';
    TB_FUZZ_CHECK(tb::books::ParseCents(text, tb::books::DecimalMark::kComma) == *cents);
  }
  if (const auto cents = tb::books::ParseCents(amount)) {
    TB_FUZZ_CHECK(tb::books::ParseCents(tb::books::CentsText(*cents)) == *cents);
  }

  std::string problem;
  long problem_line = 0;
  for (const tb::books::SplitRow& row : tb::books::SplitCsv(csv, ';', problem, problem_line))
    TB_FUZZ_CHECK(row.line >= 1);

  // The OFX file's own text, read around libofx: whatever the bytes, a
  // shape and values that read back, and a check number within bounds.
  const tb::books::OfxShape shape = tb::books::CheckOfxShape(csv);
  TB_FUZZ_CHECK(shape.Ok() || shape.problem_line >= 0);
  for (const tb::books::OfxStatementText& text : tb::books::OfxStatementTexts(csv)) {
    for (const std::string& amount : text.amounts) {
      if (const auto cents = tb::books::OfxAmountCents(amount))
        TB_FUZZ_CHECK(tb::books::OfxAmountCents(tb::books::CentsText(*cents)) == cents);
    }
    for (const std::string& posted : text.posted) {
      if (const auto date = tb::books::OfxDateOf(posted)) TB_FUZZ_CHECK(tb::books::IsValidDate(*date));
    }
  }
  if (const auto number = tb::books::CheckNumberInText(profile_text))
    TB_FUZZ_CHECK(*number > 0 && *number < 1'000'000'000);
  (void)tb::books::TextSaysNotACheck(profile_text);
  if (const auto account = tb::books::ProfileAccount(profile_text)) {
    if (const auto with = tb::books::WithAccount(profile_text, *account))
      TB_FUZZ_CHECK(tb::books::ProfileAccount(*with) == *account);
  }

  // A draft the tool writes reads back as a profile, unless it says it
  // found no amount column (then the user is to name one).
  const std::string draft = tb::books::GuessProfile(csv, problem);
  if (!draft.empty()) {
    const tb::books::ProfileRead guessed = tb::books::ParseProfile(draft);
    if (guessed.Ok()) {
      CheckStatement(tb::books::ReadCsvStatement(csv, guessed.profile));
    } else {
      TB_FUZZ_CHECK(draft.find("\n# amount = (no column named an amount") != std::string::npos);
    }
  }
  return 0;
}
