// Any bytes as ency.dat: its entries read as 290-byte objects, and each of
// the first ones drawn as an object (picture and text in every style a
// file can hold) at 100 % and 50 %.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "objects/referlist.h"
#include "objects/render.h"
#include "platform/pagesurface.h"
#include "support/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<orv::ObjectRecord> entries = orv::ParseReferBytes(bytes);
  if (entries.size() != (size + sizeof(orv::ObjectRecord) - 1) / sizeof(orv::ObjectRecord))
    std::abort();

  orv::Editor& ed = orv::fuzz::FreshEditor();
  if (!orv::fuzz::MakePage(ed)) return 0;
  for (std::size_t i = 0; i < std::min<std::size_t>(entries.size(), 6); ++i) {
    for (int view : {0, 1}) {
      ed.view.nViewMode = static_cast<orv::i16>(view);
      orv::SetMapping(ed, ed.page->dc());
      orv::ObjectRecord o = entries[i];
      orv::DrawObjectPicture(ed, ed.page->dc(), o);
      orv::Rect16 out = o.pictureRect;
      orv::DrawObjectText(ed, ed.page->dc(), o, out, 1);
    }
  }
  ed.page->image();
  return 0;
}
