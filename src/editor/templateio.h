// Template files in the editor: written from the edit block and read into
// it (the file layout is diagram/template.h).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/template.h"

namespace orv {

struct CanvasContext;

// write template: the edit block's objects, the connections whose from- and
// to-keys are both keys of those objects, and its shapes, into
// `szProgramDir` + `name` (a bare file name). The file is replaced only
// when complete; on failure error 5090 and the old file stays. Returns 1
// or 0.
int WriteTemplate(CanvasContext& cx, const std::string& name);

// read template: empties the edit block and fills it with the records of
// `szProgramDir` + `name`. A file that cannot be read gives error 5100 and
// leaves the block empty. Records beyond the block's room are left out and
// error 5290 is shown once. Returns 1 when the file was read.
int ReadTemplate(CanvasContext& cx, const std::string& name);
// The reading part of read template, from a file already open for reading:
// false when records had to be left out for want of room (no message).
bool ReadTemplateStream(CanvasContext& cx, std::FILE* file);

// The bytes write template produces for the current edit block.
std::string TemplateFileBytes(const CanvasContext& cx);

// The edit block filled from `bytes` laid out as a template file (the
// records another editor put on the clipboard). Bytes that hold no record
// leave the block as it was and return false; records beyond the block's
// room are left out with error 5290 shown once.
bool ReadBlockRecords(CanvasContext& cx, std::string_view bytes);

}  // namespace orv
