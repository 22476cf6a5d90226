// Main menu C: the car log.
#pragma once

#include "ledger/ledger.h"

namespace tb {

void car_log_menu(Ledger& ledger);

}  // namespace tb
