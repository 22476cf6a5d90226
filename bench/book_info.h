// What make_books wrote into a books folder, so that the benchmarks can
// script the keys a whole-file run needs (the checks the reconciliation
// asks about) without a pre-scan of their own.
#pragma once

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

namespace tb::bench {

// The statement the reconciliation benchmark balances: bank 1 up to 30 June,
// so that its first walk covers the first half of the book and its second
// walk the rest.
inline constexpr int kStatementMonth = 6;
inline constexpr int kStatementDay = 30;
inline constexpr int kBalancedBank = 1;

inline constexpr const char* kInfoFile = "books.info";

// key=value lines of books.info.
struct BookInfo {
  std::map<std::string, long> values;

  long Get(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) throw std::runtime_error("books.info has no " + key);
    return it->second;
  }

  void Save(const std::string& dir) const {
    std::ofstream out(dir + "/" + kInfoFile);
    for (const auto& [key, value] : values) out << key << '=' << value << '\n';
    if (!out) throw std::runtime_error("cannot write " + dir + "/" + kInfoFile);
  }

  static BookInfo Load(const std::string& dir) {
    std::ifstream in(dir + "/" + kInfoFile);
    if (!in) throw std::runtime_error("cannot read " + dir + "/" + kInfoFile);
    BookInfo info;
    std::string line;
    while (std::getline(in, line)) {
      auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      info.values[line.substr(0, eq)] = std::stol(line.substr(eq + 1));
    }
    return info;
  }
};

}  // namespace tb::bench
