// The closed year's book and the next year's book kept in agreement after
// the close (book/year_agreement.h says what agreeing is). A book is a
// closed year's when YEAR in its folder says "Y,closed", the folder is the
// folder "Y" inside its company folder, and the company folder holds a
// book whose YEAR says Y+1.
//
// Every change of a closed year's book brings the next book into agreement
// before it returns, the closed book's lock held while the next one's is
// taken, always in that order, so that two desks changing the closed book
// cannot apply their figures out of order. Being worked out from both
// books as they are, the agreement is made again by the next change or
// by the opening of either book when a run ended before it was done.
#pragma once

#include <optional>
#include <string>

#include "book/year_agreement.h"
#include "storage/record_file.h"

namespace tb {

inline constexpr std::string_view kBookFileName = "TRANSACT";

// The closed year's folder with its next book's.
struct ClosedYearFolders {
  int closed_year = 0;
  std::string closed_folder;
  std::string next_folder;
};

// The folders when `folder` holds a closed year's book with a next book.
std::optional<ClosedYearFolders> closed_year_folders(const FileAccess& files, const std::string& folder);

// The closed book's figures, read under its lock (shared, or the caller's).
ClosedYearFigures read_closed_year_figures(RecordFile& closed_book, int closed_year);
// The next book's openings and carried checks, read under its lock.
NextYearRecords read_next_year_records(RecordFile& next_book);

// Brings next_book into agreement with closed_book, under the closed
// book's lock (shared, or the caller's) and then next_book's exclusive
// lock. True when it wrote anything.
bool bring_into_agreement(RecordFile& closed_book, int closed_year, RecordFile& next_book);

// After a change of `book` (its exclusive lock held, the change synced):
// when it is a closed year's book, its next book is brought into
// agreement.
void follow_closed_year_change(RecordFile& book);

// When `book`, just opened for writing, is a closed year's book or the
// next book of one, the next book is brought into agreement; a book or
// its partner that may not be written is left as it is.
void agree_with_closed_year_at_open(RecordFile& book);

}  // namespace tb
