// The programs' file-number tables against the source tree and the README,
// so that an error location can never name a file that does not exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "launcher/source_files.h"
#include "ledger/source_files.h"
#include "setup/source_files.h"
#include "storage/failure.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = TALLYBOOK_SOURCE_DIR;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Number to "folder/file.cc" for the files of a table, found in the
// storage layer, the toolkit, the stored formats, the book or the program's own folder.
std::map<int, std::string> Resolved(SourceFileTable table, const std::string& program) {
  std::map<int, std::string> files;
  for (size_t i = 1; i < table.size(); ++i) {
    if (table[i].empty()) continue;
    for (const std::string folder : {"storage", "console", "formats", "book", program.c_str()}) {
      if (fs::exists(kSource / folder / std::string(table[i])))
        files[static_cast<int>(i)] = folder + "/" + std::string(table[i]);
    }
  }
  return files;
}

// The rows "| n | folder/file.cc |" of the README table that follows the
// given line.
std::map<int, std::string> ReadmeTable(const std::string& after) {
  const std::string readme = ReadAll(kSource / "README.md");
  const size_t start = readme.find(after);
  EXPECT_NE(start, std::string::npos) << after;
  const size_t end = readme.find("\n\n", readme.find("|---", start));
  const std::string table = readme.substr(start, end - start);
  static const std::regex kCell(R"(\| (\d+) \| ([a-z]+/[a-z_]+\.cc) )");
  std::map<int, std::string> rows;
  for (auto it = std::sregex_iterator(table.begin(), table.end(), kCell); it != std::sregex_iterator();
       ++it) {
    rows[std::stoi((*it)[1])] = (*it)[2];
  }
  return rows;
}

struct ProgramTable {
  std::string program;
  SourceFileTable table;
  std::string readme_heading;
};

TEST(ErrorLocationsTest, EachTableNamesItsFilesAndTheReadmeListsThem) {
  const ProgramTable programs[] = {
      {"ledger", kLedgerSourceFiles, "the numbers of the ledger:"},
      {"launcher", kLauncherSourceFiles, "and of the launcher:"},
      {"setup", kSetupSourceFiles, "and of the set-up program:"},
  };
  for (const ProgramTable& p : programs) {
    SCOPED_TRACE(p.program);
    const std::map<int, std::string> files = Resolved(p.table, p.program);
    std::set<std::string_view> seen;
    for (size_t i = 1; i < p.table.size(); ++i) {
      if (p.table[i].empty()) continue;
      EXPECT_TRUE(files.count(static_cast<int>(i))) << p.table[i] << " does not exist";
      EXPECT_TRUE(seen.insert(p.table[i]).second) << p.table[i] << " is listed twice";
    }
    EXPECT_EQ(ReadmeTable(p.readme_heading), files);

    // A file that fails itself must have a number, or its reports say 0.
    for (const std::string folder : {"console", "formats", p.program.c_str()}) {
      for (const auto& entry : fs::directory_iterator(kSource / folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".cc" || name == "failure.cc") continue;
        if (ReadAll(entry.path()).find("Fail(k") == std::string::npos) continue;
        EXPECT_TRUE(seen.count(name)) << folder << "/" << name << " fails but has no number";
      }
    }
  }
}

TEST(ErrorLocationsTest, NumberIsFileTimesThousandPlusLine) {
  const Failure in_table(53, SourceLocation::current());
  const int line = in_table.line;
  // This test file is in neither table: its number is 0.
  EXPECT_EQ(LocationNumber(in_table, kLedgerSourceFiles), line % 1000);
  EXPECT_EQ(LocationNumber(Failure(53, 7123), kLedgerSourceFiles), 7123);
  try {
    Fail(kFileNotFound, SourceLocation::current("/src/ledger/car_log.cc", 1234));
  } catch (const Failure& failure) {
    EXPECT_EQ(LocationNumber(failure, kLedgerSourceFiles), 15234);
    EXPECT_EQ(LocationNumber(failure, kLauncherSourceFiles), 234);
  }
}

}  // namespace
}  // namespace tb
