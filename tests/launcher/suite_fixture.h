// Builders for the suite's data files, written as the suite's other
// programs would write them, and a whole-launcher harness.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/readers.h"
#include "console/scripted_terminal.h"
#include "launcher/launcher.h"
#include "launcher/launcher_forms.h"
#include "launcher/suite_data.h"
#include "storage/record.h"
#include "storage/settings.h"
#include "tests/support/kit.h"
#include "tests/support/session.h"

namespace tb::test {

// Every field has a default, so a test names only those it cares about. The record numbers and
// arap are doubles here but are stored as singles by TransBytes, so a value beyond a single's
// precision would not come back exact.
struct TransFields {
  int month = 3;
  int day = 5;
  double first_line = 0;
  std::string text_1{};
  std::string text_2{};
  int contractor = 0;
  double first_item = 0;
  double arap = 0;
  double amount = 0;
  double paid = 0;
  int status = 0;
  std::string shipped{};
};

struct LineFields {
  int account = 0;
  double amount = 0;
  double transaction = 0;
};

struct ItemFields {
  int number = 0;
  std::string description{};
  double price = 0;
  double quantity = 0;
  double filled = 0;
  double transaction = 0;
};

inline std::string TransBytes(const TransFields& t) {
  namespace f = trans_layout;
  Record r(f::kLength);
  r.SetByte(f::month, t.month);
  r.SetByte(f::day, t.day);
  r.SetSingle(f::first_line_record, t.first_line);
  r.SetText(f::text_1, t.text_1);
  r.SetText(f::text_2, t.text_2);
  r.SetByte(f::contractor, t.contractor);
  r.SetSingle(f::first_item_record, t.first_item);
  r.SetSingle(f::arap_account, t.arap);
  r.SetDouble(f::amount, t.amount);
  r.SetDouble(f::paid, t.paid);
  r.SetByte(f::status, t.status);
  // No member of TransFields sets this field, so every record built here holds 7 in it. A test
  // comparing whole records can then tell a rewrite that kept the field from one that cleared it.
  r.SetSingle(f::other_value, 7);
  r.SetText(f::date_shipped, t.shipped);
  return Bytes(r);
}

inline std::string LineBytes(const LineFields& l) {
  namespace f = dbcr_layout;
  Record r(f::kLength);
  r.SetByte(f::account, l.account);
  r.SetDouble(f::amount, l.amount);
  r.SetSingle(f::transaction, l.transaction);
  // Three fixed values, all different and none zero, so that a lost or exchanged field shows in
  // the bytes.
  r.SetSingle(f::other_1, 1);
  r.SetByte(f::other_2, 2);
  r.SetSingle(f::other_3, 3);
  return Bytes(r);
}

inline std::string ItemBytes(const ItemFields& i) {
  namespace f = invent_layout;
  Record r(f::kLength);
  r.SetInt16(f::item_number, i.number);
  r.SetText(f::description, i.description);
  r.SetDouble(f::unit_price, i.price);
  r.SetSingle(f::quantity, i.quantity);
  r.SetSingle(f::quantity_filled, i.filled);
  r.SetSingle(f::other_1, 9);
  r.SetSingle(f::transaction, i.transaction);
  return Bytes(r);
}

// Fields not set here keep what a new Record holds; only the kind, the name and one fixed text are
// filled in.
inline std::string ArApBytes(int kind, std::string_view name) {
  Record r(arap_layout::kLength);
  r.SetByte(arap_layout::kind, kind);
  r.SetText(arap_layout::name, name);
  r.SetText(arap_layout::other_4, "12 Main St");
  return Bytes(r);
}

inline std::string AccountBytes(std::string_view name) {
  Record r(accounts_layout::kLength);
  r.SetText(accounts_layout::name, name);
  return Bytes(r);
}

// Unlike the builders above, this one goes through EncodeContracts, with a list of one contractor,
// and so gives a file's whole contents rather than a record to be joined to others.
inline std::string ContractorBytes(std::string_view name) {
  return EncodeContracts({{std::string(name), "1 Oak Lane", "", "", 0}});
}

// Concatenates the records built by make from each row.
template <typename Row, typename Make>
std::string Records(const std::vector<Row>& rows, Make make) {
  // Rows are joined in order with nothing between them, so with makers of fixed-length records the
  // first row becomes record 1, the second record 2. No rows give an empty file.
  std::string bytes;
  for (const Row& row : rows) bytes += make(row);
  return bytes;
}

// A scripted terminal that also records what the launcher did with it.
class RecordingTerminal : public ScriptedTerminal {
 public:
  // Called at every blocking wait with its number (from 1), before the key.
  std::function<void(int, const Screen&)> on_wait;
  int releases = 0;

  // The version is stored before on_wait is called, so the size of versions is the number of the
  // wait: the first call gets 1, and its version is versions[0]. A hook can change files or note
  // the screen before the key is taken.
  Key Wait(const Screen& screen) override {
    versions.push_back(screen.Version());
    if (on_wait) on_wait(static_cast<int>(versions.size()), screen);
    return ScriptedTerminal::Wait(screen);
  }
  // Flushes the screen as well as counting, so what was drawn up to the release is not lost to the
  // test.
  void Release(const Screen& screen) override {
    ++releases;
    Flush(screen);
  }
  // Screen version at each wait.
  std::vector<uint64_t> versions;
};

// The whole launcher on scripted keys, with stand-in program starts.
struct LauncherRun {
  explicit LauncherRun(std::string_view keys = "") : con(terminal, SettingsForDirectory(dir.path())) {
    terminal.Type(keys);
  }
  // Members are built in the order they are declared, and con is made from both terminal and
  // dir.path(), so these two must stay above it.
  TempDir dir;
  RecordingTerminal terminal;
  Console con;
  std::vector<std::string> started;
  std::function<void(const std::string&)> on_start;

  int Run() {
    try {
      return run_launcher(con, [this](const std::string& path) {
        // The path is recorded before on_start runs, so the hook finds its own start already in
        // the list. Returning true tells the launcher that the program started.
        started.push_back(path);
        if (on_start) on_start(path);
        return true;
      });
    } catch (const InputClosed&) {
      // Input that closes before the launcher ends gives -1 instead of an exception, so a test can
      // still look at the screen, the files and the starts.
      return -1;
    }
  }
  std::string Row(int row) const { return con.screen.RowTrimmed(row); }
  // The first row holding the text, or 0.
  int FindRow(std::string_view text) const {
    // Screen rows count from 1, which leaves 0 free to mean that no row holds the text.
    for (int row = 1; row <= kRows; ++row) {
      if (con.screen.RowText(row).find(text) != std::string::npos) return row;
    }
    return 0;
  }
  // A missing printer.txt and an empty one both give "", so a test can expect no printing without
  // checking for the file.
  std::string Printed() const { return dir.Exists("printer.txt") ? dir.Read("printer.txt") : ""; }
};

// A session ready for the journal's parts: month and status names filled.
struct JournalSession {
  explicit JournalSession(std::string_view keys = "")
      : s(keys), session(s.con, [](const std::string&) { return true; }) {
    s.con.number_fields = kLauncherNumberFields;
    fill_status_names(session.status_names);
  }
  // The session is built on s.con, so s must be declared first; it is then also destroyed last.
  Session s;
  LauncherSession session;
};

}  // namespace tb::test
