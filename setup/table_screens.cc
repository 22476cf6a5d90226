/*
 * Asks for the company lines, banks, classes, contractors and opening balances, and turns edits of
 * the lists into row changes. The list screens share one shape: a ListEditor is filled with
 * lambdas that count, draw and edit the rows, and run_list_editor drives them. An edit sends the
 * row as it was read together with the row as typed, and the outcome that comes back is passed to
 * show_row_outcome. The lambdas hold the list and the editor by reference, so they are good only
 * while the function that made them is running.
 */
#include "setup/table_screens.h"

#include <algorithm>
#include <cmath>

#include "book/class_menu_layout.h"
#include "book/form_lines.h"
#include "console/field_editor.h"
#include "console/number_pictures.h"
#include "console/print_target.h"
#include "console/readers.h"
#include "formats/book_year.h"
#include "formats/contract.h"
#include "setup/class_templates.h"
#include "setup/fields.h"
#include "setup/list_editor.h"

namespace tb {
namespace {

// The company lines are printed on the 1099 forms beside CONTRACT's texts,
// and as wide; the names of banks and classes stand beside their numbers.
constexpr int kLineLength = 30;
// Wider than an EIN (10 characters) or an SSN (11), so a number of another form can still be typed
// and kept.
constexpr int kIdLength = 20;
constexpr int kNameLength = 30;

// Entry 0 is a filler, so that the type numbers 1 to 3 index the table directly.
constexpr std::string_view kTypeWords[] = {"", "Expense", "Revenue", "Neither Expense or Revenue"};

// A type outside 1 to 3 gives an empty word instead of an index past the table.
std::string type_word(int type) { return type >= 1 && type <= 3 ? std::string(kTypeWords[type]) : ""; }

std::string federal_id(Console& con, std::string_view initial) {
  for (;;) {
    std::string id = ask_text(con, " Federal identification number (EIN 12-3456789 or SSN 123-45-6789) ",
                              kIdLength, initial);
    if (looks_like_federal_id(id)) return id;
    // The check of the form only asks: a yes keeps the number exactly as typed.
    if (ask_yes_no(con, " That is not the form of an EIN or an SSN. Keep it?  Y/N")) return id;
    initial = id;
    // Row 11 is where the number is asked on the company screen; blanking from there down leaves
    // the three answers above it in view.
    con.screen.BlankRows(11, 25);
    con.screen.MoveCursor(11, 1);
  }
}

// The year in a numeric field, Enter alone for the default shown in the
// prompt; asked again until it is a year of four digits at most.
int ask_year(Console& con, std::string_view prompt, int default_year) {
  ShowLine(con, prompt);
  for (;;) {
    const TypedNumber typed = InputNumber(con, 8);
    if (!typed.typed) {
      // Enter counts only when the default is itself a possible book year; otherwise the loop
      // waits for a typed year.
      if (default_year >= kFirstBookYear && default_year <= kLastBookYear) return default_year;
      continue;
    }
    // The comparison with floor refuses a fraction such as 1987.5, which the cast would otherwise
    // cut to 1987 unnoticed.
    if (typed.value >= kFirstBookYear && typed.value <= kLastBookYear &&
        typed.value == std::floor(typed.value))
      return static_cast<int>(typed.value);
  }
}

}  // namespace

// Edits the caller's lines in place and writes no file; saving them is the caller's step. The
// index is the company line's number less one, so the order of these questions is the order of the
// stored lines.
void edit_company(Console& con, CompanyLines& lines) {
  con.screen.ClearScreen();
  ShowLine(con, " COMPANY ");
  ShowLine(con, "");
  ShowLine(con, " The company's name, address and number, as its 1099 forms print them.");
  ShowLine(con, "");
  lines[0] = ask_text(con, " Company name ", kLineLength, lines[0]);
  lines[1] = ask_text(con, " Street address ", kLineLength, lines[1]);
  lines[2] = ask_text(con, " City, state and ZIP code ", kLineLength, lines[2]);
  lines[3] = federal_id(con, lines[3]);
  lines[4] = ask_text(con, " Kind of business (the fifth company line) ", kLineLength, lines[4]);
}

// The count is asked first and fixes the size of the list, with bank n at index n - 1. Only the
// names are asked; the other fields of a row keep their defaults.
std::vector<BankRow> ask_new_banks(Console& con) {
  con.screen.ClearScreen();
  ShowLine(con, " BANKS ");
  ShowLine(con, "");
  ShowLine(con, " Up to 5 banks. Banks 1 and 2 keep running balances in the book;");
  ShowLine(con, " banks 3 to 5 are named on transactions only.");
  ShowLine(con, "");
  const long count = ask_whole_number(con, " How many banks?  1 - 5", 2, 1, kMaxBanks);
  std::vector<BankRow> banks(static_cast<size_t>(count));
  for (long n = 1; n <= count; ++n) {
    banks[static_cast<size_t>(n - 1)].name = ask_text(con, " Name of bank " + std::to_string(n), kNameLength);
  }
  return banks;
}

// The amounts are asked once and the date as often as needed, until it is one that can open a
// book. Nothing is written here; the answers go back to the caller.
OpeningBalances ask_opening_balances(Console& con, const std::vector<BankRow>& banks, int default_year,
                                     int this_year) {
  con.screen.ClearScreen();
  ShowLine(con, " OPENING BALANCES ");
  ShowLine(con, "");
  ShowLine(con, " The balances of banks 1 and 2 on the day the book starts. They are written");
  ShowLine(con, " as the book's first records, and the running balances start there.");
  ShowLine(con, "");
  OpeningBalances opening;
  // With a single bank the loop ends after n = 1 and bank2 keeps its default; banks 3 to 5 are
  // never asked for a balance.
  for (size_t n = 1; n <= 2 && n <= banks.size(); ++n) {
    const double amount =
        ask_amount(con, " Opening balance of bank " + std::to_string(n) + ", " + banks[n - 1].name);
    (n == 1 ? opening.bank1 : opening.bank2) = amount;
  }
  // Taken after the amounts, so that asking for the date again clears the date questions and
  // leaves the amounts on the screen.
  const int first_row = con.screen.Row();
  for (;;) {
    opening.month =
        static_cast<int>(ask_whole_number(con, " Month of the opening balances  1 - 12", 2, 1, 12));
    opening.day = static_cast<int>(ask_whole_number(con, " Day of the opening balances  1 - 31", 2, 1, 31));
    opening.year = ask_year(con, " Year of the opening balances  Enter for " + std::to_string(default_year),
                            default_year);
    // The balances at a year's end are the next year's first day: dated the
    // eve, they would begin a book of a year that is over.
    if (opening.month != 12 || opening.day != 31 || opening.year >= this_year) return opening;
    // With this_year 2024, 31 December 2023 comes here and is asked for again as 1 January 2024,
    // while 31 December 2024 has already been returned. The hint stands at first_row, so another
    // refusal blanks it with the questions.
    con.screen.BlankRows(first_row, 25);
    con.screen.MoveCursor(first_row, 1);
    ShowLine(con, " The balances at the end of " + std::to_string(opening.year) + " open " +
                      std::to_string(opening.year + 1) + "'s book: date them 1 January " +
                      std::to_string(opening.year + 1));
  }
}

// The template's rows are copied into a new list, so later edits leave the template as it was. Key
// 1 stands for the first template, hence the index chosen - 1.
std::vector<ClassRow> choose_class_template(Console& con) {
  con.screen.ClearScreen();
  ShowLine(con, " CLASSES ");
  ShowLine(con, "");
  ShowLine(con, " Start the list of classes from: ");
  ShowLine(con, "");
  const auto templates = class_templates();
  for (const ClassTemplate& choice : templates) ShowLine(con, choice.menu_line);
  ShowLine(con, "");
  ShowLine(con, " The classes can be changed next, and at any time later.");
  const int chosen = MenuKeyInRange(con, 1, static_cast<int>(templates.size()));
  const auto classes = templates[static_cast<size_t>(chosen - 1)].classes;
  return {classes.begin(), classes.end()};
}

// With `read` set, the list is replaced from the table at each reload. Without it, as with
// kept_in_list, `reload` stays unset and `write` has to change `banks` itself for the screen to
// show the edit.
void edit_banks(Console& con, std::vector<BankRow>& banks, const ListStore<BankRow>& store) {
  ListEditor editor;
  editor.title = " BANKS   (banks 1 and 2 keep running balances) ";
  editor.noun = "bank";
  editor.most = kMaxBanks;
  if (store.read) editor.reload = [&] { banks = store.read(); };
  editor.count = [&] { return static_cast<long>(banks.size()); };
  editor.draw_list = [&](long) {
    for (size_t n = 1; n <= banks.size(); ++n) {
      Out(con.screen).Text(FormatNumber(static_cast<double>(n))).Text(banks[n - 1].name).End();
    }
  };
  editor.edit = [&](long n) {
    const auto at = static_cast<size_t>(n - 1);
    // A number one past the end has no row yet; the empty as_read tells the store that this is a
    // new bank and not a change to an old one.
    const std::optional<BankRow> as_read = at < banks.size() ? std::optional(banks[at]) : std::nullopt;
    // Only the name is asked, so number_1 and number_2 of an existing bank pass through unchanged,
    // and a new bank starts with both at 0.
    BankRow row = as_read.value_or(BankRow{.name = "", .number_1 = 0, .number_2 = 0});
    row.name = ask_text(con, " Name of bank " + std::to_string(n), kNameLength, row.name);
    // Passed by reference: it goes in as n and comes back as the store leaves it, and the report
    // gets both values.
    long number = n;
    const RowOutcome outcome = store.write({.number = n, .as_read = as_read, .row = row}, number);
    show_row_outcome(con, editor, n, outcome, number);
  };
  // A change with no new row asks the store to take the row away. The list must not be empty here,
  // as back() is read.
  editor.remove_last = [&] {
    const auto n = static_cast<long>(banks.size());
    long number = n;
    const RowOutcome outcome =
        store.write({.number = n, .as_read = banks.back(), .row = std::nullopt}, number);
    show_row_outcome(con, editor, n, outcome, number);
  };
  editor.used_by = [&](long n) { return record_using(con, BookUse::kBank, n); };
  run_list_editor(con, editor);
}

// `shown` is output only. It comes from the same layout as the rows returned, so shown equal to
// classes.size() means that the whole list fits.
ClassMenuRows class_menu_for(const std::vector<ClassRow>& classes, long& shown) {
  size_t fitting = 0;
  ClassMenuRows menu = lay_out_class_menu_that_fits(classes, fitting);
  shown = static_cast<long>(fitting);
  return menu;
}

// The warning, when needed, takes row 11 and the menu starts at row 12 whether or not it appears,
// so the menu does not move on the screen.
void show_class_menu(Console& con, const std::vector<ClassRow>& classes) {
  long shown = 0;
  const ClassMenuRows menu = class_menu_for(classes, shown);
  if (shown < static_cast<long>(classes.size())) {
    con.screen.MoveCursor(11, 1);
    ShowLine(con, " The classes do not fit in the class menu's 12 lines: it lists 1 to " +
                      std::to_string(shown) + ".");
  }
  con.screen.MoveCursor(12, 1);
  for (const std::string& line : menu) ShowLine(con, line);
}

namespace {

// More classes than the class menu holds: the page of them (three columns
// of rows 12-23) that holds the one last changed, so that every class can
// be seen while it is changed.
void list_classes_around(Console& con, const std::vector<ClassRow>& classes, long around) {
  constexpr long kRows = 12;
  constexpr long kPerPage = 3 * kRows;
  constexpr size_t kColumnWidth = 26;
  con.screen.MoveCursor(11, 1);
  ShowLine(con, " More classes than the class menu's 12 lines hold: it lists the first ones.");
  // Integer division finds the page: class 40 gives 39 / 36 * 36 + 1 = 37, so the page runs from
  // 37 to 72 or to the end of the list. An `around` below 1 is taken as 1 and shows the first
  // page.
  const long first = (std::max(around, 1L) - 1) / kPerPage * kPerPage + 1;
  const long last = std::min(static_cast<long>(classes.size()), first + kPerPage - 1);
  for (long n = first; n <= last; ++n) {
    const long place = n - first;
    std::string entry = std::to_string(n);
    // Pads the number to three places so that the names line up; a number of four digits is left
    // as it is.
    entry.insert(0, entry.size() < 3 ? 3 - entry.size() : 0, ' ');
    entry += " " + classes[static_cast<size_t>(n - 1)].name;
    // Cut to 25 characters, which keeps at least one blank before the next column.
    if (entry.size() > kColumnWidth - 1) entry.resize(kColumnWidth - 1);
    // The columns fill downwards: on the page from 37, class 50 has place 13, so it goes to row 12
    // + 1 = 13 and column 1 + 1 * 26 = 27. The division must come before the multiplication to
    // give a whole column number.
    con.screen.MoveCursor(static_cast<int>(12 + place % kRows),
                          static_cast<int>(1 + place / kRows * kColumnWidth));
    con.screen.PrintText(entry);
  }
}

}  // namespace

void edit_classes(Console& con, std::vector<ClassRow>& classes, const ListStore<ClassRow>& store) {
  ListEditor editor;
  editor.title = " CLASSES ";
  editor.noun = "class";
  editor.most = kLargestTableNumber;
  if (store.read) editor.reload = [&] { classes = store.read(); };
  editor.count = [&] { return static_cast<long>(classes.size()); };
  editor.draw_list = [&](long around) {
    long shown = 0;
    // Laid out for the count alone: it decides between the class menu itself and the paged list.
    class_menu_for(classes, shown);
    if (shown == static_cast<long>(classes.size())) {
      show_class_menu(con, classes);
    } else {
      list_classes_around(con, classes, around);
    }
  };
  editor.edit = [&](long n) {
    const auto at = static_cast<size_t>(n - 1);
    const std::optional<ClassRow> as_read = at < classes.size() ? std::optional(classes[at]) : std::nullopt;
    // A new class starts as type 1, but the type is asked in either case; `extra` is not asked and
    // keeps the value it was read with.
    ClassRow row = as_read.value_or(ClassRow{.name = "", .type = 1, .extra = 0});
    row.name = ask_text(con, " Name of class " + std::to_string(n), kNameLength, row.name);
    ShowLine(con,
             " Type of class " + std::to_string(n) + (as_read ? " (now " + type_word(row.type) + ")" : ""));
    row.type = static_cast<int>(
        ask_whole_number(con, "   1 - Expense   2 - Revenue   3 - Neither Expense or Revenue", 2, 1, 3));
    long number = n;
    const RowOutcome outcome = store.write({.number = n, .as_read = as_read, .row = row}, number);
    show_row_outcome(con, editor, n, outcome, number);
  };
  // As with banks, the missing row means removal, and the list must hold at least one class.
  editor.remove_last = [&] {
    const auto n = static_cast<long>(classes.size());
    long number = n;
    const RowOutcome outcome =
        store.write({.number = n, .as_read = classes.back(), .row = std::nullopt}, number);
    show_row_outcome(con, editor, n, outcome, number);
  };
  editor.used_by = [&](long n) { return record_using(con, BookUse::kClass, n); };
  run_list_editor(con, editor);
}

namespace {

// The words of the text in lines of at most `width` characters.
std::vector<std::string> wrapped(const std::string& text, size_t width) {
  // One empty line to begin with keeps lines.back() valid, and makes an empty text come back as
  // one empty line.
  std::vector<std::string> lines{""};
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    // The 1 is the blank between words: at width 10, a line of 5 characters takes a word of 4 (5 +
    // 1 + 4 = 10), while a word of 5 starts a new line.
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.emplace_back();
    // A word longer than the width is cut to it, so no line can pass the width.
    lines.back() += (lines.back().empty() ? "" : " ") + word.substr(0, width);
    at = end + 1;
  }
  return lines;
}

// The contractor is stored as typed; a line that will not make a valid
// Form 1099-NEC is said now, while it is easy to put right.
void warn_of_form_lines(Console& con, long number, const Contractor& row) {
  const std::vector<std::string> problems =
      form_line_problems(row.name, row.street, row.city_state_zip, row.id_number);
  if (problems.empty()) return;
  ShowLine(con, " Contractor " + std::to_string(number) + " will not make a valid Form 1099-NEC:");
  for (const std::string& problem : problems) {
    // 74 characters and the 5 of the prefix make 79 columns; the later lines are indented by the
    // same 5 to stand under the first.
    const std::vector<std::string> lines = wrapped(problem, 74);
    for (size_t i = 0; i < lines.size(); ++i) ShowLine(con, (i == 0 ? "   - " : "     ") + lines[i]);
  }
  press_any_key(con);
}

}  // namespace

