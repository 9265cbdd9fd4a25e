#include "objects/library.h"

#include "editor/messages.h"
#include "editor/programfiles.h"
#include "platform/progdir.h"

namespace orv {

std::vector<LibraryEntry> ParseLibraryBytes(std::string_view bytes) {
  return RecordsFromBytes<LibraryEntry>(bytes);
}

bool ReadLibraryFile(Editor& ed, std::string_view name, std::vector<LibraryEntry>* entries) {
  entries->clear();
  std::optional<std::string> bytes = ReadProgramFile(ed, name);
  if (!bytes) {
    ShowMessage(ed, 5140);
    return false;
  }
  *entries = ParseLibraryBytes(*bytes);
  return true;
}

}  // namespace orv
