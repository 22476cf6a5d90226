// The end of a file whose unused records are zeros: the suite's trans and
// arap, where a record whose first byte is 0 is not in use.
#pragma once

#include "storage/record_file.h"

namespace tb {

// The highest record number from 1 to record count + 1 whose first byte is
// not 0, or 0: a trailing partial record counts, trailing unused ones do not.
long last_record_in_use(RecordFile& file);

}  // namespace tb
