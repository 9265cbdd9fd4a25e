/*
 * Fills an editor's store directly, without going through its commands: a default record is
 * copied, the fields the caller gives are overwritten, and the copy is appended. The returned
 * handles are what Connect takes as its two ends.
 */
#include "support/diagramfixture.h"

namespace orv::test {

Handle AddObject(Editor& ed, const NewObject& object) {
  ObjectRecord o = ed.doc.DefaultDef.object;
  SetFieldText(o.pictureFile, object.picture);
  SetFieldText(o.text, object.text);
  SetFieldText(o.name, object.name);
  o.pictureRect = object.rect;
  o.extentRect = object.rect;
  const Handle h = ed.doc.store.AppendNew(o);
  // The handle exists only after the append, so the number goes into the stored record, not into
  // the local copy.
  if (ObjectRecord* placed = ed.doc.store.Object(h)) placed->number = static_cast<i16>(h);
  return h;
}

Handle AddShape(Editor& ed, Rect16 rect, i16 kind) {
  ShapeRecord s = ed.doc.DefaultDef.shape;
  if (kind != 0) s.shapeKind = kind;
  s.rect = rect;
  return ed.doc.store.AppendNew(s);
}

Handle Connect(Editor& ed, Handle from, Handle to, const std::function<void(ConnectionRecord&)>& setup) {
  ConnectionRecord c = ed.doc.DefaultDef.connection;
  c.fromObject = from;
  c.toObject = to;
  if (setup) setup(c);
  return ed.doc.store.AppendNew(c);
}

ShapeAndObject AddShapeAndObject(Editor& ed, const char* picture, const char* text) {
  ShapeAndObject page;
  page.shape = AddShape(ed, Rect16{720, -720, 5040, -3600});
  page.object = AddObject(ed, {Rect16{1440, -1440, 2160, -2160}, picture, text});
  return page;
}

Rect16 PixelRect(int x, int y, int w, int h) {
  // Page y runs negative downwards: (10, 20, 30, 40) gives left 150, top -300, right 600, bottom
  // -900.
  return Rect16{static_cast<i16>(x * 15), static_cast<i16>(-y * 15), static_cast<i16>((x + w) * 15),
                static_cast<i16>(-(y + h) * 15)};
}

}  // namespace orv::test
