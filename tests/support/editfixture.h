// A small diagram on a page bitmap, with an area selection made as the
// rubber band leaves it, for the commands on the selection.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "canvas/canvasdc.h"
#include "canvas/inputstate.h"
#include "canvas/selecteditems.h"
#include "diagram/rects.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/pagebitmap.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "support/diagramfixture.h"
#include "support/testing.h"

namespace orv::test {

constexpr QRgb kWhitePx = 0xFFFFFFFF, kBlackPx = 0xFF000000;

class EditFixture {
 public:
  // zoom: 0 = 100 %, 1 = 50 %.
  explicit EditFixture(int zoom = 0) {
    t.ed.res.szProgramDir = TempDir() + "/";
    QImage black(6, 6, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_TRUE(black.save(QString::fromStdString(t.ed.res.szProgramDir + "box.bmp"), "BMP"));
    QImage white(6, 6, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_TRUE(white.save(QString::fromStdString(t.ed.res.szProgramDir + "white.bmp"), "BMP"));
    t.ed.view.nViewMode = static_cast<i16>(zoom);
    EXPECT_TRUE(CreatePageBitmap(t.ed));
    t.ed.SetHost(&host);
  }
  ~EditFixture() { t.ed.SetHost(nullptr); }

  Editor& ed() { return t.ed; }

  // An object with a black picture and no text, rectangle in twips.
  Handle AddObject(Rect16 rect, const char* text = "", const char* picture = "box.bmp") {
    return test::AddObject(t.ed, {rect, picture, text});
  }
  Handle AddShape(Rect16 rect) { return test::AddShape(t.ed, rect); }
  // A connection between two objects, its boxes spanning both.
  Handle Connect(Handle from, Handle to, const char* caption = "") {
    return test::Connect(t.ed, from, to, [&](ConnectionRecord& c) {
      c.fromNumber = static_cast<i16>(from);
      c.toNumber = static_cast<i16>(to);
      SetFieldText(c.caption, caption);
      c.workBox = UnionRect(Obj(from).pictureRect, Obj(to).pictureRect);
      c.drawnBox = c.workBox;
    });
  }

  ObjectRecord& Obj(Handle h) { return *t.ed.doc.store.Object(h); }
  ConnectionRecord& Conn(Handle h) { return *t.ed.doc.store.Connection(h); }
  ShapeRecord& Shp(Handle h) { return *t.ed.doc.store.Shape(h); }

  // The whole page drawn, as after opening the diagram.
  void Redraw() {
    RedrawDiagram(t.ed, t.ed.page->dc(), 1);
  }

  // A completed rubber band over `device` (canvas pixels).
  void SelectArea(Rect16 device) {
    t.ed.sel.rcSelection = device;
    CanvasInput(t.ed).rcBand = device;
    t.ed.sel.bGroupSelected = 1;
    t.ed.sel.bBandShown = 1;
    t.ed.sel.hSelObject = 0;
    t.ed.sel.hSelShape = 0;
  }
  // The same over a page rectangle (twips).
  void SelectTwips(Rect16 twips) { SelectArea(DeviceRectOf(t.ed, twips)); }

  // Page bitmap pixel at the canvas position of a page point.
  QRgb PagePx(int xTwips, int yTwips) {
    std::unique_ptr<Dc> canvas = NewCanvasContext(t.ed);
    Point p = canvas->LPtoDP(Point{xTwips, yTwips});
    return t.ed.page->image().pixel(p.x + t.ed.view.nScrollX, p.y + t.ed.view.nScrollY);
  }

  std::vector<std::string> Messages() const { return t.boxes->Texts(); }

  TestEditor t;
  HostSpy host;
};

inline Rect16 Centred(int cx, int cy, int w, int h) {
  return Rect16{static_cast<i16>(cx - w / 2), static_cast<i16>(cy + h / 2), static_cast<i16>(cx + w / 2),
                static_cast<i16>(cy - h / 2)};
}

}  // namespace orv::test
