// Test helpers: a private data directory, and a whole program driven by a
// key script with the screen, printer and files open to assertions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/scripted_terminal.h"

namespace tb::test {

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }
  void Write(std::string_view name, std::string_view bytes) const;
  void Write(std::string_view name, const std::vector<uint8_t>& bytes) const;
  std::string Read(std::string_view name) const;
  std::vector<uint8_t> ReadBytes(std::string_view name) const;
  bool Exists(std::string_view name) const;

 private:
  std::string path_;
};

// A console on a scripted keyboard, with its data files in a TempDir.
struct Session {
  explicit Session(std::string_view keys = "");
  TempDir dir;
  ScriptedTerminal terminal;
  Console con;

  void Type(std::string_view keys) { terminal.Type(keys); }
  // Runs until it returns or the keys run out; returns its result, or -1
  // when the script ended first.
  int Run(const std::function<int(Console&)>& program);
  // A screen row with trailing blanks cut.
  std::string Row(int row) const { return con.screen.RowTrimmed(row); }
  // Screen rows first..last, trimmed, joined with newlines.
  std::string Rows(int first, int last) const;
  // Everything printed so far, the printer's buffered lines written first.
  std::string Printed() {
    con.printer.Flush();
    return dir.Exists("printer.txt") ? dir.Read("printer.txt") : "";
  }
};

// The lines of a text (split at "\n", the last empty piece dropped).
std::vector<std::string> Lines(std::string_view text);

}  // namespace tb::test
