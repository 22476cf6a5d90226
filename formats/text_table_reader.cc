#include "formats/text_table_reader.h"

#include <cerrno>
#include <cmath>

#include "console/record_file.h"
#include "console/sequential_reader.h"
#include "formats/text_file_rules.h"

namespace tb {
namespace {

int TypeCode(double type) {
  return (type >= 0 && type <= 255 && type == std::floor(type)) ? static_cast<int>(type) : 0;
}

}  // namespace

bool DataFileExists(const FileAccess& files, const Settings& settings, std::string_view name) {
  const std::string path = HostPath(settings, name);
  int fd = -1;
  bool created = false;
  const int error = files.system->Open(path, OpenMode::kReadOnly, fd, created);
  if (error == 0) files.system->Close(fd);
  return error != ENOENT;
}

std::vector<ClassRow> ReadClassTable(const FileAccess& files, const Settings& settings,
                                     std::string_view name) {
  SequentialReader file = SequentialReader::Open(files, settings, name);
  const long long count = announced_count(file.ReadNumber());
  std::vector<ClassRow> classes;
  for (long long n = 1; n <= count && n <= kMaxClasses; ++n) {
    ClassRow row;
    row.name = file.ReadString();
    row.type = TypeCode(file.ReadNumber());
    row.extra = file.ReadNumber();
    classes.push_back(std::move(row));
  }
  return classes;
}

std::vector<BankRow> ReadBankTable(const FileAccess& files, const Settings& settings, std::string_view name) {
  SequentialReader file = SequentialReader::Open(files, settings, name);
  const long long count = announced_count(file.ReadNumber());
  std::vector<BankRow> banks;
  for (long long n = 1; n <= count && n <= kMaxBanks; ++n) {
    BankRow row;
    row.name = file.ReadString();
    row.number_1 = file.ReadNumber();
    row.number_2 = file.ReadNumber();
    banks.push_back(std::move(row));
  }
  return banks;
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
