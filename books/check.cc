#include "books/check.h"

#include "books/transact_book.h"

namespace tb::books {

int check_book(BooksRun& run, std::string_view transact_name) {
  run.file = std::string(transact_name);
  TransactBook book(run.access, run.settings, transact_name);
  std::ostream& out = run.out;
  const long records = book.Records();
  out << transact_name << ": " << records << (records == 1 ? " record" : " records") << '\n';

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
  std::array<long long, 2> expected{};
  std::array<bool, 2> lost{};
  for (long n = 1; n <= records; ++n) {
    const BookEntry entry = book.Entry(n);
    if (n == 1) {
      expected = OpeningBalances(entry);
      if (expected[0] != 0 || expected[1] != 0) {
        out << "opening balances before record 1: bank 1 " << DecimalFromMicros(expected[0]) << ", bank 2 "
            << DecimalFromMicros(expected[1]) << '\n';
      }
    }
    unsound_run.Add(entry);
    if (entry.problems != 0) ++unsound;
    // Without a sound amount there is nothing to carry; the next records
    // are compared with the balances as they stood before this one. The
    // balances of a record that cannot be read soundly are not compared.
    if (!entry.amount) continue;
    bool differs = false;
    for (int bank = 1; bank <= 2; ++bank) {
      const auto b = static_cast<size_t>(bank - 1);
      if (lost[b]) continue;
      long long& running = expected[b];
      if (__builtin_add_overflow(running, BalanceEffect(entry, bank), &running)) {
        // Only a damaged book gets here: thousands of amounts near the limit.
        out << "record " << n << ": bank " << bank
            << " running balance out of range; not compared from here on\n";
        lost[b] = true;
        ++unsound;
        continue;
      }
      const auto& stored = entry.balance[b];
      if (entry.problems == 0 && *stored != running) {
        out << "record " << n << ": bank " << bank << " balance expected " << DecimalFromMicros(running)
            << ", stored " << DecimalFromMicros(*stored) << '\n';
        differs = true;
      }
    }
    if (differs) ++differing;
  }
  unsound_run.Finish();
  if (book.LastRecordUnused()) {
    out << "record " << book.WholeRecords() << ": not in use (month 0), not counted\n";
  }
  if (book.TrailingBytes() > 0) {
    out << "after record " << book.WholeRecords() << ": a partial record of " << book.TrailingBytes()
        << (book.TrailingBytes() == 1 ? " byte" : " bytes") << '\n';
    ++unsound;
  }

  if (differing == 0 && unsound == 0) {
    out << "consistent: every stored balance agrees\n";
    return 0;
  }
  out << "not consistent:";
  if (differing > 0) {
    out << ' ' << differing << (differing == 1 ? " record has" : " records have")
        << " a stored balance that differs";
  }
  if (differing > 0 && unsound > 0) out << ',';
  if (unsound > 0) {
    out << ' ' << unsound << (unsound == 1 ? " record cannot" : " records cannot") << " be read soundly";
  }
  out << '\n';
  return 1;
}

}  // namespace tb::books
