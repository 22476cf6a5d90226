// The ledger's main menu and exit confirmation.
#pragma once

#include "ledger/ledger.h"

namespace tb {

// Closes all files, draws the menu and runs the chosen function, until the
// user confirms the exit. Every function returns here.
void main_menu(Ledger& ledger);

}  // namespace tb
