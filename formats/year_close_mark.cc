/*
 * Turns an ordered list of renames into the mark's text and back. Decoding is all or nothing: the
 * text must be complete from first line to last and every name plain, so a mark cut short never
 * yields part of a list. Encoding writes names as given, so callers pass plain ones.
 */
#include "formats/year_close_mark.h"

namespace tb {
namespace {

constexpr std::string_view kFirstLine = "close";
constexpr std::string_view kLastLine = "end";
// A mark names a handful of files; anything longer is no mark.
constexpr size_t kMostRenames = 64;

}  // namespace

bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    // A slash would lead out of the folder, a comma would move the FROM,TO split, and a line end
    // would break the line in two.
    if (c == '/' || c == ',' || c == '\r' || c == '\n' || c == '\0') return false;
  }
  return true;
}

std::string encode_year_close_mark(const std::vector<YearCloseRename>& renames) {
  std::string text = std::string(kFirstLine) + "\r\n";
  for (const YearCloseRename& rename : renames) text += rename.from + "," + rename.to + "\r\n";
  return text + std::string(kLastLine) + "\r\n";
}

std::optional<std::vector<YearCloseRename>> decode_year_close_mark(std::span<const uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) return std::nullopt;  // cut short
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  // The size is tested first because front and back need a line to look at; empty input stops
  // here.
  if (lines.size() < 2 || lines.front() != kFirstLine || lines.back() != kLastLine) return std::nullopt;
  if (lines.size() - 2 > kMostRenames) return std::nullopt;
  std::vector<YearCloseRename> renames;
  for (size_t n = 1; n + 1 < lines.size(); ++n) {
    // Splits at the first comma: "A,B,C" gives "A" and "B,C", and the second is then refused for
    // its comma.
    const size_t comma = lines[n].find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    YearCloseRename rename{std::string(lines[n].substr(0, comma)), std::string(lines[n].substr(comma + 1))};
    if (!is_plain_file_name(rename.from) || !is_plain_file_name(rename.to)) return std::nullopt;
    renames.push_back(std::move(rename));
  }
  return renames;
}

}  // namespace tb
