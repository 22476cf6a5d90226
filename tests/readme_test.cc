// README says what a fresh machine gets from scripts/setup: every package
// the script can install is named there, and no other.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

namespace {

std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(TALLYBOOK_SOURCE_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReadmeTest, NamesEveryPackageSetupInstalls) {
  const std::string setup = SourceFile("scripts/setup");
  const std::string readme = SourceFile("README.md");
  // The paragraph that lists them, and nothing beyond it.
  const size_t start = readme.find("All three first run `scripts/setup`");
  ASSERT_NE(start, std::string::npos);
  const std::string getting_started = readme.substr(start, readme.find("\n\n", start) - start);
  std::set<std::string> packages;
  const std::regex added("need\\+=\\(([a-z0-9.+-]+)\\)");
  for (auto it = std::sregex_iterator(setup.begin(), setup.end(), added); it != std::sregex_iterator();
       ++it) {
    packages.insert((*it)[1]);
  }
  EXPECT_GE(packages.size(), 10u);
  for (const std::string& package : packages) {
    EXPECT_NE(getting_started.find("`" + package + "`"), std::string::npos) << package << " is not in README";
  }
  // And the list names nothing the script does not install.
  const std::regex named("`([a-z0-9.+-]+)`");
  for (auto it = std::sregex_iterator(getting_started.begin(), getting_started.end(), named);
       it != std::sregex_iterator(); ++it) {
    EXPECT_TRUE(packages.count((*it)[1]))
        << (*it)[1] << " is in README but scripts/setup does not install it";
  }
}

}  // namespace
