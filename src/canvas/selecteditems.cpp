#include "canvas/selecteditems.h"

#include <memory>
#include <utility>

#include "diagram/rects.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "platform/dc.h"

namespace orv {

namespace {

template <typename RectOf>
std::vector<Handle> Meeting(Editor& ed, ChainKind chain, RectOf rectOf) {
  std::unique_ptr<Dc> canvas = NewCanvasContext(ed);
  std::vector<Handle> out;
  for (Handle h : ed.doc.store.Handles(chain)) {
    Rect16 r{};
    if (rectOf(h, r) && RectsIntersect(NormalizeRect(canvas->LPtoDP(r), false), ed.sel.rcSelection))
      out.push_back(h);
  }
  return out;
}

}  // namespace

std::vector<Handle> SelectedObjects(Editor& ed) {
  return Meeting(ed, ChainKind::Objects, [&ed](Handle h, Rect16& r) {
    const ObjectRecord* o = std::as_const(ed.doc.store).Object(h);
    if (o) r = o->pictureRect;
    return o != nullptr;
  });
}

std::vector<Handle> SelectedShapes(Editor& ed) {
  return Meeting(ed, ChainKind::Shapes, [&ed](Handle h, Rect16& r) {
    const ShapeRecord* s = std::as_const(ed.doc.store).Shape(h);
    if (s) r = s->rect;
    return s != nullptr;
  });
}

std::vector<Handle> SelectedConnections(Editor& ed) {
  return Meeting(ed, ChainKind::Connections, [&ed](Handle h, Rect16& r) {
    const ConnectionRecord* c = std::as_const(ed.doc.store).Connection(h);
    if (c) r = c->workBox;
    return c != nullptr;
  });
}



}  // namespace orv
