/*
 * Builds drawing contexts with the canvas's zoom and scroll mapping and converts points,
 * rectangles and distances between pixels and twips. The free conversion functions make a
 * short-lived context for each call, so they follow the mapping of that moment, whereas a WindowDC
 * keeps the mapping it was constructed with.
 */
#include "canvas/canvasdc.h"

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "diagram/rects.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"

namespace orv {

WindowDC::WindowDC(CanvasContext& cx) : cx_(cx) {
  QImage* surface = cx.Port().CanvasSurface();
  drawable_ = surface != nullptr && !surface->isNull();
  dc_ = drawable_ ? std::make_unique<Dc>(surface) : std::make_unique<Dc>(96, 96);
  // A surface of a scaled screen holds several pixels per canvas pixel:
  // the context works in canvas pixels and draws at the finer ones.
  const double ratio = drawable_ ? cx.Port().CanvasPixelRatio() : 1.0;
  if (ratio != 1.0) {
    // The ratio is rounded to quarters and reduced: 1.5 gives 6 quarters, gcd 2, so a scale of
    // 3/2; 1.25 gives 5/4.
    const int quarters = static_cast<int>(ratio * 4 + 0.5);
    const int g = std::gcd(quarters, 4);
    if (quarters > 0) dc_->SetDeviceScale(quarters / g, 4 / g);
  }
  SetMapping(cx, *dc_);
}

WindowDC::~WindowDC() {
  // The painting must be complete before the port is told that the surface was drawn.
  dc_->Flush();
  if (drawable_) cx_.Port().SurfaceDrawn();
}

void WindowDC::Repaint(const Rect16& device) {
  // The surface is repainted by another context: end this one's painting
  // first.
  dc_->Flush();
  cx_.Port().RestoreCanvas(NormalizeRect(device, false));
}

void WindowDC::RepaintTwips(const Rect16& twips, int pixels) {
  Repaint(InflateDevice(dc_->LPtoDP(twips), pixels));
}

Point DeviceToPage(CanvasContext& cx, Point device) { return NewCanvasContext(cx)->DPtoLP(device); }

Rect16 DeviceRectOf(CanvasContext& cx, const Rect16& twips) {
  return NormalizeRect(NewCanvasContext(cx)->LPtoDP(twips), false);
}

Rect16 PageRectOf(CanvasContext& cx, const Rect16& device) {
  // Normalised before converting, so the result is upright in twips, with top above bottom.
  return NewCanvasContext(cx)->DPtoLP(NormalizeRect(device, false));
}

Point DisplacementToTwips(CanvasContext& cx, int dx, int dy) {
  std::unique_ptr<Dc> dc = NewCanvasContext(cx);
  // Zero origins keep the scroll position out of a pure distance. At 15 twips a pixel, (-10, 20)
  // becomes (-150, -300).
  dc->SetViewportOrg(0, 0);
  dc->SetWindowOrg(0, 0);
  Point m = dc->DPtoLP(Point{std::abs(dx), std::abs(dy)});
  const int x = std::abs(m.x), y = std::abs(m.y);
  return Point{dx < 0 ? -x : x, dy > 0 ? -y : y};
}

bool PointInRect(const Rect16& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

Rect16 InflateDevice(const Rect16& r, int n) {
  // Without this, a rectangle with swapped corners would shrink instead of growing.
  Rect16 d = NormalizeRect(r, false);
  return Rect16{ClampI16(d.left - n), ClampI16(d.top - n), ClampI16(d.right + n), ClampI16(d.bottom + n)};
}

void DrawDottedFrame(Dc& dc, const Rect16& device) {
  // The context draws in its own mapping, so the pixel rectangle is converted back first.
  const Rect16 t = dc.DPtoLP(device);
  const LogBrush brush = dc.SelectBrush(GetStockBrush(NULL_BRUSH));
  const LogPen pen = dc.SelectPen(CreatePen(PS_DOT, 1, Rgb(1, 1, 1)));
  dc.Rectangle(t.left, t.top, t.right, t.bottom);
  dc.SelectPen(pen);
  dc.SelectBrush(brush);
}

void DrawHandleSquare(Dc& dc, const Rect16& twips) {
  const LogPen pen = dc.SelectPen(CreatePen(PS_NULL, 0, 0));
  const LogBrush brush = dc.SelectBrush(GetStockBrush(LTGRAY_BRUSH));
  dc.Rectangle(twips.left, twips.top, twips.right, twips.bottom);
  dc.SelectBrush(brush);
  dc.SelectPen(pen);
}

}  // namespace orv
