// The program menu and the exit dialogue.
#pragma once

#include "launcher/launcher.h"

namespace tb {

// Draws the menu, reads a choice and carries it out, until the user leaves
// or a suite program is started.
void show_program_menu(LauncherSession& session);

// "Do you want to exit? Y/N": true (after the goodbye line) on Y.
bool confirm_exit(LauncherSession& session);

}  // namespace tb
