#include "connections/upkeep.h"

#include "diagram/rects.h"
#include "editor/editblock.h"
#include "editor/editor.h"

namespace orv {

bool ConnectionOf(const ConnectionRecord& c, Handle object) {
  return c.fromObject == object || c.toObject == object;
}

void DeleteObjectConnections(Editor& ed, Handle object) {
  for (Handle h : ed.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = ed.store.Connection(h);
    if (!c || !ConnectionOf(*c, object)) continue;
    ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, c->drawnBox);
    ed.store.Unlink(ChainKind::Connections, h, [&ed](Handle gone) {
      if (ed.sel.bCutMode != 1) return;
      ConnectionRecord copy = *ed.store.Connection(gone);
      copy.fromNumber = static_cast<i16>(copy.fromObject);
      copy.toNumber = static_cast<i16>(copy.toObject);
      AddConnectionToBlock(ed, copy);
    });
  }
  ed.sel.hSelConnection = 0;
  ed.input.bFromPicked = 0;
  ed.input.bToPicked = 0;
}

}  // namespace orv
