// The page as a file: the page bitmap as BMP or PNG, or the same drawing
// at actual size as SVG or PDF.
#pragma once

#include <QByteArray>
#include <QImage>
#include <string>

#include "editor/drawcontext.h"

namespace orv {

struct CanvasContext;

enum class ExportFormat { Unknown, Bmp, Png, Svg, Pdf };

// The longest side of a page drawn at an export's resolution (the
// resolutions themselves: kMinExportDpi to kMaxExportDpi).
inline constexpr int kMaxExportSide = 32767;

// The format named by the file's extension (letter case ignored).
ExportFormat ExportFormatOf(const std::string& path);

// Draws the diagram held by `cx` as a whole redraw of its page bitmap at
// 100 % and writes it to `path` in the format of its extension. BMP is what
// File > Export writes of the page bitmap; PNG holds the same pixels; at
// another `dpi` (kMinExportDpi to kMaxExportDpi) both hold the page drawn
// at that resolution (PageImageAt). SVG and PDF draw through a vector
// device at actual size (one twip is a twentieth of a point), so lines and
// text stay sharp. Returns true when the file was written; `error`
// receives a short reason otherwise (message boxes of the drawing itself
// go through the editor's presenter as usual).
bool ExportPage(CanvasContext& cx, const std::string& path, std::string* error = nullptr, int dpi = 96);

// The page drawn at `dpi` pixels per inch the way a page is drawn at a
// printer's resolution (lines, texts, shapes and pictures at that
// resolution, not the page bitmap enlarged), laid out as the page bitmap
// is: a Letter page at 288 dpi is 2304 x 2880. The editor and its records
// are left as they are. A null image for a resolution out of range or a
// page too large for memory.
QImage PageImageAt(CanvasContext& cx, int dpi);

// File > Export (command 1035): the OPEN dialog in its Export form, then
// ExportCurrentPage for the chosen name. 1 when a name was chosen, 2 when
// cancelled.
int ExportCommand(CanvasContext& cx);

// Writes the page as it is now to `path`: for a name ending in .png the
// page bitmap's pixels as PNG, for .svg or .pdf the drawing at actual size
// in that format, for any other name the page bitmap as a Windows bitmap;
// at a `dpi` other than 96 the bitmap formats hold the page drawn at that
// resolution. The diagram, the view and the page bitmap are left as they
// are. Shows 5020 when the file could not be written, 5010 when the page
// cannot be drawn that large.
bool ExportCurrentPage(CanvasContext& cx, const std::string& path, int dpi = 96);

// The SVG or PDF of the page as ExportPage writes it, in memory; empty when
// nothing could be drawn (or for a format that is not a vector one).
QByteArray VectorPageBytes(CanvasContext& cx, ExportFormat format);

}  // namespace orv
