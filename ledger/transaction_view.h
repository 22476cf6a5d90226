// The view of saved transactions, and their correction.
#pragma once

#include "ledger/ledger.h"

namespace tb {

// Sub menu B: asks for a record number, shows it, then its options.
void view_transactions(Ledger& ledger);
// Clears the screen and draws current_transaction on rows 1-7.
void show_transaction(Ledger& ledger);
// The options prompt and its dispatch; returns when the user goes back to
// the transaction sub menu. Stepping A/B is a loop, not a nested call.
void view_options(Ledger& ledger);
// The record on paper in the layout of show_transaction.
void print_transaction(Ledger& ledger);
void correct_transaction(Ledger& ledger);

}  // namespace tb
