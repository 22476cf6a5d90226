// The programs' file-number tables against the source tree and the README,
// so that an error location can never name a file that does not exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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

// The book/ files a program's sources use: those whose headers they
// include, and the book/ files those include in turn.
std::set<std::string> BookFilesUsedBy(const std::string& program) {
  static const std::regex kBookInclude(R"re(^\s*#\s*include\s+"book/([a-z_0-9]+)\.h")re");
  std::set<std::string> used;
  std::vector<fs::path> to_read;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / program)) {
    if (entry.is_regular_file()) to_read.push_back(entry.path());
  }
  while (!to_read.empty()) {
    const fs::path path = to_read.back();
    to_read.pop_back();
    std::istringstream text(ReadAll(path));
    std::string line;
    std::smatch match;
    while (std::getline(text, line)) {
      if (!std::regex_search(line, match, kBookInclude) || !used.insert(match[1]).second) continue;
      for (const char* ext : {".h", ".cc"}) {
        const fs::path file = kSource / "book" / (match[1].str() + ext);
        if (fs::exists(file)) to_read.push_back(file);
      }
    }
  }
  std::set<std::string> sources;
  for (const std::string& name : used) {
    if (fs::exists(kSource / "book" / (name + ".cc"))) sources.insert(name + ".cc");
  }
  return sources;
}

// Whether a failure can be reported from the source: it fails itself, or
// it locks, reads or writes a record file, whose calls take their caller's
// location.
bool CanFail(const std::string& text) {
  static const std::regex kFailing(R"re(\bFail\(|\bFileLock\b|\.(Read|Write|Sync)\(|\bRecordsInUse\()re");
  return std::regex_search(text, kFailing);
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
    for (const std::string folder : {"storage", "console", "formats", p.program.c_str()}) {
      for (const auto& entry : fs::directory_iterator(kSource / folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".cc" || name == "failure.cc") continue;
        if (ReadAll(entry.path()).find("Fail(k") == std::string::npos) continue;
        EXPECT_TRUE(seen.count(name)) << folder << "/" << name << " fails but has no number";
      }
    }
    // So must a file of the book's rules that the program uses and that
    // can fail.
    for (const std::string& name : BookFilesUsedBy(p.program)) {
      if (!CanFail(ReadAll(kSource / "book" / name))) continue;
      EXPECT_TRUE(seen.count(name)) << "book/" << name << " can fail but has no number";
    }
  }
}

TEST(ErrorLocationsTest, TheBookFilesAProgramUsesAreFoundThroughItsIncludes) {
  const std::set<std::string> ledger = BookFilesUsedBy("ledger");
  // Included by the program, and by another file of the book only.
  EXPECT_TRUE(ledger.count("record_changes.cc"));
  EXPECT_TRUE(ledger.count("carry_mark.cc"));
  EXPECT_FALSE(ledger.count("opening_balances.cc"));
  const std::set<std::string> setup = BookFilesUsedBy("setup");
  EXPECT_TRUE(setup.count("opening_balances.cc"));
  EXPECT_TRUE(setup.count("tin.cc"));
  // The year's close, and what it finishes first.
  EXPECT_TRUE(setup.count("year_close.cc"));
  EXPECT_TRUE(setup.count("record_changes.cc"));
  EXPECT_FALSE(setup.count("open_book.cc"));
  EXPECT_TRUE(BookFilesUsedBy("launcher").empty());

  const struct {
    const char* text;
    bool can_fail;
  } cases[] = {
      {"if (n < 1) Fail(kBadRecordNumber);", true},
      {"FileLock lock(file, LockKind::kExclusive);", true},
      {"const Record& r = file.Read(n);", true},
      {"transact.Write(++written);", true},
      {"file.Sync();", true},
      {"if (RecordsInUse(transact) > 0) return 0;", true},
      {"const TinReading tin = read_tin(id_number);", false},
      {"return ReadableFailure(code);", false},
  };
  for (const auto& c : cases) EXPECT_EQ(CanFail(c.text), c.can_fail) << c.text;
}

// The shared files (storage, toolkit, stored formats, book) that the tables
// numbered differently before this was kept by a test. Their numbers are
// shipped and listed in the README, so they stay; every other shared file
// has one number in every table that lists it.
struct HistoricNumbers {
  std::string_view file;
  int ledger;
  int launcher;
  int setup;  // 0 where the table does not list it
};
constexpr HistoricNumbers kHistoricExceptions[] = {
    {"contract.cc", 31, 30, 0},
    {"system_date.cc", 38, 32, 38},
    {"text_table_writer.cc", 39, 33, 30},
};

bool IsSharedFile(std::string_view name) {
  for (const char* folder : {"storage", "console", "formats", "book"}) {
    if (fs::exists(kSource / folder / std::string(name))) return true;
  }
  return false;
}

int NumberIn(SourceFileTable table, std::string_view name) {
  for (size_t i = 1; i < table.size(); ++i) {
    if (table[i] == name) return static_cast<int>(i);
  }
  return 0;
}

TEST(ErrorLocationsTest, ASharedFileHasOneNumberInEveryTableThatListsIt) {
  const SourceFileTable tables[] = {kLedgerSourceFiles, kLauncherSourceFiles, kSetupSourceFiles};
  std::set<std::string_view> shared;
  for (SourceFileTable table : tables) {
    for (std::string_view name : table) {
      if (!name.empty() && IsSharedFile(name)) shared.insert(name);
    }
  }
  for (std::string_view name : shared) {
    const int numbers[] = {NumberIn(kLedgerSourceFiles, name), NumberIn(kLauncherSourceFiles, name),
                           NumberIn(kSetupSourceFiles, name)};
    const auto historic = std::find_if(std::begin(kHistoricExceptions), std::end(kHistoricExceptions),
                                       [&](const HistoricNumbers& h) { return h.file == name; });
    if (historic != std::end(kHistoricExceptions)) {
      EXPECT_EQ(numbers[0], historic->ledger) << name;
      EXPECT_EQ(numbers[1], historic->launcher) << name;
      EXPECT_EQ(numbers[2], historic->setup) << name;
      continue;
    }
    int agreed = 0;
    for (int number : numbers) {
      if (number == 0) continue;
      if (agreed == 0) agreed = number;
      EXPECT_EQ(number, agreed) << name << " has two numbers";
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
