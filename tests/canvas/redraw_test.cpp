// The whole and partial redraw of the page bitmap.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <string>

#include "diagram/rects.h"
#include "editor/pagebitmap.h"
#include "platform/dc.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "support/diagramfixture.h"
#include "support/testing.h"

namespace orv {
namespace {

struct Fixture {
  Fixture() {
    EXPECT_TRUE(CreatePageBitmap(t.ed));
    t.ed.res.szProgramDir = test::TempDir() + "/";
    QImage pic(6, 6, QImage::Format_RGB32);
    pic.fill(Qt::black);
    EXPECT_TRUE(pic.save(QString::fromStdString(t.ed.res.szProgramDir + "box.bmp"), "BMP"));
    host.onInvalidate = [this](const Rect16* r) { wholeInvalidations += r == nullptr; };
    host.onUpdate = [this] { ++updates; };
    t.ed.SetHost(&host);
  }
  Handle AddObject(const char* text, Rect16 rect, const char* picture = "box.bmp") {
    return test::AddObject(t.ed, {rect, picture, text});
  }
  void AddShape(Rect16 rect) { test::AddShape(t.ed, rect); }
  void Fill(ColorRef c) {
    Dc& dc = t.ed.page->dc();
    LogBrush old = dc.SelectBrush(CreateSolidBrush(c));
    dc.SetMapMode(MM_TEXT);
    dc.PatBlt(0, 0, 768, 960, PATCOPY);
    dc.SelectBrush(old);
    Dc canvas(96, 96);
    SetMapping(t.ed, canvas);  // back to twips
  }
  QRgb Px(int x, int y) { return t.ed.page->image().pixel(x, y); }
  test::TestEditor t;
  test::HostSpy host;
  int wholeInvalidations = 0, updates = 0;
};

constexpr QRgb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

TEST(RedrawDiagram, WholeRedrawDrawsEverythingAndLeavesTheToolAtZero) {
  Fixture f;
  f.Fill(Rgb(0, 0, 255));
  f.AddShape(Rect16{4320, -4320, 5760, -5760});
  f.AddObject("", Rect16{1440, -1440, 1530, -1530});
  Handle last = f.AddObject("", Rect16{2880, -1440, 2970, -1530}, "text.bmp");
  (void)last;
  f.t.ed.sel.nCurrentTool = 101;
  RedrawDiagram(f.t.ed, f.t.ed.page->dc(), 1);
  EXPECT_EQ(f.Px(700, 900), kWhite);  // erased
  EXPECT_EQ(f.Px(96, 96), kBlack);    // the picture
  EXPECT_EQ(f.Px(288, 288), kBlack);  // the shape's corner
  EXPECT_EQ(f.t.ed.sel.nCurrentTool, 0);
  EXPECT_EQ(std::string(f.t.ed.sel.szCurrentBitmap), "text.bmp");
  EXPECT_EQ(f.wholeInvalidations, 1);
  EXPECT_EQ(f.updates, 1);
}

TEST(RedrawDiagram, HalfViewErasesTwiceThePageInTwips) {
  Fixture f;
  f.t.ed.view.nViewMode = 1;
  f.Fill(Rgb(0, 0, 0));
  RedrawDiagram(f.t.ed, f.t.ed.page->dc(), 1);
  EXPECT_EQ(f.Px(0, 0), kWhite);
  EXPECT_EQ(f.Px(767, 959), kWhite);
}

TEST(RedrawDiagram, PartialRedrawWithEmptyUpdateArea) {
  Fixture f;
  f.Fill(Rgb(0, 0, 0));
  SetFieldText(f.t.ed.doc.PageDef.text, "Page");
  f.t.ed.doc.PageDef.style.hAlign = kAlignCenter;
  f.t.ed.doc.PageDef.style.vAlign = kAlignBottom;
  f.t.ed.sel.rcUpdate = Rect16{};
  RedrawDiagram(f.t.ed, f.t.ed.page->dc(), 0);
  // Within 72 twips (5 pixels) of the origin erased, the rest kept.
  EXPECT_EQ(f.Px(0, 0), kWhite);
  EXPECT_EQ(f.Px(4, 4), kWhite);
  EXPECT_EQ(f.Px(6, 6), kBlack);
  EXPECT_EQ(f.t.ed.sel.rcUpdate, (Rect16{-5, -5, 5, 5}));  // now canvas pixels
  // The page text is drawn in a partial redraw too, inside the page bottom.
  Rect16 text = f.t.ed.doc.PageDef.textRect;
  EXPECT_FALSE(IsRectEmpty(text));
  EXPECT_EQ(text.bottom, -14400);
  int white = 0;
  for (int y = 930; y < 960; ++y)
    for (int x = 340; x < 430; ++x) white += f.Px(x, y) == kWhite;  // opaque cell
  EXPECT_GT(white, 0);
}

TEST(RedrawDiagram, PartialRedrawTouchesOnlyWhatOverlaps) {
  Fixture f;
  f.AddShape(Rect16{4320, -4320, 5760, -5760});
  f.AddObject("", Rect16{1440, -1440, 1530, -1530});
  RedrawDiagram(f.t.ed, f.t.ed.page->dc(), 1);
  f.Fill(Rgb(0, 255, 0));
  f.t.ed.sel.rcUpdate = Rect16{1440, -1440, 1530, -1530};
  RedrawDiagram(f.t.ed, f.t.ed.page->dc(), 0);
  EXPECT_EQ(f.Px(96, 96), kBlack);            // the object again
  EXPECT_EQ(f.Px(92, 92), kWhite);            // erased 72 twips around it
  EXPECT_EQ(f.Px(90, 90), qRgb(0, 255, 0));
  EXPECT_EQ(f.Px(288, 288), qRgb(0, 255, 0));  // the shape left alone
}

TEST(RedrawDiagram, EmptiedTextKeepsItsOldExtent) {
  Fixture f;
  Handle h = f.AddObject("A long text beside", Rect16{1440, -1440, 1530, -1530});
  f.t.ed.doc.store.Object(h)->style.hAlign = kAlignRight;
  RedrawDiagram(f.t.ed, f.t.ed.page->dc(), 1);
  Rect16 extent = f.t.ed.doc.store.Object(h)->extentRect;
  EXPECT_GT(extent.right, 2000);
  f.t.ed.doc.store.Object(h)->text[0] = '\0';
  RedrawDiagram(f.t.ed, f.t.ed.page->dc(), 1);
  EXPECT_EQ(f.t.ed.doc.store.Object(h)->extentRect, extent);
  // A partial redraw of only the old text area still draws the object.
  f.Fill(Rgb(0, 255, 0));
  f.t.ed.sel.rcUpdate = Rect16{static_cast<i16>(extent.right - 50), -1440,
                               static_cast<i16>(extent.right - 10), -1530};
  RedrawDiagram(f.t.ed, f.t.ed.page->dc(), 0);
  EXPECT_EQ(f.Px(96, 96), kBlack);
}

TEST(RedrawDiagram, ObjectTextCoversShapesBelow) {
  Fixture f;
  f.AddShape(Rect16{1000, -2160, 3000, -3000});  // a frame line through the text
  f.AddObject("MMMMMMMM", Rect16{1440, -1440, 2880, -2880}, "text.bmp");
  RedrawDiagram(f.t.ed, f.t.ed.page->dc(), 1);
  // The shape's top line at row 144 is interrupted by the opaque text cell.
  int white = 0;
  for (int x = 70; x < 200; ++x) white += f.Px(x, 144) == kWhite;
  EXPECT_GT(white, 0);
  // Outside the text cell the frame is drawn: the top line on both sides of
  // the text, and the left side below it.
  auto black = [&f](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += f.Px(x, y) == kBlack;
    return n;
  };
  EXPECT_EQ(black(67, 144, 96, 145), 96 - 67);
  EXPECT_EQ(black(180, 144, 200, 145), 200 - 180);
  EXPECT_EQ(black(67, 144, 68, 200), 200 - 144);
}

}  // namespace
}  // namespace orv
