// Records put straight into an editor's store, made from the editor's
// defaults as the editor makes new ones: the diagrams most tests start from.
#pragma once

#include <functional>

#include "diagram/records.h"
#include "editor/editor.h"

namespace orv::test {

// An object: the editor's default object with `picture`, `text` and `name`,
// and `rect` (twips) as both its picture and extent rectangles.
struct NewObject {
  Rect16 rect{};
  const char* picture = "box.bmp";
  const char* text = "";
  const char* name = "";
};
// Appends the object; its number is its handle, as for a placed object.
Handle AddObject(Editor& ed, const NewObject& object);

// Appends a shape filling `rect` (twips): the editor's default shape, of
// `kind` when that is not 0.
Handle AddShape(Editor& ed, Rect16 rect, i16 kind = 0);

// Appends a connection from `from` to `to`: the editor's default connection,
// changed by `setup` when given.
Handle Connect(Editor& ed, Handle from, Handle to, const std::function<void(ConnectionRecord&)>& setup = {});

// The page of the export tests: a rectangle shape from half an inch to
// 3.5 by 2.5 inches, and inside it a half-inch object at one inch with
// `text` under `picture`.
struct ShapeAndObject {
  Handle shape = 0, object = 0;
};
ShapeAndObject AddShapeAndObject(Editor& ed, const char* picture, const char* text);

// The canvas pixels at 100 % from (x, y), `w` by `h`, as a page rectangle
// in twips.
Rect16 PixelRect(int x, int y, int w, int h);

}  // namespace orv::test
