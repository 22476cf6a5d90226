// make_demo: the demo company's files, written from the readable
// descriptions in demo/ through the programs' own record layouts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "books/dump/dump.h"
#include "console/calendar.h"
#include "console/system_date.h"
#include "demo/tool/company.h"
#include "demo/tool/description.h"
#include "demo/tool/launcher_books.h"
#include "demo/tool/ledger_books.h"
#include "formats/record_csv.h"
#include "storage/failure.h"

namespace {

constexpr const char* kUsage =
    "Usage: make_demo [--date MM-DD-YYYY] ledger DEMO_DIR OUT_DIR\n"
    "       make_demo [--date MM-DD-YYYY] launcher DEMO_DIR OUT_DIR\n"
    "       make_demo company DEMO_DIR OUT_DIR\n"
    "       make_demo record [--as KIND] FILE < CSV\n"
    "\n"
    "ledger    the ledger's files of the demo company (DEMO_DIR/books.txt): last\n"
    "          year's whole book, closed into OUT_DIR/YYYY, and this year's book\n"
    "          opened by the close, with the year's history up to the date, which\n"
    "          is TALLYBOOK_DATE or today by default\n"
    "launcher  the launcher's files of the same company (DEMO_DIR/launcher/journal.txt)\n"
    "company   the table files and CONTRACT alone: the company with an empty book\n"
    "record    a record file from CSV in the form `tallybook dump` writes; KIND is\n"
    "          the file's layout, by default taken from its name\n";

// Returns the exit status 2 for a wrong command line, so that callers can return its result
// directly; main gives 1 for work that failed.
int Usage(const std::string& message) {
  std::cerr << "make_demo: " << message << '\n' << kUsage;
  return 2;
}

// Takes the whole text or nothing: the sixth conversion catches a character after the year, so
// '12-31-2024x' yields six and is refused. Single digits pass, as in '1-5-2024'.
std::optional<tb::CalendarDate> ParseDate(const std::string& text) {
  int month = 0, day = 0, year = 0;
  char dash_1 = 0, dash_2 = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%2d%c%2d%c%4d%c", &month, &dash_1, &day, &dash_2, &year, &extra) != 5 ||
      dash_1 != '-' || dash_2 != '-' || month < 1 || month > 12 || day < 1 || day > 31 || year < 1) {
    return std::nullopt;
  }
  // CalendarDate is filled day first, though the text has the month first.
  return tb::CalendarDate{day, month, year};
}

// Gathers options and words first, so options may stand before, between or after the words, then
// runs the command. Of a repeated option the last one counts. Returns the exit status.
int Run(std::vector<std::string> args) {
  std::string date_text = tb::ReadSystemDate();
  std::optional<std::string> kind_name;
  std::vector<std::string> words;
  for (size_t i = 0; i < args.size(); ++i) {
    // An option with no value after it falls through to the unknown option message below, since no
    // argument is left to read.
    if (args[i] == "--date" && i + 1 < args.size()) {
      date_text = args[++i];
    } else if (args[i] == "--as" && i + 1 < args.size()) {
      kind_name = args[++i];
    } else if (args[i] == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (args[i].starts_with("--")) {
      return Usage("unknown option '" + args[i] + "'");
    } else {
      words.push_back(args[i]);
    }
  }
  if (words.empty()) return Usage("no command");
  const std::string& command = words[0];

  // Handled apart, since it takes one file, reads its rows from standard input and needs neither a
  // date nor an output directory.
  if (command == "record") {
    if (words.size() != 2) return Usage("record wants one FILE");
    // Without --as the file name itself picks the layout, so a name that find_file_kind does not
    // know needs the option.
    const tb::FileKind* kind = tb::find_file_kind(kind_name ? *kind_name : words[1]);
    if (kind == nullptr) return Usage("no record layout for '" + (kind_name ? *kind_name : words[1]) + "'");
    tb::write_records_from_csv(std::cin, words[1], *kind);
    return 0;
  }

  if (words.size() != 3) return Usage(command + " wants DEMO_DIR and OUT_DIR");
  // Parsed before the output directory is made, so a bad date leaves nothing behind. It is checked
  // for each command that gets here, company included.
  const std::optional<tb::CalendarDate> today = ParseDate(date_text);
  if (!today) return Usage("'" + date_text + "' is not a date MM-DD-YYYY");
  const std::string& demo_dir = words[1];
  const std::string& out_dir = words[2];
  // Missing parents are made too, and a directory already there is no error.
  std::filesystem::create_directories(out_dir);
  if (command == "ledger") {
    const tb::demo::LedgerBooks books = tb::demo::MakeLedgerBooks(demo_dir, out_dir, *today);
    std::cout << books.last_year_dir << ": " << books.last_year_transactions << " transactions, closed\n"
              << out_dir << ": " << books.transactions << " transactions, " << books.payroll_checks
              << " payroll checks, " << books.trips << " trips up to " << date_text << '\n';
  } else if (command == "launcher") {
    const tb::demo::LauncherBooks books = tb::demo::MakeLauncherBooks(demo_dir, out_dir, *today);
    std::cout << out_dir << ": " << books.transactions << " suite transactions up to " << date_text << '\n';
  } else if (command == "company") {
    tb::demo::MakeCompany(demo_dir, out_dir);
  } else {
    return Usage("unknown command '" + command + "'");
  }
  return 0;
}

}  // namespace

// Runs the command on the arguments after the program name. A failure thrown as one of the types
// below ends as a message on standard error and status 1.
int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const tb::demo::DemoError& error) {
    std::cerr << "make_demo: " << error.what() << '\n';
  } catch (const tb::CsvError& error) {
    std::cerr << "make_demo: " << error.what() << '\n';
  } catch (const tb::Failure& failure) {
    std::cerr << "make_demo: " << tb::ErrorMessage(failure.code) << "(error " << failure.code << " at "
              << failure.line << ")\n";
  } catch (const std::filesystem::filesystem_error& error) {
    std::cerr << "make_demo: " << error.what() << '\n';
  }
  return 1;
}
