// The launcher suite's accounts: 40-byte records, record n is account n.
// Only the name means anything to the launcher.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "storage/record.h"

namespace tb {

inline constexpr std::string_view kAccountsFileName = "accounts";

namespace accounts_layout {
inline constexpr Field name{"name", 0, 12, Encoding::kText};
inline constexpr Field other_1{"other_1", 12, 8, Encoding::kDouble};
inline constexpr Field other_2{"other_2", 20, 8, Encoding::kDouble};
inline constexpr Field other_3{"other_3", 28, 8, Encoding::kDouble};
inline constexpr Field other_4{"other_4", 36, 4, Encoding::kSingle};
inline constexpr int kLength = 40;
inline constexpr std::array kFields{name, other_1, other_2, other_3, other_4};
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace accounts_layout

// Account numbers are bytes: 1..255.
inline constexpr int kMaxAccounts = 255;

// The name, padded as stored.
std::string decode_account_name(const Record& record);
void encode_account_name(std::string_view name, Record& record);

}  // namespace tb
