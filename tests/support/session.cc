/*
 * Gives tests a private directory and a whole console session on top of it. A Session's console
 * takes its keys from a scripted terminal and its settings from the TempDir; Run lets a program
 * use up the typed keys, after which the test reads the screen rows or the files left behind.
 */
#include "tests/support/session.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "storage/settings.h"

namespace tb::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tallybook-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in pattern itself, so path_ is taken only
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken rights away from the directory, and without them its entries could not
  // be removed. Errors are ignored, as a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + File(name));
}

void TempDir::Write(std::string_view name, const std::vector<uint8_t>& bytes) const {
  Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string TempDir::Read(std::string_view name) const {
  std::ifstream in(File(name), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + File(name));
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> TempDir::ReadBytes(std::string_view name) const {
  std::string text = Read(name);
  return std::vector<uint8_t>(text.begin(), text.end());
}

bool TempDir::Exists(std::string_view name) const { return std::filesystem::exists(File(name)); }

// con is built from dir and terminal, so both must stay declared before it in the struct.
Session::Session(std::string_view keys) : con(terminal, SettingsForDirectory(dir.path())) { Type(keys); }

int Session::Run(const std::function<int(Console&)>& program) {
  try {
    return program(con);
  } catch (const InputClosed&) {
    // Other exceptions, such as PowerCut, go on to the test.
    return -1;
  }
}

std::string Session::Rows(int first, int last) const {
  std::string text;
  for (int row = first; row <= last; ++row) {
    // The newline goes between rows, so blank rows keep their place; first past last gives an
    // empty text.
    if (row > first) text += "\n";
    text += Row(row);
  }
  return text;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    // Steps over the newline: "a\n\nb\n" gives "a", "" and "b".
    start = end + 1;
  }
  return lines;
}

}  // namespace tb::test
