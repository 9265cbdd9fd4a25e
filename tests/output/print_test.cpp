// Printing on a real print queue: a scheduler of the test's own with a
// cups-pdf queue as the default, and the PDFs it writes read back by
// poppler's tools.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "dialogs/printdlg.h"
#include "editor/diagramio.h"
#include "editor/messages.h"
#include "editor/pagebitmap.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "output/print.h"
#include "output/printqueue.h"
#include "platform/dialog.h"
#include "support/diagramfixture.h"
#include "support/testing.h"

namespace orv {
namespace {

using test::DarkBox;
using test::PdfQueue;

// Stops the test with the reason when the queue could not be set up: a
// print test never passes without printing.
#define REQUIRE_QUEUE(q) ASSERT_TRUE((q).ok()) << "print queue: " << (q).error()

constexpr double kQuarterInch = 18.0;  // points

// The rectangle of every printout: one inch square, one inch right of and
// half an inch below the page's corner.
constexpr Rect16 kRectangle{1440, -720, 2880, -2160};

struct Diagram {
  explicit Diagram(bool full = false) {
    t.ed.SetHost(&host);
    t.ed.doc.szFileName = "fixture.ov1";
    ShapeRecord s = t.ed.doc.DefaultDef.shape;
    s.shapeKind = kShapeRectangle;
    s.corners = kCornersSquare;
    s.outerStyle = kOuterSolid;
    s.outerWidth = kOuterThin;
    s.frameLines = 0;
    s.rect = kRectangle;
    t.ed.doc.store.AppendNew(s);
    if (!full) return;
    Handle a = test::AddObject(t.ed, {Rect16{4320, -720, 4752, -1152}, "process.bmp", "First"});
    Handle b = test::AddObject(t.ed, {Rect16{4320, -2880, 4752, -3312}, "process.bmp", "Second"});
    test::Connect(t.ed, a, b);
  }
  // Runs File > Print with `copies` typed into the PRINT dialog.
  void Print(const std::string& copies) {
    t.ed.dialogs->Script("PRINT", [copies](DialogSession& s) {
      s.Type(kPrintCopies, copies);
      s.Click(kIdOk);
    });
    PrintCommand(t.ed);
  }
  std::vector<std::string> BoxTexts() const { return t.boxes->Texts(); }
  test::HostSpy host;
  test::TestEditor t;
};

std::string Text(int number) { return MessageBoxFor(number).text; }

struct GeometryCase {
  int dpi;
  int marginLeft, marginTop, marginRight, marginBottom;
};

void PrintTo(const GeometryCase& g, std::ostream* os) {
  *os << g.dpi << " dpi, margins " << g.marginLeft << " " << g.marginTop << " " << g.marginRight
      << " " << g.marginBottom;
}

class PrintGeometry : public ::testing::TestWithParam<GeometryCase> {};

// The page comes out on the queue's paper with the rectangle at its true
// size and place: a quarter inch plus its twips from the corner of the
// printable area, whatever the queue's resolution.
TEST_P(PrintGeometry, RectangleLiesAtItsTruePlaceOnTheQueuesPaper) {
  const GeometryCase g = GetParam();
  PdfQueue queue({g.dpi, g.marginLeft, g.marginTop, g.marginRight, g.marginBottom});
  REQUIRE_QUEUE(queue);
  Diagram d;
  d.Print("1");
  EXPECT_TRUE(d.t.boxes->shown.empty()) << d.BoxTexts().front();
  const std::vector<std::string> pdfs = queue.WaitForOutput();
  ASSERT_EQ(pdfs.size(), 1u);

  double width = 0, height = 0;
  ASSERT_TRUE(test::PdfPageSize(pdfs[0], &width, &height));
  EXPECT_NEAR(width, 595, 1);  // A4, the queue's paper
  EXPECT_NEAR(height, 842, 1);

  DarkBox box;
  ASSERT_TRUE(test::PdfDarkBox(pdfs[0], 288, &box));
  EXPECT_NEAR(box.left, g.marginLeft + kQuarterInch + kRectangle.left / 20.0, 0.5);
  EXPECT_NEAR(box.top, g.marginTop + kQuarterInch - kRectangle.top / 20.0, 0.5);
  EXPECT_NEAR(box.right - box.left, (kRectangle.right - kRectangle.left) / 20.0, 0.5);
  EXPECT_NEAR(box.bottom - box.top, (kRectangle.top - kRectangle.bottom) / 20.0, 0.5);

  // Drawn as lines at the printer's resolution, not as the screen's
  // 96-dpi picture of the page (whose thinnest line is 0.75 point wide):
  // the left edge is at most a device dot wide.
  const int scan = 1200;
  const double pt = 72.0 / scan;
  const QRect crop(static_cast<int>((box.left - 2) / pt), static_cast<int>((box.top + 36) / pt),
                   static_cast<int>(4 / pt), 1);
  const QImage row = test::RenderPdf(pdfs[0], scan, crop);
  ASSERT_FALSE(row.isNull());
  int dark = 0;
  for (int x = 0; x < row.width(); ++x) dark += row.pixelColor(x, 0).value() < 128;
  EXPECT_GE(dark, 1);
  EXPECT_LE(dark, scan / g.dpi + 1);
}

INSTANTIATE_TEST_SUITE_P(Queues, PrintGeometry,
                         ::testing::Values(GeometryCase{300, 0, 0, 0, 0},
                                           GeometryCase{600, 20, 30, 10, 15}),
                         [](const auto& info) {
                           return "At" + std::to_string(info.param.dpi) + "dpi" +
                                  (info.param.marginLeft ? "WithMargins" : "FullPage");
                         });

// Each copy is one job; copies 0 prints nothing and stays the count.
TEST(Print, CopiesTwoGiveTwoJobsAndCopiesZeroNone) {
  PdfQueue queue;
  REQUIRE_QUEUE(queue);
  Diagram d;
  d.Print("0");
  EXPECT_EQ(d.t.ed.doc.PageDef.copies, 0);
  d.Print("2");
  EXPECT_EQ(d.t.ed.doc.PageDef.copies, 2);
  EXPECT_TRUE(d.t.boxes->shown.empty());
  // Jobs finish in order: a job of the first command would be here too.
  EXPECT_EQ(queue.WaitForOutput().size(), 2u);
}

// Cancel in the progress dialog ends the copy being printed without any
// output; the next copy starts again and prints whole.
TEST(Print, CancelEndsTheCurrentCopyOnly) {
  PdfQueue queue;
  REQUIRE_QUEUE(queue);
  Diagram d(true);
  std::vector<std::string> lines;
  std::string fileShown;
  bool canvasOffWhilePrinting = true;
  // Copy 1: cancelled while its first object prints.
  d.t.ed.dialogs->Script("abort", [&](DialogSession& s) {
    if (s.Text(kPrintProgress) == "Diagram - Object 1 . . . . .") s.Click(kIdCancel);
  });
  // Copies 2 and 3: watched to their end.
  for (int copy = 2; copy <= 3; ++copy) {
    d.t.ed.dialogs->Script("abort", [&, copy](DialogSession& s) {
      if (copy == 2) lines.push_back(s.Text(kPrintProgress));
      fileShown = s.Text(kPrintFileName);
      canvasOffWhilePrinting = canvasOffWhilePrinting && !d.host.canvasEnabled;
    });
  }
  d.t.ed.sel.nCurrentTool = 101;
  d.Print("3");

  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Diagram - Object 1 . . . . .", "Diagram - Object 2 . . . . .",
                       "Diagram - Connection 1 . . . . .", "Diagram - Rectangle 1 . . . . .",
                       "Diagram - Final Preparation . . . . ."}));
  EXPECT_EQ(fileShown, "fixture.ov1");
  EXPECT_TRUE(canvasOffWhilePrinting);
  EXPECT_TRUE(d.host.canvasEnabled);
  EXPECT_EQ(d.t.ed.sel.nCurrentTool, 0);
  EXPECT_EQ(d.t.ed.view.bPrinting, 0);
  EXPECT_TRUE(d.t.boxes->shown.empty());
  EXPECT_EQ(queue.WaitForOutput().size(), 2u);
}

