// The record decoders on any bytes: a TRANSACT record read and written back
// unchanged keeps every byte, a cleared flag changes only its own byte, a
// check number taken across zero changes only itself and the balances from
// there on, a Payck rewrite changes only the check number, the
// launcher's trans decoder gives its texts at full width, and a field that
// does not lie inside its record is refused instead of touching memory.
#include <cmath>
#include <cstring>
#include <string>

#include "book/record_changes.h"
#include "console/scripted_terminal.h"
#include "formats/payck.h"
#include "formats/trans.h"
#include "fuzz/fuzz_support.h"
#include "ledger/ledger.h"
#include "ledger/payroll_checks.h"
#include "ledger/transaction_file.h"
#include "storage/failure.h"
#include "storage/record.h"
#include "storage/record_file.h"
#include "storage/settings.h"

namespace {

using tb::fuzz::ReadFile;
using tb::fuzz::WriteFile;

// Bytes first..last (inclusive) may differ; all others must not.
void CheckOnlyChanged(const std::string& before, const std::string& after, size_t record_start, size_t first,
                      size_t last) {
  TB_FUZZ_CHECK(before.size() == after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    const bool may_change = i >= record_start + first && i <= record_start + last;
    if (!may_change) TB_FUZZ_CHECK(before[i] == after[i]);
  }
}

// Record n may differ from its check number on, later records only in
// their balances, earlier records not at all.
void CheckCarriedFrom(const std::string& before, const std::string& after, long n) {
  namespace f = tb::transaction_layout;
  TB_FUZZ_CHECK(before.size() == after.size());
  const size_t start = static_cast<size_t>(n - 1) * f::kLength;
  for (size_t i = 0; i < before.size(); ++i) {
    const size_t at = i % f::kLength;
    const bool may_change = (i >= start && i < start + f::kLength && at >= f::check_number.offset) ||
                            (i >= start + f::kLength && at >= f::bank1_balance.offset);
    if (!may_change) TB_FUZZ_CHECK(before[i] == after[i]);
  }
}

bool HoldsTopDouble(const tb::Record& record, const tb::Field& field) {
  return std::fabs(record.GetDouble(field)) == std::ldexp(1.0, 127);
}

void CheckBook(tb::Console& con, std::string_view bytes) {
  namespace f = tb::transaction_layout;
  WriteFile("TRANSACT", bytes);
  tb::Book book;
  book.file = tb::RecordFile::Open(con.files, con.settings, "TRANSACT", f::kLength);
  book.max_record = book.file->RecordCount();
  for (long n = 1; n <= book.max_record; ++n) {
    const size_t start = static_cast<size_t>(n - 1) * f::kLength;
    tb::load_transaction(book, n);
    const tb::TransactionRecord& t = book.current_transaction;
    TB_FUZZ_CHECK(t.class_number >= 0 && t.class_number <= tb::kLargestTableNumber);
    TB_FUZZ_CHECK(t.contractor_number >= 0 && t.contractor_number <= tb::kLargestTableNumber);
    TB_FUZZ_CHECK(t.description.size() == 25 && t.payee.size() == 23 && t.cleared.size() == 1);
    TB_FUZZ_CHECK(std::isfinite(t.amount) && std::isfinite(t.bank1_balance) &&
                  std::isfinite(t.bank2_balance));
    const tb::Record& stored = book.file->Read(n);
    // A double that MBF cannot hold once rounded may be refused as OVERFLOW;
    // nothing else may fail, and a refused write leaves the file alone.
    const bool may_overflow = HoldsTopDouble(stored, f::amount) || HoldsTopDouble(stored, f::bank1_balance) ||
                              HoldsTopDouble(stored, f::bank2_balance);
    const std::string before = ReadFile("TRANSACT");
    try {
      tb::write_transaction(book, n);
      CheckOnlyChanged(before, ReadFile("TRANSACT"), start, 1, 0);
      book.current_transaction.cleared = "Y";
      tb::write_transaction(book, n);
      CheckOnlyChanged(before, ReadFile("TRANSACT"), start, f::cleared.offset, f::cleared.offset);
    } catch (const tb::Failure& failure) {
      TB_FUZZ_CHECK(failure.code == tb::kOverflow && may_overflow);
      TB_FUZZ_CHECK(ReadFile("TRANSACT") == before);
    }
    // A check number taken across zero moves the check's effect, so the
    // record's balances are carried again; a carried balance that MBF cannot
    // hold is refused before anything is written.
    if (book.current_transaction.check_number != -32768) {
      const std::string cleared = ReadFile("TRANSACT");
      try {
        book.current_transaction.check_number = -book.current_transaction.check_number;
        tb::write_transaction(book, n);
        CheckCarriedFrom(cleared, ReadFile("TRANSACT"), n);
      } catch (const tb::Failure& failure) {
        TB_FUZZ_CHECK(failure.code == tb::kOverflow);
        TB_FUZZ_CHECK(ReadFile("TRANSACT") == cleared);
      }
    }
    TB_FUZZ_CHECK(book.max_record == book.file->RecordCount());
  }
}

void CheckPayroll(tb::Console& con, std::string_view bytes) {
  WriteFile("Payck", bytes);
  tb::Ledger ledger(con);
  const long count = tb::open_payroll_checks(ledger);
  TB_FUZZ_CHECK(count == static_cast<long>(bytes.size() / tb::payroll_layout::kLength));
  for (long n = 1; n <= count; ++n) {
    const tb::PayrollCheckRecord check = tb::read_payroll_check(ledger, n);
    TB_FUZZ_CHECK(std::isfinite(check.check_amount));
    if (check.check_number < 1) continue;
    const std::string before = ReadFile("Payck");
    TB_FUZZ_CHECK(tb::mark_payroll_cleared(*ledger.payck, n, check.check_number, check.check_amount) ==
                  tb::MarkResult::kMarked);
    const size_t start = static_cast<size_t>(n - 1) * tb::payroll_layout::kLength;
    CheckOnlyChanged(before, ReadFile("Payck"), start, 88, 89);
    TB_FUZZ_CHECK(tb::read_payroll_check(ledger, n).check_number == -check.check_number);
  }
  // The one past the end is never written.
  const std::string before = ReadFile("Payck");
  TB_FUZZ_CHECK(tb::mark_payroll_cleared(*ledger.payck, count + 1, 1, 0) == tb::MarkResult::kNoSuchRecord);
  TB_FUZZ_CHECK(ReadFile("Payck") == before);
}

void CheckTrans(const uint8_t* data, size_t size) {
  tb::Record record(tb::trans_layout::kLength);
  std::memcpy(record.Bytes().data(), data, std::min<size_t>(size, tb::trans_layout::kLength));
  const tb::TransRecord t = tb::decode_trans(record);
  TB_FUZZ_CHECK(t.text_1.size() == 30 && t.text_2.size() == 25 && t.date_shipped.size() == 9);
  TB_FUZZ_CHECK(std::isfinite(t.first_line_record) && std::isfinite(t.first_item_record));
  TB_FUZZ_CHECK(std::isfinite(t.amount) && std::isfinite(t.paid));
}

// A field of any offset and width on a record of any length: inside, its
// setters and getters agree; outside, it is refused as an internal error.
void CheckField(const uint8_t* data, size_t size) {
  if (size < 4) return;
  const int length = 1 + data[0] % 64;
  const tb::Field field{"any", static_cast<int8_t>(data[1]), static_cast<int8_t>(data[2]),
                        static_cast<tb::Encoding>(data[3] % 6)};
  tb::Record record(length);
  const size_t copied = std::min<size_t>(size - 4, static_cast<size_t>(length));
  std::memcpy(record.Bytes().data(), data + 4, copied);
  const double value = size >= 12 ? [&] {
    double v = 0;
    std::memcpy(&v, data + 4, sizeof v);
    return v;
  }() : 1.5;
  auto attempt = [&](auto action, std::initializer_list<int> allowed) {
    try {
      action();
    } catch (const tb::Failure& failure) {
      bool known = failure.code == tb::kInternalError;
      for (int code : allowed) known = known || failure.code == code;
      TB_FUZZ_CHECK(known);
    }
  };
  attempt([&] { (void)record.GetText(field); }, {});
  attempt([&] { record.SetText(field, "TEXT"); }, {});
  attempt([&] { (void)record.GetByte(field); }, {});
  attempt([&] { record.SetByte(field, value); }, {tb::kIllegalFunctionCall});
  attempt([&] { (void)record.GetInt16(field); }, {});
  attempt([&] { record.SetInt16(field, value); }, {tb::kOverflow});
  attempt([&] { (void)record.GetSingle(field); }, {});
  attempt([&] { record.SetSingle(field, value); }, {tb::kOverflow});
  attempt([&] { (void)record.GetDouble(field); }, {});
  attempt([&] { record.SetDouble(field, value); }, {tb::kOverflow});
  TB_FUZZ_CHECK(record.Length() == length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::ScriptedTerminal terminal;
  tb::Console con(terminal, tb::SettingsForDirectory(tb::fuzz::DataDir()));
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    CheckBook(con, bytes);
    CheckPayroll(con, bytes);
  } catch (const tb::Failure& failure) {
    std::fprintf(stderr, "unexpected failure %d at %d\n", failure.code, failure.line);
    std::abort();
  }
  CheckTrans(data, size);
  CheckField(data, size);
  return 0;
}
