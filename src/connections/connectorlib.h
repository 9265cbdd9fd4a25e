// The connector library: connect.dat in the program directory, a flat
// sequence of 59-byte connector entries.
#pragma once

#include <string_view>
#include <vector>

#include "diagram/records.h"

namespace orv {

struct Editor;

// The entries held by the bytes of connect.dat: whole 59-byte records until
// the end; a short last record is kept with its missing bytes zero.
std::vector<ConnectorEntry> ParseConnectorBytes(std::string_view bytes);

// Reads connect.dat from the program directory into `entries`. A file that
// cannot be opened shows 5295 and gives no entries; returns whether the
// file was read.
bool ReadConnectorLibrary(Editor& ed, std::vector<ConnectorEntry>* entries);

}  // namespace orv
