// The launcher suite's arap: 253-byte records, record n is AR/AP account n; kind 0 = not in use.
// Only kind and name mean anything to the launcher.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "storage/record.h"

namespace tb {

inline constexpr std::string_view kArApFileName = "arap";

namespace arap_layout {
inline constexpr Field kind{"kind", 0, 1, Encoding::kByte};
inline constexpr Field name{"name", 1, 25, Encoding::kText};
inline constexpr Field other_3{"other_3", 26, 8, Encoding::kDouble};
inline constexpr Field other_4{"other_4", 34, 25, Encoding::kText};
inline constexpr Field other_5{"other_5", 59, 25, Encoding::kText};
inline constexpr Field other_6{"other_6", 84, 25, Encoding::kText};
inline constexpr Field other_7{"other_7", 109, 25, Encoding::kText};
inline constexpr Field other_8{"other_8", 134, 25, Encoding::kText};
inline constexpr Field other_9{"other_9", 159, 14, Encoding::kText};
inline constexpr Field other_10{"other_10", 173, 8, Encoding::kDouble};
inline constexpr Field other_11{"other_11", 181, 8, Encoding::kDouble};
inline constexpr Field other_12{"other_12", 189, 8, Encoding::kDouble};
inline constexpr Field other_13{"other_13", 197, 15, Encoding::kText};
inline constexpr Field other_14{"other_14", 212, 8, Encoding::kDouble};
inline constexpr Field other_15{"other_15", 220, 8, Encoding::kDouble};
inline constexpr Field other_16{"other_16", 228, 8, Encoding::kDouble};
inline constexpr Field other_17{"other_17", 236, 8, Encoding::kDouble};
inline constexpr Field other_18{"other_18", 244, 4, Encoding::kSingle};
inline constexpr Field other_19{"other_19", 248, 1, Encoding::kByte};
inline constexpr Field other_20{"other_20", 249, 4, Encoding::kSingle};
inline constexpr int kLength = 253;
inline constexpr std::array kFields{kind,     name,     other_3,  other_4,  other_5,  other_6,  other_7,
                                    other_8,  other_9,  other_10, other_11, other_12, other_13, other_14,
                                    other_15, other_16, other_17, other_18, other_19, other_20};
static_assert(LayoutIsSound(kFields, kLength));
}  // namespace arap_layout

struct ArApAccount {
  int kind = 0;  // 1 receivable, 2 payable, 0 not in use
  std::string name;
};
ArApAccount decode_arap(const Record& record);
// Kind and name; the other fields are left as the record holds them.
void encode_arap(const ArApAccount& account, Record& record);

}  // namespace tb
