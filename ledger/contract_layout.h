// CONTRACT: 118-byte records, record n is contractor n. The ledger keeps
// the file (and writes total_paid); the launcher and the books tool read it
// through this one layout.
#pragma once

#include <array>

#include "console/record.h"

namespace tb::contract_layout {
inline constexpr Field name{"name", 0, 30, Encoding::kText};
inline constexpr Field street{"street", 30, 30, Encoding::kText};
inline constexpr Field city_state_zip{"city_state_zip", 60, 30, Encoding::kText};
inline constexpr Field id_number{"id_number", 90, 20, Encoding::kText};
inline constexpr Field total_paid{"total_paid", 110, 8, Encoding::kDouble};
inline constexpr int kLength = 118;
inline constexpr std::array kFields{name, street, city_state_zip, id_number, total_paid};
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace tb::contract_layout
