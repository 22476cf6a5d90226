/*
 * Keeps Payck open in ledger.payck between calls, so open_payroll_checks must run before any read.
 */
#include "ledger/payroll_checks.h"

#include "storage/failure.h"

namespace tb {
namespace {

RecordFile& open_file(Ledger& ledger, SourceLocation where = SourceLocation::current()) {
  // Also reached after close_all has emptied payck.
  if (!ledger.payck || !ledger.payck->IsOpen()) Fail(kBadFileNumber, where);
  return *ledger.payck;
}

}  // namespace

long open_payroll_checks(Ledger& ledger) {
  // The earlier handle goes first, so if Open throws, payck is left empty, not stale.
  ledger.payck.reset();
  ledger.payck = RecordFile::Open(ledger.con.files, ledger.con.settings, kPayrollChecksFileName,
                                  payroll_layout::kLength);
  return ledger.payck->RecordCount();
}

PayrollCheckRecord read_payroll_check(Ledger& ledger, long n) {
  return decode_payroll_check(open_file(ledger).Read(n));
}

}  // namespace tb
