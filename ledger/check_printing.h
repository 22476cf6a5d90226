// Printing a check on the pre-printed forms, the amount in figures and words.
#pragma once

#include <string>

#include "console/print_target.h"
#include "ledger/ledger.h"

namespace tb {

// The dialogue and the 42-line form for current_transaction. Returns true
// when a check was printed (the view then shows the record again).
bool print_check(Ledger& ledger);

// The words line of an amount ("----" ... "Cents----") and its end of line.
void amount_in_words(PrintTarget& out, double amount);
// The words for 0..99, without ending the line.
void words_below_hundred(PrintTarget& out, int n);

}  // namespace tb
