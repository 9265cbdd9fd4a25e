#include "output/print.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "connections/connection.h"
#include "dialogs/printdlg.h"
#include "editor/editor.h"
#include "editor/messages.h"
#include "editor/drawcontext.h"
#include "objects/bitmapfile.h"
#include "objects/render.h"
#include "platform/ansi.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/printsetup.h"
#include "platform/printspool.h"
#include "render/redraw.h"
#include "shapes/shapedraw.h"

namespace orv {

namespace {

constexpr int kQuarterInch = 360;  // twips
constexpr int kJobNameLength = 32;

// Where Qt's print dialogs leave the queue's own options chosen in them
// (name, value, name, value, ...) for the CUPS job.
const auto kCupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The settings for `queue`: those kept, or new ones when the default queue
// is another one now. The page starts at the printable area (the margins
// are the queue's least). Null when Qt cannot use the queue.
QPrinter* SettingsFor(CanvasContext& cx, const std::string& queue) {
  PrinterState& state = PrinterStateOf(cx);
  if (state.settings && state.queue == queue) return state.settings.get();
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  const QString name = QString::fromLocal8Bit(queue.c_str());
  if (printer->printerName() != name) printer->setPrinterName(name);
  if (!printer->isValid() || printer->printerName() != name) return nullptr;
  const QPageLayout layout = printer->pageLayout();
  printer->setPageMargins(layout.minimumMargins(), layout.units());
  state.settings = std::move(printer);
  state.queue = queue;
  return state.settings.get();
}

// One copy on its way: the page is drawn into a PDF file, which goes to
// the spooler only when the copy was drawn to its end.
struct PrintJob {
  std::string queue;
  QTemporaryFile file{QDir::tempPath() + QStringLiteral("/orvan-print-XXXXXX.pdf")};
  QPrinter printer{QPrinter::HighResolution};
  std::unique_ptr<Dc> dc;
  JobOptions options;
};

// The printer context of one copy, or null after 5200 when there is no
// default queue, it takes no jobs, or it cannot be drawn on.
std::unique_ptr<PrintJob> GetPrinterDC(CanvasContext& cx) {
  const PrintQueue queue = DefaultPrintQueue();
  QPrinter* settings =
      queue.name.empty() || !queue.accepting ? nullptr : SettingsFor(cx, queue.name);
  auto job = std::make_unique<PrintJob>();
  if (settings && job->file.open()) {
    job->file.close();
    job->queue = queue.name;
    QPrinter& p = job->printer;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(job->file.fileName());
    p.setPageLayout(settings->pageLayout());
    // A page of an A4 or A3 size asks for that paper, in its orientation;
    // the others print on the paper the queue is set up with.
    const int paper = PaperChoiceOf(cx.doc.PageDef);
    const bool ownPaper = paper == kPaperA4 || paper == kPaperA3;
    if (ownPaper) {
      QPageLayout layout = p.pageLayout();
      layout.setOrientation(cx.doc.PageDef.width > cx.doc.PageDef.height ? QPageLayout::Landscape : QPageLayout::Portrait);
      layout.setPageSize(QPageSize(paper == kPaperA4 ? QPageSize::A4 : QPageSize::A3), layout.minimumMargins());
      p.setPageLayout(layout);
    }
    // The queue's own resolution: drawing sizes follow it, never the
    // screen's.
    const int dpi = queue.resolution > 0 ? queue.resolution : settings->resolution();
    p.setResolution(dpi);
    p.setDocName(QString::fromUtf8(PrintDocumentName(cx)));
    p.setCreator(QStringLiteral("Orvanta"));
    job->options.emplace_back("media", p.pageLayout().pageSize().key().toStdString());
    const QStringList chosen = settings->printEngine()->property(kCupsOptionsKey).toStringList();
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2) {
      if (ownPaper && (chosen[i] == QLatin1String("media") || chosen[i] == QLatin1String("PageSize"))) continue;
      job->options.emplace_back(chosen[i].toStdString(), chosen[i + 1].toStdString());
    }
    job->dc = std::make_unique<Dc>(&p, p.resolution(), p.resolution());
    job->dc->SetPrinterTarget(true);
    if (job->dc->Begin()) return job;
  }
  ShowMessage(cx, 5200);
  return nullptr;
}

void ShowItem(PrintProgress& progress, const char* kind, int counter) {
  char line[64];
  std::snprintf(line, sizeof line, "Diagram - %s %i . . . . .", kind, counter);
  progress.SetLine(line);
}

// Draws the diagram item by item in print order, with the abort test
// after each item. False when the user cancelled. The records and the
// editor are left as they are: each item is laid out in a copy.
bool PrintDiagram(const DrawContext& ctx, PrintProgress& progress) {
  PictureDrawing pictures(ctx.res);
  int counter = 0;
  for (Handle h : ctx.doc.store.Handles(ChainKind::Objects)) {
    if (progress.Aborted()) return false;
    const ObjectRecord* seen = std::as_const(ctx.doc.store).Object(h);
    if (!seen) continue;
    ShowItem(progress, "Object", ++counter);
    ObjectRecord o = *seen;
    DrawObjectPicture(ctx, o);
    Rect16 out = o.pictureRect;
    DrawObjectText(ctx, o, out, 1);
    if (!progress.Continue()) return false;
  }

  counter = 0;
  for (Handle h : ctx.doc.store.Handles(ChainKind::Connections)) {
    if (progress.Aborted()) return false;
    const ConnectionRecord* seen = std::as_const(ctx.doc.store).Connection(h);
    if (!seen) continue;
    ShowItem(progress, "Connection", ++counter);
    const ObjectRecord* from = std::as_const(ctx.doc.store).Object(seen->fromObject);
    const ObjectRecord* to = std::as_const(ctx.doc.store).Object(seen->toObject);
    if (from && to) {  // a connection without both ends is not drawn
      ConnectionRecord c = *seen;
      DrawConnection(ctx, c, h, *from, *to);
      Rect16 out{};
      DrawConnectionText(ctx, c, out);
    }
    if (!progress.Continue()) return false;
  }

  counter = 0;
  for (Handle h : ctx.doc.store.Handles(ChainKind::Shapes)) {
    if (progress.Aborted()) return false;
    const ShapeRecord* s = std::as_const(ctx.doc.store).Shape(h);
    if (!s) continue;
    ShowItem(progress, "Rectangle", ++counter);
    DrawShape(ctx, *s);
    if (!progress.Continue()) return false;
  }

  if (progress.Aborted()) return false;
  progress.SetLine("Diagram - Final Preparation . . . . .");
  Rect16 pageText{};
  DrawPageText(ctx, pageText);
  return progress.Continue();
}

}  // namespace

