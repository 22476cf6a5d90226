// .TRANSACT.close, the mark a year's close leaves in the company folder
// once every file of both books is on stable storage under a name of its
// own: the renames that remain to put them in place, in order. Text, CR LF
// lines: "close", then one "FROM,TO" line per rename (names in the company
// folder), then "end". A run that finds the mark makes the renames whose
// FROM is still there, then takes the mark away.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

inline constexpr std::string_view kYearCloseMarkFileName = ".TRANSACT.close";
// Every file and folder a close makes under a name of its own starts so.
inline constexpr std::string_view kYearCloseTemporaryPrefix = ".closing.";

struct YearCloseRename {
  std::string from;
  std::string to;
  bool operator==(const YearCloseRename&) const = default;
};

std::string encode_year_close_mark(const std::vector<YearCloseRename>& renames);
// The renames, or nothing when the bytes are no whole mark or name
// anything but a plain name of the folder.
std::optional<std::vector<YearCloseRename>> decode_year_close_mark(std::span<const uint8_t> bytes);

// A name the mark may hold: not empty, no folder part, no comma.
bool is_plain_file_name(std::string_view name);

}  // namespace tb
