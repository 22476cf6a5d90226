// The text tables' file names as the suite gives them, each written once
// like the record files' in the catalogue.
#pragma once

#include <array>
#include <string_view>

namespace tb {

inline constexpr std::string_view kClassFile = "CLASS";
inline constexpr std::string_view kBankFile = "BANK";
inline constexpr std::string_view kScreenFile = "SCREEN";
inline constexpr std::string_view kCompanyFile = "company";

// The four tables a company's folder holds.
inline constexpr std::array<std::string_view, 4> kTextTableFiles{kClassFile, kBankFile, kScreenFile,
                                                                 kCompanyFile};

}  // namespace tb
