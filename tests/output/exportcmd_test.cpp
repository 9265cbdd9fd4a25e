// File > Export: the dialog's choice written as the page is now, read back
// by ImageMagick and poppler.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <string>

#include "dialogs/opendlg.h"
#include "editor/pagebitmap.h"
#include "output/export.h"
#include "platform/dialog.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "support/diagramfixture.h"
#include "support/imagemagick.h"
#include "support/testing.h"

namespace orv {
namespace {

// Drives the export command as a user would, by typing a name into the scripted dialog, and reads
// the written files back with separate decoders. Page sets up an editor with a page bitmap, one
// object and a current directory, so that typed names land in dir. Tests redraw the page before
// exporting, because a bitmap export takes the page's pixels as they stand. Failures are seen in
// the message boxes, as the command returns 1 for them too.
struct Page {
  Page() {
    EXPECT_TRUE(CreatePageBitmap(t.ed));
    test::AddShapeAndObject(t.ed, "process.bmp", "Start");
    t.ed.files.currentDir = dir;
  }
  // File > Export with `name` typed.
  int Export(const std::string& name) {
    // The script must be in place before the command opens its dialog. It holds its own copy of
    // the name, as it runs later.
    t.ed.dialogs->Script("OPEN", [name](DialogSession& s) {
      s.Type(kOpenName, name);
      s.Click(kIdOk);
    });
    return ExportCommand(t.ed);
  }
  test::TestEditor t;
  std::string dir = test::TempDir();
};

// QImage counts images of different pixel formats as unequal, so both are brought to one format
// and only the colours decide.
bool SameRgb(const QImage& a, const QImage& b) {
  return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// The bitmap holds the page bitmap's pixels as they are: at 50 % the
// drawing fills its top-left quarter. Neither the diagram nor the page
// changes.
TEST(ExportCommand, BitmapHoldsThePageBitmapAsItIsNow) {
  ASSERT_TRUE(test::HaveImageMagick());
  for (int view : {0, 1}) {
    Page p;
    p.t.ed.view.nViewMode = static_cast<i16>(view);
    RedrawWholePage(p.t.ed);
    // Building the page changed the diagram, so it is marked saved first; Unsaved would then
    // reveal a change made by the export.
    p.t.ed.doc.history.MarkSaved();
    const QImage before = p.t.ed.page->image().copy();
    // A name typed without an extension becomes page.bmp.
    ASSERT_EQ(p.Export("page"), 1);
    const QImage read = test::DecodeWithImageMagick(p.dir + "/page.bmp");
    ASSERT_FALSE(read.isNull()) << view;
    EXPECT_EQ(read.size(), QSize(768, 960)) << view;
    EXPECT_TRUE(SameRgb(read, before)) << view;
    EXPECT_TRUE(SameRgb(p.t.ed.page->image(), before)) << view;
    EXPECT_FALSE(p.t.ed.doc.Unsaved());
    EXPECT_TRUE(p.t.boxes->shown.empty());
  }
}

TEST(ExportCommand, PngAndPdfNamesWriteThoseFormats) {
  Page p;
  RedrawWholePage(p.t.ed);
  ASSERT_EQ(p.Export("page.png"), 1);
  const QImage png(QString::fromStdString(p.dir + "/page.png"), "PNG");
  EXPECT_TRUE(SameRgb(png, p.t.ed.page->image()));

  ASSERT_EQ(p.Export("page.pdf"), 1);
  QProcess info;
  info.start("pdfinfo", {QString::fromStdString(p.dir + "/page.pdf")});
  ASSERT_TRUE(info.waitForFinished(60000));
  EXPECT_TRUE(info.readAllStandardOutput().contains("576 x 720 pts"));
  EXPECT_TRUE(p.t.boxes->shown.empty());
}

TEST(ExportCommand, FileThatCannotBeMadeShows5020) {
  Page p;
  RedrawWholePage(p.t.ed);
  // One name goes the bitmap way and one the PDF way; both must end in the same message.
  for (const char* name : {"missing/page", "missing/page.pdf"}) {
    // The same page serves both names, so the first box is removed before the second is counted.
    p.t.boxes->shown.clear();
    EXPECT_EQ(p.Export(name), 1) << name;
    ASSERT_EQ(p.t.boxes->shown.size(), 1u) << name;
    EXPECT_EQ(p.t.boxes->shown[0].caption, "Error - 5020") << name;
  }
  // The missing directory must not be created on the way.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(p.dir + "/missing")));
}

}  // namespace
}  // namespace orv
