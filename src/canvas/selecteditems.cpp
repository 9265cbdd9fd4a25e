/*
 * Walks one chain of the store and collects the handles whose rectangle, mapped to canvas device
 * units, meets rcSelection. Meeting does the walk; the three public functions give it a chain and
 * a lambda that fetches the right rectangle of one record.
 */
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
std::vector<Handle> Meeting(CanvasContext& cx, ChainKind chain, RectOf rectOf) {
  std::unique_ptr<Dc> canvas = NewCanvasContext(cx);
  std::vector<Handle> out;
  for (Handle h : cx.doc.store.Handles(chain)) {
    Rect16 r{};
    // A lambda that finds no record returns false, and that handle is skipped. The mapped
    // rectangle is put in order first, so the intersection test does not depend on how its corners
    // were stored.
    if (rectOf(h, r) && RectsIntersect(NormalizeRect(canvas->LPtoDP(r), false), cx.sel.rcSelection))
      out.push_back(h);
  }
  return out;
}

}  // namespace

std::vector<Handle> SelectedObjects(CanvasContext& cx) {
  return Meeting(cx, ChainKind::Objects, [&cx](Handle h, Rect16& r) {
    const ObjectRecord* o = std::as_const(cx.doc.store).Object(h);
    if (o) r = o->pictureRect;
    return o != nullptr;
  });
}

std::vector<Handle> SelectedShapes(CanvasContext& cx) {
  return Meeting(cx, ChainKind::Shapes, [&cx](Handle h, Rect16& r) {
    const ShapeRecord* s = std::as_const(cx.doc.store).Shape(h);
    if (s) r = s->rect;
    return s != nullptr;
  });
}

std::vector<Handle> SelectedConnections(CanvasContext& cx) {
  return Meeting(cx, ChainKind::Connections, [&cx](Handle h, Rect16& r) {
    const ConnectionRecord* c = std::as_const(cx.doc.store).Connection(h);
    if (c) r = c->workBox;
    return c != nullptr;
  });
}



}  // namespace orv
