// The device context: the drawing layer every picture, text, shape and line
// of the program goes through. It keeps the Windows-style mapping state
// (map mode, window and viewport extents and origins, with integer rounding
// as MulDiv does it: halves away from zero) and draws in device pixels with
// antialiasing off, so the pixels of the page bitmap are exact.
//
// A Dc draws on a QImage (the page bitmap, the canvas's screen surface, a
// picture in memory), on any other paint device (a QPrinter, a QPdfWriter,
// a QSvgGenerator), or on nothing at all (an information context that only
// converts coordinates and measures text).
//
// Coordinates passed to drawing calls are logical units; device units are
// the pixels (or dots) of the target. Pens, brushes and fonts are plain
// values: Select* puts one into the context and returns the one it
// replaced, and there is nothing to delete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/types.h"

class QImage;
class QPaintDevice;
class QPainter;

namespace orv {

struct TextMask;
struct RealFont;
struct TextEntry;
struct ScaledTextPlace;
struct RecordedCall;
class Dc;

// The drawing calls a context made while it recorded (Dc::RecordInto),
// each with the state it was made in, for contexts over the same pixels to
// make later (Dc::Replay), each within a clip of its own. Filled by one
// thread, then read by any number.
class DrawingRecord {
 public:
  DrawingRecord();
  ~DrawingRecord();
  DrawingRecord(const DrawingRecord&) = delete;
  DrawingRecord& operator=(const DrawingRecord&) = delete;
  // False when a call was made that cannot be recorded (pixels read, a
  // copy from a context): the record does not stand for the drawing.
  bool Complete() const;
  // The calls kept so far, which any thread may make while more are kept;
  // and whether the recording has ended (no more come).
  std::size_t Size() const;
  bool Finished() const;
  // Waits until more than `seen` calls are kept or the recording has ended.
  void WaitForMore(std::size_t seen) const;
  // Wakes one thread waiting for more calls, if one is: a thread that found
  // work passes the word on, so that the recording thread wakes one only.
  void WakeOne() const;
  // No context makes the calls before `made` again: what they take may go.
  void Made(std::size_t made);
  struct Impl;

