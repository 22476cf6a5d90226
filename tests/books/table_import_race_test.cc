// Several `tallybook import` processes writing one table at once, with a
// reader beside them: every import succeeds, every reading is one whole
// table that some import wrote, and nothing is left beside it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "formats/text_table_writer.h"
#include "tests/books/books_fixture.h"
#include "tests/support/session.h"

namespace tb {
namespace {

constexpr int kImporters = 4;
constexpr int kImportsEach = 100;
constexpr int kClasses = 12;

// Importer k's classes: the same count, its own names, so that each
// table tells who wrote it.
std::vector<ClassRow> ClassesOf(int k) {
  std::vector<ClassRow> classes;
  for (int n = 1; n <= kClasses; ++n) {
    classes.push_back({"Importer " + std::to_string(k) + " class " + std::to_string(n), 1 + n % 3, 0});
  }
  return classes;
}

std::string CsvOf(int k) {
  std::string csv = "class,name,type,extra\n";
  int n = 0;
  for (const ClassRow& row : ClassesOf(k)) {
    csv += std::to_string(++n) + "," + row.name + "," + std::to_string(row.type) + ",0\n";
  }
  return csv;
}

// Runs importer k's imports; its exit status tells whether each one said
// that it wrote CLASS or had nothing to change.
[[noreturn]] void RunImporter(const test::TempDir& dir, int k) {
  const std::string csv = dir.File("in" + std::to_string(k) + ".csv");
  int status = 0;
  for (int i = 0; i < kImportsEach && status == 0; ++i) {
    const test::BooksResult r = test::RunBooks({"--dir", dir.path(), "import", csv, "--as", "CLASS"});
    const bool said = r.out.find("CLASS written\n") != std::string::npos ||
                      r.out.find("nothing to change") != std::string::npos;
    if (r.status != 0 || !said || !r.err.empty()) status = 1;
  }
  ::_exit(status);
}

TEST(TableImportRaceTest, ImportsInSeveralProcessesAtOnceEachWriteAWholeTable) {
  test::TempDir dir;
  std::set<std::string> tables;
  const std::string first = EncodeClassTable(ClassesOf(0));
  dir.Write("CLASS", first);
  dir.Write("SCREEN", EncodeClassMenu(ClassMenuRows{}));
  tables.insert(first);
  for (int k = 1; k <= kImporters; ++k) {
    dir.Write("in" + std::to_string(k) + ".csv", CsvOf(k));
    tables.insert(EncodeClassTable(ClassesOf(k)));
  }
  std::vector<pid_t> importers;
  for (int k = 1; k <= kImporters; ++k) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) RunImporter(dir, k);
    importers.push_back(pid);
  }
  long readings = 0;
  long torn = 0;
  std::string torn_example;
  std::vector<int> statuses;
  while (statuses.size() < importers.size()) {
    const std::string now = dir.Read("CLASS");
    ++readings;
    if (!tables.contains(now)) {
      if (torn++ == 0) torn_example = now;
    }
    for (pid_t& pid : importers) {
      int status = 0;
      if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
        statuses.push_back(status);
        pid = -1;
      }
    }
  }
  for (int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(torn, 0) << "of " << readings << " readings, e.g.\n" << torn_example;
  EXPECT_TRUE(tables.contains(dir.Read("CLASS")));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"CLASS", "SCREEN", "in1.csv", "in2.csv", "in3.csv", "in4.csv"}));
}

}  // namespace
}  // namespace tb
