/*
 * Turns a typed name into a template file name and collects a template's records, sorted by kind
 * into `out` under one shared limit.
 */
#include "diagram/template.h"

#include "platform/safefile.h"

namespace orv {

std::string TemplateFileName(std::string_view typed) {
  // Without a separator `end` is npos and the whole name stays; "my chart" gives "my.stp".
  std::size_t end = typed.find_first_of(". /\\:");
  std::string name(typed.substr(0, end));
  if (name.size() > 8) name.resize(8);
  if (name.empty()) return std::string();
  return name + ".stp";
}

bool ReadTemplateRecords(const std::string& path, TemplateRecords& out, std::size_t maxRecords) {
  out = TemplateRecords{};
  FilePtr file(OpenRegularFile(path));
  if (!file) return false;
  std::size_t count = 0;
  ReadTaggedRecords(
      file.get(),
      [&](const ObjectRecord& o) {
        // Past the limit, records are still read but dropped.
        if (count < maxRecords) ++count, out.objects.push_back(o);
      },
      [&](const ConnectionRecord& c) {
        if (count < maxRecords) ++count, out.connections.push_back(c);
      },
      [&](const ShapeRecord& s) {
        if (count < maxRecords) ++count, out.shapes.push_back(s);
      });
  return true;
}

}  // namespace orv
