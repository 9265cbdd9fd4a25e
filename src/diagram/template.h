// Template files (".stp" in the program directory): a group of objects,
// the connections among them and shapes, in the tagged blocks of diagram
// files without the page and default blocks. They are written from the
// edit block and read into it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/records.h"

namespace orv {

struct Editor;

// The file name for a typed template name: cut at the first ".", space or
// path separator, then after 8 characters, with ".stp" appended. Empty when
// nothing is left of the name.
std::string TemplateFileName(std::string_view typed);

// write template: the edit block's objects, the connections whose from- and
// to-keys are both keys of those objects, and its shapes, into
// `szProgramDir` + `name` (a bare file name). The file is replaced only
// when complete; on failure error 5090 and the old file stays. Returns 1
// or 0.
int WriteTemplate(Editor& ed, const std::string& name);

// read template: empties the edit block and fills it with the records of
// `szProgramDir` + `name`. A file that cannot be read gives error 5100 and
// leaves the block empty. Records beyond the block's room are left out and
// error 5290 is shown once. Returns 1 when the file was read.
int ReadTemplate(Editor& ed, const std::string& name);
// The reading part of read template, from a file already open for reading:
// false when records had to be left out for want of room (no message).
bool ReadTemplateStream(Editor& ed, std::FILE* file);

// The records of a template file in file order, as they are stored (keys
// included), for drawing a preview. At most `maxRecords` records in all
// are kept. False when the file cannot be opened.
struct TemplateRecords {
  std::vector<ObjectRecord> objects;
  std::vector<ConnectionRecord> connections;
  std::vector<ShapeRecord> shapes;
};
bool ReadTemplateRecords(const std::string& path, TemplateRecords& out, std::size_t maxRecords = 65535);

// The bytes write template produces for the current edit block.
std::string TemplateFileBytes(const Editor& ed);

}  // namespace orv
