#include "books/books.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <new>
#include <optional>
#include <string_view>

#include "books/book_files.h"
#include "books/check/check.h"
#include "books/dump/dump.h"
#include "books/export/export.h"
#include "books/statement/statement.h"
#include "books/tables/table_import.h"
#include "books/tables/tables.h"
#include "console/command_line.h"
#include "console/system_date.h"
#include "storage/failure.h"

namespace tb {
namespace {

constexpr std::string_view kUsage =
    "Usage: tallybook [--dir DIR] export [--year YYYY] [--drive A|B|C]\n"
    "       tallybook [--dir DIR] check [--drive A|B|C]\n"
    "       tallybook [--dir DIR] dump [--as KIND] FILE\n"
    "       tallybook [--dir DIR] statement FILE --bank 1|2 [--drive A|B|C] [--profile PROFILE]\n"
    "                 [--mark] [--payroll yes|no] | statement FILE.csv --guess [--bank N | --profile P]\n"
    "       tallybook [--dir DIR] import FILE.csv --as TABLE [--dry-run]\n"
    "       tallybook --help | --version\n";

constexpr std::string_view kHelp =
    "\n"
    "Reads the TALLYBOOK-PRO data files of DIR (default: the current directory);\n"
    "only import and statement --mark change them.\n"
    "\n"
    "Commands:\n"
    "  export  the ledger's book TRANSACT as an hledger journal on standard output:\n"
    "          one transaction per record, accounts named from BANK and CLASS, and a\n"
    "          balance assertion on every posting to bank 1 or 2, so that\n"
    "          `hledger -f FILE check --strict` and `ledger -f FILE --pedantic\n"
    "          balance` verify every stored balance. The book keeps month and day\n"
    "          only: --year gives the year (default: this year).\n"
    "  check   checks each record's balances of banks 1 and 2 against the record\n"
    "          before it as stored, and lists every record that disagrees (a wrong\n"
    "          balance names its record and the next), or that cannot be read\n"
    "          soundly (a run of those in a row as one line); exit status 0 when\n"
    "          the book is consistent, 1 when it is not.\n"
    "  dump    a record file as CSV with a header row, one line per record. KIND is\n"
    "          the file's layout, by default taken from its name: TRANSACT,\n"
    "          CONTRACT, CARLOG, Payck, trans, dbcr, INVENT, accounts or arap.\n"
    "          FILE is a data file name in DIR (\"B:TRANSACT\" for drive B), or a\n"
    "          path when it holds a slash. A text starting with = + - @, a tab or\n"
    "          a carriage return gets a leading ' so that no spreadsheet runs it.\n"
    "  statement  a bank statement file (OFX or QFX, or CSV read through the bank's\n"
    "          profile, DIR/bank1.profile or --profile) matched against the book's\n"
    "          checks and deposits of the bank: what matched, what differs, what is\n"
    "          on one side only, and the reconciliation's summary for the statement's\n"
    "          last day (main menu B) with the matched checks counted as cleared.\n"
    "          --mark marks the matched checks cleared in TRANSACT and the payroll\n"
    "          checks in Payck. --guess writes a draft profile from a CSV header row.\n"
    "          Exit status 0 when every line matched and the difference is zero, 1\n"
    "          when something needs you, 2 when a file cannot be read.\n"
    "          The text tables dump too: CLASS (class,name,type,extra; type 1\n"
    "          expense, 2 revenue, 3 neither), BANK (bank,name,number_1,number_2),\n"
    "          SCREEN (line,text) and company (one row of its five lines).\n"
    "  import  writes TABLE (CLASS, BANK, SCREEN, company or CONTRACT) of DIR from a\n"
    "          CSV of the columns dump writes, creating it when missing. Rows are\n"
    "          matched by number: an existing one is changed in place, a new one\n"
    "          takes the next number; none is left out or renumbered. CONTRACT's\n"
    "          total_paid stays as the file holds it. A row that does not fit is\n"
    "          refused with its line and column, exit status 1, nothing written;\n"
    "          else the changes are listed. CLASS into a folder without SCREEN\n"
    "          also makes the class menu. --dry-run checks and lists only.\n"
    "\n"
    "Precision: check and export compare amounts at the book's own precision,\n"
    "the most decimal places any stored amount has: at least 2 (cents), at most\n"
    "6. The ledger adds its balances in binary floating point; that drift, far\n"
    "below a cent, is never a difference, and a change of one cent always is.\n"
    "\n"
    "Options:\n"
    "  --dir DIR        the data directory\n"
    "  --drive A|B|C    the drive TRANSACT is on (default A, the data directory)\n"
    "  --year YYYY      the year of the exported book, four digits\n"
    "  --as KIND        the layout of the dumped file; the table imported\n"
    "  --dry-run        import: check and list the changes, write nothing\n"
    "\n"
    "Drives B and C are the directories TALLYBOOK_DRIVE_B and TALLYBOOK_DRIVE_C,\n"
    "by default DIR/B and DIR/C.\n"
    "Exit status: 0 success, 1 the books or a file are not sound, 2 usage error.\n";

struct Options {
  std::string dir = ".";
  std::string command;
  std::optional<std::string> year;
  std::optional<std::string> drive;
  std::optional<std::string> kind;
  std::optional<std::string> file;
  std::optional<std::string> bank;
  std::optional<std::string> profile;
  std::optional<std::string> payroll;
  bool mark = false;
  bool guess = false;
  bool help = false;
  bool version = false;
  bool dry_run = false;
};

int UsageError(std::ostream& err, const std::string& message) {
  err << "tallybook: " << message << '\n' << kUsage << "Try 'tallybook --help' for more information.\n";
  return 2;
}

// Parses the arguments; a usage error message when they are wrong.
std::optional<std::string> Parse(const std::vector<std::string>& args, Options& options) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    if (arg == "--dry-run") {
      options.dry_run = true;
      continue;
    }
    if (arg == "--mark" || arg == "--guess") {
      (arg == "--mark" ? options.mark : options.guess) = true;
      continue;
    }
    if (arg.starts_with("--")) {
      std::string value;
      bool has_value = false;
      if (const auto equals = arg.find('='); equals != std::string::npos) {
        value = arg.substr(equals + 1);
        arg.resize(equals);
        has_value = true;
      }
      std::optional<std::string>* target = nullptr;
      std::string* plain_target = nullptr;
      if (arg == "--dir") {
        plain_target = &options.dir;
      } else if (arg == "--year") {
        target = &options.year;
      } else if (arg == "--drive") {
        target = &options.drive;
      } else if (arg == "--as") {
        target = &options.kind;
      } else if (arg == "--bank") {
        target = &options.bank;
      } else if (arg == "--profile") {
        target = &options.profile;
      } else if (arg == "--payroll") {
        target = &options.payroll;
      } else {
        return "unknown option '" + arg + "'";
      }
      if (!has_value) {
        if (i + 1 >= args.size()) return "option '" + arg + "' needs a value";
        value = args[++i];
      }
      if (value.empty()) return "option '" + arg + "' needs a value";
      if (plain_target != nullptr) *plain_target = value;
      if (target != nullptr) *target = value;
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-') return "unknown option '" + arg + "'";
    if (options.command.empty()) {
      options.command = arg;
    } else if ((options.command == "dump" || options.command == "statement" || options.command == "import") &&
               !options.file) {
      options.file = arg;
    } else {
      return "unexpected argument '" + arg + "'";
    }
  }
  return std::nullopt;
}

// The year of the system date (MM-DD-YYYY).
int SystemYear() {
  const std::string date = ReadSystemDate();
  return date.size() >= 10 ? std::atoi(date.c_str() + 6) : 0;
}

std::optional<int> ParseYear(const std::string& text) {
  // Four digits, so that "26" is not taken as the year 26.
  if (text.size() != 4) return std::nullopt;
  int year = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), year);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || year < 1 || year > 9999) {
    return std::nullopt;
  }
  return year;
}

