// The set-up program's menu for a folder with a company: company, banks,
// classes, class menu, contractors, and the close of the year.
#pragma once

#include "console/console.h"

namespace tb {

void setup_menu(Console& con);

}  // namespace tb
