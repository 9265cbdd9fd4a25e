// Exported pages, read back by independent tools (ImageMagick, poppler).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSvgRenderer>
#include <cstring>
#include <string>

#include "editor/diagramio.h"
#include "editor/pagebitmap.h"
#include "output/export.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "support/diagramfixture.h"
#include "support/testing.h"

namespace orv {
namespace {

// Runs a tool; returns its standard output, or an empty array on failure.
QByteArray RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  // A tool that can't start, runs longer than a minute, crashes or reports an error gives the same
  // empty result, so callers notice a failure by checking the output.
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return {};
  return p.readAllStandardOutput();
}

// An editor with one shape, its object labelled "Start" and a page text, ready to export. The
// picture, a black diagonal on white, is made here so that the tests need no installed bitmap. The
// member t is built before the constructor body runs, although it is declared below it.
struct Diagram {
  Diagram() {
    t.ed.res.szProgramDir = test::TempDir() + "/";
    QImage pic(8, 8, QImage::Format_RGB32);
    pic.fill(Qt::white);
    for (int i = 0; i < 8; ++i) pic.setPixel(i, i, qRgb(0, 0, 0));
    EXPECT_TRUE(pic.save(QString::fromStdString(t.ed.res.szProgramDir + "diag.bmp"), "BMP"));
    test::AddShapeAndObject(t.ed, "diag.bmp", "Start");
    SetFieldText(t.ed.doc.PageDef.text, "Page text");
  }
  test::TestEditor t;
};

TEST(ExportPage, BmpAndPngHoldThePageBitmapPixels) {
  Diagram d;
  const std::string dir = test::TempDir();
  // The upper-case name shows that the format is chosen whatever the case of the extension.
  for (const char* name : {"/page.bmp", "/PAGE.PNG"}) {
    std::string path = dir + name;
    std::string error;
    ASSERT_TRUE(ExportPage(d.t.ed, path, &error)) << error;
    // Taken after the export, so it is the page bitmap that the export itself drew.
    QImage page = d.t.ed.page->image().convertToFormat(QImage::Format_RGB888);
    QByteArray size = RunTool("identify", {"-format", "%w %h", QString::fromStdString(path)});
    EXPECT_EQ(size, "768 960") << name;
    // The rgb: form is bare samples without a header, three bytes a pixel from the top row down,
    // so it can be compared byte for byte with the page: 768 * 960 * 3 = 2211840 bytes.
    QByteArray raw = RunTool("convert", {QString::fromStdString(path), "-depth", "8", "rgb:-"});
    ASSERT_EQ(raw.size(), 768 * 960 * 3) << name;
    QByteArray expected;
    // Rows are copied one at a time with their exact length, so that padding QImage may keep at a
    // row's end never gets into the comparison.
    for (int y = 0; y < page.height(); ++y)
      expected.append(reinterpret_cast<const char*>(page.constScanLine(y)), 768 * 3);
    EXPECT_TRUE(raw == expected) << name;
  }
  // The export draws at 100 % whatever the view, and leaves the view alone.
  EXPECT_EQ(d.t.ed.view.nViewMode, 0);
}

// A page of few colours is written with a palette, one of more than 256
// colours without; both hold exactly the page's pixels.
TEST(ExportPage, PngWithOrWithoutPaletteHoldsThePagePixels) {
  for (bool manyColours : {false, true}) {
    Diagram d;
    if (manyColours) {
      QImage pic(24, 24, QImage::Format_RGB32);
      // Red and green alone tell all 24 * 24 = 576 pixels apart, more than the 256 a palette can
      // hold. The largest value, 23 * 10 = 230, still fits a byte.
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) pic.setPixel(x, y, qRgb(x * 10, y * 10, (x * y) % 256));
      ASSERT_TRUE(pic.save(QString::fromStdString(d.t.ed.res.szProgramDir + "diag.bmp"), "BMP"));
      // The square is 360 units a side. At 1440 units to the inch and 96 pixels to the inch that
      // is 24 pixels, one for each pixel of the picture, so scaling doesn't merge colours.
      d.t.ed.doc.store.Object(d.t.ed.doc.store.hObjectHead)->pictureRect = Rect16{1440, -1440, 1800, -1800};
    }
    const std::string path = test::TempDir() + "/page.png";
    ASSERT_TRUE(ExportPage(d.t.ed, path));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The signature takes 8 bytes, the header chunk's length and type 8, width and height 8 and
    // the bit depth 1, which puts the colour type at byte 25.
    const QByteArray head = file.read(26);
    EXPECT_EQ(head[25], manyColours ? 2 : 3) << "PNG colour type";  // 2 RGB, 3 palette
    QImage page = d.t.ed.page->image().convertToFormat(QImage::Format_RGB888);
    QByteArray raw = RunTool("convert", {QString::fromStdString(path), "-depth", "8", "rgb:-"});
    ASSERT_EQ(raw.size(), 768 * 960 * 3);
    QByteArray expected;
    for (int y = 0; y < page.height(); ++y)
      expected.append(reinterpret_cast<const char*>(page.constScanLine(y)), 768 * 3);
    EXPECT_TRUE(raw == expected) << manyColours;
  }
}

TEST(ExportPage, HalfViewStillExportsActualSize) {
  Diagram d;
  d.t.ed.view.nViewMode = 1;
  std::string path = test::TempDir() + "/half.png";
  ASSERT_TRUE(ExportPage(d.t.ed, path));
  EXPECT_EQ(d.t.ed.view.nViewMode, 1);
  QImage img(QString::fromStdString(path));
  // Drawn in the half view, this corner would lie near 24, 24 instead.
  EXPECT_EQ(img.pixel(48, 48), qRgb(0, 0, 0));  // the shape's corner at 100 %
}

