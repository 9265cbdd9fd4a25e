/*
 * Writes the diagram's page to a file whose extension picks the format. Raster formats take the
 * page bitmap at the screen's resolution, or a fresh drawing at another one; vector formats replay
 * the same redraw into a memory buffer through a twip-sized device. ExportPage makes the page
 * bitmap anew before a raster export and reports through an error string, while ExportCurrentPage
 * uses the bitmap as it stands and reports through message boxes. Both end in an atomic file
 * write, reached only once there is a picture or a buffer to write.
 */
#include "output/export.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <numeric>
#include <string>
#include <unordered_map>

#include "editor/drawcontext.h"
#include "editor/editor.h"
#include "editor/messages.h"
#include "editor/pagebitmap.h"
#include "output/bmpexport.h"
#include "platform/ansi.h"
#include "platform/ascii.h"
#include "platform/dc.h"
#include "platform/pagesurface.h"
#include "platform/safefile.h"
#include "render/redraw.h"

namespace orv {

namespace {

// Qt maps a PNG quality q to the deflate level (100 - q) * 9 / 91: 85 gives
// level 1.
constexpr int kPngQuality = 85;

// The page as an 8-bit image with a colour table holding exactly its
// colours, or a null image when it has more than 256.
QImage WithPalette(const QImage& page) {
  // Colours are numbered in the order they first appear, row by row. The scan reads each line as
  // 32-bit pixels, so the page must be in such a format.
  const int w = page.width(), h = page.height();
  QImage out(w, h, QImage::Format_Indexed8);
  if (out.isNull()) return QImage();
  QList<QRgb> table;
  std::unordered_map<QRgb, uchar> index;
  QRgb last = 0;
  uchar lastIndex = 0;
  bool any = false;
  for (int y = 0; y < h; ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(page.constScanLine(y));
    uchar* dst = out.scanLine(y);
    for (int x = 0; x < w; ++x) {
      // The top byte is forced to opaque so that pixels differing only there count as one colour.
      const QRgb c = src[x] | 0xFF000000u;
      // Runs of one colour skip the hash lookup; `any` makes the very first pixel take it, since
      // `last` holds no real colour yet.
      if (!any || c != last) {
        auto it = index.find(c);
        if (it == index.end()) {
          // The 257th colour ends the attempt. The check comes before the insertion, so an index
          // is at most 255 and fits its byte.
          if (table.size() == 256) return QImage();
          it = index.emplace(c, static_cast<uchar>(table.size())).first;
          table.push_back(c);
        }
        last = c;
        lastIndex = it->second;
        any = true;
      }
      dst[x] = lastIndex;
    }
  }
  out.setColorTable(table);
  return out;
}

bool WritePng(const QImage& page, const std::string& path, std::string* error) {
  // A page of few colours is written with a palette (a third of the bytes
  // to filter and compress), at the fastest deflate level; both are
  // lossless, and a page is mostly white, so the file is hardly larger.
  const QImage indexed = WithPalette(page);
  const QImage& out = indexed.isNull() ? page : indexed;
  return WriteFileAtomically(
      path, [&out](QIODevice& file) { return out.save(&file, "PNG", kPngQuality); }, error);
}

// The page bitmap made anew and drawn whole at 100 %, as a diagram just
// opened is laid out: the records then hold the layout every output
// draws from.
bool LayOutPage(CanvasContext& cx, std::string* error) {
  // This replaces the page bitmap, so cx.page must be read after the call, not before it.
  if (!CreatePageBitmap(cx)) {
    if (error) *error = "the page bitmap could not be created";
    return false;
  }
  Dc& dc = cx.page->dc();
  DrawContext page(cx, dc, DrawPurpose::Page);
  page.dpi = dc.GetDeviceCaps(LOGPIXELSX);
  MapPage(dc, page.dpi, 100);
  RedrawDiagram(page, 1);
  return true;
}

bool WriteRaster(CanvasContext& cx, const QImage& page, const std::string& path, bool png, std::string* error) {
  if (!png) {
    // On failure the bitmap writer has already shown its message box; the string is for the caller
    // in addition.
    if (WriteBitmapFile(cx, page, path)) return true;
    if (error) *error = "the bitmap file could not be written";
    return false;
  }
  return WritePng(page, path, error);
}

bool ExportRaster(CanvasContext& cx, const std::string& path, bool png, int dpi, std::string* error) {
  // The layout is redone even when another resolution is asked for, because PageImageAt draws from
  // the records as this redraw leaves them.
  if (!LayOutPage(cx, error)) return false;
  if (dpi == kScreenDpi) return WriteRaster(cx, cx.page->image(), path, png, error);
  const QImage page = PageImageAt(cx, dpi);
  if (page.isNull()) {
    if (error) *error = "the page is too large to draw at " + std::to_string(dpi) + " dpi";
    return false;
  }
  return WriteRaster(cx, page, path, png, error);
}

bool ExportVector(CanvasContext& cx, const std::string& path, bool pdf, std::string* error) {
  // The whole document is built in memory first, so a drawing that yields nothing leaves the
  // target path alone.
  const QByteArray bytes = VectorPageBytes(cx, pdf ? ExportFormat::Pdf : ExportFormat::Svg);
  if (bytes.isEmpty()) {
    if (error) *error = "nothing was drawn";
    return false;
  }
  return WriteFileAtomically(path, std::string_view(bytes.constData(), bytes.size()), error);
}

}  // namespace

QImage PageImageAt(CanvasContext& cx, int dpi) {
  if (dpi < kMinExportDpi || dpi > kMaxExportDpi) return QImage();
  // The page at 96 dpi in device units, drawn at dpi / 96 of its pixels
  // each: the layout of the page bitmap at the finer resolution.
  const std::int64_t width = std::int64_t(cx.doc.PageDef.width) * dpi;
  // Page sizes are in inches. The product is 64-bit so that the limit is tested on the true value:
  // 110 inches at 300 dpi is 33000, above 32767, and gives a null image.
  const std::int64_t height = std::int64_t(cx.doc.PageDef.height) * dpi;
  if (width <= 0 || height <= 0 || width > kMaxExportSide || height > kMaxExportSide) return QImage();
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  if (image.isNull()) return QImage();
  {
    Dc dc(&image, kScreenDpi, kScreenDpi);
    // The scale is passed in lowest terms: 288 dpi over 96 is 3 / 1, and 150 dpi has the common
    // divisor 6 and becomes 25 / 16. The mapping below stays at 96 dpi, and this scale alone
    // brings in the finer pixels.
    const int g = std::gcd(dpi, kScreenDpi);
    dc.SetDeviceScale(dpi / g, kScreenDpi / g);
    DrawContext ctx(cx, dc, DrawPurpose::Export);
    ctx.dpi = dpi;
    MapPage(dc, kScreenDpi, 100);
    RedrawDiagram(ctx, 1);
    dc.Flush();
  }
  return image;
}

QByteArray VectorPageBytes(CanvasContext& cx, ExportFormat format) {
  if (format != ExportFormat::Svg && format != ExportFormat::Pdf) return {};
  const bool pdf = format == ExportFormat::Pdf;
  // At 1440 units per inch one device unit is one twip, so a page of 8 x 10 inches is 11520 x
  // 14400 units.
  const int width = cx.doc.PageDef.width * 1440, height = cx.doc.PageDef.height * 1440;  // twips
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  std::unique_ptr<QPdfWriter> writer;
  std::unique_ptr<QSvgGenerator> svg;
  QPaintDevice* device;
  if (pdf) {
    writer = std::make_unique<QPdfWriter>(&buffer);
    writer->setResolution(1440);
    writer->setPageLayout(QPageLayout(
        QPageSize(QSizeF(cx.doc.PageDef.width, cx.doc.PageDef.height), QPageSize::Inch),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer->setTitle(PathToQString(cx.doc.szFileName));
    writer->setCreator(QStringLiteral("Orvanta"));
    device = writer.get();
  } else {
    svg = std::make_unique<QSvgGenerator>();
    svg->setOutputDevice(&buffer);
    svg->setResolution(1440);
    svg->setSize(QSize(width, height));
    svg->setViewBox(QRect(0, 0, width, height));
    svg->setTitle(PathToQString(cx.doc.szFileName));
    device = svg.get();
  }
  {
    // The inner block ends the painting before the device is destroyed. The order after it matters
    // too: the writer or generator goes next, while the buffer it writes to is still open, and the
    // buffer is closed last.
    Dc dc(device, 1440, 1440);
    dc.SetPrinterTarget(true);
    DrawContext ctx(cx, dc, DrawPurpose::Export);
    ctx.dpi = 1440;
    MapPage(dc, ctx.dpi, 100);
    RedrawDiagram(ctx, 1);
    dc.Flush();
  }
  writer.reset();
  svg.reset();
  buffer.close();
  return bytes;
}

ExportFormat ExportFormatOf(const std::string& path) {
  std::string p = AsciiLowered(path);
  auto ends = [&p](const char* ext) {
    std::string e(ext);
    // The name must be longer than the extension: "a.PNG" is a PNG, but ".png" alone is Unknown.
    return p.size() > e.size() && p.compare(p.size() - e.size(), e.size(), e) == 0;
  };
  if (ends(".bmp")) return ExportFormat::Bmp;
  if (ends(".png")) return ExportFormat::Png;
  if (ends(".svg")) return ExportFormat::Svg;
  if (ends(".pdf")) return ExportFormat::Pdf;
  return ExportFormat::Unknown;
}

bool ExportCurrentPage(CanvasContext& cx, const std::string& path, int dpi) {
  const ExportFormat format = ExportFormatOf(path);
  // Vector formats are handled before the page bitmap is looked at, since they do not need one;
  // `dpi` has no effect on them.
  if (format == ExportFormat::Svg || format == ExportFormat::Pdf) {
    if (ExportVector(cx, path, format == ExportFormat::Pdf, nullptr)) return true;
    ShowMessage(cx, 5020);
    return false;
  }
  if (!cx.page) {
    ShowMessage(cx, 5020);
    return false;
  }
  // At the screen's resolution the page bitmap as it is; at any other the
  // page drawn at that resolution.
  QImage drawn;
  if (dpi != kScreenDpi) {
    drawn = PageImageAt(cx, dpi);
    // A resolution out of range gives a null image as well, so it ends in the same message as a
    // page too large.
    if (drawn.isNull()) {
      ShowMessage(cx, 5010);
      return false;
    }
  }
  const QImage& page = dpi != kScreenDpi ? drawn : cx.page->image();
  // An unknown extension also lands here and is written as a bitmap, unlike in ExportPage, which
  // refuses it. No message is added because WriteBitmapFile shows its own.
  if (format != ExportFormat::Png) return WriteBitmapFile(cx, page, path);
  if (WritePng(page, path, nullptr)) return true;
  ShowMessage(cx, 5020);
  return false;
}

bool ExportPage(CanvasContext& cx, const std::string& path, std::string* error, int dpi) {
  // The range is checked before the format, so a bad resolution is refused for SVG and PDF too,
  // although they do not use it.
  if (dpi < kMinExportDpi || dpi > kMaxExportDpi) {
    if (error) *error = "the resolution must be from " + std::to_string(kMinExportDpi) + " to " +
                        std::to_string(kMaxExportDpi) + " dpi";
    return false;
  }
  switch (ExportFormatOf(path)) {
    case ExportFormat::Bmp: return ExportRaster(cx, path, false, dpi, error);
    case ExportFormat::Png: return ExportRaster(cx, path, true, dpi, error);
    case ExportFormat::Svg: return ExportVector(cx, path, false, error);
    case ExportFormat::Pdf: return ExportVector(cx, path, true, error);
    default:
      if (error) *error = "the output name must end in .bmp, .png, .svg or .pdf";
      return false;
  }
}

}  // namespace orv
