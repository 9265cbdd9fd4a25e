#include "objects/referlist.h"

#include <QFile>
#include <algorithm>
#include <cstring>

#include "platform/progdir.h"
#include "shell/messages.h"

namespace orv {

std::vector<ObjectRecord> ParseReferBytes(std::string_view bytes) {
  std::vector<ObjectRecord> entries;
  entries.reserve((bytes.size() + sizeof(ObjectRecord) - 1) / sizeof(ObjectRecord));
  for (std::size_t at = 0; at < bytes.size(); at += sizeof(ObjectRecord)) {
    ObjectRecord o = ZeroRecord<ObjectRecord>();
    std::memcpy(&o, bytes.data() + at, std::min(sizeof o, bytes.size() - at));
    entries.push_back(o);
  }
  return entries;
}

bool ReadReferList(Editor& ed, std::vector<ObjectRecord>* entries) {
  entries->clear();
  std::optional<std::string> path = ProgramFilePath(ed, "ency.dat");
  QFile file(path ? QString::fromStdString(*path) : QString());
  if (!path || !file.open(QIODevice::ReadOnly)) {
    ShowMessage(ed, 5060);
    return false;
  }
  QByteArray bytes = file.readAll();
  *entries =
      ParseReferBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  return true;
}

}  // namespace orv
