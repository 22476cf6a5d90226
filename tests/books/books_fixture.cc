/*
 * Runs outside programs for the tests and reports how they ended. Shell gathers a command's stdout
 * and stderr in memory, and the hledger and ledger wrappers build on it. RunBuilt starts a binary
 * without a shell, sends its output to files and measures its peak memory.
 */
#include "tests/books/books_fixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace tb::test {

bool HaveHledger() { return std::system("command -v hledger >/dev/null 2>&1") == 0; }

BooksResult Shell(const std::string& command) {
  BooksResult result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    result.status = -1;
    return result;
  }
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, got);
  const int status = ::pclose(pipe);
  // Exit code 3 gives 3; death by a signal gives -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

BooksResult Hledger(const std::string& journal, const std::string& arguments) {
  // Only the path is quoted, so it must hold no single quote; the shell splits "check --strict"
  // into two words.
  return Shell("hledger -f '" + journal + "' " + arguments);
}

bool HaveLedger() { return std::system("command -v ledger >/dev/null 2>&1") == 0; }

BooksResult LedgerCli(const std::string& journal, const std::string& arguments) {
  return Shell("ledger -f '" + journal + "' " + arguments);
}

ChildRun RunBuilt(const std::string& name, const std::vector<std::string>& args, const std::string& out_path,
                  const std::string& err_path) {
  const std::string program = std::string(TALLYBOOK_BIN_DIR) + "/" + name;
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into words, which must not change before the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ChildRun run;
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return run;
  int status = 0;
  rusage usage{};
  // Without the retry, an interrupted wait would leave status 0, which reads as success.
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // wait4 counts this child alone, where RUSAGE_CHILDREN would give the largest child so far.
  run.peak_kib = usage.ru_maxrss;
  return run;
}

}  // namespace tb::test
