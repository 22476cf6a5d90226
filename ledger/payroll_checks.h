// The ledger's use of Payck (formats/payck.h): it reads the checks; a
// check is marked cleared by book/record_changes.h, which rewrites only its
// check number.
#pragma once

#include "formats/payck.h"
#include "ledger/ledger.h"
#include "storage/record_file.h"

namespace tb {

// Opens Payck in the data directory of the default drive into ledger.payck
// (created empty when missing) and returns its record count.
long open_payroll_checks(Ledger& ledger);
// Reads record n (from 1) of the open Payck.
PayrollCheckRecord read_payroll_check(Ledger& ledger, long n);

}  // namespace tb
