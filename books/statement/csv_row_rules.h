// The rows of a downloaded CSV statement that are not bank lines, told by
// rule rather than by a count of lines that changes from month to month:
// titles and notes, the totals and balances banks add above and below the
// lines, and the lines not yet booked.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb::books {

// A total or balance row's text ("Total", "Ending balance", "Saldo",
// "Solde", "Totaal"): the start of its first cell.
bool IsSummaryText(std::string_view cell);

// A title or status of lines not yet booked ("Pending", "Vorgemerkt",
// "In behandeling", "En attente"), or one of the profile's own words.
bool IsPendingText(std::string_view cell, const std::vector<std::string>& words);
// A short status cell of a line not yet booked ("Pending", "Umsatz
// vorgemerkt").
bool IsPendingStatus(std::string_view cell, const std::vector<std::string>& words);

// Money out or in by an indicator cell: the profile's two texts, or else
// the common pairs (Af/Bij, DR/CR, D/C, Debit/Credit, S/H). Nothing for a
// text that is neither.
std::optional<bool> IndicatesDebit(std::string_view cell, const std::string& debit,
                                   const std::string& credit);

// The month of a name or its abbreviation in English, German, Dutch or
// French (case aside; "Dec", "Dez", "mrt", "févr"); 0 for none or more
// than one.
int MonthOfName(std::string_view name);

}  // namespace tb::books
