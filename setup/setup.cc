#include "setup/setup.h"

#include <array>
#include <string_view>

#include "console/error_report.h"
#include "console/readers.h"
#include "setup/new_company.h"
#include "setup/setup_menu.h"
#include "setup/source_files.h"

namespace tb {
namespace {

constexpr std::array<std::string_view, 6> kBanner{
    "                  TALLYBOOK-PRO  SET-UP PROGRAM ",
    "                  (C) TallyBook Software.  All rights reserved.",
    "",
    "       Starts a new company in this folder, or changes its tables ",
    "",
    "                 Then press any key to continue ",
};

}  // namespace

int run_setup(Console& con) {
  con.number_fields = NumberFieldForm{};
  con.source_files = kSetupSourceFiles;
  // The restart point: after a failure is reported the program starts
  // again from its banner; what was written stays written.
  for (;;) {
    try {
      con.screen.ClearScreen();
      for (std::string_view row : kBanner) ShowLine(con, row);
      WaitAnyKey(con);
      if (folder_has_no_company(con)) {
        new_company(con);
      } else {
        setup_menu(con);
      }
      return 0;
    } catch (const Failure& failure) {
      // Every file is closed by its owner as the failure unwinds.
      ErrorReport(con, failure, [] {});
    }
  }
}

}  // namespace tb
