// The launcher's six suite files from any bytes: loading them fails only as
// documented, the last-record scans stay within record count + 1, and every
// transaction gathers at most 40 lines of each kind, all its own.
#include <cmath>
#include <string>

#include "console/scripted_terminal.h"
#include "fuzz/fuzz_support.h"
#include "launcher/suite_data.h"
#include "storage/failure.h"
#include "storage/settings.h"

namespace {

using tb::fuzz::WriteFile;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::Pieces pieces(data, size);
  // Pieces are handed out in this order, so a corpus input must keep it. An input with too few
  // separators leaves the later files empty, and writing all six each time clears what the
  // previous input left in the shared directory.
  for (std::string_view name : {tb::kTransFileName, tb::kDebitCreditFileName, tb::kInventFileName,
                                tb::kAccountsFileName, tb::kArApFileName, tb::kContractFileName}) {
    WriteFile(name, pieces.Next());
  }
  tb::ScriptedTerminal terminal;
  tb::Console con(terminal, tb::SettingsForDirectory(tb::fuzz::DataDir()));
  tb::SuiteData suite;
  tb::SuiteFiles files;
  // Any tb::Failure while loading stops the fuzzer, whatever its code, so damaged or empty files
  // must still load.
  try {
    tb::read_contractor_names(con, suite);
    tb::read_account_names(con, files, suite);
    tb::open_arap(con, files, suite);
    tb::open_trans(con, files, suite);
    tb::open_dbcr(con, files);
    tb::open_invent(con, files);
  } catch (const tb::Failure& failure) {
    std::fprintf(stderr, "unexpected failure %d at %d\n", failure.code, failure.line);
    std::abort();
  }
  TB_FUZZ_CHECK(suite.contractor_names[0] == "No Contractor");
  // Zero and negative numbers are asked for too, and must also give a name of at most 30
  // characters.
  for (long n = -1; n <= 300; ++n) TB_FUZZ_CHECK(suite.ContractorName(n).size() <= 30);
  for (size_t n = 1; n <= tb::kSuiteAccounts; ++n) TB_FUZZ_CHECK(suite.account_names[n].size() == 12);
  TB_FUZZ_CHECK(suite.last_transaction >= 0 && suite.last_transaction <= files.trans->RecordCount() + 1);
  TB_FUZZ_CHECK(suite.last_arap >= 0 && suite.last_arap <= files.arap->RecordCount() + 1);

  tb::SuiteTransaction transaction;
  // Goes one past the last transaction: with 3 records last_transaction may be 4, so n reaches 5,
  // beyond the end of the file. The same transaction object is refilled each round, and a Failure
  // here is not caught.
  for (long n = 1; n <= suite.last_transaction + 1; ++n) {
    tb::read_suite_transaction(files, n, transaction);
    TB_FUZZ_CHECK(transaction.number == n);
    TB_FUZZ_CHECK(transaction.line_count >= 0 && transaction.line_count <= tb::kMaxTransactionLines);
    TB_FUZZ_CHECK(transaction.item_count >= 0 && transaction.item_count <= tb::kMaxTransactionLines);
    // The count checks above must come first, since they bound the indexes used here.
    for (int i = 0; i < transaction.line_count; ++i) {
      TB_FUZZ_CHECK(std::isfinite(transaction.lines[static_cast<size_t>(i)].amount));
    }
    for (int i = 0; i < transaction.item_count; ++i) {
      TB_FUZZ_CHECK(transaction.items[static_cast<size_t>(i)].description.size() == 15);
    }
  }
  // last_arap may be one more than the record count, so this can also read past the end.
  for (long n = 1; n <= suite.last_arap; ++n) {
    const tb::ArApAccount account = tb::read_arap(files, n);
    TB_FUZZ_CHECK(account.kind >= 0 && account.kind <= 255 && account.name.size() == 25);
  }
  return 0;
}
