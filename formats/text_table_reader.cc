/*
 * Loads whole text tables into plain rows, without cutting their texts. Each reader opens its file
 * and pulls items strictly in file order through a SequentialReader. The class and bank readers
 * share read_rows, which takes the leading count first and then calls a per-row lambda; the menu
 * and company readers have fixed line counts and just fill their arrays.
 */
#include "formats/text_table_reader.h"

#include <cerrno>
#include <cmath>

#include "formats/text_file_rules.h"
#include "storage/record_file.h"
#include "storage/sequential_reader.h"

namespace tb {
namespace {

// The range test comes before the cast, because casting a double that int cannot hold is
// undefined. NaN fails the comparisons and gives 0; 2.5 gives 0 too, while 255 stays 255.
int TypeCode(double type) {
  return (type >= 0 && type <= 255 && type == std::floor(type)) ? static_cast<int>(type) : 0;
}

// The rows of a table that starts with its count, read by read_row; no
// more than the count and the most the table can hold.
template <typename Row, typename ReadRow>
std::vector<Row> read_rows(SequentialReader& file, long long most, long long* announced, ReadRow read_row) {
  const long long count = announced_count(file.ReadNumber());
  if (announced != nullptr) *announced = count;
  std::vector<Row> rows;
  // Both limits apply: with a count of 120 and most at 100, rows 1 to 100 are read, the rest stay
  // unread, and announced still says 120.
  for (long long n = 1; n <= count && n <= most; ++n) rows.push_back(read_row(file));
  return rows;
}

}  // namespace

bool DataFileExists(const FileAccess& files, const Settings& settings, std::string_view name) {
  const std::string path = HostPath(settings, name);
  int fd = -1;
  bool created = false;
  const int error = files.system->Open(path, OpenMode::kReadOnly, fd, created);
  if (error == 0) files.system->Close(fd);
  // Only ENOENT means absent, so a file that exists but refuses to open still answers true.
  return error != ENOENT;
}

std::vector<ClassRow> ReadClassTable(const FileAccess& files, const Settings& settings, std::string_view name,
                                     long long* announced) {
  SequentialReader file = SequentialReader::Open(files, settings, name);
  return read_rows<ClassRow>(file, kLargestTableNumber, announced, [](SequentialReader& in) {
    ClassRow row;
    // Each read moves the file on by one item, so these three must keep the order name, type,
    // extra.
    row.name = in.ReadString();
    row.type = TypeCode(in.ReadNumber());
    row.extra = in.ReadNumber();
    return row;
  });
}

std::vector<BankRow> ReadBankTable(const FileAccess& files, const Settings& settings, std::string_view name,
                                   long long* announced) {
  SequentialReader file = SequentialReader::Open(files, settings, name);
  return read_rows<BankRow>(file, kMaxBanks, announced, [](SequentialReader& in) {
    BankRow row;
    row.name = in.ReadString();
    row.number_1 = in.ReadNumber();
    row.number_2 = in.ReadNumber();
    return row;
  });
}

ClassMenuRows ReadClassMenu(const FileAccess& files, const Settings& settings, std::string_view name) {
  SequentialReader file = SequentialReader::Open(files, settings, name);
  ClassMenuRows lines{};
  for (std::string& line : lines) line = file.ReadString();
  return lines;
}

CompanyLines ReadCompany(const FileAccess& files, const Settings& settings, std::string_view name) {
  SequentialReader file = SequentialReader::Open(files, settings, name);
  CompanyLines lines{};
  for (std::string& line : lines) line = file.ReadString();
  return lines;
}

}  // namespace tb
