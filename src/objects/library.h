// The object library files: object.dat (the library) and objdef.dat (the
// factory list), flat sequences of 51-byte library entries in the program
// directory.
#pragma once

#include <string_view>
#include <vector>

#include "diagram/records.h"

namespace orv {

struct Editor;

// The entries held by the bytes of a library file: whole 51-byte records
// until the end; a short last record is kept with its missing bytes zero.
std::vector<LibraryEntry> ParseLibraryBytes(std::string_view bytes);

// Reads object.dat or objdef.dat (`name`, looked up in the program directory
// without regard to case) into `entries`. A file that cannot be opened shows
// 5140 and gives no entries; returns whether the file was read.
bool ReadLibraryFile(Editor& ed, std::string_view name, std::vector<LibraryEntry>* entries);

}  // namespace orv
