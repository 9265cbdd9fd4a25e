#include "objects/referlist.h"

#include "editor/messages.h"
#include "editor/programfiles.h"
#include "platform/progdir.h"

namespace orv {

std::vector<ObjectRecord> ParseReferBytes(std::string_view bytes) {
  return RecordsFromBytes<ObjectRecord>(bytes);
}

bool ReadReferList(Editor& ed, std::vector<ObjectRecord>* entries) {
  entries->clear();
  std::optional<std::string> bytes = ReadProgramFile(ed, "ency.dat");
  if (!bytes) {
    ShowMessage(ed, 5060);
    return false;
  }
  *entries = ParseReferBytes(*bytes);
  return true;
}

}  // namespace orv
