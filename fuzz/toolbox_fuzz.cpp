// Any bytes as select.dat: the toolbox table read from them (words four at
// a time, cut to their fields, at most twelve slots), then an object of
// every toolbox kind drawn with its slot's picture.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "editor/editor.h"
#include "objects/render.h"
#include "objects/toolbox.h"
#include "platform/pagesurface.h"
#include "support/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orv::Editor& ed = orv::fuzz::FreshEditor(true);
  orv::fuzz::WriteScratchFile("select.dat", data, size);
  orv::LoadToolboxTable(ed);
  for (const orv::LibraryEntry& slot : ed.res.toolbox.slots) {
    if (!std::memchr(slot.entryName, 0, sizeof slot.entryName)) std::abort();
    if (!std::memchr(slot.entryBitmap, 0, sizeof slot.entryBitmap)) std::abort();
  }
  // Draw with the pictures of the default program directory.
  ed.res.szProgramDir = orv::fuzz::DefaultProgramDir();
  if (!orv::fuzz::MakePage(ed)) return 0;
  for (orv::i16 kind = 102; kind <= 112; ++kind) {
    orv::ObjectRecord o = ed.doc.DefaultDef.object;
    o.kind = kind;
    o.pictureRect = orv::Rect16{1440, -1440, 2520, -2100};
    orv::DrawObjectPicture(ed, ed.page->dc(), o);
  }
  ed.page->image();
  return 0;
}
