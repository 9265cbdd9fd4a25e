// Whole drawings shared out in bands of rows, each drawn by a thread of its
// own: the pixels (and what the drawing leaves in the records) are those of
// the drawing made by one thread.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "diagramgen.h"
#include "diagram/rects.h"
#include "editor/drawcontext.h"
#include "editor/pagebitmap.h"
#include "output/export.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv {
namespace {

// The bands of each drawing go back to their default after the test.
struct Bands {
  explicit Bands(int bands) { SetDrawingBands(bands); }
  ~Bands() { SetDrawingBands(0); }
};

// Every record's bytes, in chain order.
std::string AllRecords(const Editor& ed) {
  std::string bytes;
  for (Handle h : ed.doc.store.Handles(ChainKind::Objects))
    bytes += test::Bytes(*std::as_const(ed.doc.store).Object(h));
  for (Handle h : ed.doc.store.Handles(ChainKind::Connections))
    bytes += test::Bytes(*std::as_const(ed.doc.store).Connection(h));
  return bytes + test::Bytes(ed.doc.PageDef);
}

struct Drawn {
  QImage page;
  std::string records;
};

Drawn DrawPage(Editor& ed, int bands) {
  Bands set(bands);
  RedrawDiagram(ed, ed.page->dc(), 1);
  return Drawn{ed.page->image().copy(), AllRecords(ed)};
}

constexpr bench::Family kFamilies[] = {bench::Family::Grid, bench::Family::Random, bench::Family::Real,
                                       bench::Family::Legacy};

// The page bitmap of each family at 100 % and in the half view, drawn in
// bands of different heights, is the one-thread page pixel for pixel, and
// leaves the records as the one-thread drawing leaves them.
TEST(DrawingInBands, ThePageBitmapIsTheOneThreadPage) {
  for (bench::Family family : kFamilies) {
    test::TestEditor t;
    std::string error;
    ASSERT_TRUE(bench::GenerateDiagram(t.ed, 800, 11, &error, family)) << error;
    for (i16 view : {0, 1}) {
      t.ed.view.nViewMode = view;
      ASSERT_TRUE(CreatePageBitmap(t.ed));
      const Drawn one = DrawPage(t.ed, 1);
      for (int bands : {2, 5, 9}) {
        const Drawn shared = DrawPage(t.ed, bands);
        EXPECT_TRUE(shared.page == one.page) << bench::FamilyName(family) << " view " << view << ", " << bands << " bands";
        EXPECT_TRUE(shared.records == one.records) << bench::FamilyName(family) << " view " << view << ", " << bands << " bands";
      }
    }
  }
}

// Whole drawings one after the other, each shared out in many bands that
// the threads hand over to each other as they set them while the drawing
// is laid out, are each the one-thread page.
TEST(DrawingInBands, DrawingsInARowInManyBandsAreEachTheOneThreadPage) {
  test::TestEditor t;
  std::string error;
  ASSERT_TRUE(bench::GenerateDiagram(t.ed, 1500, 17, &error, bench::Family::Random)) << error;
  ASSERT_TRUE(CreatePageBitmap(t.ed));
  const Drawn one = DrawPage(t.ed, 1);
  for (int round = 0; round < 6; ++round)
    for (int bands : {4, 16}) {
      const Drawn shared = DrawPage(t.ed, bands);
      ASSERT_TRUE(shared.page == one.page) << "round " << round << ", " << bands << " bands";
      EXPECT_TRUE(shared.records == one.records) << "round " << round << ", " << bands << " bands";
    }
}

// An export of each family, at the page's resolution, coarser and finer,
// drawn in bands is the one-thread export byte for byte.
TEST(DrawingInBands, AnExportIsTheOneThreadExport) {
  const std::string dir = test::TempDir();
  for (bench::Family family : kFamilies) {
    test::TestEditor t;
    std::string error;
    ASSERT_TRUE(bench::GenerateDiagram(t.ed, 800, 13, &error, family)) << error;
    for (int dpi : {96, 72, 192}) {
      auto exported = [&](int bands) {
        Bands set(bands);
        const std::string path = dir + "/" + bench::FamilyName(family) + std::to_string(dpi) + "_" +
                                 std::to_string(bands) + ".png";
        std::string message;
        EXPECT_TRUE(ExportPage(t.ed, path, &message, dpi)) << message;
        return test::ReadBytes(path);
      };
      const std::string one = exported(1);
      ASSERT_FALSE(one.empty());
      for (int bands : {3, 7})
        EXPECT_TRUE(exported(bands) == one) << bench::FamilyName(family) << " " << dpi << " dpi, " << bands << " bands";
    }
  }
}

// What the canvas at a screen's ratio shows within some pieces (after an
// object was moved, so that connections lie across them), drawn by the
// threads in tiles, is what one thread draws there, pixel for pixel, on
// each family, at ratios 2 and 1.5, in the view scrolled and zoomed.
TEST(DrawingInBands, TheCanvasPiecesAreTheOneThreadPieces) {
  for (bench::Family family : kFamilies) {
    test::TestEditor t;
    std::string error;
    ASSERT_TRUE(bench::GenerateDiagram(t.ed, 800, 19, &error, family)) << error;
    ASSERT_TRUE(CreatePageBitmap(t.ed));
    RedrawWholePage(t.ed);
    // The first object moved, where the page's redraw by parts left its
    // connections.
    const Handle moved = t.ed.doc.store.Handles(ChainKind::Objects).front();
    ObjectRecord& o = *t.ed.doc.store.Object(moved);
    o.pictureRect = OffsetRect16(o.pictureRect, 600, -450);
    RedrawWholePage(t.ed);
    struct View {
      int num, den, zoom, scroll;
    };
    for (const View& v : {View{2, 1, 100, 0}, View{3, 2, 100, 40}, View{2, 1, 150, 120}}) {
      const int num = v.num, den = v.den, zoom = v.zoom;
      t.ed.view.nZoom = static_cast<i16>(zoom);
      t.ed.view.nScrollX = t.ed.view.nScrollY = static_cast<i16>(v.scroll);
      // A canvas of 640 x 480 pixels, its pieces: a strip across, a column
      // down, blocks beside each other, a sliver.
      const std::vector<Rect16> pieces{{0, 0, 640, 90},   {0, 90, 70, 480},    {200, 150, 420, 330},
                                       {420, 150, 600, 330}, {100, 400, 600, 413}};
      auto drawn = [&](int bands) {
        Bands set(bands);
        QImage image(640 * num / den, 480 * num / den, QImage::Format_RGB32);
        image.fill(Qt::gray);
        Dc dc(&image);
        dc.SetDeviceScale(num, den);
        dc.SetPartOfLarger(true);
        SetMapping(t.ed, dc);
        DrawContext ctx(t.ed, dc, DrawPurpose::Screen);
        ctx.dpi = kScreenDpi * num / den;
        ctx.zoom = ctx.canvasZoom = ViewZoom(t.ed.view);
        ctx.canvasScroll = Point{t.ed.view.nScrollX, t.ed.view.nScrollY};
        DrawDiagramPieces(ctx, pieces, true);
        dc.Flush();
        return image;
      };
      const QImage one = drawn(1);
      for (int bands : {4, 13}) {
        const QImage shared = drawn(bands);
        EXPECT_TRUE(shared == one) << bench::FamilyName(family) << " at " << num << "/" << den << ", " << zoom
                                   << " %, " << bands << " tiles";
      }
    }
  }
}

}  // namespace
}  // namespace orv
