/*
 * Shows a numbered menu and runs the screen behind the chosen key until 0 leaves it. The bank and
 * class screens get a pair of callbacks, one writing a single changed row and one reading the
 * table back, so no change waits for a final save. The class menu in SCREEN is derived from CLASS:
 * the class screens compare the two and renew SCREEN along with each class change or after a yes
 * to a question. A failure in a screen is not caught here; it reaches run_setup, which starts
 * again from the banner.
 */
#include "setup/setup_menu.h"

#include <array>
#include <string>

#include "book/class_menu_layout.h"
#include "console/readers.h"
#include "formats/text_table_names.h"
#include "setup/company_files.h"
#include "setup/fields.h"
#include "setup/table_screens.h"
#include "setup/year_close_screen.h"

namespace tb {
namespace {

// The position in kChoices decides which key value runs an entry; the letter inside `line` is only
// text on the screen.
struct SetupChoice {
  std::string_view line;
  void (*run)(Console&);
};

// The lines typed are written over the company as it is then; a line
// another program changed meanwhile stays.
void change_company(Console& con) {
  // The untouched copy goes along with the edited one, so that the write can tell a line typed
  // here from one that changed in the file meanwhile.
  const CompanyLines as_read = read_company(con);
  CompanyLines lines = as_read;
  edit_company(con, lines);
  // The overload with three arguments does the write and returns the numbers of the lines it left
  // alone; 2 and 4 are shown as "2, 4" with the plural wording.
  const std::vector<int> kept = change_company(con, as_read, lines);
  if (kept.empty()) return;
  std::string numbers;
  for (int n : kept) numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
  ShowLine(con,
           " Another program changed company line" + std::string(kept.size() > 1 ? "s " : " ") + numbers +
               " meanwhile: " + (kept.size() > 1 ? "they stay as they are now." : "it stays as it is now."));
  press_any_key(con);
}

void change_banks(Console& con) {
  // Starts empty: edit_banks fills it through `read`.
  std::vector<BankRow> banks;
  edit_banks(con, banks,
             {.write = [&](const RowChange<BankRow>& change,
                           long& number) { return change_bank(con, change, number); },
              .read = [&] { return read_banks(con); }});
}

// The class menu that SCREEN holds was made from these classes (or there
// is none yet): it may be made again without asking.
bool menu_was_made_from(Console& con, const std::vector<ClassRow>& classes) {
  const auto menu = read_class_menu(con);
  if (!menu) return true;
  long shown = 0;
  return *menu == class_menu_for(classes, shown);
}

// The class menu made from CLASS as it is when the menu is written, read
// under SCREEN's lock: an import may have changed the classes since they
// were shown.
void write_menu_for(Console& con) {
  ChangeTextTable(con.files, con.settings, kScreenFile, [&](bool) -> std::optional<std::string> {
    long shown = 0;
    return EncodeClassMenu(class_menu_for(read_classes(con), shown));
  });
}

void change_classes(Console& con) {
  std::vector<ClassRow> classes = read_classes(con);
  // Settled before the first edit, because a class changed afterwards would itself make the stored
  // menu differ from the list.
  const bool made_here = menu_was_made_from(con, classes);
  const std::vector<ClassRow> before = classes;
  edit_classes(con, classes,
               {.write =
                    [&](const RowChange<ClassRow>& change, long& number) {
                      const RowOutcome outcome = change_class(con, change, number);
                      // Made again from the classes as they are now.
                      if (outcome == RowOutcome::kMade && made_here) write_menu_for(con);
                      return outcome;
                    },
                .read = [&] { return read_classes(con); }});
  // `read` refreshes `classes` during the editing, so a change made by another program also counts
  // as a difference here.
  if (made_here || classes == before) return;
  con.screen.ClearScreen();
  ShowLine(con, " CLASS MENU ");
  ShowLine(con, "");
  ShowLine(con, " The class menu in SCREEN was not made from the classes here (written by");
  ShowLine(con, " hand?). The menu made from the classes as they are now:");
  show_class_menu(con, classes);
  // The menu was drawn from row 12 down; the question goes back above it.
  con.screen.MoveCursor(5, 1);
  if (ask_yes_no(con, " Replace the class menu in SCREEN with this one?  Y/N")) write_menu_for(con);
}

void change_class_menu(Console& con) {
  const std::vector<ClassRow> classes = read_classes(con);
  con.screen.ClearScreen();
  ShowLine(con, " CLASS MENU ");
  ShowLine(con, "");
  ShowLine(con, " The class menu made from the classes in CLASS:");
  show_class_menu(con, classes);
  con.screen.MoveCursor(5, 1);
  if (!menu_was_made_from(con, classes)) {
    ShowLine(con, " The class menu in SCREEN now differs from it (written by hand?).");
  }
  if (ask_yes_no(con, " Write this class menu to SCREEN?  Y/N")) write_menu_for(con);
}

constexpr std::array<SetupChoice, 6> kChoices{{
    {"    A - Company ", change_company},
    {"    B - Banks ", change_banks},
    {"    C - Classes ", change_classes},
    {"    D - Class Menu ", change_class_menu},
    {"    E - Contractors ", edit_contractors},
    {"    F - Close the year ", close_the_year},
}};

void draw_setup_menu(Console& con) {
  con.screen.ClearScreen();
  ShowLine(con, " TALLYBOOK-PRO  SET-UP ");
  ShowLine(con, "");
  ShowLine(con, " DO YOU WANT TO CHANGE : ");
  ShowLine(con, "");
  ShowLine(con, "    0 - LEAVE THE SET-UP");
  ShowLine(con, "");
  for (const SetupChoice& choice : kChoices) ShowLine(con, choice.line);
  ShowLine(con, "");
  std::string missing;
  for (std::string_view name : {kCompanyFile, kBankFile, kClassFile, kScreenFile}) {
    if (data_file_exists(con, name)) continue;
    if (!missing.empty()) missing += ", ";
    missing += name;
  }
  if (!missing.empty()) ShowLine(con, " Not in this folder yet: " + missing + " (written when changed here)");
  ShowLine(con, " Each change is written at once; a ledger that is running sees it at its");
  ShowLine(con, " next start.");
}

}  // namespace

void setup_menu(Console& con) {
  for (;;) {
    draw_setup_menu(con);
    const int key = MenuKeyInRange(con, 0, static_cast<int>(kChoices.size()));
    if (key == 0) break;
    // Key 1 is entry 0. The key range ends at kChoices.size(), so key 6 reaches the last entry and
    // an added entry widens the range by itself.
    kChoices[static_cast<size_t>(key - 1)].run(con);
  }
  con.screen.ClearScreen();
  ShowLine(con, " -BYE, Have a nice day");
}

}  // namespace tb
