// A window host with a real screen surface and no window: the canvas
// procedure draws its feedback into the surface, repaints come from the
// page bitmap, and tests read the pixels, the cursor and the capture.
#pragma once

#include <string>
#include <vector>

#include "editor/editor.h"
#include "shell/screensurface.h"
#include "editor/windowhost.h"

namespace orv::test {

class CanvasHost : public WindowHost {
 public:
  // A surface of width x height canvas pixels at `ratio` pixels each.
  CanvasHost(Editor& ed, int width, int height, double ratio = 1.0);
  ~CanvasHost() override;

  QImage* CanvasSurface() override { return surface_.Image(); }
  double CanvasPixelRatio() const override { return surface_.Ratio(); }
  void InvalidateCanvas(const Rect16* rect, bool erase) override { surface_.Invalidate(rect, erase); }
  void UpdateCanvas() override { surface_.Flush(); }
  void RestoreCanvas(const Rect16& rect) override {
    surface_.Restore(rect);
    surface_.Flush();
  }
  void CanvasScrolled() override { surface_.Scrolled(); }
  void PageAreasDrawn(const std::vector<Rect16>& areas) override { surface_.PageAreasDrawn(areas); }
  void SetCanvasCursor(Cursor cursor) override { this->cursor = cursor; }
  void CaptureMouse(bool on) override { captured = on; }
  void TitleChanged() override { ++titles; }

  // Repaints whatever is still marked invalid, as the window's next paint
  // would.
  void Paint() { surface_.Flush(); }
  QRgb Pixel(int x, int y) const { return surface_image().pixel(x, y) & 0xFFFFFF; }
  const QImage& surface_image() const { return *const_cast<ScreenSurface&>(surface_).Image(); }

  Cursor cursor = Cursor::Arrow;
  bool captured = false;
  int titles = 0;

 private:
  Editor& ed_;
  ScreenSurface surface_;
};

}  // namespace orv::test
