#include "ledger/car_log.h"

namespace tb {

void car_log_menu(Ledger&) {}

}  // namespace tb