// Works on CONTRACT directly instead of through a ListStore: `reload` reads the file and `edit`
// calls change_contractor. It sets neither remove_last nor used_by, which the bank and class
// screens do.
void edit_contractors(Console& con) {
  std::vector<Contractor> contractors;
  constexpr long kPerPage = 24;  // two columns of rows 12-23
  ListEditor editor;
  editor.title = " CONTRACTORS   (the payees of the 1099 forms) ";
  editor.noun = "contractor";
  editor.most = kLargestTableNumber;
  editor.reload = [&] { contractors = read_contractors(con); };
  editor.count = [&] { return static_cast<long>(contractors.size()); };
  editor.draw_list = [&](long around) {
    // The same page arithmetic as for classes, with 24 to a page: contractor 30 gives 29 / 24 * 24
    // + 1 = 25, so 25 to 48 are listed.
    const long first = (std::max(around, 1L) - 1) / kPerPage * kPerPage + 1;
    const long last = std::min(static_cast<long>(contractors.size()), first + kPerPage - 1);
    for (long n = first; n <= last; ++n) {
      Out(con.screen)
          .Text(FormatNumber(static_cast<double>(n)))
          .Text(contractors[static_cast<size_t>(n - 1)].name);
      // The numbers run across, not down: an even distance from `first` is the left column and
      // tabs to 40, an odd one is the right column and ends the line.
      if ((n - first) % 2 == 1) {
        con.screen.EndLine();
      } else {
        TabTo(con.screen, 40);
      }
    }
  };
  editor.edit = [&](long n) {
    const auto at = static_cast<size_t>(n - 1);
    const std::optional<Contractor> as_read =
        at < contractors.size() ? std::optional(contractors[at]) : std::nullopt;
    Contractor row = as_read.value_or(Contractor{});
    row.name = ask_text(con, " Name of contractor " + std::to_string(n), 30, row.name);
    row.street = ask_text(con, " Street address ", 30, row.street);
    row.city_state_zip = ask_text(con, " City, state and ZIP code ", 30, row.city_state_zip);
    row.id_number = ask_text(con, " Identification number ", 20, row.id_number);
    long number = n;
    const RowOutcome outcome = change_contractor(con, {.number = n, .as_read = as_read, .row = row}, number);
    show_row_outcome(con, editor, n, outcome, number);
    // Comes after the write and does not undo it; a row that was not stored gets no warning. It
    // uses `number` as the store left it, not n.
    if (outcome == RowOutcome::kMade) warn_of_form_lines(con, number, row);
  };
  run_list_editor(con, editor);
}

}  // namespace tb
