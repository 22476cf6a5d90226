/*
 * Keeps the list of renames that puts a finished close in place, and carries it out or clears up
 * after a run that was cut short. Once the mark is written, the close can only go forward:
 * finish_year_close makes the renames in the mark's order and removes the mark last. Without a
 * mark, the files under the temporary prefix are waste and are deleted. recover_year_close reads
 * the mark and chooses between the two.
 */
#include "book/year_close_mark.h"

#include <cerrno>

#include "book/folder_files.h"
#include "storage/failure.h"

namespace tb {
namespace {

void sync_folder(FileSystem& system, const std::string& folder, SourceLocation where) {
  if (const int error = system.SyncDirectory(folder); error != 0) fail_for_errno(error, true, where);
}

void remove_name(FileSystem& system, const std::string& path, SourceLocation where) {
  // A name already gone is as good as removed, so a clearing cut short can simply be run again.
  if (const int error = system.Remove(path); error != 0 && error != ENOENT)
    fail_for_errno(error, true, where);
}

}  // namespace

FoundCloseMark read_year_close_mark(FileSystem& system, const std::string& folder, SourceLocation where) {
  const std::string path = path_in(folder, std::string(kYearCloseMarkFileName));
  FileInfo info;
  if (const int error = system.StatPath(path, info); error != 0) {
    if (error == ENOENT || error == ENOTDIR) return {};
    fail_for_errno(error, false, where);
  }
  // Something other than a plain file under the name, such as a folder, counts as a mark that is
  // present but unreadable, which stops recovery instead of passing for no mark.
  if (!info.regular) return {true, std::nullopt};
  constexpr size_t kMostMarkBytes = 8192;
  const std::optional<std::vector<uint8_t>> bytes = read_small_file(system, path, kMostMarkBytes, where);
  if (!bytes) return {};
  return {true, decode_year_close_mark(*bytes)};
}

void write_year_close_mark(FileSystem& system, const std::string& folder,
                           const std::vector<YearCloseRename>& renames, SourceLocation where) {
  const std::string text = encode_year_close_mark(renames);
  // Written under the temporary prefix first, so that a run cut short before the rename leaves
  // only a leftover that remove_close_leftovers takes away.
  NewFile mark(system, path_in(folder, std::string(kYearCloseTemporaryPrefix) + "mark."), std::nullopt,
               where);
  mark.WriteAt(0, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), where);
  mark.Sync(where);
  const std::string path = path_in(folder, std::string(kYearCloseMarkFileName));
  // The contents are synced before this rename, so the mark's name does not come to stand for a
  // half-written list.
  if (const int error = system.Rename(mark.Path(), path); error != 0) fail_for_errno(error, true, where);
  sync_folder(system, folder, where);
}

bool finish_year_close(FileSystem& system, const std::string& folder, SourceLocation where) {
  const FoundCloseMark mark = read_year_close_mark(system, folder, where);
  if (!mark.renames) return false;
  for (const YearCloseRename& rename : *mark.renames) {
    const int error = system.Rename(path_in(folder, rename.from), path_in(folder, rename.to));
    // Gone from its own name: renamed already, by the cut run or another.
    if (error == ENOENT) continue;
    if (error != 0) fail_for_errno(error, true, where);
    // Synced one at a time, so that a rename is on storage before the next one is begun.
    sync_folder(system, folder, where);
  }
  // The mark goes only after the last rename: taken away sooner, a cut would leave the remaining
  // renames with nothing to record them.
  remove_name(system, path_in(folder, std::string(kYearCloseMarkFileName)), where);
  sync_folder(system, folder, where);
  return true;
}

// With a mark in the folder, files under this prefix may be the very books still to be renamed, so
// the caller must rule a mark out first.
void remove_close_leftovers(FileSystem& system, const std::string& folder, SourceLocation where) {
  std::vector<FolderEntry> entries;
  if (const int error = system.ListDirectory(folder, entries); error != 0)
    fail_for_errno(error, false, where);
  bool removed = false;
  for (const FolderEntry& entry : entries) {
    if (!entry.name.starts_with(kYearCloseTemporaryPrefix)) continue;
    const std::string path = path_in(folder, entry.name);
    if (entry.directory) {
      // The old year's folder as it was being built: files only.
      std::vector<FolderEntry> inside;
      if (const int error = system.ListDirectory(path, inside); error != 0)
        fail_for_errno(error, false, where);
      for (const FolderEntry& file : inside) {
        if (!file.directory) remove_name(system, path_in(path, file.name), where);
      }
      if (const int error = system.RemoveDirectory(path); error != 0 && error != ENOENT) {
        fail_for_errno(error, true, where);
      }
    } else {
      remove_name(system, path, where);
    }
    removed = true;
  }
  if (removed) sync_folder(system, folder, where);
}

// Changes nothing, and an unreadable mark counts too, since only its presence is asked.
bool close_left_files(FileSystem& system, const std::string& folder, SourceLocation where) {
  if (read_year_close_mark(system, folder, where).present) return true;
  std::vector<FolderEntry> entries;
  if (const int error = system.ListDirectory(folder, entries); error != 0)
    fail_for_errno(error, false, where);
  for (const FolderEntry& entry : entries) {
    if (entry.name.starts_with(kYearCloseTemporaryPrefix)) return true;
  }
  return false;
}

bool recover_year_close(FileSystem& system, const std::string& folder, SourceLocation where) {
  const FoundCloseMark mark = read_year_close_mark(system, folder, where);
  // With an unreadable mark nothing is touched, neither renamed nor deleted, because it cannot be
  // told which files it names. A folder with nothing left over still gives true.
  if (mark.present && !mark.renames) return false;
  if (mark.present) {
    finish_year_close(system, folder, where);
  } else {
    remove_close_leftovers(system, folder, where);
  }
  return true;
}

}  // namespace tb
