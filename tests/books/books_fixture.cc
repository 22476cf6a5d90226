#include "tests/books/books_fixture.h"

#include <sys/wait.h>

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
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

BooksResult Hledger(const std::string& journal, const std::string& arguments) {
  return Shell("hledger -f '" + journal + "' " + arguments);
}

}  // namespace tb::test
