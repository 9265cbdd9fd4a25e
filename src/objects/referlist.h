// The refer list: ency.dat in the program directory, a flat sequence of
// 290-byte object records.
#pragma once

#include <string_view>
#include <vector>

#include "diagram/records.h"

namespace orv {

struct Editor;

// The entries held by the bytes of ency.dat: whole 290-byte records until
// the end; a short last record is kept with its missing bytes zero.
std::vector<ObjectRecord> ParseReferBytes(std::string_view bytes);

// Reads ency.dat from the program directory into `entries`. A file that
// cannot be opened shows 5060 and gives no entries; returns whether the
// file was read.
bool ReadReferList(Editor& ed, std::vector<ObjectRecord>* entries);

}  // namespace orv
