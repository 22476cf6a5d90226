// The text tables read as their files hold them, every item kept (the
// numbers the ledger does not use too), for the programs that rewrite them.
#pragma once

#include <string_view>
#include <vector>

#include "formats/text_table_names.h"
#include "formats/text_table_writer.h"
#include "storage/file_system.h"
#include "storage/settings.h"

namespace tb {

// Whether the data folder holds a file of that name (a file that cannot be
// looked at counts as there).
bool DataFileExists(const FileAccess& files, const Settings& settings, std::string_view name);

// Each fails as the ledger's reading does: "FILE NOT FOUND " when missing,
// "INPUT PAST END " when short. At most 5 banks and 100 classes are kept,
// as many as the ledger keeps. Unlike the ledger's readers (formats/
// class_file.h and the others) they keep every item, texts uncut, so that
// a table read and written again stays as it was. A class type that is no
// whole number 0-255 reads as 0. announced, when given, is told the count
// the file starts with: more than the rows kept when a hand-written table
// holds more than the programs keep.
std::vector<ClassRow> ReadClassTable(const FileAccess& files, const Settings& settings,
                                     std::string_view name = kClassFile, long long* announced = nullptr);
std::vector<BankRow> ReadBankTable(const FileAccess& files, const Settings& settings,
                                   std::string_view name = kBankFile, long long* announced = nullptr);
ClassMenuRows ReadClassMenu(const FileAccess& files, const Settings& settings,
                            std::string_view name = kScreenFile);
CompanyLines ReadCompany(const FileAccess& files, const Settings& settings,
                         std::string_view name = kCompanyFile);

}  // namespace tb