 private:
  friend class Dc;
  std::unique_ptr<Impl> impl_;
};

// Colours as 0x00BBGGRR.
using ColorRef = std::uint32_t;
constexpr ColorRef Rgb(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr ColorRef CLR_INVALID = 0xFFFFFFFFu;

// Map modes.
enum : int { MM_TEXT = 1, MM_TWIPS = 6, MM_ANISOTROPIC = 8 };

// Pen styles.
enum : int {
  PS_SOLID = 0,
  PS_DASH = 1,
  PS_DOT = 2,
  PS_DASHDOT = 3,
  PS_DASHDOTDOT = 4,
  PS_NULL = 5
};

// Brush styles.
enum : int { BS_SOLID = 0, BS_NULL = 1 };

// Stock objects.
enum : int {
  WHITE_BRUSH = 0,
  LTGRAY_BRUSH = 1,
  GRAY_BRUSH = 2,
  DKGRAY_BRUSH = 3,
  BLACK_BRUSH = 4,
  NULL_BRUSH = 5,
  WHITE_PEN = 6,
  BLACK_PEN = 7,
  NULL_PEN = 8,
  SYSTEM_FONT = 13,
};

// Background modes.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };

// Text alignment flags.
enum : unsigned {
  TA_LEFT = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_TOP = 0,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
};

// Binary raster operations of pens (SetROP2).
enum : int {
  R2_BLACK = 1,
  R2_NOTCOPYPEN = 4,
  R2_NOT = 6,
  R2_XORPEN = 7,
  R2_NOTXORPEN = 10,
  R2_NOP = 11,
  R2_COPYPEN = 13,
  R2_WHITE = 16,
};

// Ternary raster operations of the block transfers. Every one of the 256
// codes works on image targets; paint devices that are not images (printer,
// PDF, SVG) support SRCCOPY, SRCAND (white source pixels left out), the
// pattern fills, WHITENESS and BLACKNESS.
using RasterOp = std::uint32_t;
enum : RasterOp {
  SRCCOPY = 0x00CC0020,
  SRCPAINT = 0x00EE0086,
  SRCAND = 0x008800C6,
  SRCINVERT = 0x00660046,
  SRCERASE = 0x00440328,
  NOTSRCCOPY = 0x00330008,
  NOTSRCERASE = 0x001100A6,
  MERGEPAINT = 0x00BB0226,
  PATCOPY = 0x00F00021,
  PATINVERT = 0x005A0049,
  DSTINVERT = 0x00550009,
  BLACKNESS = 0x00000042,
  WHITENESS = 0x00FF0062,
};

// GetDeviceCaps indexes.
enum : int {
  HORZRES = 8,
  VERTRES = 10,
  BITSPIXEL = 12,
  PLANES = 14,
  RASTERCAPS = 38,
  LOGPIXELSX = 88,
  LOGPIXELSY = 90,
  SIZEPALETTE = 104,
};
enum : int { RC_BITBLT = 1, RC_STRETCHBLT = 0x0800 };

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  bool operator==(const Size&) const = default;
};

// A pen: style, width in logical units (0 or anything below one device
// pixel draws one pixel wide) and colour. Styled pens (dot, dash...) are
// drawn styled only one pixel wide; wider ones draw solid.
struct LogPen {
  int style = PS_SOLID;
  int width = 0;
  ColorRef color = 0;
  bool operator==(const LogPen&) const = default;
};

struct LogBrush {
  int style = BS_SOLID;
  ColorRef color = Rgb(255, 255, 255);
  bool operator==(const LogBrush&) const = default;
};

// A font: the 50-byte LOGFONT it was made from (height in logical units of
// the context it is used in: positive = cell height, negative = character
// height, 0 = the default height), or the stock system font.
struct Font {
  LogFont lf = ZeroRecord<LogFont>();
  bool stock = true;
};

inline LogPen CreatePen(int style, int width, ColorRef color) {
  return LogPen{style, width, color};
}
inline LogBrush CreateSolidBrush(ColorRef color) { return LogBrush{BS_SOLID, color}; }
inline Font CreateFontIndirect(const LogFont& lf) { return Font{lf, false}; }
LogPen GetStockPen(int which);
LogBrush GetStockBrush(int which);
Font GetStockFont(int which = SYSTEM_FONT);

// What the calling thread has done itself so far to draw texts (in any
// context): fonts realised, texts measured, masks rendered, texts whose
// prefixes were measured.
struct TextWork {
  std::size_t fonts = 0, widths = 0, masks = 0, prefixes = 0;
  bool operator==(const TextWork&) const = default;
};
TextWork TextWorkOnThisThread();

class Dc {
 public:
  // A context drawing on `image` (not owned; it must outlive the context),
  // with the given pixels per inch.
  explicit Dc(QImage* image, int logPixelsX = 96, int logPixelsY = 96);
  // A context drawing on another paint device in its own units; pass the
  // device's resolution as pixels per inch.
  Dc(QPaintDevice* device, int logPixelsX, int logPixelsY);
  // An information context: converts coordinates and measures text, draws
  // nothing.
  Dc(int logPixelsX, int logPixelsY);
  ~Dc();
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  // The image drawn on, or nullptr for other devices.
  QImage* Image() const { return image_; }
  // Ends the painter the context keeps open between calls. Call before the
  // image is copied, saved or painted by anyone else; drawing reopens it.
  void Flush();
  // Opens the painter now rather than at the first drawing: on a printer
  // this starts the document. False when the device refuses it.
  bool Begin();

  // The image holds `num` / `den` of its pixels for each device unit (a
  // screen scaled 2 has 2 / 1): the mapping, the conversions, the clip and
  // text measuring work in device units exactly as on an image of the
  // unscaled size, and everything is drawn at the image's finer pixels. A
  // text is drawn in the font realised at its finer height within the cell
  // it measures unscaled, so that its layout is that of the unscaled
  // device. 1 / 1 by default.
  void SetDeviceScale(int num, int den);
  int DeviceScaleNum() const { return scaleNum_; }
  int DeviceScaleDen() const { return scaleDen_; }
  // The image pixels a drawing of the logical box (x, y, w, h) covers: its
  // width and height (positive).
  Size PixelExtent(int x, int y, int w, int h) const;
  // The image is a part of a larger drawing (what the canvas shows of the
  // page): arcs and wide lines that cross its edges are set pixel for pixel
  // as on an image holding them whole, not as the painter cuts them there.
  // Off by default, so that a page keeps the pixels it always had.
  void SetPartOfLarger(bool on) { partOfLarger_ = on; }

