// The folders' include rule, beside the file-number tables' test. From the
// ground up: storage (the file layer), formats (the stored files) on it,
// book (the book's rules) on formats; console (the screen toolkit) on
// storage alone; then the programs, each on the layers, never on another
// program, but for the demo generator, which writes through the books
// tool's readers. The programs take each of the book's rules from book/,
// and no file outside book/ writes a TRANSACT record.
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

// The includes of one source, or of every source below a folder.
std::vector<Include> IncludesIn(const std::string& place) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s+"([^"]+)")re");
  std::vector<fs::path> sources;
  if (fs::is_regular_file(kSource / place)) sources.push_back(kSource / place);
  if (fs::is_directory(kSource / place)) {
    for (const auto& entry : fs::recursive_directory_iterator(kSource / place)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".cc" || ext == ".h") sources.push_back(entry.path());
    }
  }
  std::vector<Include> found;
  for (const fs::path& source : sources) {
    std::ifstream in(source);
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
      if (std::regex_search(line, match, kInclude)) {
        found.push_back({fs::relative(source, kSource).string(), match[1]});
      }
    }
  }
  return found;
}

std::string FolderOf(const std::string& include) {
  const size_t slash = include.find('/');
  return slash == std::string::npos ? std::string() : include.substr(0, slash);
}

// What each folder may include besides itself: only the layers below it.
// An include that names no folder is refused as well, so that every file
// says which layer it takes from.
struct Rule {
  std::string folder;
  std::set<std::string> allowed;
};

const Rule kRules[] = {
    {"storage", {}},
    {"formats", {"storage"}},
    {"book", {"formats", "storage"}},
    {"console", {"storage"}},
    {"ledger", {"book", "console", "formats", "storage"}},
    {"launcher", {"console", "formats", "storage"}},
    {"setup", {"book", "console", "formats", "storage"}},
    {"books", {"book", "console", "formats", "storage"}},
    {"demo", {"books", "book", "console", "formats", "storage"}},
};

TEST(IncludeRulesTest, EachFolderIncludesOnlyTheLayersBelowIt) {
  for (const Rule& rule : kRules) {
    const std::vector<Include> includes = IncludesIn(rule.folder);
    EXPECT_FALSE(includes.empty()) << rule.folder;
    for (const Include& include : includes) {
      const std::string folder = FolderOf(include.target);
      EXPECT_TRUE(folder == rule.folder || rule.allowed.count(folder))
          << include.file << " includes " << include.target;
    }
  }
}

// The programs take each of the book's rules from book/, so that it is
// written once: every file that applies one includes its header (a file
// that wrote the rule again would have no need to).
TEST(IncludeRulesTest, TheProgramsTakeEachRuleOfTheBookFromBook) {
  const struct {
    const char* rule;
    const char* header;
    std::vector<std::string> users;
  } rules[] = {
      {"the open book and its locked saves", "book/open_book.h", {"ledger/transaction_file.h"}},
      {"the marks of a check cleared",
       "book/record_changes.h",
       {"ledger/reconciliation.cc", "books/statement/statement_mark.cc"}},
      {"the reconciliation's walk",
       "book/reconciliation_walk.h",
       {"ledger/reconciliation.cc", "books/statement/statement_book.cc"}},
      {"the payroll checks' walk",
       "book/payroll_walk.h",
       {"ledger/reconciliation.cc", "books/statement/statement_book.cc"}},
      {"the reconciliation's sums",
       "book/reconciliation_summary.h",
       {"ledger/reconciliation.cc", "books/statement/statement_book.h"}},
      {"the class subtotals' signs",
       "book/class_subtotals.h",
       {"ledger/transaction_scan.cc", "books/export/export.cc"}},
      {"the contractor totals",
       "book/contractor_totals.h",
       {"ledger/contractors.cc", "books/form1099/nec_returns.cc", "demo/tool/ledger_books.cc"}},
      {"which year a record is in", "book/record_year.h", {"books/export/export.cc"}},
      {"how a year's close's records are told",
       "book/year_end_records.h",
       {"books/export/export.cc", "books/statement/statement_book.cc"}},
      {"an unfinished carry of balances", "book/carry_mark.h", {"book/stored_balance_check.cc"}},
      {"the check of the stored balances", "book/stored_balance_check.h", {"books/check/check.cc"}},
      {"a year's close",
       "book/year_close.h",
       {"books/close_year/close_year_command.cc", "setup/year_close_screen.cc"}},
      {"the class menu from the classes",
       "book/class_menu_layout.h",
       {"setup/table_screens.cc", "books/tables/table_import.cc"}},
      {"the lines that keep a contractor off a form",
       "book/form_lines.h",
       {"setup/table_screens.cc", "books/form1099/nec_returns.cc"}},
      {"the opening balances of a new book", "book/opening_balances.h", {"setup/company_files.cc"}},
  };
  for (const auto& rule : rules) {
    EXPECT_TRUE(fs::exists(kSource / rule.header)) << rule.header;
    for (const std::string& user : rule.users) {
      EXPECT_TRUE(fs::exists(kSource / user)) << user;
      bool includes = false;
      for (const Include& include : IncludesIn(user)) includes = includes || include.target == rule.header;
      EXPECT_TRUE(includes) << user << " does not take " << rule.rule << " from " << rule.header;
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

// Whether a source makes the bytes of a record of a layout: it encodes one
// (`encoder`) or sets a field of the layout in a record, by the layout's
// name or by a namespace alias of it within the alias's scope (the same
// short name may stand for another layout elsewhere).
bool MakesRecordOf(const std::string& text, const std::string& encoder, const std::string& layout) {
  const std::regex encode(R"re(\b)re" + encoder + R"re(\s*\()re");
  if (std::regex_search(text, encode)) return true;
  const auto sets_field = [](std::string::const_iterator begin, std::string::const_iterator end,
                             const std::string& name) {
    const std::regex setter(R"re(\bSet\w*\s*\(\s*(?:tb::)?)re" + name + R"re(::)re");
    return std::regex_search(begin, end, setter);
  };
  if (sets_field(text.begin(), text.end(), layout)) return true;
  const std::regex alias(R"re(namespace\s+(\w+)\s*=\s*(?:tb::)?)re" + layout + R"re(\s*;)re");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), alias); it != std::sregex_iterator(); ++it) {
    const auto from = static_cast<size_t>(it->position(0));
    const auto begin = text.begin() + static_cast<long>(from);
    const auto end = text.begin() + static_cast<long>(ScopeEnd(text, from));
    if (sets_field(begin, end, (*it)[1])) return true;
  }
  return false;
}

