#include "books/book_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "console/cp437.h"
#include "console/failure.h"
#include "console/record_file.h"
#include "formats/contract.h"

namespace tb::books {
namespace {

std::string EnvOr(const char* name, std::string fallback) {
  const char* value = std::getenv(name);
  return (value != nullptr && *value != '\0') ? std::string(value) : std::move(fallback);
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

BookFile::BookFile(const FileAccess& files, const std::string& path, int record_length, SourceLocation where)
    : file_(RecordFile::OpenReadOnly(files, path, record_length, where)),
      lock_(file_, LockKind::kShared, where),
      records_(file_.RecordCount(where)),
      trailing_(file_.TrailingBytes(where)) {}

bool AllZero(const Record& record) {
  const auto bytes = record.Bytes();
  return bytes.empty() ||
         (bytes[0] == 0 && std::memcmp(bytes.data(), bytes.data() + 1, bytes.size() - 1) == 0);
}

void AppendUtf8FromCp437(std::string& out, std::string_view bytes) {
  // Each byte's UTF-8 form, worked out once.
  static const std::array<std::string, 256> kGlyphs = [] {
    std::array<std::string, 256> glyphs;
    for (int byte = 0; byte < 256; ++byte) {
      AppendUtf8(glyphs[static_cast<size_t>(byte)],
                 byte == 0 ? U' ' : UnicodeFromCp437(static_cast<uint8_t>(byte)));
    }
    return glyphs;
  }();
  // Runs of plain ASCII, the most of any text, are appended whole.
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  while (at < end) {
    const char* run = at;
    while (at < end && static_cast<unsigned char>(*at) >= 0x20 && static_cast<unsigned char>(*at) < 0x7F)
      ++at;
    out.append(run, static_cast<size_t>(at - run));
    if (at < end) out += kGlyphs[static_cast<unsigned char>(*at++)];
  }
}

std::string Utf8FromCp437(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendUtf8FromCp437(out, bytes);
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

namespace {

constexpr std::array<double, kMostPlaces + 1> kPowersOfTen{1, 10, 100, 1e3, 1e4, 1e5, 1e6};

}  // namespace

int DecimalPlaces(double dollars) {
  if (!(std::fabs(dollars) < kLargestAmount)) return 0;
  for (int places = 0; places < kMostPlaces; ++places) {
    const double scale = kPowersOfTen[static_cast<size_t>(places)];
    if (static_cast<double>(std::llround(dollars * scale)) / scale == dollars) return places;
  }
  return kMostPlaces;
}

void AppendDecimalFromMicros(std::string& out, long long micros) {
  const bool negative = micros < 0;
  const unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(micros) : static_cast<unsigned long long>(micros);
  // Written backwards into one buffer and appended once: the six places,
  // less the zeros after the second, then the whole part and the sign.
  char text[40];
  char* const end = text + sizeof text;
  char* start = end;
  unsigned long long fraction = magnitude % 1000000;
  int kept = 6;
  while (kept > 2 && fraction % 10 == 0) {
    fraction /= 10;
    --kept;
  }
  for (int i = 0; i < kept; ++i) {
    *--start = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  *--start = '.';
  unsigned long long whole = magnitude / 1000000;
  do {
    *--start = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (negative) *--start = '-';
  out.append(start, static_cast<size_t>(end - start));
}

std::string DecimalFromMicros(long long micros) {
  std::string out;
  AppendDecimalFromMicros(out, micros);
  return out;
}

BooksRun::BooksRun(Settings run_settings, std::ostream& run_out, std::ostream& run_err)
    : settings(std::move(run_settings)), out(run_out), err(run_err) {
  access.lock_notice = [this](bool waiting) {
    if (waiting) err << "tallybook: " << file << ": waiting for another desk to finish its save" << std::endl;
  };
}

void LoadContractorNames(const FileAccess& files, const Settings& settings, ContractorNames& names) {
  const std::string path = HostPath(settings, kContractFileName);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return;
  BookFile contract(files, path, contract_layout::kLength);
  names.contractor_count = contract.RecordCount();
  for (long n = 1; n <= names.NamedContractors(); ++n) {
    names.contractor_names[static_cast<size_t>(n)] = contract.Read(n).GetText(contract_layout::name);
  }
}

}  // namespace tb::books