  // A context for a printed (or printer-like) page: drawing code that must
  // convert screen pixel sizes asks this.
  void SetPrinterTarget(bool on) { printer_ = on; }
  bool IsPrinterTarget() const { return printer_; }

  int GetDeviceCaps(int index) const;

  // Mapping.
  int SetMapMode(int mode);  // returns the previous mode
  int GetMapMode() const { return state_.mapMode; }
  Size SetWindowExt(int x, int y);  // only in MM_ANISOTROPIC; returns the previous
  Size SetViewportExt(int x, int y);
  Point SetWindowOrg(int x, int y);
  Point SetViewportOrg(int x, int y);
  Size GetWindowExt() const { return state_.winExt; }
  Size GetViewportExt() const { return state_.vpExt; }
  Point GetWindowOrg() const { return state_.winOrg; }
  Point GetViewportOrg() const { return state_.vpOrg; }

  void LPtoDP(Point* points, int count) const;
  void DPtoLP(Point* points, int count) const;
  Point LPtoDP(Point p) const;
  Point DPtoLP(Point p) const;
  // Rectangles convert corner by corner (no reordering); results are cut to
  // 16 bits.
  Rect16 LPtoDP(const Rect16& r) const;
  Rect16 DPtoLP(const Rect16& r) const;

  // Drawing objects.
  LogPen SelectPen(const LogPen& pen);
  LogBrush SelectBrush(const LogBrush& brush);
  Font SelectFont(const Font& font);
  const LogPen& CurrentPen() const { return state_.pen; }
  const LogBrush& CurrentBrush() const { return state_.brush; }
  const Font& CurrentFont() const { return state_.font; }

  int SetROP2(int mode);  // returns the previous
  int SetBkMode(int mode);
  ColorRef SetBkColor(ColorRef c);
  ColorRef SetTextColor(ColorRef c);
  unsigned SetTextAlign(unsigned flags);
  int GetBkMode() const { return state_.bkMode; }
  ColorRef GetTextColor() const { return state_.textColor; }
  unsigned GetTextAlign() const { return state_.textAlign; }

  // Lines and figures, in logical units. Rectangles, ellipses and rounded
  // rectangles leave out their right and bottom device edge; LineTo leaves
  // out its last pixel. Arc runs counter-clockwise as seen on the page from
  // the ray towards (xs, ys) to the ray towards (xe, ye).
  Point MoveTo(int x, int y);  // returns the previous position
  Point GetCurrentPosition() const { return state_.pos; }
  bool LineTo(int x, int y);
  bool Rectangle(int l, int t, int r, int b);
  bool RoundRect(int l, int t, int r, int b, int ellipseWidth, int ellipseHeight);
  bool Ellipse(int l, int t, int r, int b);
  bool Polygon(const Point* points, int count);
  bool Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye);

  // Block transfers. Destination and source extents are logical units of
  // their own context; a negative device extent mirrors along that axis
  // (origin pixel included, as StretchBlt(x + w - 1, y, -w, h) mirrors into
  // x .. x + w - 1). PatBlt fills with the current brush.
  bool PatBlt(int x, int y, int w, int h, RasterOp rop);
  bool BitBlt(int x, int y, int w, int h, Dc& src, int sx, int sy, RasterOp rop);
  bool StretchBlt(int x, int y, int w, int h, Dc& src, int sx, int sy, int sw, int sh,
                  RasterOp rop);
  // From a bitmap in memory, in its pixels (as from a memory context in
  // MM_TEXT holding it).
  bool StretchBlt(int x, int y, int w, int h, const QImage& src, int sx, int sy, int sw, int sh,
                  RasterOp rop);

  ColorRef SetPixel(int x, int y, ColorRef c);  // returns the colour set, or CLR_INVALID
  ColorRef GetPixel(int x, int y) const;        // CLR_INVALID outside or without an image

