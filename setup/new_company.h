// The walk-through of a new company, in a folder without one.
#pragma once

#include "console/console.h"

namespace tb {

// None of the company's text tables (CLASS, BANK, SCREEN, company) is here.
bool folder_has_no_company(Console& con);
// Asks for everything, writes the tables and the opening balances, and
// says what it wrote and how to start the ledger.
void new_company(Console& con);

}  // namespace tb