// A printed copy draws on the printer alone: the view, the records, the
// page bitmap and the canvas stay as they were.
TEST(Print, ACopyLeavesTheViewTheRecordsThePageAndTheCanvasAlone) {
  PdfQueue queue;
  REQUIRE_QUEUE(queue);
  Diagram d(true);
  ASSERT_TRUE(CreatePageBitmap(d.t.ed));
  d.t.ed.view.nViewMode = 1;
  d.t.ed.view.nScrollX = 10;
  RedrawWholePage(d.t.ed);
  const std::string records = DiagramFileBytes(d.t.ed);
  const QImage page = d.t.ed.page->image().copy();
  d.host.calls.clear();
  ASSERT_TRUE(PrintOneCopy(d.t.ed));
  EXPECT_EQ(d.t.ed.view.nViewMode, 1);
  EXPECT_EQ(d.t.ed.view.nScrollX, 10);
  EXPECT_EQ(d.t.ed.view.bPrinting, 0);
  EXPECT_EQ(DiagramFileBytes(d.t.ed), records);
  EXPECT_TRUE(d.t.ed.page->image() == page);
  for (const std::string& call : d.host.calls) EXPECT_TRUE(call != "invalidate" && call != "update") << call;
  EXPECT_EQ(queue.WaitForOutput().size(), 1u);
}

