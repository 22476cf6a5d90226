#include "console/console.h"

#include <memory>

#include "console/lock_notice.h"

namespace tb {

Console::Console(Terminal& terminal, Settings settings)
    : terminal(terminal),
      settings(std::move(settings)),
      printer(this->settings.printer_path, &files, this->settings.data_dir + "/printer.log") {
  this->settings.files = &files;
  auto row_kept = std::make_shared<std::string>();
  files.lock_notice = [this, row_kept](bool waiting) { ShowLockWait(*this, *row_kept, waiting); };
}

}  // namespace tb