bool MakesTransactRecord(const std::string& text) {
  return MakesRecordOf(text, "encode_transaction", "transaction_layout");
}

bool MakesPayckRecord(const std::string& text) {
  return MakesRecordOf(text, "encode_payroll_check", "payroll_layout");
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sources of the tree, but for the tests (which write the fixture
// files they start from) and the build folders, whose text passes `test`.
std::set<std::string> SourcesThat(bool (*test)(const std::string&)) {
  std::set<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
    const fs::path relative = fs::relative(entry.path(), kSource);
    const std::string top = relative.begin()->string();
    if (top == "tests" || top == "build" || top.starts_with("build-") || top.starts_with(".")) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".cc" && ext != ".h") continue;
    if (test(Contents(entry.path()))) found.insert(relative.string());
  }
  return found;
}

// A few tools make whole fresh files from a description rather than
// change a book, and may write records of any layout.
const std::map<std::string, std::string> kMakersOfFreshFiles{
    {"demo/tool/ledger_books.cc",
     "make_demo writes the demo company's book, its Payck and the tests' fixtures"},
    {"bench/make_books.cc",
     "the book generator writes large books and their Payck for the benchmarks and tests"},
    {"bench/save.cc", "the save benchmark writes the baseline book it measures against"},
};

// Every record of the book is written through book/'s locked changes, so
// that the lock, the changed-field merge and the carried balances hold for
// every writer. formats/ holds the encoder.
TEST(IncludeRulesTest, NoFileOutsideBookWritesATransactRecord) {
  const std::set<std::string> makers = SourcesThat(MakesTransactRecord);
  // The test sees the writers there are.
  EXPECT_TRUE(makers.count("book/record_changes.cc"));
  EXPECT_TRUE(makers.count("book/opening_balances.cc"));
  EXPECT_TRUE(makers.count("formats/transact.cc"));
  for (const std::string& file : makers) {
    if (file.starts_with("book/") || file.starts_with("formats/")) continue;
    EXPECT_TRUE(kMakersOfFreshFiles.count(file)) << file << " writes a TRANSACT record";
  }
}

// A payroll check is marked cleared in book/ alone, which confirms the
// check the caller saw; Payck is the payroll program's file.
TEST(IncludeRulesTest, NoFileOutsideBookWritesAPayckRecord) {
  const std::set<std::string> makers = SourcesThat(MakesPayckRecord);
  EXPECT_TRUE(makers.count("book/record_changes.cc"));
  EXPECT_TRUE(makers.count("formats/payck.cc"));
  for (const std::string& file : makers) {
    if (file.starts_with("book/") || file.starts_with("formats/")) continue;
    EXPECT_TRUE(kMakersOfFreshFiles.count(file)) << file << " writes a Payck record";
  }
}

TEST(IncludeRulesTest, AWriterOfTransactOrPayckRecordsIsSeenHoweverItNamesTheLayout) {
  struct Case {
    const char* text;
    bool makes_transact;
    bool makes_payck;
  };
  const Case cases[] = {
      {"encode_transaction(t, file.Buffer());", true, false},
      {"tb::encode_transaction (t, record);", true, false},
      {"record.SetText(transaction_layout::cleared, \"Y\");", true, false},
      {"namespace t = transaction_layout;\nrecord.SetByte(t::bank_number, 2);", true, false},
      {"namespace f = tb::transaction_layout;\nrecord.SetDouble( f::amount, 5);", true, false},
      {"decode_transaction(record); record.GetText(transaction_layout::cleared);", false, false},
      {"namespace p = payroll_layout;\nrecord.SetInt16(p::check_number, -1);", false, true},
      {"namespace t = transaction_layout;\nnamespace p = payroll_layout;\nrecord.SetInt16(p::check_number, "
       "1);",
       false, true},
      {"record.SetInt16(payroll_layout::check_number, check_number);", false, true},
      {"encode_payroll_check(check, payck.Buffer());", false, true},
      {"const int n = record.GetInt16(payroll_layout::check_number);", false, false},
      // The alias stands for TRANSACT's layout in one function only.
      {"void a() {\n  namespace f = transaction_layout;\n  r.GetByte(f::day);\n}\n"
       "void b() {\n  namespace f = contract_layout;\n  r.SetText(f::name, n);\n}\n",
       false, false},
      {"void a() {\n  namespace f = contract_layout;\n  r.SetText(f::name, n);\n}\n"
       "void b() {\n  namespace f = transaction_layout;\n  if (x) { r.SetByte(f::day, 1); }\n}\n",
       true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakesTransactRecord(c.text), c.makes_transact) << c.text;
    EXPECT_EQ(MakesPayckRecord(c.text), c.makes_payck) << c.text;
  }
}

}  // namespace
}  // namespace tb
