/*
 * Holds the command line's grammar and help as two constant arrays and answers lookups in them.
 * ParseCommandLine asks FindOption whether a word takes a value and FindCommand whether an operand
 * may follow; once the line is read, TakesOption settles which options the command allows, and the
 * row's function is called. The spans and pointers handed out refer to the arrays themselves, so
 * they stay valid while commands run and need no release. The two tables are tied together by
 * option names as plain text, and nothing checks at build time that they agree.
 */
#include "books/command_table.h"

#include <array>

#include "books/check/check_command.h"
#include "books/close_year/close_year_command.h"
#include "books/dump/dump_command.h"
#include "books/export/export_command.h"
#include "books/form1099/form1099_command.h"
#include "books/statement/statement_command.h"
#include "books/tables/import_command.h"

namespace tb::books {
namespace {

// The fields follow OptionRow's order: name, value, help, short name, every_command. An empty
// value makes the option a flag, which the parser stores with an empty string and refuses when
// written as --mark=x. A filled one makes the parser demand a value, but the parser does not
// compare it with that text: "A|B|C" restricts nothing by itself, and the command has to check
// what it was given. A row with every_command false is refused by each command whose row in
// kCommands does not list its name.
const std::array kOptions = {
    OptionRow{"--dir", "DIR", "the data directory", "", true},
    OptionRow{"--drive", "A|B|C", "the drive TRANSACT is on (default A, the data directory)", "", false},
    OptionRow{"--year", "YYYY", "the year of the book, four digits", "", false},
    OptionRow{"--as", "KIND", "the layout of the dumped file; the table imported", "", false},
    OptionRow{"--dry-run", "", "import, close-year: check and list the changes, write nothing", "", false},
    OptionRow{"--bank", "1|2", "", "", false},
    OptionRow{"--profile", "PROFILE", "", "", false},
    OptionRow{"--payroll", "yes|no", "", "", false},
    OptionRow{"--mark", "", "", "", false},
    OptionRow{"--guess", "", "", "", false},
    OptionRow{"--ending-balance", "AMOUNT", "", "", false},
    OptionRow{"--account", "NUMBER", "", "", false},
    OptionRow{"--threshold", "AMOUNT", "", "", false},
    OptionRow{"--pdf", "FILE.pdf", "", "", false},
    OptionRow{"--iris", "FILE.csv", "", "", false},
    OptionRow{"--template", "HEADER.csv", "", "", false},
    OptionRow{"--help", "", "", "-h", true},
    OptionRow{"--version", "", "", "", true},
};

// The operand and options strings steer the parsing; usage and help play no part in it. An empty
// operand makes a second plain word an error, a filled one makes it required, so "dump" alone ends
// in "dump needs a FILE". Options are full names from kOptions; with one misspelt, the command
// would refuse that option. Row order shows in messages: --dry-run given to check is called an
// option of import and close-year. The number before the function is the status RunBooks returns
// when a Failure leaves the command: 2 for statement and close-year, 1 for the others.
const std::array kCommands = {
    CommandRow{"export", "", "--year --drive", "export [--year YYYY] [--drive A|B|C]",
               "the ledger's book TRANSACT as an hledger journal on standard output:\n"
               "one transaction per record, accounts named from BANK and CLASS, and a\n"
               "balance assertion on every posting to bank 1 or 2, so that\n"
               "`hledger -f FILE check --strict` and `ledger -f FILE --pedantic\n"
               "balance` verify every stored balance. The book keeps month and day\n"
               "only: --year gives the year (default: this year). Openings and\n"
               "carried checks go to equity:opening balances, tagged clopen, and a\n"
               "closed year ends with its closing on 31 December.",
               1, ExportCommand},
    CommandRow{"check", "", "--drive", "check [--drive A|B|C]",
               "checks each record's balances of banks 1 and 2 against the record\n"
               "before it as stored, and lists every record that disagrees (a wrong\n"
               "balance names its record and the next), or that cannot be read\n"
               "soundly (a run of those in a row as one line); exit status 0 when\n"
               "the book is consistent, 1 when it is not.",
               1, CheckCommand},
    CommandRow{"dump", "FILE", "--as", "dump [--as KIND] FILE",
               "a record file as CSV with a header row, one line per record. KIND is\n"
               "the file's layout, by default taken from its name: TRANSACT,\n"
               "CONTRACT, CARLOG, Payck, trans, dbcr, INVENT, accounts or arap.\n"
               "FILE is a data file name in DIR (\"B:TRANSACT\" for drive B), or a\n"
               "path when it holds a slash. A text starting with = + - @, a tab or\n"
               "a carriage return gets a leading ' so that no spreadsheet runs it.",
               1, DumpCommand},
    // The last lines tell the text tables' dumps; they stand here, where
    // the help has always had them.
    CommandRow{"statement", "FILE",
               "--drive --bank --profile --payroll --mark --guess --ending-balance --account",
               "statement FILE --bank 1|2 [--drive A|B|C] [--profile PROFILE]\n"
               "[--mark] [--payroll yes|no] [--ending-balance AMOUNT] [--account NUMBER]\n"
               "| statement FILE.csv --guess [--bank N | --profile P]",
               "a bank statement file (OFX or QFX, or CSV read through the bank's\n"
               "profile, DIR/bank1.profile or --profile) matched against the book's\n"
               "checks and deposits of the bank: what matched, what differs, what is\n"
               "on one side only, and the reconciliation's summary for the statement's\n"
               "last day (main menu B) with the matched checks counted as cleared.\n"
               "--mark marks the matched checks cleared in TRANSACT and the payroll\n"
               "checks in Payck. --guess writes a draft profile from a CSV statement.\n"
               "--ending-balance gives the balance a file without one leaves out.\n"
               "The bank's account number is its profile's 'account' key, written by\n"
               "the first --mark; a statement of another account is refused, and\n"
               "--account NUMBER picks one statement of a file of several.\n"
               "Exit status 0 when every line matched and the difference is zero, 1\n"
               "when something needs you, 2 when a file cannot be read.\n"
               "The text tables dump too: CLASS (class,name,type,extra; type 1\n"
               "expense, 2 revenue, 3 neither), BANK (bank,name,number_1,number_2),\n"
               "SCREEN (line,text) and company (one row of its five lines).",
               2, StatementCommand},
    CommandRow{"1099", "", "--year --drive --threshold --pdf --iris --template",
               "1099 [--year YYYY] [--drive A|B|C] [--threshold AMOUNT]\n"
               "[--pdf FILE.pdf] [--iris FILE.csv [--template HEADER.csv]]",
               "Form 1099-NEC for the contractors' payments of the book, made in the\n"
               "year YYYY (default: last year, as the forms are made in January):\n"
               "each contractor's total by the rule of main menu D, A (a refund by\n"
               "deposit taken off), the year's threshold ($600 through 2025, $2,000\n"
               "for 2026; --threshold for a later year), whether a form is due, each\n"
               "TIN's kind and what a form lacks, the payer's lines from company, the\n"
               "number of returns and the due date. --pdf writes Copy B for each\n"
               "recipient on plain paper; --iris the CSV upload of Copy A for the IRS's\n"
               "IRIS portal, laid out by the built-in header or by the header of the\n"
               "portal's template given with --template. Exit status 0 when every due\n"
               "form can be made, 1 when something must be put right first (each\n"
               "named; no file is written then).",
               1, Form1099Command},
    CommandRow{"import", "FILE.csv", "--as --dry-run", "import FILE.csv --as TABLE [--dry-run]",
               "writes TABLE (CLASS, BANK, SCREEN, company or CONTRACT) of DIR from a\n"
               "CSV of the columns dump writes, creating it when missing. Rows are\n"
               "matched by number: an existing one is changed in place, a new one\n"
               "takes the next number; none is left out or renumbered. CONTRACT's\n"
               "total_paid stays as the file holds it. A row that does not fit is\n"
               "refused with its line and column, exit status 1, nothing written;\n"
               "else the changes are listed. CLASS into a folder without SCREEN\n"
               "also makes the class menu. --dry-run checks and lists only. A CSV\n"
               "that cannot be read, or larger than any table, is exit status 2.",
               1, ImportCommand},
    CommandRow{"close-year", "YEAR", "--dry-run", "close-year YEAR [--dry-run]",
               "closes the book's year YEAR: the whole folder is kept in DIR/YEAR,\n"
               "marked closed, and DIR goes on with the next year's book: banks 1\n"
               "and 2 opened at the balance the bank will show, each check not\n"
               "cleared carried, the next year's entries moved from the old book,\n"
               "every contractor's total at zero, an empty car log. A book already\n"
               "closed, of another year, or whose stored balances check finds wrong\n"
               "is refused, exit status 1, nothing changed. --dry-run lists what it\n"
               "would carry and changes nothing.",
               2, CloseYearCommand},
};

}  // namespace

// Callers get a view of the array, not a copy, and walk the rows in table order.
std::span<const OptionRow> OptionTable() { return kOptions; }
std::span<const CommandRow> CommandTable() { return kCommands; }

const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& option : kOptions) {
    // Without the test for an empty short name, an empty search word would match the first row
    // that has none. A search for "-h" returns the --help row, so callers that go on with the
    // row's name need not know the short form.
    if (option.name == name || (!option.short_name.empty() && option.short_name == name)) return &option;
  }
  return nullptr;
}

// Names are compared exactly, so "Check" finds nothing. The parser keeps the command as given, so
// null is an ordinary result here, and callers must test for it before they read the row.
const CommandRow* FindCommand(std::string_view name) {
  for (const CommandRow& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

bool TakesOption(const CommandRow& command, const OptionRow& option) {
  // --dir, --help and --version pass here, which is why no command's options string lists them.
  if (option.every_command) return true;
  // Takes one name off the front of the list per turn. For --drive in "--year --drive", the first
  // turn compares "--year" and leaves "--drive", which the second turn matches.
  std::string_view rest = command.options;
  while (!rest.empty()) {
    const size_t blank = rest.find(' ');
    // Whole names are compared, so one option never passes as the beginning of another. After the
    // last name find gives npos, and substr then takes all that is left, so the list needs no
    // closing blank.
    if (rest.substr(0, blank) == option.name) return true;
    // Skips just the one blank; a doubled blank would only yield an empty name, which matches no
    // row of kOptions.
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  }
  return false;
}

}  // namespace tb::books
