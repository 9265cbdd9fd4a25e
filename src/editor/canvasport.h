// The canvas as the canvas procedure, its gestures and the redraw of the
// page see it: the one seam between them and the canvas window. Seven
// kinds of request: the screen surface (with its pixel ratio), marking
// areas invalid, repainting them at once, the surface drawn on directly,
// the cursor, the mouse capture, and the scroll bars (with the room the
// canvas may take). The canvas window fills it; a canvas without a window
// (the command-line tools, most tests) keeps the default, which does
// nothing.
#pragma once

#include <vector>

#include "platform/types.h"

class QImage;

namespace orv {

class CanvasPort {
 public:
  virtual ~CanvasPort() = default;

  // The surface: a QImage of the canvas's client size that window
  // contexts draw into and that the canvas shows; nullptr before the
  // canvas exists. Its pixels each way per canvas pixel: the screen's
  // ratio where the canvas draws at it, else 1.
  virtual QImage* CanvasSurface() { return nullptr; }
  virtual double CanvasPixelRatio() const { return 1.0; }

  // Invalid areas. A rectangle of the canvas (device pixels; nullptr = all
  // of it) to be repainted from the page bitmap, with erasing to the
  // background first; the parts of the page bitmap drawn again (twips, y
  // up: by default all of the canvas is marked); the scroll position
  // changed, so that the canvas shows the page from there.
  virtual void InvalidateCanvas(const Rect16* /*rect*/, bool /*erase*/) {}
  virtual void PageAreasDrawn(const std::vector<Rect16>& /*areas*/) { InvalidateCanvas(nullptr, false); }
  virtual void CanvasScrolled() { InvalidateCanvas(nullptr, false); }

  // Repaint at once: the invalid area; feedback drawn within `rect`
  // (device pixels) erased by repainting it from what the canvas shows,
  // nothing of the diagram having changed there.
  virtual void UpdateCanvas() {}
  virtual void RestoreCanvas(const Rect16& rect) {
    InvalidateCanvas(&rect, false);
    UpdateCanvas();
  }

  // The surface was drawn on directly (drag feedback): show it.
  virtual void SurfaceDrawn() {}

  // Shows `cursor` over the canvas.
  enum class Cursor { Arrow, Hand, SizeNWSE, SizeNESW, SizeNS, SizeWE };
  virtual void SetCanvasCursor(Cursor /*cursor*/) {}

  // Mouse capture: while set, the canvas gets every mouse message, also
  // from outside its window.
  virtual void CaptureMouse(bool /*on*/) {}

  // Shows the canvas's scroll bars as the view says (range and position);
  // the most room the canvas may take in the main window (pixels), false
  // without a window.
  virtual void ScrollBarsChanged() {}
  virtual bool CanvasRoom(int* /*width*/, int* /*height*/) const { return false; }
};

}  // namespace orv
