#include "ledger/payroll_checks.h"

#include "storage/failure.h"

namespace tb {
namespace {

RecordFile& open_file(Ledger& ledger, SourceLocation where = SourceLocation::current()) {
  if (!ledger.payck || !ledger.payck->IsOpen()) Fail(kBadFileNumber, where);
  return *ledger.payck;
}

}  // namespace

long open_payroll_checks(Ledger& ledger) {
  ledger.payck.reset();
  ledger.payck = RecordFile::Open(ledger.con.files, ledger.con.settings, kPayrollChecksFileName,
                                  payroll_layout::kLength);
  return ledger.payck->RecordCount();
}

PayrollCheckRecord read_payroll_check(Ledger& ledger, long n) {
  return decode_payroll_check(open_file(ledger).Read(n));
}

void write_payroll_check_number(Ledger& ledger, long n, int check_number) {
  RecordFile& file = open_file(ledger);
  FileLock lock(file, LockKind::kExclusive);
  // A rewrite past the end would append a record the payroll program
  // never wrote.
  if (n > file.RecordCount()) Fail(kBadRecordNumber);
  // The buffer is filled from the file itself, so the write puts back
  // every byte as it was except the two of the check number.
  Record& record = file.Read(n);
  record.SetInt16(payroll_layout::check_number, check_number);
  file.Write(n);
  file.Sync();
}

}  // namespace tb
