// The canvas as the gestures see it: a window context on the screen
// surface, mapped like the canvas (twips, zoom, scroll origin), and the
// conversions between canvas pixels and page twips.
#pragma once

#include <memory>

#include "platform/dc.h"
#include "platform/types.h"

namespace orv {

struct CanvasContext;

// A window context for one message: drawing goes onto the canvas's screen
// surface (never the page bitmap), at the surface's resolution, in canvas
// pixels; Repaint erases feedback by repainting an area from what the
// canvas shows at once. Without a surface (no window) the context draws
// nothing and only converts.
class WindowDC {
 public:
  explicit WindowDC(CanvasContext& cx);
  ~WindowDC();
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;

  Dc& dc() { return *dc_; }
  // Invalidates `device` (any corner order) and updates the canvas at once.
  void Repaint(const Rect16& device);
  // The same for a rectangle in twips, grown by `pixels` on each side.
  void RepaintTwips(const Rect16& twips, int pixels = 0);
  // Ends this context's painting, so that others (a redraw, a dialog) may
  // paint the surface; drawing afterwards starts it again.
  void Release() { dc_->Flush(); }

 private:
  CanvasContext& cx_;
  std::unique_ptr<Dc> dc_;
  bool drawable_;
};

// Device pixels <-> twips on the canvas mapping. Rectangles convert corner
// by corner; DeviceRectOf returns the device rectangle normalised (left <=
// right, top <= bottom), PageRectOf takes any corner order.
Point DeviceToPage(CanvasContext& cx, Point device);
Rect16 DeviceRectOf(CanvasContext& cx, const Rect16& twips);
Rect16 PageRectOf(CanvasContext& cx, const Rect16& device);

// A displacement in device pixels as twips: the magnitudes convert with the
// origins at 0, the signs follow the device (y turned over), so equal moves
// in opposite directions give equal distances.
Point DisplacementToTwips(CanvasContext& cx, int dx, int dy);

// The dotted outline of bands, areas and dragged shapes around a device
// rectangle: no fill, a dotted pen of RGB(1, 1, 1).
void DrawDottedFrame(Dc& dc, const Rect16& device);
// One sizing handle: a light grey square without a frame, in twips.
void DrawHandleSquare(Dc& dc, const Rect16& twips);

// PtInRect: left and top inclusive, right and bottom exclusive.
bool PointInRect(const Rect16& r, int x, int y);

// The device rectangle grown by `n` pixels on each side (normalised first).
Rect16 InflateDevice(const Rect16& r, int n);

}  // namespace orv
