// The folders' include rule, beside the file-number tables' test: the
// layers from the ground up are storage, formats, book, console, then the
// programs and tools. A layer includes only the layers below it; the ledger
// and the launcher never include each other; the books tool and the demo
// generator take every layout from formats/ and every rule from book/,
// never from a program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tb {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = TALLYBOOK_SOURCE_DIR;

// "folder/file.h" of every quoted include in the folder's sources.
struct Include {
  std::string file;
  std::string target;
};

std::vector<Include> IncludesIn(const std::string& folder) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s+"([^"]+)")re");
  std::vector<Include> found;
  if (!fs::exists(kSource / folder)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cc" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
      if (std::regex_search(line, match, kInclude)) {
        found.push_back({fs::relative(entry.path(), kSource).string(), match[1]});
      }
    }
  }
  return found;
}

std::string FolderOf(const std::string& include) {
  const size_t slash = include.find('/');
  return slash == std::string::npos ? std::string() : include.substr(0, slash);
}

struct Rule {
  std::string folder;
  std::set<std::string> forbidden;
};

TEST(IncludeRulesTest, NoFolderIncludesWhatItMayNot) {
  const Rule rules[] = {
      {"storage", {"formats", "book", "console", "ledger", "launcher", "setup", "books", "demo"}},
      {"formats", {"book", "console", "ledger", "launcher", "setup", "books", "demo"}},
      {"book", {"console", "ledger", "launcher", "setup", "books", "demo"}},
      {"console", {"formats", "book", "ledger", "launcher", "setup", "books", "demo"}},
      {"ledger", {"launcher", "setup", "books", "demo"}},
      {"launcher", {"ledger", "setup", "books", "demo"}},
      {"setup", {"ledger", "launcher", "books", "demo"}},
      {"books", {"ledger", "launcher", "setup", "demo"}},
      {"demo", {"ledger", "launcher", "setup"}},
  };
  for (const Rule& rule : rules) {
    const std::vector<Include> includes = IncludesIn(rule.folder);
    EXPECT_FALSE(includes.empty()) << rule.folder;
    for (const Include& include : includes) {
      EXPECT_FALSE(rule.forbidden.count(FolderOf(include.target)))
          << include.file << " includes " << include.target;
    }
  }
}

}  // namespace
}  // namespace tb
