#include "launcher/launcher.h"

namespace tb {

int run_launcher(Console& con) {
  con.form = ProgramForm::kLauncher;
  return 0;
}

}  // namespace tb
