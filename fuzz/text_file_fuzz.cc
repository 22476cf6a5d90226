// The small text files: the item reader on any bytes, then the ledger's
// reference tables loaded from any CONTRACT, SCREEN, BANK, CLASS and company.
// The only failures allowed are the documented ones; the tables never hold
// more than their limits, and every lookup stays inside them.
#include <cmath>
#include <string>

#include "console/scripted_terminal.h"
#include "formats/text_table_names.h"
#include "fuzz/fuzz_support.h"
#include "ledger/reference_tables.h"
#include "storage/failure.h"
#include "storage/sequential_reader.h"
#include "storage/settings.h"

namespace {

using tb::fuzz::WriteFile;

bool HasLineEnd(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Reads items until the file runs out, in the order the pattern bits give.
void ReadItems(const tb::Settings& settings, uint8_t pattern, size_t file_size) {
  tb::SequentialReader reader = tb::SequentialReader::Open(tb::HostFileAccess(), settings, "ITEMS");
  // Each item takes at least one byte, so the end must come by then.
  for (size_t item = 0; item <= file_size + 1; ++item) {
    try {
      if ((pattern >> (item % 8)) & 1) {
        const double value = reader.ReadNumber();
        TB_FUZZ_CHECK(std::isfinite(value));
      } else {
        const std::string text = reader.ReadString();
        TB_FUZZ_CHECK(text.size() <= tb::kMaxTextItem);
        TB_FUZZ_CHECK(!HasLineEnd(text));
      }
    } catch (const tb::Failure& failure) {
      TB_FUZZ_CHECK(failure.code == tb::kInputPastEnd);
      return;
    }
  }
  TB_FUZZ_CHECK(!"the reader never reached the end of the file");
}

void CheckTables(const tb::ReferenceTables& tables) {
  TB_FUZZ_CHECK(tables.contractor_count >= 0);
  TB_FUZZ_CHECK(tables.bank_count >= 0 && tables.bank_count <= tb::kMaxBanks);
  TB_FUZZ_CHECK(tables.class_count >= 0 && tables.class_count <= tb::kLargestTableNumber);
  for (long n = -2; n <= 300; ++n) {
    TB_FUZZ_CHECK(tables.ContractorName(n).size() <= 30);
    TB_FUZZ_CHECK(tables.BankName(n).size() <= 79);
    TB_FUZZ_CHECK(tables.ClassName(n).size() <= 79);
    const int type = tables.ClassType(n);
    TB_FUZZ_CHECK(type >= 0 && type <= 3);
  }
  for (size_t line = 1; line <= 12; ++line) TB_FUZZ_CHECK(tables.class_menu_text[line].size() <= 79);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const tb::Settings settings = tb::SettingsForDirectory(tb::fuzz::DataDir());
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  WriteFile("ITEMS", rest);
  ReadItems(settings, data[0], rest.size());

  // The same input cut into the ledger's five files.
  tb::fuzz::Pieces pieces(data + 1, size - 1);
  WriteFile("CONTRACT", pieces.Next());
  WriteFile(tb::kScreenFile, pieces.Next());
  WriteFile(tb::kBankFile, pieces.Next());
  WriteFile(tb::kClassFile, pieces.Next());
  WriteFile(tb::kCompanyFile, pieces.Next());
  tb::ScriptedTerminal terminal;
  tb::Console con(terminal, settings);
  tb::ReferenceTables tables;
  try {
    tb::load_reference_data(con, tables);
  } catch (const tb::Failure& failure) {
    TB_FUZZ_CHECK(failure.code == tb::kInputPastEnd);
  }
  CheckTables(tables);
  tb::show_class_type(tables, data[0], con.screen);
  tb::list_contractors(tables, con.screen);
  try {
    const tb::CompanyInfo info = tb::load_company_info(con);
    TB_FUZZ_CHECK(info.company_name.size() <= 79 && !HasLineEnd(info.company_name));
  } catch (const tb::Failure& failure) {
    TB_FUZZ_CHECK(failure.code == tb::kInputPastEnd);
  }
  return 0;
}