PrinterState::PrinterState() = default;
PrinterState::~PrinterState() = default;

PrinterState& PrinterStateOf(CanvasContext& cx) {
  if (!cx.printer) cx.printer = std::make_shared<PrinterState>();
  return *cx.printer;
}

std::string PrintDocumentName(const CanvasContext& cx) {
  QString name = AnsiToQString(cx.res.szAppTitle) + QLatin1Char('-') +
                 PathToQString(cx.doc.szFileName) + QStringLiteral(" - Diagram");
  if (name.size() > kJobNameLength) {
    name.truncate(kJobNameLength);
    if (name.back().isHighSurrogate()) name.chop(1);
  }
  return name.toStdString();
}

bool PrintOneCopy(CanvasContext& cx) {
  std::unique_ptr<PrintJob> job = GetPrinterDC(cx);
  if (!job) {
    ShowMessage(cx, 5180);
    return false;
  }
  cx.Window().WaitCursor(true);
  bool drawn = false;
  {
    PrintProgress progress(*cx.dialogs, cx.doc.szFileName);
    cx.Window().EnableCanvas(false);
    Dc& dc = *job->dc;
    // At actual size at the printer's resolution, the page's corner a
    // quarter inch into the printable area.
    DrawContext ctx(cx, dc, DrawPurpose::Print);
    ctx.dpi = dc.GetDeviceCaps(LOGPIXELSX);
    MapPage(dc, ctx.dpi, 100);
    const Point origin = dc.LPtoDP(Point{kQuarterInch, -kQuarterInch});
    dc.SetViewportOrg(origin.x, origin.y);
    dc.SetWindowOrg(0, 0);
    drawn = PrintDiagram(ctx, progress);
    dc.Flush();
    cx.Window().EnableCanvas(true);
  }
  bool sent = false;
  if (drawn) {
    std::string reason;
    const std::string path = QFileInfo(job->file.fileName()).absoluteFilePath().toStdString();
    sent = QFileInfo(job->file.fileName()).size() > 0 &&
           SubmitPrintJob(job->queue, path, PrintDocumentName(cx), job->options, &reason) != 0;
    // A job the spooler refused is not printed: say so rather than
    // leave the user waiting for paper.
    if (!sent) ShowMessage(cx, 5180);
  }
  job.reset();
  cx.Window().WaitCursor(false);
  cx.sel.nCurrentTool = 0;
  return sent;
}

void PrinterSetup(CanvasContext& cx) {
  const PrintQueue queue = DefaultPrintQueue();
  if (queue.name.empty()) {
    ShowMessage(cx, 5230);
    return;
  }
  QPrinter* settings = SettingsFor(cx, queue.name);
  if (!settings) {
    ShowMessage(cx, 5220);
    return;
  }
  PrinterState& state = PrinterStateOf(cx);
  if (state.runSetup) {
    state.runSetup(*settings);
  } else {
    RunPrinterSetupDialog(*settings, cx.dialogs ? cx.dialogs->Parent() : nullptr);
  }
}

int PrintDialog(CanvasContext& cx, const std::function<void()>& printOneCopy, const std::function<void()>& setup) {
  const PrintChoice choice = AskPrint(cx, cx.doc.PageDef.copies, setup);
  if (choice.result != 1) return 2;
  cx.doc.PageDef.copies = choice.copies;
  for (int i = 0; i < cx.doc.PageDef.copies; ++i)
    if (printOneCopy) printOneCopy();
  return 1;
}

void PrintCommand(CanvasContext& cx) {
  PrintDialog(cx, [&cx] { PrintOneCopy(cx); }, [&cx] { PrinterSetup(cx); });
  RedrawWholePage(cx);
}

}  // namespace orv
