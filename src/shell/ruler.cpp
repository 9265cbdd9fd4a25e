/*
 * Turns scroll position, zoom and page size into tick marks and paints them as a ruler. RulerTicks
 * does the arithmetic in twips at 100 %, DrawRuler strokes its result through a mapping of 1440
 * units to the inch, and RulerImage does the same on an image sized for the screen. Zoom enters
 * only through the tick spacing and the first tick's number, so the painting does not deal with
 * it.
 */
#include "shell/ruler.h"

#include <algorithm>
#include <cstdint>

#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "platform/dc.h"
#include "shell/screensurface.h"

namespace orv {

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerTenth = 144;

// Twips of `pixels` on the screen at 100 % (96 pixels per inch).
int PixelsToTwips(const Editor& ed, int pixels, bool horizontal) {
  int ppi = horizontal ? ed.view.nPixPerInchX : ed.view.nPixPerInchY;
  if (ppi <= 0) ppi = 96;
  return pixels * kTwipsPerInch / ppi;
}

}  // namespace

std::vector<RulerTick> RulerTicks(const Editor& ed, bool horizontal, int lengthPx) {
  std::vector<RulerTick> ticks;
  // The page's inch is `perInch` canvas pixels at the zoom, of the `ppi` of
  // the screen at 100 %.
  int ppi = horizontal ? ed.view.nPixPerInchX : ed.view.nPixPerInchY;
  if (ppi <= 0) ppi = 96;
  const int perInch = std::max(1, ppi * ViewZoom(ed.view) / 100);
  const int scroll = horizontal ? ed.view.nScrollX : ed.view.nScrollY;
  // The scroll is in canvas pixels at the zoom and is brought back to 100 % first: at 50 % and 96
  // ppi, perInch is 48, and a scroll of 96 gives 192 pixels, 2880 twips and first tenth 20. The
  // step is then 72, and the tick at 0 is labelled 2.
  const int before = PixelsToTwips(ed, static_cast<int>(std::int64_t(scroll) * ppi / perInch), horizontal);
  const int first = before / kTwipsPerTenth;
  const int step = std::max(1, kTwipsPerTenth * perInch / ppi);
  const int end = PixelsToTwips(ed, lengthPx, horizontal);
  const int lastTenth = (horizontal ? ed.doc.PageDef.width : ed.doc.PageDef.height) * 10;
  for (int k = 0;; ++k) {
    const int pos = k * step;
    const int n = first + k;
    if (pos > end || n > lastTenth) break;
    RulerTick t{pos, 150, {}};
    if (n != 0 && n % 10 == 0) {
      t.length = 350;
      t.label = std::to_string(n / 10);
    } else if (n % 10 == 5) {
      t.length = 250;
    }
    ticks.push_back(t);
  }
  return ticks;
}

void DrawRuler(const Editor& ed, Dc& dc, int w, int h, bool horizontal) {
  dc.SetMapMode(MM_TEXT);
  dc.SelectPen(GetStockPen(BLACK_PEN));
  dc.SelectBrush(GetStockBrush(LTGRAY_BRUSH));
  dc.Rectangle(0, 0, w, h);

  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(kTwipsPerInch, kTwipsPerInch);
  // The negative y extent makes y grow upwards, so places down the ruler are negative below.
  dc.SetViewportExt(dc.GetDeviceCaps(LOGPIXELSX), -dc.GetDeviceCaps(LOGPIXELSY));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(Rgb(0, 0, 0));
  dc.SetTextAlign(TA_RIGHT | TA_TOP);
  dc.SelectFont(GetStockFont(SYSTEM_FONT));

  for (const RulerTick& t : RulerTicks(ed, horizontal, horizontal ? w : h)) {
    if (horizontal) {
      dc.MoveTo(t.pos, 0);
      dc.LineTo(t.pos, -t.length);
      if (!t.label.empty()) dc.TextOut(t.pos - 10, -120, t.label);
    } else {
      dc.MoveTo(0, -t.pos);
      dc.LineTo(t.length, -t.pos);
      if (!t.label.empty()) dc.TextOut(300, -t.pos + 250, t.label);
    }
  }
}

QImage RulerImage(const Editor& ed, int w, int h, bool horizontal, double ratio) {
  int num = 1, den = 1;
  DeviceScaleOf(ratio, &num, &den);
  // Rounds up, so that a started image pixel is kept: 101 pixels at 5/4 make 127.
  const auto fine = [&](int v) { return std::max(1, static_cast<int>((std::int64_t(v) * num + den - 1) / den)); };
  QImage img(fine(w), fine(h), QImage::Format_RGB32);
  img.fill(Qt::white);
  Dc dc(&img);
  dc.SetDeviceScale(num, den);
  DrawRuler(ed, dc, w, h, horizontal);
  dc.Flush();
  if (num != den) img.setDevicePixelRatio(double(num) / den);
  return img;
}

}  // namespace orv
