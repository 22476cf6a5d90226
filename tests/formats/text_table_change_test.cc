// A change to a text table: made from the table as it is under its lock,
// written through a new file of a name of its own, never through a file or
// link found in the folder; two writers at once lose nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "formats/text_table_reader.h"
#include "formats/text_table_writer.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb {
namespace {

using test::Call;
using test::FaultFileSystem;

const std::string kTwoClasses = "2\r\nSales,2,0\r\nRent,1,0\r\n";

std::vector<std::string> Names(const test::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Adds a class at the end of CLASS as it is now.
void AddClass(const FileAccess& files, const Settings& settings, const std::string& name) {
  ChangeTextTable(files, settings, "CLASS", [&](bool exists) {
    std::vector<ClassRow> classes = exists ? ReadClassTable(files, settings) : std::vector<ClassRow>{};
    classes.push_back({name, 1, 0});
    return std::optional<std::string>(EncodeClassTable(classes));
  });
}

TEST(TextTableChangeTest, ALinkInTheFolderIsNeverWrittenThrough) {
  // Whatever a shared folder holds under the names a writer might pick,
  // the table is written to a file made afresh, and the link's target and
  // the link stay as they were.
  test::Session s;
  test::TempDir elsewhere;
  elsewhere.Write("victim", "precious\n");
  s.dir.Write("CLASS", kTwoClasses);
  for (const char* name : {".CLASS.new", ".CLASS.tmp", "CLASS.new"}) {
    std::filesystem::create_symlink(elsewhere.File("victim"), s.dir.File(name));
  }
  s.dir.Write(".CLASS.old", std::string(5000, 'x'));
  AddClass(s.con.files, s.con.settings, "Wages");
  EXPECT_EQ(elsewhere.Read("victim"), "precious\n");
  EXPECT_FALSE(std::filesystem::is_symlink(s.dir.File("CLASS")));
  EXPECT_EQ(s.dir.Read("CLASS"), "3\r\nSales,2,0\r\nRent,1,0\r\nWages,1,0\r\n");
  EXPECT_EQ(Names(s.dir),
            (std::vector<std::string>{".CLASS.new", ".CLASS.old", ".CLASS.tmp", "CLASS", "CLASS.new"}));
  EXPECT_EQ(s.dir.Read(".CLASS.old"), std::string(5000, 'x'));
}

TEST(TextTableChangeTest, TheNewTableKeepsThePermissionsOfTheOld) {
  for (mode_t mode : {0600, 0640, 0664}) {
    test::Session s;
    s.dir.Write("CLASS", kTwoClasses);
    ASSERT_EQ(::chmod(s.dir.File("CLASS").c_str(), mode), 0);
    AddClass(s.con.files, s.con.settings, "Wages");
    struct stat info {};
    ASSERT_EQ(::stat(s.dir.File("CLASS").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
  }
  // A table made new has a data file's usual permissions, less the umask.
  test::Session s;
  const mode_t mask = ::umask(022);
  AddClass(s.con.files, s.con.settings, "Wages");
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(s.dir.File("CLASS").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST(TextTableChangeTest, ATableRenamedInWhileWaitingForTheLockIsTheOneChanged) {
  // The other writer's new table takes the name just as this one locks the
  // old file: that lock guards nothing now, so the change starts again on
  // the table the name points to, and the other's class stays.
  test::Session s;
  FaultFileSystem files;
  s.con.files.system = &files;
  s.dir.Write("CLASS", kTwoClasses);
  bool renamed = false;
  files.on_call = [&](const test::FileEvent& event) {
    if (event.call != Call::kLock || renamed) return;
    renamed = true;
    s.dir.Write("other.new", "3\r\nSales,2,0\r\nRent,1,0\r\nImported,3,0\r\n");
    std::filesystem::rename(s.dir.File("other.new"), s.dir.File("CLASS"));
  };
  AddClass(s.con.files, s.con.settings, "Wages");
  EXPECT_TRUE(renamed);
  EXPECT_EQ(s.dir.Read("CLASS"), "4\r\nSales,2,0\r\nRent,1,0\r\nImported,3,0\r\nWages,1,0\r\n");
  EXPECT_EQ(files.Count(Call::kLock, "CLASS"), 2);
}

TEST(TextTableChangeTest, ATableMadeMeanwhileByAnotherIsNotReplaced) {
  // No table yet; another program makes one between this change's look
  // and its naming of the new file: this change is made to that table.
  test::Session s;
  FaultFileSystem files;
  s.con.files.system = &files;
  files.on_call = [&](const test::FileEvent& event) {
    if (event.call == Call::kLink && !s.dir.Exists("CLASS")) s.dir.Write("CLASS", kTwoClasses);
  };
  AddClass(s.con.files, s.con.settings, "Wages");
  EXPECT_EQ(s.dir.Read("CLASS"), "3\r\nSales,2,0\r\nRent,1,0\r\nWages,1,0\r\n");
  EXPECT_EQ(Names(s.dir), std::vector<std::string>{"CLASS"});
}

TEST(TextTableChangeTest, NothingToChangeWritesNothing) {
  test::Session s;
  FaultFileSystem files;
  s.con.files.system = &files;
  s.dir.Write("CLASS", kTwoClasses);
  ChangeTextTable(s.con.files, s.con.settings, "CLASS", [](bool) { return std::optional<std::string>(); });
  EXPECT_EQ(files.Count(Call::kCreateUnique, ".CLASS.*"), 0);
  EXPECT_EQ(files.Count(Call::kLock, "CLASS"), 1);
  EXPECT_FALSE(files.AnyLockHeld());
  EXPECT_EQ(s.dir.Read("CLASS"), kTwoClasses);
}

TEST(TextTableChangeTest, TheLockIsHeldWhileTheChangeReadsAndWrites) {
  test::Session s;
  FaultFileSystem files;
  s.con.files.system = &files;
  s.dir.Write("CLASS", kTwoClasses);
  std::vector<bool> locked_at_rename;
  files.on_call = [&](const test::FileEvent& event) {
    if (event.call == Call::kRename) locked_at_rename.push_back(files.AnyLockHeld());
  };
  bool locked_in_change = false;
  ChangeTextTable(s.con.files, s.con.settings, "CLASS", [&](bool) {
    locked_in_change = files.AnyLockHeld();
    return std::optional<std::string>("0\r\n");
  });
  EXPECT_TRUE(locked_in_change);
  EXPECT_EQ(locked_at_rename, std::vector<bool>{true});
  EXPECT_FALSE(files.AnyLockHeld());
}

TEST(TextTableChangeTest, WritersInThreadsLoseNoClassAndAReaderSeesEveryTableWhole) {
  // Four writers add classes to one CLASS at once, each its own 24, while a
  // reader reads it again and again: every class is there at the end, in
  // the order each writer added its own, and every reading is a whole table
  // no shorter than the one before.
  constexpr int kWriters = 4;
  constexpr int kEach = 24;
  for (int round = 0; round < 3; ++round) {
    test::Session s;
    s.dir.Write("CLASS", "1\r\nSales,2,0\r\n");
    std::atomic<int> writing{kWriters};
    std::vector<std::string> problems(kWriters + 1);
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
      threads.emplace_back([&, w] {
        for (int n = 0; n < kEach; ++n) {
          const int code = test::FailureCode([&] {
            AddClass(s.con.files, s.con.settings, "W" + std::to_string(w) + "-" + std::to_string(n));
          });
          if (code != 0 && problems[w].empty()) problems[w] = "failed with " + std::to_string(code);
        }
        --writing;
      });
    }
    threads.emplace_back([&] {
      size_t last = 0;
      while (writing > 0) {
        std::vector<ClassRow> classes;
        const int code = test::FailureCode([&] { classes = ReadClassTable(s.con.files, s.con.settings); });
        if (code != 0 || classes.size() < last) {
          problems[kWriters] = "read " + std::to_string(classes.size()) + " after " + std::to_string(last) +
                               ", code " + std::to_string(code);
          return;
        }
        last = classes.size();
      }
    });
    for (std::thread& thread : threads) thread.join();
    for (const std::string& problem : problems) EXPECT_EQ(problem, "") << "round " << round;
    const std::vector<ClassRow> classes = ReadClassTable(s.con.files, s.con.settings);
    ASSERT_EQ(classes.size(), size_t{1 + kWriters * kEach}) << "round " << round;
    for (int w = 0; w < kWriters; ++w) {
      int next = 0;
      for (const ClassRow& row : classes) {
        if (row.name.starts_with("W" + std::to_string(w) + "-")) {
          EXPECT_EQ(row.name, "W" + std::to_string(w) + "-" + std::to_string(next));
          ++next;
        }
      }
      EXPECT_EQ(next, kEach);
    }
    EXPECT_EQ(Names(s.dir), std::vector<std::string>{"CLASS"});
  }
}

TEST(TextTableChangeTest, WritersInProcessesLoseNoClass) {
  // The same across processes, whose locks are the kernel's between
  // programs: three add 30 classes each while this one reads.
  constexpr int kWriters = 3;
  constexpr int kEach = 30;
  test::Session s;
  s.dir.Write("CLASS", "1\r\nSales,2,0\r\n");
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failed = 0;
      for (int n = 0; n < kEach && failed == 0; ++n) {
        failed = test::FailureCode([&] {
          AddClass(HostFileAccess(), s.con.settings, "P" + std::to_string(w) + "-" + std::to_string(n));
        });
      }
      ::_exit(failed == 0 ? 0 : 1);
    }
    writers.push_back(pid);
  }
  size_t last = 0;
  std::string problem;
  for (size_t ended = 0; ended < writers.size();) {
    std::vector<ClassRow> classes;
    const int code = test::FailureCode([&] { classes = ReadClassTable(s.con.files, s.con.settings); });
    if (problem.empty() && (code != 0 || classes.size() < last)) {
      problem = "read " + std::to_string(classes.size()) + " after " + std::to_string(last) + ", code " +
                std::to_string(code);
    }
    last = std::max(last, classes.size());
    for (pid_t& pid : writers) {
      int status = 0;
      if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == pid) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        pid = -1;
        ++ended;
      }
    }
  }
  EXPECT_EQ(problem, "");
  const std::vector<ClassRow> classes = ReadClassTable(s.con.files, s.con.settings);
  EXPECT_EQ(classes.size(), size_t{1 + kWriters * kEach});
  EXPECT_EQ(Names(s.dir), std::vector<std::string>{"CLASS"});
}

}  // namespace
}  // namespace tb
