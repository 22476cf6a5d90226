// The entry screen: new checks, deposits and non-bank transactions.
#pragma once

#include <optional>
#include <string_view>

#include "ledger/ledger.h"

namespace tb {

// Sub menu A: transactions typed one after another, until an empty
// description or an abort.
void enter_transactions(Ledger& ledger);

// The item steps; each clears the prompt rows, asks, stores the answer in
// current_transaction and shows it on its row. A text item returns the text
// as typed (empty for Enter alone).
std::string ask_description(Ledger& ledger, std::optional<std::string_view> initial_text = std::nullopt);
std::string ask_payee(Ledger& ledger, std::optional<std::string_view> initial_text = std::nullopt);
void ask_amount(Ledger& ledger);
void ask_class(Ledger& ledger);
void ask_bank(Ledger& ledger);
void ask_check_number(Ledger& ledger);
void ask_contractor(Ledger& ledger);
// Row 5, and the balances after reset to balance_before.
void show_bank_line(Ledger& ledger);
// Row 6, with the balances after worked out.
void show_check_line(Ledger& ledger);

}  // namespace tb