// An export of the page shown in the editor draws on its own device: the
// view, the records, the page bitmap and the canvas stay as they were,
// whatever the format and resolution.
TEST(ExportCurrentPage, LeavesTheViewTheRecordsThePageAndTheCanvasAlone) {
  Diagram d;
  test::HostSpy host;
  d.t.ed.SetHost(&host);
  ASSERT_TRUE(CreatePageBitmap(d.t.ed));
  d.t.ed.view.nViewMode = 1;
  // Two different scroll values, neither zero, so that a reset or a swap would show.
  d.t.ed.view.nScrollX = 12;
  d.t.ed.view.nScrollY = 18;
  RedrawWholePage(d.t.ed);
  const ViewState view = d.t.ed.view;
  // The bytes the diagram would be saved as stand for all its records, so one comparison covers
  // any change to what is saved.
  const std::string records = DiagramFileBytes(d.t.ed);
  // A deep copy, so that drawing on the page later can't alter the reference.
  const QImage page = d.t.ed.page->image().copy();
  // Drops the calls made by the setup and the redraw; what the list holds afterwards comes from
  // the exports alone.
  host.calls.clear();
  const struct {
    const char* name;
    int dpi;
  } cases[] = {{"/at192.png", 192}, {"/at300.bmp", 300}, {"/page.svg", 96}, {"/page.pdf", 96}};
  for (const auto& c : cases) {
    ASSERT_TRUE(ExportCurrentPage(d.t.ed, test::TempDir() + c.name, c.dpi)) << c.name;
    EXPECT_EQ(d.t.ed.view.nViewMode, view.nViewMode) << c.name;
    EXPECT_EQ(d.t.ed.view.nScrollX, view.nScrollX) << c.name;
    EXPECT_EQ(d.t.ed.view.nScrollY, view.nScrollY) << c.name;
    EXPECT_EQ(d.t.ed.view.bPrinting, 0) << c.name;
    EXPECT_EQ(DiagramFileBytes(d.t.ed), records) << c.name;
    EXPECT_TRUE(d.t.ed.page->image() == page) << c.name;
    EXPECT_EQ(host.calls, std::vector<std::string>{}) << c.name;
  }
  // The spy is declared after the diagram and so destroyed before it; the editor must not keep a
  // pointer to it.
  d.t.ed.SetHost(nullptr);
}

TEST(ExportPage, PdfAtActualSize) {
  Diagram d;
  std::string path = test::TempDir() + "/page.pdf";
  std::string error;
  ASSERT_TRUE(ExportPage(d.t.ed, path, &error)) << error;
  QByteArray info = RunTool("pdfinfo", {QString::fromStdString(path)});
  // 768 x 960 pixels at 96 to the inch are 8 x 10 inches, or 576 x 720 points at 72 to the inch.
  EXPECT_TRUE(info.contains("576 x 720 pts")) << info.constData();
  // Finding the words shows that they are stored as text and not only as drawn shapes.
  QByteArray text = RunTool("pdftotext", {QString::fromStdString(path), "-"});
  EXPECT_TRUE(text.contains("Start")) << text.constData();
  EXPECT_TRUE(text.contains("Page text")) << text.constData();
  // Rendered at 96 pixels per inch the shape's frame lies where the page
  // bitmap has it.
  std::string prefix = test::TempDir() + "/render";
  // With -singlefile the output is named prefix.png without a page number. The result isn't looked
  // at here, since a failed run shows as a null image below.
  RunTool("pdftoppm", {"-r", "96", "-png", "-singlefile", QString::fromStdString(path),
                   QString::fromStdString(prefix)});
  QImage img(QString::fromStdString(prefix + ".png"));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.size(), QSize(768, 960));
  // The limits are loose because smoothing may spread a thin line over neighbouring rows and leave
  // it grey instead of black.
  EXPECT_LT(qGray(img.pixel(200, 48)), 160);   // top line of the frame
  EXPECT_GT(qGray(img.pixel(200, 100)), 200);  // inside
}

TEST(ExportPage, SvgAtActualSize) {
  Diagram d;
  std::string path = test::TempDir() + "/page.svg";
  std::string error;
  ASSERT_TRUE(ExportPage(d.t.ed, path, &error)) << error;
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray svg = f.readAll();
  // 8 inches are 8 * 25.4 = 203.2 mm, and 10 inches are 254 mm.
  EXPECT_TRUE(svg.contains("width=\"203.2mm\"")) << svg.left(400).constData();
  EXPECT_TRUE(svg.contains("height=\"254mm\""));
  EXPECT_TRUE(svg.contains(">Start<"));
  // An independent reader takes it: Qt's SVG renderer, at 8 x 10 inches.
  QSvgRenderer renderer(QString::fromStdString(path));
  ASSERT_TRUE(renderer.isValid());
  EXPECT_NEAR(renderer.viewBoxF().width() / renderer.viewBoxF().height(), 8.0 / 10.0, 0.01);
}

TEST(ExportPage, UnknownExtensionWritesNothing) {
  Diagram d;
  std::string path = test::TempDir() + "/page.gif";
  std::string error;
  EXPECT_FALSE(ExportPage(d.t.ed, path, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
  EXPECT_EQ(ExportFormatOf("a.Bmp"), ExportFormat::Bmp);
  // A name that is only a dot and letters counts as having no extension.
  EXPECT_EQ(ExportFormatOf(".pdf"), ExportFormat::Unknown);
}

}  // namespace
}  // namespace orv
