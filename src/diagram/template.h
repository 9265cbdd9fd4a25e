// Template files (".stp" in the program directory): a group of objects,
// the connections among them and shapes, in the tagged blocks of diagram
// files without the page and default blocks.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/blocks.h"
#include "diagram/records.h"

namespace orv {

// The file name for a typed template name: cut at the first ".", space or
// path separator, then after 8 characters, with ".stp" appended. Empty when
// nothing is left of the name.
std::string TemplateFileName(std::string_view typed);

// Reads every tagged record of an open template file, handing each to the
// matching callback; other tags are passed over.
template <typename OnObject, typename OnConnection, typename OnShape>
void ReadTaggedRecords(std::FILE* file, OnObject onObject, OnConnection onConnection, OnShape onShape) {
  BlockReader in(file);
  std::string tag;
  while (in.ReadTag(tag)) {
    if (tag == kTagObject) {
      ObjectRecord o = ZeroRecord<ObjectRecord>();
      in.Read(&o, sizeof o);
      onObject(o);
    } else if (tag == kTagConnection) {
      ConnectionRecord c = ZeroRecord<ConnectionRecord>();
      in.Read(&c, sizeof c);
      onConnection(c);
    } else if (tag == kTagShape) {
      ShapeRecord r = ZeroRecord<ShapeRecord>();
      in.Read(&r, sizeof r);
      onShape(r);
    }
  }
}

// The records of a template file in file order, as they are stored (keys
// included), for drawing a preview. At most `maxRecords` records in all
// are kept. False when the file cannot be opened.
struct TemplateRecords {
  std::vector<ObjectRecord> objects;
  std::vector<ConnectionRecord> connections;
  std::vector<ShapeRecord> shapes;
};
bool ReadTemplateRecords(const std::string& path, TemplateRecords& out, std::size_t maxRecords = 65535);

}  // namespace orv
