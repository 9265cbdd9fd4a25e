#include "objects/library.h"

#include <QFile>
#include <algorithm>
#include <cstring>

#include "platform/progdir.h"
#include "shell/messages.h"

namespace orv {

std::vector<LibraryEntry> ParseLibraryBytes(std::string_view bytes) {
  std::vector<LibraryEntry> entries;
  entries.reserve((bytes.size() + sizeof(LibraryEntry) - 1) / sizeof(LibraryEntry));
  for (std::size_t at = 0; at < bytes.size(); at += sizeof(LibraryEntry)) {
    LibraryEntry e = ZeroRecord<LibraryEntry>();
    std::memcpy(&e, bytes.data() + at, std::min(sizeof e, bytes.size() - at));
    entries.push_back(e);
  }
  return entries;
}

bool ReadLibraryFile(Editor& ed, std::string_view name, std::vector<LibraryEntry>* entries) {
  entries->clear();
  std::optional<std::string> path = ProgramFilePath(ed, name);
  QFile file(path ? QString::fromStdString(*path) : QString());
  if (!path || !file.open(QIODevice::ReadOnly)) {
    ShowMessage(ed, 5140);
    return false;
  }
  QByteArray bytes = file.readAll();
  *entries = ParseLibraryBytes(
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  return true;
}

}  // namespace orv
