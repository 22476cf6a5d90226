#include "book/year_agreement.h"

#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <string_view>
#include <tuple>

#include "book/year_end_records.h"

namespace tb {
namespace {

// Sums of the same amounts in another order differ in their last bits; an
// opening that far from its figure already agrees.
constexpr double kSameFigure = 5e-7;

std::string_view trimmed(std::string_view text) { return year_end_detail::trimmed(text); }

// What tells a check and its carried record apart from the others: bank,
// check number and the date it is carried from.
using CarryKey = std::tuple<int, int, int, int, int>;

std::optional<CarryKey> key_of_carried(const TransactionRecord& t) {
  const std::optional<CarriedFromDate> from = carried_from_date(t);
  if (!from) return std::nullopt;
  return CarryKey{t.bank_number, std::abs(t.check_number), from->year, from->month, from->day};
}

bool in_effect(const TransactionRecord& t) { return t.check_number > 0; }

TransactionRecord carried_record(const OutstandingCheck& check, int year) {
  return TransactionRecord{.month = 1,
                           .day = 1,
                           .description = carried_check_description(check.month, check.day, year),
                           .payee = std::string(trimmed(check.payee)),
                           .amount = check.amount,
                           .check_number = check.check_number,
                           .cleared = "N",
                           .bank_number = check.bank};
}

TransactionRecord opening_record(int bank, double figure) {
  return TransactionRecord{.month = 1,
                           .day = 1,
                           .description = std::string(kOpeningDescription),
                           .payee = "",
                           .amount = figure,
                           .cleared = "Y",
                           .bank_number = bank};
}

// The carried check as it stands for `check`: in effect, its amount and
// payee. Its cleared flag is the new book's own (January's statement).
void follow_check(const NumberedRecord& carried, const OutstandingCheck& check, AgreementSteps& steps) {
  TransactionRecord changed = carried.record;
  if (!in_effect(changed)) {
    changed.check_number = check.check_number;
    changed.cleared = "N";
  }
  changed.amount = check.amount;
  if (trimmed(changed.payee) != trimmed(check.payee)) changed.payee = std::string(trimmed(check.payee));
  if (changed.check_number == carried.record.check_number && changed.amount == carried.record.amount &&
      changed.payee == carried.record.payee && changed.cleared == carried.record.cleared) {
    return;
  }
  steps.rewrites.push_back({carried.number, carried.record, changed});
}

// A carried check standing for no check not cleared: kept in its place,
// moving no bank.
void retire(const NumberedRecord& carried, AgreementSteps& steps) {
  if (!in_effect(carried.record) && carried.record.cleared == "Y") return;
  TransactionRecord changed = carried.record;
  changed.check_number = -std::abs(changed.check_number);
  changed.cleared = "Y";
  steps.rewrites.push_back({carried.number, carried.record, changed});
}

}  // namespace

double opening_figure(const ClosedYearFigures& closed, int bank) {
  double figure = closed.closing[static_cast<size_t>(bank - 1)];
  for (const OutstandingCheck& check : closed.checks) {
    if (check.bank == bank) figure += check.amount;
  }
  return figure;
}

AgreementSteps steps_to_agree(const ClosedYearFigures& closed, const NextYearRecords& next) {
  AgreementSteps steps;
  for (int bank = 1; bank <= 2; ++bank) {
    const double figure = opening_figure(closed, bank);
    const std::optional<NumberedRecord>& opening = next.openings[static_cast<size_t>(bank - 1)];
    if (!opening) {
      // The close wrote none for a bank at 0. One added at the end sets
      // the balance from there on; the records before it keep theirs.
      if (std::fabs(figure) >= kSameFigure) steps.appends.push_back(opening_record(bank, figure));
      continue;
    }
    if (std::fabs(opening->record.amount - figure) < kSameFigure) continue;
    TransactionRecord changed = opening->record;
    changed.amount = figure;
    steps.rewrites.push_back({opening->number, opening->record, changed});
  }

  // Each check is matched with the first carried check left that carries
  // it, those in effect before those that move no bank, so that a book
  // that agrees is left alone. A check the closed book carried itself may
  // be carried on from its own date or from the one it was carried from.
  std::vector<bool> taken(next.carried.size(), false);
  std::map<CarryKey, std::deque<size_t>> waiting;
  for (const bool effect : {true, false}) {
    for (size_t i = 0; i < next.carried.size(); ++i) {
      if (in_effect(next.carried[i].record) != effect) continue;
      if (const std::optional<CarryKey> key = key_of_carried(next.carried[i].record))
        waiting[*key].push_back(i);
    }
  }
  const auto take = [&](const CarryKey& key) -> const NumberedRecord* {
    const auto found = waiting.find(key);
    if (found == waiting.end() || found->second.empty()) return nullptr;
    const size_t i = found->second.front();
    found->second.pop_front();
    taken[i] = true;
    return &next.carried[i];
  };
  const auto match = [&](const OutstandingCheck& check) -> const NumberedRecord* {
    if (const NumberedRecord* carried =
            take({check.bank, check.check_number, closed.year, check.month, check.day})) {
      return carried;
    }
    if (!check.carried_from) return nullptr;
    const CarriedFromDate& from = *check.carried_from;
    return take({check.bank, check.check_number, from.year, from.month, from.day});
  };
  std::vector<const OutstandingCheck*> not_carried;
  for (const OutstandingCheck& check : closed.checks) {
    if (const NumberedRecord* carried = match(check)) {
      follow_check(*carried, check, steps);
    } else {
      not_carried.push_back(&check);
    }
  }
  for (size_t i = 0; i < next.carried.size(); ++i) {
    if (!taken[i]) retire(next.carried[i], steps);
  }
  for (const OutstandingCheck* check : not_carried)
    steps.appends.push_back(carried_record(*check, closed.year));
  return steps;
}

}  // namespace tb
