#include "shell/panes.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "editor/editor.h"
#include "platform/dc.h"
#include "shell/layout.h"
#include "shell/ruler.h"
#include "shell/screensurface.h"
#include "shell/shellstate.h"

namespace orv {

// --- Rulers and status bar -----------------------------------------------------

RulerWindow::RulerWindow(Editor& ed, bool horizontal, QWidget* parent)
    : QWidget(parent), ed_(ed), horizontal_(horizontal) {
  setObjectName(horizontal ? "HRuler" : "VRuler");
  setProperty("orvId", horizontal ? kHRulerId : kVRulerId);
  // Qt need not clear the background first, because the image covers the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage RulerWindow::Rendered() const { return RulerImage(ed_, width(), height(), horizontal_, devicePixelRatioF()); }

void RulerWindow::paintEvent(QPaintEvent*) {
  // At the screen's resolution: the image's device pixel ratio says how
  // large it shows.
  QPainter p(this);
  p.drawImage(0, 0, Rendered());
}

StatusBarWindow::StatusBarWindow(Editor& ed, QWidget* parent) : QWidget(parent), ed_(ed) {
  setObjectName("OrvanStatusBar");
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage StatusBarWindow::Rendered() const {
  // At the screen's resolution, as the rulers: the frame and the text in
  // the window's own pixels, drawn finer on a scaled screen.
  int num = 1, den = 1;
  DeviceScaleOf(devicePixelRatioF(), &num, &den);
  const auto fine = [&](int v) { return std::max(1, static_cast<int>((std::int64_t(v) * num + den - 1) / den)); };
  QImage img(fine(width()), fine(height()), QImage::Format_RGB32);
  img.fill(Qt::white);
  Dc dc(&img);
  dc.SetDeviceScale(num, den);
  // Light gray inside a white frame, 2 pixels in from the edges.
  const int l = 2, t = 2, r = width() - 2, b = height() - 2;
  dc.SelectPen(GetStockPen(WHITE_PEN));
  dc.SelectBrush(GetStockBrush(LTGRAY_BRUSH));
  dc.Rectangle(l, t, r, b);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(Rgb(0, 0, 0));
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.SelectFont(GetStockFont(SYSTEM_FONT));
  dc.TextOut(l + 1, t + 1, Shell(ed_).status.szStatusText);
  dc.Flush();
  if (num != den) img.setDevicePixelRatio(double(num) / den);
  return img;
}

void StatusBarWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Rendered());
}

}  // namespace orv
