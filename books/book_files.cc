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

#include "formats/contract.h"
#include "storage/failure.h"
#include "storage/record_file.h"

namespace tb::books {
std::string DataFilePath(const Settings& settings, std::string_view name, SourceLocation where) {
  if (name.find('/') != std::string_view::npos) return std::string(name);
  return HostPath(settings, name, where);
}

BookFile::BookFile(const FileAccess& files, const std::string& path, int record_length, SourceLocation where)
    : file_(RecordFile::OpenReadOnly(files, path, record_length, where)),
      lock_(file_, LockKind::kShared, where),
      records_(file_.RecordCount(where)),
      trailing_(file_.TrailingBytes(where)) {}

bool AllZero(const uint8_t* bytes, size_t length) {
  return length == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, length - 1) == 0);
}

bool AllZero(const Record& record) { return AllZero(record.Bytes().data(), record.Bytes().size()); }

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
