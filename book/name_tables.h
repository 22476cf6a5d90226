// The names a transaction's numbers stand for: contractors (CONTRACT),
// banks (BANK) and classes (CLASS), as the ledger and the books tool show
// them.
#pragma once

#include "formats/bank_file.h"
#include "formats/class_file.h"
#include "formats/contract.h"

namespace tb {

struct NameTables : ContractorNames, BankTable, ClassTable {};

}  // namespace tb
