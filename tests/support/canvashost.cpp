/*
 * Gives the drawing surface and the editor's client area the same size, then stays installed as
 * host until destroyed or replaced.
 */
#include "support/canvashost.h"

namespace orv::test {

CanvasHost::CanvasHost(Editor& ed, int width, int height, double ratio) : ed_(ed), surface_(ed) {
  surface_.Resize(width, height, ratio);
  ed.view.cxClient = static_cast<i16>(width);
  ed.view.cyClient = static_cast<i16>(height);
  ed.SetHost(this);
}

CanvasHost::~CanvasHost() {
  if (&ed_.Host() == this) ed_.SetHost(nullptr);
}

}  // namespace orv::test
