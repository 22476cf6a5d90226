// The error report shown at each program's restart point.
#pragma once

#include <functional>

#include "console/console.h"
#include "storage/failure.h"

namespace tb {

// Prints the report from the current cursor position, closes every open
// file (close_all, and the printer), and waits for one key.
void ErrorReport(Console& con, const Failure& failure, const std::function<void()>& close_all);

}  // namespace tb