  // Text. TextOut draws at the reference point by the text alignment; in
  // OPAQUE mode the text cell is filled with the background colour first.
  // GetTextExtent gives width and height (the cell height) in logical units.
  bool TextOut(int x, int y, std::string_view text);
  Size GetTextExtent(std::string_view text) const;
  // The extent of the first `count` characters of `text`, as GetTextExtent
  // of them gives it. Asked for growing counts of one text (breaking it
  // into lines), each answer costs no more than looking it up.
  Size GetTextExtentOfPrefix(std::string_view text, std::size_t count) const;
  Font GetCurrentFont() const { return state_.font; }
  // Which font a text drawn now would be drawn in, found without realising
  // it in this thread: `glyphs` tells fonts apart that Qt realises
  // differently (underlined or struck out, a font is the same to it),
  // `face` fonts of different faces (family, weight, slant: font files);
  // both 0 for a font realised for one use alone.
  struct FontIds {
    std::uint64_t glyphs = 0, face = 0;
  };
  FontIds RealisedFontIds() const;
  // On a context that prepares texts, TextOut sets no pixel: it realises
  // the font, measures the text and (with `masks`) makes the mask it is
  // drawn with on an image, so that a drawing of it later (in any thread)
  // finds them.
  void SetPreparingTexts(bool on, bool masks = true) {
    preparingTexts_ = on;
    preparingMasks_ = masks;
  }

  // While `record` is given, drawing calls on an image neither set nor read
  // pixels: each is kept in `record` with the state it was made in and
  // answers as it would have (the current position moves, texts are
  // measured as they are drawn). Everything else works as always. Null
  // ends the recording.
  void RecordInto(DrawingRecord* record);
  // Makes the calls [from, to) kept in `record` (as far as kept) that may
  // set pixels within the image rows [y0, y1), in their order, each in its
  // recorded state narrowed to this context's clip: within that clip the
  // pixels are those the calls set when made directly. The context's
  // state is left as it was. Returns where it stopped.
  std::size_t Replay(const DrawingRecord& record, int y0, int y1, std::size_t from = 0,
                     std::size_t to = SIZE_MAX);

  // State stack. SaveDC returns the new level (1, 2, ...); RestoreDC with a
  // negative level goes back that many saves, with a positive one to that
  // level.
  int SaveDC();
  bool RestoreDC(int level);

  // Clipping in logical units; ClearClip drops it.
  void IntersectClipRect(int l, int t, int r, int b);
  // The same in device pixels (right and bottom exclusive).
  void IntersectDeviceClipRect(int x0, int y0, int x1, int y1);
  void ClearClip();
  // Narrows the clip to the union of `rects` (device pixels, right and
  // bottom exclusive, no two overlapping), as a clip region of several
  // rectangles: each drawing is then made once within each of them, and
  // sets exactly the pixels it sets made once under each as the clip
  // rectangle. An empty list clips everything away. Saved, restored and
  // cleared with the clip rectangle.
  void IntersectClipRects(const std::vector<Rect16>& rects);

  // True when the clip leaves no pixel of the image to draw in (a drawing
  // made only to lay out or measure).
  bool ClipsEverything() const;
  // Logical units to the pixels of the image, the device scale applied,
  // and back.
  Point LPtoImage(Point p) const { return ToDevice(p); }
  Point ImageToLP(Point p) const;
  // Takes `other`'s drawing state: mapping, resolution and scale, the
  // objects and modes selected, the current position, the clip and whether
  // the image is part of a larger one.
  void CopyStateFrom(const Dc& other);
  // The pixels of this context's image for contexts of other threads to
  // draw into (each over an image of its own on these pixels, clipped to
  // rows no other draws in); this context's pending drawing is finished and
  // its pixels count as written. Null without an image.
  unsigned char* SharePixels();

  // A stamp that changes whenever a drawing may have set pixels of this
  // context (unique over all contexts): a caller keeping a copy of some
  // pixels knows they still stand while the stamp is the same.
  std::uint64_t LastWrite() const;
  // The image's pixels as they are (in image pixels, whatever the device
  // scale): a copy of the area (within the image), and an area set from
  // such a copy (a write).
  QImage CopyPixels(int x, int y, int w, int h);
  void PutPixels(int x, int y, const QImage& pixels);

