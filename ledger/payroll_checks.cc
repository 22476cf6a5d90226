#include "ledger/payroll_checks.h"

#include "console/failure.h"

namespace tb {
namespace {

RecordFile& open_file(Ledger& ledger, SourceLocation where = SourceLocation::current()) {
  if (!ledger.payck || !ledger.payck->IsOpen()) Fail(kBadFileNumber, where);
  return *ledger.payck;
}

}  // namespace

long open_payroll_checks(Ledger& ledger) {
  ledger.payck.reset();
  ledger.payck = RecordFile::Open(ledger.con.files, ledger.con.settings, "Payck", payroll_layout::kLength);
  return ledger.payck->RecordCount();
}

PayrollCheckRecord read_payroll_check(Ledger& ledger, long n) {
  namespace f = payroll_layout;
  const Record& record = open_file(ledger).Read(n);
  PayrollCheckRecord check;
  check.month = record.GetByte(f::month);
  check.day = record.GetByte(f::day);
  check.check_amount = record.GetDouble(f::check_amount);
  check.check_number = record.GetInt16(f::check_number);
  return check;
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
