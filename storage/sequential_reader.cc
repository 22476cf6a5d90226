#include "storage/sequential_reader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>

#include "storage/failure.h"
#include "storage/file_system.h"
#include "storage/record_file.h"

namespace tb {
namespace {

constexpr char kEndOfFileMark = 26;  // Ctrl-Z, where DOS text files may end

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The decimal number at the start of `text` (optional sign, digits, optional
// point and digits); 0 when it does not start with one or does not fit a
// double. Parsed without the locale, so the point is always ".".
double LeadingNumber(std::string_view text) {
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  const size_t start = at;
  size_t digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at, ++digits;
  }
  if (digits == 0) return 0;
  // from_chars wants a digit before the point and none of the sign.
  std::string number = "0" + std::string(text.substr(start, at - start));
  if (number.back() == '.') number.pop_back();  // "12." reads as 12
  double value = 0;
  auto result =
      std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
  if (result.ec != std::errc() || !std::isfinite(value) || value == 0) return 0;
  return negative ? -value : value;
}

}  // namespace

SequentialReader SequentialReader::Open(const FileAccess& access, const Settings& settings,
                                        std::string_view name, SourceLocation where) {
  std::string path = HostPath(settings, name, where);
  FileSystem& files = *access.system;
  int fd = -1;
  bool created = false;
  // Opened without waiting: a pipe with no writer must not hang the program.
  if (int error = files.Open(path, OpenMode::kReadOnly, fd, created); error != 0) {
    Fail(error == ENXIO ? kPathFileAccessError : CodeForErrno(error, /*writing=*/false), where);
  }
  FileInfo info;
  if (files.Stat(fd, info) != 0 || !info.regular) {
    files.Close(fd);
    Fail(kPathFileAccessError, where);
  }
  // Only the first kMaxTextFileBytes count; these files are a few lines long,
  // and a huge one must not take the memory with it.
  std::string contents;
  contents.resize(
      static_cast<size_t>(std::min<long long>(info.size, static_cast<long long>(kMaxTextFileBytes))));
  size_t got = 0;
  const int error = files.ReadAt(
      fd, 0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(contents.data()), contents.size()), got);
  files.Close(fd);
  if (error != 0) Fail(CodeForErrno(error, /*writing=*/false), where);
  contents.resize(got);
  if (size_t mark = contents.find(kEndOfFileMark); mark != std::string::npos) contents.resize(mark);
  return SequentialReader(std::move(contents));
}

void SequentialReader::StartItem(SourceLocation where) {
  while (pos_ < contents_.size() && (contents_[pos_] == ' ' || IsLineEnd(contents_[pos_]))) ++pos_;
  if (pos_ >= contents_.size()) Fail(kInputPastEnd, where);
}

void SequentialReader::EndItem() {
  while (pos_ < contents_.size() && contents_[pos_] == ' ') ++pos_;
  if (pos_ >= contents_.size()) return;
  const char end = contents_[pos_];
  if (end != ',' && !IsLineEnd(end)) return;
  ++pos_;
  // A CR LF pair is one line end.
  if (end == '\r' && pos_ < contents_.size() && contents_[pos_] == '\n') ++pos_;
}

double SequentialReader::ReadNumber(SourceLocation where) {
  StartItem(where);
  const size_t start = pos_;
  while (pos_ < contents_.size() && contents_[pos_] != ',' && contents_[pos_] != ' ' &&
         !IsLineEnd(contents_[pos_])) {
    ++pos_;
  }
  const double value = LeadingNumber(std::string_view(contents_).substr(start, pos_ - start));
  EndItem();
  return value;
}

std::string SequentialReader::ReadString(SourceLocation where) {
  StartItem(where);
  std::string text;
  if (contents_[pos_] == '"') {
    // A quoted text ends at its closing quote; one never closed ends with
    // its line, so that it cannot swallow the rest of the file.
    ++pos_;
    const size_t start = pos_;
    while (pos_ < contents_.size() && contents_[pos_] != '"' && !IsLineEnd(contents_[pos_])) ++pos_;
    text = contents_.substr(start, pos_ - start);
    if (pos_ < contents_.size() && contents_[pos_] == '"') ++pos_;
    // Anything between the closing quote and the separator is not part of
    // any item.
    while (pos_ < contents_.size() && contents_[pos_] != ',' && !IsLineEnd(contents_[pos_])) ++pos_;
  } else {
    const size_t start = pos_;
    while (pos_ < contents_.size() && contents_[pos_] != ',' && !IsLineEnd(contents_[pos_])) ++pos_;
    text = contents_.substr(start, pos_ - start);
    // Blanks before the separator are not part of an unquoted text.
    while (!text.empty() && text.back() == ' ') text.pop_back();
  }
  if (text.size() > kMaxTextItem) text.resize(kMaxTextItem);
  EndItem();
  return text;
}

}  // namespace tb
