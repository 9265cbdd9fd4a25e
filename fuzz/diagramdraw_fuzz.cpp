// Any bytes opened as a diagram file are drawn: the whole page at 100 % and
// at 50 %, then a partial redraw of its middle, then as SVG and PDF through
// the vector devices of the export. Every record a file can
// hold (sizes, styles, texts, picture names, connector sizes) must draw or
// be refused, never crash or read out of bounds.
#include <cstdint>
#include <cstdio>
#include <string>

#include "editor/diagramio.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "output/export.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "support/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orv::Editor& ed = orv::fuzz::FreshEditor();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::FILE* f = fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
  if (!f) return 0;
  int read = orv::LoadDiagramStream(ed, f, [](const orv::PageDefinition&) { return true; });
  std::fclose(f);
  if (read != 1 || !orv::fuzz::MakePage(ed)) return 0;
  orv::RedrawDiagram(ed, ed.page->dc(), 1);
  ed.view.nViewMode = 1;
  orv::SetMapping(ed, ed.page->dc());
  orv::RedrawDiagram(ed, ed.page->dc(), 1);
  ed.view.nViewMode = 0;
  orv::SetMapping(ed, ed.page->dc());
  ed.sel.rcUpdate = orv::Rect16{1440, -1440, 4320, -4320};
  orv::RedrawDiagram(ed, ed.page->dc(), 0);
  ed.page->image();
  (void)orv::VectorPageBytes(ed, orv::ExportFormat::Svg);
  (void)orv::VectorPageBytes(ed, orv::ExportFormat::Pdf);
  return 0;
}
