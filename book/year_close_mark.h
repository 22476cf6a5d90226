// The close mark in the company folder (formats/year_close_mark.h): made
// once both books are on stable storage under names of their own, read
// and rolled forward by the next close or book opening after a close was
// cut short, and taken away when every rename is made.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/year_close_mark.h"
#include "storage/file_system.h"
#include "storage/source_location.h"

namespace tb {

struct FoundCloseMark {
  bool present = false;                                 // a file is there under the name
  std::optional<std::vector<YearCloseRename>> renames;  // what it holds, when it is sound
};

FoundCloseMark read_year_close_mark(FileSystem& system, const std::string& folder,
                                    SourceLocation where = SourceLocation::current());
// The mark made afresh, synced and renamed into place, the folder synced.
void write_year_close_mark(FileSystem& system, const std::string& folder,
                           const std::vector<YearCloseRename>& renames,
                           SourceLocation where = SourceLocation::current());
// Makes each rename of the mark whose file is still under its name of its
// own, the folder synced after each, then takes the mark away. True when
// there was a sound mark to finish; a mark that cannot be read is left as
// it is, with every file it may name.
bool finish_year_close(FileSystem& system, const std::string& folder,
                       SourceLocation where = SourceLocation::current());
// Takes away what a close cut short before its mark left in the folder
// (files and folders under the close's own names), so that the book is as
// it was. Only when there is no mark.
void remove_close_leftovers(FileSystem& system, const std::string& folder,
                            SourceLocation where = SourceLocation::current());

// Whether a close left anything in the folder: its mark or its leftovers.
bool close_left_files(FileSystem& system, const std::string& folder,
                      SourceLocation where = SourceLocation::current());
// What the next run does with them, under TRANSACT's exclusive lock: a
// close with its mark is finished, the leftovers of one without are taken
// away. False when a mark that cannot be read is in the way.
bool recover_year_close(FileSystem& system, const std::string& folder,
                        SourceLocation where = SourceLocation::current());

}  // namespace tb