// The job carries the document name, cut to 32 characters.
TEST(Print, JobIsNamedAfterTheDiagram) {
  PdfQueue queue;
  REQUIRE_QUEUE(queue);
  Diagram d;
  EXPECT_EQ(PrintDocumentName(d.t.ed), "Orvanta-fixture.ov1 - Diagram");
  d.t.ed.doc.szFileName = "/home/user/diagrams/quarterly-report.ov1";
  EXPECT_EQ(PrintDocumentName(d.t.ed), "Orvanta-/home/user/diagrams/quar");
  d.t.ed.doc.szFileName = "fixture.ov1";
  d.Print("1");
  const std::vector<std::string> pdfs = queue.WaitForOutput();
  ASSERT_EQ(pdfs.size(), 1u);
  // cups-pdf names its file after the job.
  EXPECT_NE(pdfs[0].find("Orvanta-fixture.ov1_-_Diagram"), std::string::npos) << pdfs[0];
}

// Without a default queue, or with one that takes no jobs, each copy shows
// 5200 then 5180 and nothing is printed.
TEST(Print, NoUsableQueueShows5200Then5180) {
  std::string error;
  ASSERT_TRUE(test::StartPrintScheduler(&error)) << error;
  {
    Diagram d;
    EXPECT_FALSE(PrintOneCopy(d.t.ed));
    EXPECT_EQ(d.BoxTexts(), (std::vector<std::string>{Text(5200), Text(5180)}));
    EXPECT_EQ(d.t.ed.view.bPrinting, 0);
  }
  PdfQueue queue;
  REQUIRE_QUEUE(queue);
  ASSERT_TRUE(queue.Reject());
  Diagram d;
  d.Print("2");
  EXPECT_EQ(d.BoxTexts(),
            (std::vector<std::string>{Text(5200), Text(5180), Text(5200), Text(5180)}));
  EXPECT_TRUE(queue.WaitForOutput().empty());
}

// What Printer Setup chose is used by the next Print.
TEST(PrinterSetup, ChosenPaperIsUsedByTheNextPrint) {
  PdfQueue queue;
  REQUIRE_QUEUE(queue);
  Diagram d;
  int setups = 0;
  PrinterStateOf(d.t.ed).runSetup = [&setups](QPrinter& printer) {
    ++setups;
    return printer.setPageSize(QPageSize(QPageSize::Letter));
  };
  PrinterSetup(d.t.ed);
  EXPECT_EQ(setups, 1);
  d.Print("1");
  const std::vector<std::string> pdfs = queue.WaitForOutput();
  ASSERT_EQ(pdfs.size(), 1u);
  double width = 0, height = 0;
  ASSERT_TRUE(test::PdfPageSize(pdfs[0], &width, &height));
  EXPECT_NEAR(width, 612, 1);
  EXPECT_NEAR(height, 792, 1);
}

