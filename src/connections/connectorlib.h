// The connector library: connect.dat in the program directory, a flat
// sequence of 59-byte connector entries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diagram/records.h"

namespace orv {

struct Resources;

// The entries held by the bytes of connect.dat: whole 59-byte records until
// the end; a short last record is kept with its missing bytes zero.
std::vector<ConnectorEntry> ParseConnectorBytes(std::string_view bytes);

// Reads connect.dat from the program directory into `entries`. A missing
// file shows 5295; one that cannot be read, or holds more entries than a
// list can show (kMaxListItems), says so naming it. Either gives no
// entries; returns whether the file was read.
bool ReadConnectorLibrary(Resources& res, std::vector<ConnectorEntry>* entries);

// The bytes of connect.dat holding `entries` in order, 59 bytes each.
std::string ConnectorFileBytes(const std::vector<ConnectorEntry>& entries);

// Replaces connect.dat with `entries`, safely: when it cannot be written,
// 5295 is shown and the old file stays whole. Returns success.
bool WriteConnectorLibrary(Resources& res, const std::vector<ConnectorEntry>& entries);

// The entry the Add button makes for a picture file: the name is the file
// name up to its first "." with its first letter in upper case, the size
// the picture's pixel size, the category empty.
ConnectorEntry NewConnectorEntry(std::string_view bitmap, int width, int height);

// The "None" entry the connection dialog offers first in each connector
// list: no picture, sizes 0, category "None".
ConnectorEntry NoneConnector();

}  // namespace orv