 private:
  struct State {
    int mapMode = MM_TEXT;
    Size winExt{1, 1}, vpExt{1, 1};
    Point winOrg{}, vpOrg{};
    LogPen pen{PS_SOLID, 0, 0};
    LogBrush brush{BS_SOLID, Rgb(255, 255, 255)};
    Font font{};
    int rop2 = R2_COPYPEN;
    int bkMode = OPAQUE;
    ColorRef bkColor = Rgb(255, 255, 255);
    ColorRef textColor = 0;
    unsigned textAlign = TA_LEFT | TA_TOP;
    Point pos{};
    bool clipped = false;
    int clipL = 0, clipT = 0, clipR = 0, clipB = 0;  // device, right/bottom exclusive
    // The rectangles of a clip region, within the clip rectangle (their
    // bounding box); null: the clip rectangle alone.
    std::shared_ptr<const std::vector<Rect16>> region;
  };
  struct Impl;
  friend struct DrawingRecord::Impl;
  friend struct RecordedCall;

  QPainter* Painter();
  void ApplyPen(QPainter& p, bool forFill) const;
  void ApplyClip(QPainter& p) const;
  // Under a clip region: makes `draw` once under each of its rectangles as
  // the clip rectangle, each from the state as it was, and leaves the state
  // as the last left it, with the clip as it was.
  template <typename Draw>
  auto InEachClipRect(Draw draw) -> decltype(draw());
  int DeviceLength(int logicalX) const;
  // Logical to image pixels: the mapping with the device scale applied.
  Point ToDevice(Point p) const;
  // A device unit (or the origin) in image pixels.
  int Scaled(int v) const;
  bool IsScaled() const { return scaleNum_ != scaleDen_; }
  // The image's pixels per inch.
  int PixelsPerInchX() const;
  int PixelsPerInchY() const;
  // The pixels of the device a drawing may set: the device narrowed to the
  // clip rectangle (right and bottom exclusive).
  void DeviceClip(int* x0, int* y0, int* x1, int* y1) const;
  // True when a drawing on an image within the device pixels [x0, x1) x
  // [y0, y1) cannot set any pixel: that box lies wholly outside the clip.
  // Always false on other devices, whose output keeps every drawing.
  bool ClippedAway(int x0, int y0, int x1, int y1) const;
  bool BlitFromImage(int dl, int dt, int dw, int dh, const QImage& src, int sl, int st, int sw,
                     int sh, RasterOp rop);
  void DrawTextMask(const TextMask& mask, int left, int top, int cellWidth, int cellHeight);
  // TextOut under a device scale.
  bool ScaledTextOut(int x, int y, std::string_view text);
  // The pixels of a text whose font, entry and place are found: its cell
  // (opaque mode) and its ink, under the clip (each rectangle of a clip
  // region).
  bool PaintText(RealFont& rf, TextEntry* entry, int left, int top, int w, std::string_view text);
  bool PaintScaledText(const ScaledTextPlace& place, RealFont& rf, TextEntry* entry, std::string_view text);
  // While recording: keeps a call reaching image rows [y0, y1) in the
  // state it is made in; its arguments are filled in by the caller.
  RecordedCall& Record(int kind, int y0, int y1);
  // A call that cannot be recorded was made.
  void Unrecordable() const;

  // Notes that pixels may have changed (the stamp is renewed when asked).
  void Wrote() const { written_ = true; }

  QImage* image_ = nullptr;
  QPaintDevice* device_ = nullptr;
  mutable std::uint64_t lastWrite_ = 0;
  mutable bool written_ = true;
  int logPixelsX_, logPixelsY_;
  int scaleNum_ = 1, scaleDen_ = 1;
  bool partOfLarger_ = false;
  bool printer_ = false;
  bool preparingTexts_ = false, preparingMasks_ = true;
  DrawingRecord* recording_ = nullptr;
  State state_;
  std::vector<State> saved_;
  std::unique_ptr<Impl> impl_;
};

// What the fonts realised for every context keep over all, for tests: the
// texts kept with their widths (and the bytes of those texts), the faces
// measured and the cell heights (a face at a size) kept.
struct FontCacheUse {
  std::size_t texts = 0, textBytes = 0, faces = 0, cellHeights = 0;
};
FontCacheUse FontCacheInUse();

}  // namespace orv
