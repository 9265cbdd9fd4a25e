#include "connections/connectorlib.h"

#include <QFile>
#include <algorithm>
#include <cstring>

#include "platform/progdir.h"
#include "shell/messages.h"

namespace orv {

std::vector<ConnectorEntry> ParseConnectorBytes(std::string_view bytes) {
  std::vector<ConnectorEntry> entries;
  entries.reserve((bytes.size() + sizeof(ConnectorEntry) - 1) / sizeof(ConnectorEntry));
  for (std::size_t at = 0; at < bytes.size(); at += sizeof(ConnectorEntry)) {
    // The bytes a short last record lacks are zero, never those of the
    // record read before it.
    ConnectorEntry e = ZeroRecord<ConnectorEntry>();
    std::memcpy(&e, bytes.data() + at, std::min(sizeof e, bytes.size() - at));
    entries.push_back(e);
  }
  return entries;
}

bool ReadConnectorLibrary(Editor& ed, std::vector<ConnectorEntry>* entries) {
  entries->clear();
  std::optional<std::string> path = ProgramFilePath(ed, "connect.dat");
  QFile file(path ? QString::fromStdString(*path) : QString());
  if (!path || !file.open(QIODevice::ReadOnly)) {
    ShowMessage(ed, 5295);
    return false;
  }
  QByteArray bytes = file.readAll();
  *entries = ParseConnectorBytes(
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  return true;
}

}  // namespace orv
