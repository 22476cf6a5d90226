#include "books/book_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "console/contract_layout.h"
#include "console/cp437.h"
#include "console/failure.h"
#include "console/record_file.h"
#include "console/sequential_reader.h"

namespace tb::books {
namespace {

constexpr size_t kBlockBytes = 64 * 1024;

std::string EnvOr(const char* name, std::string fallback) {
  const char* value = std::getenv(name);
  return (value != nullptr && *value != '\0') ? std::string(value) : fallback;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}


}  // namespace

Settings SettingsForBooks(std::string_view dir) {
  Settings settings = SettingsForDirectory(dir);
  settings.drive_b = EnvOr("TALLYBOOK_DRIVE_B", settings.drive_b);
  settings.drive_c = EnvOr("TALLYBOOK_DRIVE_C", settings.drive_c);
  return settings;
}

std::string DataFilePath(const Settings& settings, std::string_view name, SourceLocation where) {
  if (name.find('/') != std::string_view::npos) return std::string(name);
  return HostPath(settings, name, where);
}

RecordReader::RecordReader(int fd, long long size, int record_length)
    : fd_(fd), size_(size), record_length_(record_length), record_(record_length) {}

RecordReader::RecordReader(RecordReader&& other) noexcept
    : fd_(other.fd_),
      size_(other.size_),
      record_length_(other.record_length_),
      record_(std::move(other.record_)),
      block_(std::move(other.block_)),
      block_start_(other.block_start_) {
  other.fd_ = -1;
}

RecordReader::~RecordReader() {
  if (fd_ >= 0) ::close(fd_);
}

RecordReader RecordReader::Open(const std::string& path, int record_length, SourceLocation where) {
  if (record_length < 1) Fail(kIllegalFunctionCall, where);
  int fd;
  do {
    // Without waiting, so that a pipe with no writer cannot hang the tool.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail(CodeForErrno(errno, /*writing=*/false), where);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    Fail(kPathFileAccessError, where);
  }
  return RecordReader(fd, static_cast<long long>(info.st_size), record_length);
}

const Record& RecordReader::Read(long n, SourceLocation where) {
  if (n < 1 || n > LLONG_MAX / record_length_) Fail(kBadRecordNumber, where);
  const long long offset = static_cast<long long>(n - 1) * record_length_;
  auto out = record_.Bytes();
  std::fill(out.begin(), out.end(), 0);
  if (offset >= size_) return record_;
  const auto block_size = static_cast<long long>(block_.size());
  if (block_start_ < 0 || offset < block_start_ || offset + record_length_ > block_start_ + block_size) {
    const size_t want = std::max<size_t>(kBlockBytes, static_cast<size_t>(record_length_));
    block_.resize(want);
    block_start_ = -1;
    size_t got = 0;
    while (got < want) {
      const ssize_t part = ::pread(fd_, block_.data() + got, want - got,
                                   static_cast<off_t>(offset) + static_cast<off_t>(got));
      if (part < 0 && errno == EINTR) continue;
      if (part < 0) {
        const int error = errno;
        block_.clear();
        Fail(CodeForErrno(error, /*writing=*/false), where);
      }
      if (part == 0) break;
      got += static_cast<size_t>(part);
    }
    block_.resize(got);
    block_start_ = offset;
  }
  const long long available = static_cast<long long>(block_.size()) - (offset - block_start_);
  const long long take = std::clamp<long long>(available, 0, record_length_);
  if (take > 0) std::memcpy(out.data(), block_.data() + (offset - block_start_), static_cast<size_t>(take));
  return record_;
}

std::string Utf8FromCp437(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    AppendUtf8(out, byte == 0 ? U' ' : UnicodeFromCp437(byte));
  }
  return out;
}

std::string FieldText(const Record& record, const Field& field) {
  std::string bytes = record.GetText(field);
  while (!bytes.empty() && (bytes.back() == ' ' || bytes.back() == '\0')) bytes.pop_back();
  return Utf8FromCp437(bytes);
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::optional<long long> Micros(double dollars) {
  if (!(std::fabs(dollars) < kLargestAmount)) return std::nullopt;  // also NaN
  return std::llround(dollars * 1e6);
}

std::string DecimalFromMicros(long long micros) {
  const bool negative = micros < 0;
  const unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(micros) : static_cast<unsigned long long>(micros);
  std::string fraction = std::to_string(magnitude % 1000000);
  fraction.insert(0, 6 - fraction.size(), '0');
  while (fraction.size() > 2 && fraction.back() == '0') fraction.pop_back();
  return (negative ? "-" : "") + std::to_string(magnitude / 1000000) + "." + fraction;
}

void LoadContractorNames(const Settings& settings, ReferenceTables& tables) {
  const std::string path = HostPath(settings, "CONTRACT");
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return;
  RecordReader contract = RecordReader::Open(path, contractor_layout::kLength);
  const long count = contract.RecordCount();
  tables.contractor_count = count > kMaxContractors ? kMaxContractors : static_cast<int>(count);
  for (int n = 1; n <= tables.contractor_count; ++n) {
    tables.contractor_names[static_cast<size_t>(n)] = contract.Read(n).GetText(contractor_layout::name);
  }
}

}  // namespace tb::books
