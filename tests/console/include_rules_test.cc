// The folders' include rule, beside the file-number tables' test: the
// layers from the ground up are storage, formats, book, console, then the
// programs and tools. A layer includes only the layers below it; the ledger
// and the launcher never include each other; the books tool and the demo
// generator take every layout from formats/ and every rule from book/,
// never from a program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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

// Where the scope that holds `from` ends: the brace that closes it, or the
// end of the text.
size_t ScopeEnd(const std::string& text, size_t from) {
  int depth = 0;
  for (size_t at = from; at < text.size(); ++at) {
    if (text[at] == '{') ++depth;
    if (text[at] == '}' && depth-- == 0) return at;
  }
  return text.size();
}

// Whether a source makes the bytes of a TRANSACT record: it encodes one
// (encode_transaction) or sets a field of TRANSACT's layout in a record,
// by the layout's name or by a namespace alias of it within the alias's
// scope (the same short name may stand for another layout elsewhere).
bool MakesTransactRecord(const std::string& text) {
  static const std::regex kEncode(R"re(\bencode_transaction\s*\()re");
  if (std::regex_search(text, kEncode)) return true;
  const auto sets_field = [](std::string::const_iterator begin, std::string::const_iterator end,
                             const std::string& name) {
    const std::regex setter(R"re(\bSet\w*\s*\(\s*(?:tb::)?)re" + name + R"re(::)re");
    return std::regex_search(begin, end, setter);
  };
  if (sets_field(text.begin(), text.end(), "transaction_layout")) return true;
  static const std::regex kAlias(R"re(namespace\s+(\w+)\s*=\s*(?:tb::)?transaction_layout\s*;)re");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kAlias); it != std::sregex_iterator(); ++it) {
    const auto from = static_cast<size_t>(it->position(0));
    const auto begin = text.begin() + static_cast<long>(from);
    const auto end = text.begin() + static_cast<long>(ScopeEnd(text, from));
    if (sets_field(begin, end, (*it)[1])) return true;
  }
  return false;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every record of the book is written through book/'s locked changes, so
// that the lock, the changed-field merge and the carried balances hold for
// every writer. formats/ holds the encoder; a few tools make whole fresh
// books from a description rather than change one, and may write records.
TEST(IncludeRulesTest, NoFileOutsideBookWritesATransactRecord) {
  const std::map<std::string, std::string> makers_of_fresh_books{
      {"demo/tool/ledger_books.cc", "make_demo writes the demo company's book and the tests' fixture books"},
      {"bench/make_books.cc", "the book generator writes large books for the benchmarks and tests"},
      {"bench/save.cc", "the save benchmark writes the baseline book it measures against"},
  };
  std::set<std::string> makers;
  for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
    const fs::path relative = fs::relative(entry.path(), kSource);
    const std::string top = relative.begin()->string();
    // The tests write the fixture files they start from.
    if (top == "tests" || top == "build" || top.starts_with("build-") || top.starts_with(".")) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".cc" && ext != ".h") continue;
    if (MakesTransactRecord(Contents(entry.path()))) makers.insert(relative.string());
  }
  // The test sees the writers there are.
  EXPECT_TRUE(makers.count("book/record_changes.cc"));
  EXPECT_TRUE(makers.count("book/opening_balances.cc"));
  EXPECT_TRUE(makers.count("formats/transact.cc"));
  for (const std::string& file : makers) {
    if (file.starts_with("book/") || file.starts_with("formats/")) continue;
    EXPECT_TRUE(makers_of_fresh_books.count(file)) << file << " writes a TRANSACT record";
  }
}

TEST(IncludeRulesTest, AWriterOfTransactRecordsIsSeenHoweverItNamesTheLayout) {
  struct Case {
    const char* text;
    bool makes;
  };
  const Case cases[] = {
      {"encode_transaction(t, file.Buffer());", true},
      {"tb::encode_transaction (t, record);", true},
      {"record.SetText(transaction_layout::cleared, \"Y\");", true},
      {"namespace t = transaction_layout;\nrecord.SetByte(t::bank_number, 2);", true},
      {"namespace f = tb::transaction_layout;\nrecord.SetDouble( f::amount, 5);", true},
      {"decode_transaction(record); record.GetText(transaction_layout::cleared);", false},
      {"namespace p = payroll_layout;\nrecord.SetInt16(p::check_number, -1);", false},
      {"namespace t = transaction_layout;\nnamespace p = payroll_layout;\nrecord.SetInt16(p::check_number, "
       "1);",
       false},
      // The alias stands for TRANSACT's layout in one function only.
      {"void a() {\n  namespace f = transaction_layout;\n  r.GetByte(f::day);\n}\n"
       "void b() {\n  namespace f = contract_layout;\n  r.SetText(f::name, n);\n}\n",
       false},
      {"void a() {\n  namespace f = contract_layout;\n  r.SetText(f::name, n);\n}\n"
       "void b() {\n  namespace f = transaction_layout;\n  if (x) { r.SetByte(f::day, 1); }\n}\n",
       true},
  };
  for (const Case& c : cases) EXPECT_EQ(MakesTransactRecord(c.text), c.makes) << c.text;
}

}  // namespace
}  // namespace tb
