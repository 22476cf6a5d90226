#include "formats/text_table_writer.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "storage/failure.h"
#include "storage/record_file.h"

namespace tb {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool NeedsQuotes(std::string_view text) {
  return text.empty() || text.find(',') != std::string_view::npos || text.front() == ' ' ||
         text.back() == ' ';
}

std::string Item(std::string_view text) {
  if (!NeedsQuotes(text)) return std::string(text);
  return "\"" + std::string(text) + "\"";
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file that takes the table's place: beside it, so that the rename
// stays in one folder.
std::string NewFileName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, start) + "." + path.substr(start) + ".new";
}

}  // namespace

std::optional<std::string> TextItemProblem(std::string_view text, size_t limit) {
  for (char c : text) {
    if (c == '"') return "a double quote, which the tables cannot hold";
    if (static_cast<unsigned char>(c) < 32) return "a control character or line end";
  }
  if (text.size() > limit) return "more than " + std::to_string(limit) + " characters";
  return std::nullopt;
}

std::string TableNumber(double value) {
  if (!std::isfinite(value)) return "0";
  if (value == 0) return "0";  // also -0
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return "0";
  return std::string(text, result.ptr);
}

std::string EncodeClassTable(std::span<const ClassRow> classes) {
  std::string bytes = std::to_string(classes.size()) + std::string(kLineEnd);
  for (const ClassRow& row : classes) {
    bytes += Item(row.name) + "," + std::to_string(row.type) + "," + TableNumber(row.extra);
    bytes += kLineEnd;
  }
  return bytes;
}

std::string EncodeBankTable(std::span<const BankRow> banks) {
  std::string bytes = std::to_string(banks.size()) + std::string(kLineEnd);
  for (const BankRow& row : banks) {
    bytes += Item(row.name) + "," + TableNumber(row.number_1) + "," + TableNumber(row.number_2);
    bytes += kLineEnd;
  }
  return bytes;
}

std::string EncodeClassMenu(const ClassMenuRows& lines) {
  // Each line is one item: quoted always, so that its leading blanks, its
  // commas and an empty line all read back.
  std::string bytes;
  for (const std::string& line : lines) bytes += Quoted(line) + std::string(kLineEnd);
  return bytes;
}

std::string EncodeCompany(const CompanyLines& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Item(line) + std::string(kLineEnd);
  return bytes;
}

void WriteTextTable(const FileAccess& access, const Settings& settings, std::string_view name,
                    std::string_view bytes, SourceLocation where) {
  FileSystem& files = *access.system;
  const std::string path = HostPath(settings, name, where);
  const std::string fresh = NewFileName(path);
  int fd = -1;
  bool created = false;
  if (int error = files.Open(fresh, OpenMode::kReadWrite, fd, created); error != 0) {
    Fail(CodeForErrno(error, /*writing=*/true), where);
  }
  const auto fail_closing = [&](int error) {
    files.Close(fd);
    Fail(CodeForErrno(error, /*writing=*/true), where);
  };
  FileInfo info;
  if (int error = files.Stat(fd, info); error != 0) fail_closing(error);
  if (!info.regular) {
    files.Close(fd);
    Fail(kPathFileAccessError, where);
  }
  // A new file left by a write that was cut short is started afresh.
  if (info.size > 0) {
    if (int error = files.Truncate(fd, 0); error != 0) fail_closing(error);
  }
  size_t done = 0;
  const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (int error = files.WriteAt(fd, 0, data, done); error != 0) fail_closing(error);
  if (int error = files.Sync(fd); error != 0) fail_closing(error);
  files.Close(fd);
  if (int error = files.Rename(fresh, path); error != 0) Fail(CodeForErrno(error, /*writing=*/true), where);
  if (int error = files.SyncDirectory(FolderOf(path)); error != 0) {
    Fail(CodeForErrno(error, /*writing=*/true), where);
  }
}

}  // namespace tb
