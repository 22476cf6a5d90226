#include "book/stored_balance_check.h"

#include "book/book_entries.h"
#include "book/carry_mark.h"

namespace tb {
namespace {

std::string CarriedBanks(const CarryBanks& banks) {
  if (banks[0] && banks[1]) return "banks 1 and 2";
  return banks[0] ? "bank 1" : "bank 2";
}

}  // namespace

int check_stored_balances(RecordFile& transact, std::string_view transact_name, std::ostream& out) {
  long records = transact.RecordCount();
  const long whole_records = records;
  const bool last_unused = records > 0 && !transaction_in_use(transact.Read(records));
  if (last_unused) --records;
  out << transact_name << ": " << records << (records == 1 ? " record" : " records") << '\n';

  // A change that was carrying balances onward when its run ended leaves
  // its mark beside the book: from its first record on, the carried banks'
  // balances are the carry's unfinished work, not a fault of the book.
  const FoundCarryMark mark = read_carry_mark(transact);
  if (mark.carry) {
    out << "record " << mark.carry->first_record << ": an unfinished balance carry from here on ("
        << CarriedBanks(mark.carry->banks) << "); the ledger finishes it when it next opens the book\n";
  } else if (mark.present) {
    out << kBalanceCarryFileName << ": a balance carry's mark cut short before any record was written\n";
  }
  const auto carrying = [&](long n, int bank) {
    return mark.carry && n >= mark.carry->first_record && mark.carry->banks[static_cast<size_t>(bank - 1)];
  };

  long differing = 0;
  long unsound = 0;
  // A run of records that cannot be read soundly is one line however long
  // it is (a hole in a sparse file is millions of them); a record on its
  // own is named with its values.
  UnsoundRun unsound_run([&](const BookEntry& first, long last, unsigned problems) {
    if (last == first.number) {
      out << "record " << first.number << ": ";
      WriteProblems(out, first, "\nrecord " + std::to_string(first.number) + ": ");
    } else {
      out << "records " << first.number << " to " << last << " (" << last - first.number + 1 << " records): ";
      WriteProblemKinds(out, problems);
    }
    out << '\n';
  });
  // Each record is checked against the balance of the record before it as
  // stored, so that one wrong balance is named where it is and not again
  // in every later record. Only the balances of a sound record are taken
  // as stored; across a record that cannot be read soundly its effect is
  // carried, and across one without a sound amount nothing is.
  std::array<long long, 2> before{};
  std::array<bool, 2> lost{};
  const int places = BookPlaces(transact, records);
  // Walked a block at a time, as the records lie in the read-ahead block.
  long count = 0;
  const uint8_t* bytes = nullptr;
  for (long n = 1; n <= records; ++n, bytes += transaction_layout::kLength, --count) {
    if (count == 0) bytes = transact.PeekRun(n, records - n + 1, count);
    const BookEntry entry = EntryOf(n, bytes, places);
    if (n == 1) {
      before = OpeningBalances(entry);
      if (before[0] != 0 || before[1] != 0) {
        out << "opening balances before record 1: bank 1 " << DecimalFromMicros(before[0]) << ", bank 2 "
            << DecimalFromMicros(before[1]) << '\n';
      }
    }
    unsound_run.Add(entry);
    if (entry.problems != 0) ++unsound;
    const bool sound = entry.problems == 0;
    bool differs = false;
    bool out_of_range = false;
    for (int bank = 1; bank <= 2; ++bank) {
      const auto b = static_cast<size_t>(bank - 1);
      long long expected = before[b];
      const bool carried = !lost[b] && entry.amount &&
                           !__builtin_add_overflow(before[b], BalanceEffect(entry, bank), &expected);
      if (!lost[b] && entry.amount && !carried) {
        // Only a damaged book gets here: amounts near the limit carried
        // across records whose balances cannot be read.
        out << "record " << n << ": bank " << bank
            << " running balance out of range; not compared up to the next sound record\n";
        out_of_range = true;
      }
      if (sound) {
        if (carried && *entry.balance[b] != expected && !carrying(n, bank)) {
          out << "record " << n << ": bank " << bank << " balance expected " << DecimalFromMicros(expected)
              << ", stored " << DecimalFromMicros(*entry.balance[b]) << '\n';
          differs = true;
        }
        before[b] = *entry.balance[b];
        lost[b] = false;
      } else if (entry.amount) {
        before[b] = expected;
        lost[b] = lost[b] || !carried;
      }
    }
    if (differs) ++differing;
    if (out_of_range && sound) ++unsound;
  }
  unsound_run.Finish();
  if (last_unused) {
    out << "record " << whole_records << ": not in use (month 0), not counted\n";
  }
  if (transact.TrailingBytes() > 0) {
    out << "after record " << whole_records << ": a partial record of " << transact.TrailingBytes()
        << (transact.TrailingBytes() == 1 ? " byte" : " bytes") << '\n';
    ++unsound;
  }

  if (differing == 0 && unsound == 0 && !mark.carry) {
    out << "consistent: every stored balance agrees\n";
    return 0;
  }
  out << "not consistent:";
  if (mark.carry) {
    out << " an unfinished balance carry from record " << mark.carry->first_record;
    if (differing > 0 || unsound > 0) out << ',';
  }
  if (differing > 0) {
    out << ' ' << differing
        << (differing == 1 ? " record disagrees with the record before it"
                           : " records disagree with the record before them");
  }
  if (differing > 0 && unsound > 0) out << ',';
  if (unsound > 0) {
    out << ' ' << unsound << (unsound == 1 ? " record cannot" : " records cannot") << " be read soundly";
  }
  out << '\n';
  return 1;
}

}  // namespace tb
