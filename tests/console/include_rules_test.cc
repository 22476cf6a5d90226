// The folders' include rule, beside the file-number tables' test: the
// toolkit and the stored formats name no program; the ledger and the
// launcher never include each other; the books tool and the demo generator
// take every layout from formats/, never from a program. formats/ itself
// stands on the toolkit's storage parts alone.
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
  const std::set<std::string> programs{"ledger", "launcher", "setup", "books", "demo"};
  const Rule rules[] = {
      {"console", programs},
      {"formats", programs},
      {"ledger", {"launcher", "setup", "books", "demo"}},
      {"launcher", {"ledger", "setup", "books", "demo"}},
      {"books", {"ledger", "launcher", "setup"}},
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

TEST(IncludeRulesTest, FormatsStandOnTheStoragePartsAlone) {
  // The toolkit's headers that hold no screen, printer or console session.
  const std::set<std::string> storage{
      "console/cp437.h",
      "console/failure.h",
      "console/file_system.h",
      "console/mbf.h",
      "console/record.h",
      "console/record_file.h",
      "console/sequential_reader.h",
      "console/settings.h",
      "console/source_location.h",
  };
  for (const Include& include : IncludesIn("formats")) {
    const std::string folder = FolderOf(include.target);
    if (folder == "formats") continue;
    EXPECT_TRUE(storage.count(include.target)) << include.file << " includes " << include.target;
  }
}

}  // namespace
}  // namespace tb