std::optional<std::string> TransactName(const std::optional<std::string>& drive) {
  if (!drive || *drive == "A" || *drive == "a") return "TRANSACT";
  if (*drive == "B" || *drive == "b") return "B:TRANSACT";
  if (*drive == "C" || *drive == "c") return "C:TRANSACT";
  return std::nullopt;
}

std::string KindNames() {
  std::string names;
  for (const FileKind& kind : file_kinds()) names += (names.empty() ? "" : ", ") + std::string(kind.name);
  return names;
}

int Statement(const Options& options, books::BooksRun& run) {
  if (!options.file) return UsageError(run.err, "statement needs a FILE");
  books::StatementOptions statement;
  statement.file = *options.file;
  statement.mark = options.mark;
  statement.guess = options.guess;
  statement.profile = options.profile;
  if (options.bank && *options.bank != "1" && *options.bank != "2")
    return UsageError(run.err, "--bank takes 1 or 2");
  if (options.bank) statement.bank = std::stoi(*options.bank);
  if (!options.bank && !(options.guess && options.profile))
    return UsageError(run.err, "statement needs --bank 1|2");
  if (options.guess && options.mark) return UsageError(run.err, "--guess and --mark do not go together");
  if (options.payroll && *options.payroll != "yes" && *options.payroll != "no")
    return UsageError(run.err, "--payroll takes yes or no");
  if (options.payroll) statement.payroll = *options.payroll == "yes";
  const std::optional<std::string> transact = TransactName(options.drive);
  if (!transact) return UsageError(run.err, "--drive takes A, B or C");
  statement.transact = *transact;
  return books::RunStatement(run, statement);
}

