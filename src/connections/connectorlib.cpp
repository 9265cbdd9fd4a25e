#include "connections/connectorlib.h"

#include "editor/messages.h"
#include "editor/programfiles.h"
#include "platform/progdir.h"

namespace orv {

std::vector<ConnectorEntry> ParseConnectorBytes(std::string_view bytes) {
  return RecordsFromBytes<ConnectorEntry>(bytes);
}

bool ReadConnectorLibrary(Editor& ed, std::vector<ConnectorEntry>* entries) {
  entries->clear();
  std::optional<std::string> bytes = ReadProgramFile(ed, "connect.dat");
  if (!bytes) {
    ShowMessage(ed, 5295);
    return false;
  }
  *entries = ParseConnectorBytes(*bytes);
  return true;
}

}  // namespace orv
