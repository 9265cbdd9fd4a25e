// Any bytes as connect.dat: its entries read as records, and each of the
// first ones put at both ends of a connection and drawn at 100 % and 50 %
// (picture names, sizes and categories as a file can hold them).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "connections/connection.h"
#include "connections/connectorlib.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "objects/render.h"
#include "platform/pagesurface.h"
#include "support/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<orv::ConnectorEntry> entries = orv::ParseConnectorBytes(bytes);
  // The count is rounded up, so a cut-off last record still makes an entry: one byte more than a
  // whole record must give 2 entries, and no bytes must give 0.
  if (entries.size() != (size + sizeof(orv::ConnectorEntry) - 1) / sizeof(orv::ConnectorEntry))
    std::abort();

  orv::Editor& ed = orv::fuzz::FreshEditor();
  if (!orv::fuzz::MakePage(ed)) return 0;
  orv::ObjectRecord a = ed.doc.DefaultDef.object, b = ed.doc.DefaultDef.object;
  // The two objects lie apart on both axes, with 1800 units between them in x (2520 to 4320),
  // which leaves room for the connection.
  a.pictureRect = a.extentRect = orv::Rect16{1440, -1440, 2520, -2100};
  b.pictureRect = b.extentRect = orv::Rect16{4320, -4320, 5400, -4980};
  orv::Handle ha = ed.doc.store.NewObject(&a), hb = ed.doc.store.NewObject(&b);
  ed.doc.store.Append(orv::ChainKind::Objects, ha);
  ed.doc.store.Append(orv::ChainKind::Objects, hb);
  // With no entries the loop never runs, so the index from the end below cannot wrap.
  for (std::size_t i = 0; i < std::min<std::size_t>(entries.size(), 6); ++i) {
    orv::ConnectionRecord c = ed.doc.DefaultDef.connection;
    c.fromObject = ha;
    c.toObject = hb;
    c.fromConnector = entries[i];
    // The far end takes its entry from the back of the list: with 3 entries the pairs are 0 and 2,
    // 1 and 1, 2 and 0.
    c.toConnector = entries[entries.size() - 1 - i];
    c.routing = i % 2 ? orv::kRoutingCustom : orv::kRoutingAutomatic;
    // Over six rounds fromEdge runs 1, 2, 3, 4, 1, 2 and toEdge 1, 1, 2, 2, 3, 3, so the edge
    // pairs differ.
    c.fromEdge = static_cast<orv::i16>(1 + i % 4);
    c.toEdge = static_cast<orv::i16>(1 + (i / 2) % 4);
    orv::Handle h = ed.doc.store.NewConnection(&c);
    ed.doc.store.Append(orv::ChainKind::Connections, h);
    for (int view : {0, 1}) {
      ed.view.nViewMode = static_cast<orv::i16>(view);
      orv::SetMapping(ed, ed.page->dc());
      orv::DrawConnection(ed, ed.page->dc(), h, *ed.doc.store.Object(ha), *ed.doc.store.Object(hb));
      orv::Rect16 out{};
      orv::DrawConnectionText(ed, ed.page->dc(), *ed.doc.store.Connection(h), out);
    }
  }
  ed.page->image();
  return 0;
}
