#include "console/console.h"

#include "console/lock_notice.h"

namespace tb {

Console::Console(Terminal& terminal, Settings settings)
    : terminal(terminal),
      settings(std::move(settings)),
      printer(this->settings.printer_path, &files, this->settings.data_dir + "/printer.log") {
  files.lock_notice = [this](bool waiting) { ShowLockWait(*this, row_under_lock_notice, waiting); };
}

}  // namespace tb
