// The launcher's source files by number, for the locations of its error
// reports (listed in the README).
#pragma once

#include <array>
#include <string_view>

namespace tb {

// Numbers once given keep their meaning: new files go at the end, and a
// number whose file went stays empty. A shared file (storage, toolkit,
// stored formats, book) takes the number another program's table gives it,
// where that number is free here.
inline constexpr std::array<std::string_view, 34> kLauncherSourceFiles{
    "",                      // 0: a file not listed
    "record_file.cc",        // 1
    "sequential_reader.cc",  // 2
    "printer.cc",            // 3
    "date_entry.cc",         // 4
    "record.cc",             // 5
    "mbf.cc",                // 6
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",                  // 7-16
    "suite_data.cc",     // 17
    "launcher_menu.cc",  // 18
    "journal.cc",        // 19
    "",
    "",
    "",                  // 20-22
    "program_start.cc",  // 23
    "",
    "",                      // 24-25
    "field_editor.cc",       // 26
    "number_pictures.cc",    // 27
    "readers.cc",            // 28
    "error_report.cc",       // 29
    "contract.cc",           // 30
    "last_record.cc",        // 31
    "system_date.cc",        // 32
    "text_table_writer.cc",  // 33
};

}  // namespace tb