// A page of an A4 or A3 size is printed on that paper in its orientation,
// whatever paper the queue or Printer Setup chose; the rectangle keeps its
// place from the corner of the printable area. The queue's sheet stands
// upright: a wide page lies on it turned a quarter to the left, as the
// spooler prints across a sheet.
TEST(Print, APageOfAnASizeAsksForItsPaper) {
  struct Case {
    i16 width, height;
    double paperWidth, paperHeight;  // points, the sheet upright
  } cases[] = {{7, 11, 595, 842}, {11, 7, 595, 842}, {11, 16, 842, 1191}, {16, 11, 842, 1191}};
  for (const Case& c : cases) {
    PdfQueue queue;
    REQUIRE_QUEUE(queue);
    Diagram d;
    d.t.ed.doc.PageDef.width = c.width;
    d.t.ed.doc.PageDef.height = c.height;
    d.t.ed.doc.PageDef.layout = c.width > c.height ? 1 : 0;
    PrinterStateOf(d.t.ed).runSetup = [](QPrinter& printer) {
      return printer.setPageSize(QPageSize(QPageSize::Letter));
    };
    PrinterSetup(d.t.ed);
    d.Print("1");
    EXPECT_TRUE(d.t.boxes->shown.empty());
    const std::vector<std::string> pdfs = queue.WaitForOutput();
    ASSERT_EQ(pdfs.size(), 1u);
    double width = 0, height = 0;
    ASSERT_TRUE(test::PdfPageSize(pdfs[0], &width, &height));
    EXPECT_NEAR(width, c.paperWidth, 1) << c.width << "x" << c.height;
    EXPECT_NEAR(height, c.paperHeight, 1) << c.width << "x" << c.height;
    DarkBox box;
    ASSERT_TRUE(test::PdfDarkBox(pdfs[0], 144, &box));
    const bool wide = c.width > c.height;
    // One inch square, one inch right of and half an inch below the
    // page's corner; turned, its top is the page's left.
    EXPECT_NEAR(box.left, wide ? kQuarterInch + 36 : kQuarterInch + 72, 1.5) << c.width << "x" << c.height;
    EXPECT_NEAR(box.top, wide ? c.paperHeight - kQuarterInch - 144 : kQuarterInch + 36, 1.5)
        << c.width << "x" << c.height;
  }
}

// The PRINT dialog's Setup runs the set-up and the dialog stays.
TEST(PrinterSetup, SetupButtonKeepsThePrintDialogOpen) {
  PdfQueue queue;
  REQUIRE_QUEUE(queue);
  Diagram d;
  int setups = 0;
  PrinterStateOf(d.t.ed).runSetup = [&setups](QPrinter&) { return ++setups > 0; };
  d.t.ed.dialogs->Script("PRINT", [&](DialogSession& s) {
    s.Click(kPrintSetup);
    EXPECT_FALSE(s.Ended());
    s.Click(kIdCancel);
  });
  PrintCommand(d.t.ed);
  EXPECT_EQ(setups, 1);
  EXPECT_TRUE(queue.WaitForOutput().empty());
}

// The platform's own set-up dialog opens for the default queue and the
// command returns when it is closed.
TEST(PrinterSetup, PlatformDialogReturnsWhenClosed) {
  PdfQueue queue;
  REQUIRE_QUEUE(queue);
  Diagram d;
  bool seen = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&seen] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      seen = true;
      w->close();
    }
  });
  closer.start(100);
  PrinterSetup(d.t.ed);
  closer.stop();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(d.t.boxes->shown.empty());
}

// The printer's set-up is captioned as the command that opens it, apart
// from the diagram's own Page Setup.
TEST(PrinterSetup, PlatformDialogIsCaptionedPrinterSetup) {
  PdfQueue queue;
  REQUIRE_QUEUE(queue);
  Diagram d;
  QString caption;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&caption] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      caption = w->windowTitle();
      w->close();
    }
  });
  closer.start(100);
  PrinterSetup(d.t.ed);
  closer.stop();
  EXPECT_EQ(caption.toStdString(), "Printer Setup");
}

// Without a default queue there is no set-up to open: 5230.
TEST(PrinterSetup, NoDefaultQueueShows5230) {
  std::string error;
  ASSERT_TRUE(test::StartPrintScheduler(&error)) << error;
  Diagram d;
  PrinterSetup(d.t.ed);
  EXPECT_EQ(d.BoxTexts(), std::vector<std::string>{Text(5230)});
}

}  // namespace
}  // namespace orv