int Import(const Options& options, books::BooksRun& run) {
  if (options.drive) return UsageError(run.err, "--drive is an option of export and check");
  if (options.year) return UsageError(run.err, "--year is an option of export");
  if (!options.file) return UsageError(run.err, "import needs a FILE.csv");
  if (!options.kind)
    return UsageError(run.err, "import needs --as TABLE (CLASS, BANK, SCREEN, company or CONTRACT)");
  const books::TableColumns* table = books::FindTableKind(*options.kind, /*with_contract=*/true);
  if (table == nullptr) {
    return UsageError(
        run.err, "unknown table '" + *options.kind + "' (one of CLASS, BANK, SCREEN, company, CONTRACT)");
  }
  return books::ImportTable(run, *options.file, *table, options.dry_run);
}

int Run(const Options& options, books::BooksRun& run) {
  const std::string& command = options.command;
  if (options.dry_run && command != "import") return UsageError(run.err, "--dry-run is an option of import");
  if (command == "statement") return Statement(options, run);
  if (options.bank || options.profile || options.payroll || options.mark || options.guess)
    return UsageError(run.err, "--bank, --profile, --payroll, --mark and --guess are options of statement");
  if (command != "export" && command != "check" && command != "dump" && command != "import") {
    return UsageError(run.err, "unknown command '" + command + "'");
  }
  if (command == "import") return Import(options, run);
  if (options.year && command != "export") return UsageError(run.err, "--year is an option of export");
  if (options.drive && (command == "dump" || command == "import"))
    return UsageError(run.err, "--drive is an option of export and check");
  if (options.kind && command != "dump") return UsageError(run.err, "--as is an option of dump");

  if (command == "dump") {
    if (!options.file) return UsageError(run.err, "dump needs a FILE");
    if (const auto* table = books::FindTableKind(options.kind ? *options.kind : *options.file)) {
      return books::DumpTable(run, *options.file, *table);
    }
    const FileKind* kind = find_file_kind(options.kind ? *options.kind : *options.file);
    if (kind == nullptr && options.kind) {
      return UsageError(run.err, "unknown kind '" + *options.kind + "' (one of " + KindNames() + ")");
    }
    if (kind == nullptr) {
      return UsageError(run.err, "'" + *options.file + "' is not one of the record files (" + KindNames() +
                                     "); give its kind with --as KIND");
    }
    return books::DumpFile(run, *options.file, *kind);
  }

  const std::optional<std::string> transact = TransactName(options.drive);
  if (!transact) return UsageError(run.err, "--drive takes A, B or C");
  if (command == "check") return books::CheckBook(run, *transact);

  int year = 0;
  if (options.year) {
    const std::optional<int> given = ParseYear(*options.year);
    if (!given) return UsageError(run.err, "--year takes four digits, a year from 0001 to 9999");
    year = *given;
  } else {
    year = SystemYear();
    if (year < 1 || year > 9999) {
      run.err << "tallybook: the system date has no usable year; give one with --year\n";
      return 2;
    }
  }
  return books::ExportJournal(run, *transact, year);
}

}  // namespace

int RunBooks(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  if (const auto problem = Parse(args, options)) return UsageError(err, *problem);
  if (options.help) {
    out << kUsage << kHelp;
    return out.flush() ? 0 : 1;
  }
  if (options.version) {
    out << "tallybook (TALLYBOOK-PRO) " << kTallybookVersion << '\n';
    return out.flush() ? 0 : 1;
  }
  if (options.command.empty()) return UsageError(err, "no command given");

  books::BooksRun run(books::SettingsForBooks(options.dir), out, err);
  int status = 0;
  try {
    struct stat info {};
    if (::stat(options.dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) Fail(kPathNotFound);
    status = Run(options, run);
  } catch (const Failure& failure) {
    // A separate program: no error report here, a message and status 1.
    out.flush();
    std::string message = books::Trimmed(ErrorMessage(failure.code));
    if (message.empty()) message = "ERROR";
    err << "tallybook: " << (run.file.empty() ? options.dir : run.file) << ": " << message << " (code "
        << failure.code << ")\n";
    // For statement, a file it cannot read is 2, as its usage errors.
    return options.command == "statement" ? 2 : 1;
  } catch (const std::bad_alloc&) {
    // Memory stays flat whatever the file's size; should the host still
    // refuse, the run ends with a message, never an abort.
    out.flush();
    err << "tallybook: " << (run.file.empty() ? options.dir : run.file) << ": not enough memory\n";
    return 1;
  }
  if (!out.flush()) {
    err << "tallybook: cannot write the output\n";
    return 1;
  }
  return status;
}

}  // namespace tb
