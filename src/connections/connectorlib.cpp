/*
 * Converts connect.dat to and from fixed-size ConnectorEntry records and builds single entries.
 * Reading and writing each join a program-file call to a plain byte conversion, and show a message
 * before returning false.
 */
#include "connections/connectorlib.h"

#include <algorithm>

#include "editor/messages.h"
#include "editor/programfiles.h"
#include "objects/library.h"
#include "platform/dialog.h"
#include "platform/progdir.h"

namespace orv {

std::vector<ConnectorEntry> ParseConnectorBytes(std::string_view bytes) {
  return RecordsFromBytes<ConnectorEntry>(bytes);
}

bool ReadConnectorLibrary(Resources& res, std::vector<ConnectorEntry>* entries) {
  // Emptied before the read, so a failure cannot leave earlier entries in the caller's list.
  entries->clear();
  // A library holds no more entries than a list can show.
  const std::uint64_t maxBytes = std::uint64_t(kMaxListItems) * sizeof(ConnectorEntry);
  std::optional<std::string> bytes = ReadProgramFile(res, "connect.dat", maxBytes);
  if (!bytes) {
    ShowLibraryReadFailure(res, "connect.dat", maxBytes, 5295);
    return false;
  }
  *entries = ParseConnectorBytes(*bytes);
  return true;
}

std::string ConnectorFileBytes(const std::vector<ConnectorEntry>& entries) { return RecordsToBytes(entries); }

bool WriteConnectorLibrary(Resources& res, const std::vector<ConnectorEntry>& entries) {
  if (WriteProgramFile(res, "connect.dat", ConnectorFileBytes(entries))) return true;
  ShowMessage(res, 5295);
  return false;
}

ConnectorEntry NewConnectorEntry(std::string_view bitmap, int width, int height) {
  ConnectorEntry e = ZeroRecord<ConnectorEntry>();
  SetFieldText(e.bitmapFile, bitmap);
  SetFieldText(e.name, EntryNameOf(bitmap));
  // The fields are 16 bits wide, so a size is clamped to fit: 40000 is stored as 32767.
  e.width = ClampI16(width);
  e.height = ClampI16(height);
  return e;
}

// The name is a marker as well as a label: drawing opens no file for a connector called "None", so
// the text must stay as it is.
ConnectorEntry NoneConnector() {
  ConnectorEntry e = ZeroRecord<ConnectorEntry>();
  SetFieldText(e.name, "None");
  SetFieldText(e.bitmapFile, "None");
  SetFieldText(e.category, "None");
  return e;
}

}  // namespace orv
