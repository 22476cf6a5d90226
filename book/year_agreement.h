// What the next year's book must change to agree with the closed year's
// book it was opened from, worked out from the figures of both as they are
// now, so that working it out again after it is done finds nothing to do:
// - each bank's opening record holds the closed book's closing balance
//   plus that bank's checks not cleared there (the balance the bank
//   shows);
// - each carried check stands for one check not cleared in the closed
//   book, matched by bank, check number and old date, in record order
//   where several agree, with its amount and payee; one whose check is
//   cleared there now, or gone, moves no bank (its number negated, marked
//   cleared);
// - a check not cleared and not carried (written in the old year after the
//   close) is carried at the end of the book.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "book/year_end_records.h"
#include "formats/transact.h"

namespace tb {

// A check of bank 1 or 2 not cleared in the closed year's book.
struct OutstandingCheck {
  int bank = 0;
  int check_number = 0;
  double amount = 0;
  std::string payee;
  int month = 0;
  int day = 0;
  // For a check the closed book carried itself from the year before, the
  // date in its description.
  std::optional<CarriedFromDate> carried_from;
};

// The closed year's book as the next book follows it.
struct ClosedYearFigures {
  int year = 0;
  // The last record's balances.
  BankBalances closing{};
  // In record order.
  std::vector<OutstandingCheck> checks;
};

// A record of the next book, as read, with its number.
struct NumberedRecord {
  long number = 0;
  TransactionRecord record;
};

// The records of the next book the agreement is about.
struct NextYearRecords {
  // The first opening record of each bank.
  std::array<std::optional<NumberedRecord>, 2> openings;
  // Every carried check, in effect or not, in record order.
  std::vector<NumberedRecord> carried;
};

struct RecordRewrite {
  long number = 0;
  TransactionRecord as_read;
  TransactionRecord changed;
};

struct AgreementSteps {
  std::vector<RecordRewrite> rewrites;
  // Records to add at the end of the book, in this order.
  std::vector<TransactionRecord> appends;
  bool empty() const { return rewrites.empty() && appends.empty(); }
};

// The balance bank b (1 or 2) starts the next year with.
double opening_figure(const ClosedYearFigures& closed, int bank);

// Nothing when the books agree.
AgreementSteps steps_to_agree(const ClosedYearFigures& closed, const NextYearRecords& next);

}  // namespace tb
