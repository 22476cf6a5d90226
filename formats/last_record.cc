#include "formats/last_record.h"

#include <algorithm>

namespace tb {

long last_record_in_use(RecordFile& file) {
  // Walk down from record count + 1, but read each stretch upwards so that
  // the file's read-ahead serves it: a step-by-step backward walk would
  // read a whole block per record.
  const long top = file.RecordCount() + 1;
  const long stretch = std::max(1L, 48 * 1024L / file.RecordLength());
  for (long high = top; high >= 1; high -= stretch) {
    long low = std::max(1L, high - stretch + 1);
    long found = 0;
    for (long n = low; n <= high; ++n) {
      if (file.Read(n).Bytes()[0] != 0) found = n;
    }
    if (found != 0) return found;
  }
  return 0;
}

}  // namespace tb
