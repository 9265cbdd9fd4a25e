// The page drawn at another resolution (PageImageAt, the Export dialog's
// resolution): its size, the layout it keeps, and the pictures' SVG twins
// drawn in place of the bitmaps.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <string>

#include "diagram/rects.h"
#include "editor/pagebitmap.h"
#include "objects/bitmapfile.h"
#include "output/export.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "support/diagramfixture.h"
#include "support/testing.h"

namespace orv {
namespace {

void WriteText(const std::string& path, const std::string& text) {
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.data(), static_cast<qint64>(text.size()));
}

// An SVG of w x h units filling the given unit rectangles black.
std::string BlackRects(int w, int h, std::initializer_list<QRect> rects) {
  std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                  std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
                  "\"><rect width=\"100%\" height=\"100%\" fill=\"white\"/>";
  for (const QRect& r : rects)
    s += "<rect x=\"" + std::to_string(r.x()) + "\" y=\"" + std::to_string(r.y()) + "\" width=\"" +
         std::to_string(r.width()) + "\" height=\"" + std::to_string(r.height()) + "\" fill=\"black\"/>";
  return s + "</svg>";
}

QImage BlackRectsBitmap(int w, int h, std::initializer_list<QRect> rects) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  for (const QRect& r : rects)
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) img.setPixel(x, y, qRgb(0, 0, 0));
  return img;
}

struct Diagram {
  Diagram() {
    dir = test::TempDir();
    t.ed.res.szProgramDir = dir + "/";
    EXPECT_TRUE(CreatePageBitmap(t.ed));
  }
  void Picture(const std::string& name, const QImage& img) {
    ASSERT_TRUE(img.save(QString::fromStdString(dir + "/" + name), "BMP"));
  }
  // The page laid out on the page bitmap, then drawn at `dpi`.
  QImage At(int dpi) {
    RedrawWholePage(t.ed);
    return PageImageAt(t.ed, dpi);
  }
  test::TestEditor t;
  std::string dir;
};

bool Dark(const QImage& i, int x, int y) { return qGray(i.pixel(x, y)) < 128; }

TEST(PageImageAt, SizeAndTheBitmapAt96) {
  Diagram d;
  test::AddShapeAndObject(d.t.ed, "text.bmp", "Start");
  const QImage at96 = d.At(96);
  EXPECT_TRUE(at96 == d.t.ed.page->image());
  EXPECT_EQ(d.At(288).size(), QSize(2304, 2880));
  EXPECT_EQ(d.At(72).size(), QSize(576, 720));
  EXPECT_TRUE(d.At(71).isNull());
  EXPECT_TRUE(d.At(1201).isNull());
}

// Finer than the screen a picture with an SVG twin is drawn from the twin
// at its size on the device; one whose twin cannot be read, or that has
// none, from its bitmap, without a message.
TEST(PageImageAt, PicturesAreDrawnFromTheirTwins) {
  Diagram d;
  const QImage leftHalf = BlackRectsBitmap(8, 8, {QRect(0, 0, 4, 8)});
  for (const char* name : {"twin.bmp", "bad.bmp", "none.bmp"}) d.Picture(name, leftHalf);
  WriteText(d.dir + "/twin.svg", BlackRects(8, 8, {QRect(4, 0, 4, 8)}));  // the right half
  WriteText(d.dir + "/bad.svg", "<svg this is not");
  // 20 x 20 pixels at 96 dpi each, side by side.
  test::AddObject(d.t.ed, {test::PixelRect(20, 20, 20, 20), "twin.bmp", ""});
  test::AddObject(d.t.ed, {test::PixelRect(60, 20, 20, 20), "bad.bmp", ""});
  test::AddObject(d.t.ed, {test::PixelRect(100, 20, 20, 20), "none.bmp", ""});
  const QImage page = d.At(96);
  EXPECT_TRUE(Dark(page, 25, 30));  // the bitmap's left half on the page bitmap
  EXPECT_FALSE(Dark(page, 35, 30));
  const QImage fine = d.At(192);
  // The twin: its right half, at 40 x 40 pixels.
  EXPECT_FALSE(Dark(fine, 45, 60));
  EXPECT_TRUE(Dark(fine, 75, 60));
  EXPECT_TRUE(Dark(fine, 60, 41));
  EXPECT_FALSE(Dark(fine, 59, 41));
  // The others: the bitmap's left half.
  for (int x0 : {120, 200}) {
    EXPECT_TRUE(Dark(fine, x0 + 5, 60)) << x0;
    EXPECT_FALSE(Dark(fine, x0 + 35, 60)) << x0;
  }
  EXPECT_TRUE(d.t.boxes->shown.empty());
}

// A connector's twin takes the bitmap's place on every side: turned and
// mirrored as the bitmap is, cut to the declared size. A twin that is the
// bitmap's own drawing therefore draws what the bitmap enlarged draws.
TEST(PageImageAt, ConnectorTwinsAreTurnedAndCutLikeTheirBitmaps) {
  Diagram d;
  // 14 x 12 pixels, declared 12 x 10: an L along the top and left edges
  // and a mark at the bottom right that the declared size cuts away.
  const std::initializer_list<QRect> shape = {QRect(0, 0, 14, 1), QRect(0, 0, 1, 12), QRect(3, 3, 2, 2),
                                              QRect(12, 10, 2, 2)};
  d.Picture("ell.bmp", BlackRectsBitmap(14, 12, shape));
  ConnectorEntry e = ZeroRecord<ConnectorEntry>();
  SetFieldText(e.name, "Ell");
  SetFieldText(e.bitmapFile, "ell.bmp");
  e.width = 12;
  e.height = 10;
  auto connect = [&](Rect16 a, Rect16 b) {
    const Handle from = test::AddObject(d.t.ed, {a, "text.bmp", ""});
    const Handle to = test::AddObject(d.t.ed, {b, "text.bmp", ""});
    test::Connect(d.t.ed, from, to, [&](ConnectionRecord& c) {
      c.fromConnector = e;
      c.toConnector = e;
      c.extend = 0;
    });
  };
  connect(test::PixelRect(100, 100, 60, 40), test::PixelRect(100, 300, 60, 40));  // bottom and top
  connect(test::PixelRect(300, 100, 60, 40), test::PixelRect(500, 100, 60, 40));  // right and left
  const QImage bitmapDrawn = d.At(192);
  WriteText(d.dir + "/ell.svg", BlackRects(14, 12, shape));
  ClearPictureCache(d.t.ed);
  const QImage twinDrawn = d.At(192);
  ASSERT_FALSE(bitmapDrawn.isNull());
  EXPECT_TRUE(twinDrawn == bitmapDrawn);
  // And the twin is what is drawn: one that differs draws differently.
  WriteText(d.dir + "/ell.svg", BlackRects(14, 12, {QRect(0, 0, 14, 12)}));
  ClearPictureCache(d.t.ed);
  EXPECT_FALSE(d.At(192) == bitmapDrawn);
}

}  // namespace
}  // namespace orv
