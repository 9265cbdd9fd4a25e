// The object library files: object.dat (the library) and objdef.dat (the
// factory list), flat sequences of 51-byte library entries in the program
// directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/records.h"

namespace orv {

struct Resources;

// The entries held by the bytes of a library file: whole 51-byte records
// until the end; a short last record is kept with its missing bytes zero.
std::vector<LibraryEntry> ParseLibraryBytes(std::string_view bytes);

// Reads object.dat or objdef.dat (`name`, looked up in the program directory
// without regard to case) into `entries`. A missing file shows 5140; one
// that is there but cannot be read, or holds more entries than a list can
// show (kMaxListItems), says so naming it (ShowLibraryReadFailure). Either
// gives no entries; returns whether the file was read.
bool ReadLibraryFile(Resources& res, std::string_view name, std::vector<LibraryEntry>* entries);

// The message of a library file `name` of the program directory that could
// not be read: `notFound` (the file's own message) when it is missing;
// else "Unable to read NAME", with ": it holds more than 32767 entries"
// when it is larger than `maxBytes`.
void ShowLibraryReadFailure(Resources& res, std::string_view name, std::uint64_t maxBytes, int notFound);

// The bytes of a library file holding `entries` in order, 51 bytes each.
std::string LibraryFileBytes(const std::vector<LibraryEntry>& entries);

// Replaces object.dat (`name`) with `entries`, safely: when it cannot be
// written, 5140 is shown and the old file stays whole. Returns success.
bool WriteLibraryFile(Resources& res, std::string_view name, const std::vector<LibraryEntry>& entries);

// The entry the Add buttons make for a picture file: the name is the file
// name up to its first "." with its first letter in upper case (at most 12
// characters), the category empty, the size the picture's pixel size.
LibraryEntry NewLibraryEntry(std::string_view bitmap, int width, int height);
// The name of the entry for picture file `bitmap`, as above (not cut).
std::string EntryNameOf(std::string_view bitmap);

// The picture files of the program directory and the user folder
// (editor/programfiles.h) a library entry can name:
// plain files matching "*.bmp" (any letter case) whose names fit the
// 12-character field and hold no blanks, sorted without regard to case.
std::vector<std::string> ProgramPictureFiles(const Resources& res);

}  // namespace orv
