// .TRANSACT.carry, the mark a change of TRANSACT leaves beside it while it
// writes the running balances of the later records again: which record the
// carry starts at, whose balances it carries and from what. It is on
// stable storage before the first record is written and taken away once
// the records are, so that a carry cut short by a power cut or a kill is
// found and finished by the next change of the book.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/transact.h"
#include "storage/record.h"

namespace tb {

inline constexpr std::string_view kBalanceCarryFileName = ".TRANSACT.carry";

namespace balance_carry_layout {
// A record number, whole and from 1.
inline constexpr Field first_record{"first_record", 0, 8, Encoding::kDouble};
// 1 bank 1, 2 bank 2, 3 both.
inline constexpr Field banks{"banks", 8, 1, Encoding::kByte};
// The balances before first_record, from which the carry starts.
inline constexpr Field bank1_before{"bank1_before", 9, 8, Encoding::kDouble};
inline constexpr Field bank2_before{"bank2_before", 17, 8, Encoding::kDouble};
inline constexpr int kLength = 25;
inline constexpr std::array kFields{first_record, banks, bank1_before, bank2_before};
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace balance_carry_layout

// Banks 1 and 2: carried or not.
using CarryBanks = std::array<bool, 2>;

struct BalanceCarry {
  long first_record = 0;
  CarryBanks banks{};
  BankBalances before{};
};

// The mark's bytes.
Record encode_balance_carry(const BalanceCarry& carry);
// The mark the bytes hold, or none when they are no sound mark (short,
// zeros, a record number that is no record's): such a mark was cut before
// it was synced, so no record was written after it.
std::optional<BalanceCarry> decode_balance_carry(std::span<const uint8_t> bytes);

// The mark's host path beside the book's.
std::string balance_carry_path(std::string_view transact_path);

}  // namespace tb
