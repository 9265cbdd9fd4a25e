#include "objects/render.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "diagram/rects.h"
#include "editor/editor.h"
#include "editor/messages.h"
#include "objects/bitmapfile.h"

namespace orv {

namespace {

constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kRed = Rgb(255, 0, 0);

bool SpaceOrPunct(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u < 0x80 && (std::isspace(u) || std::ispunct(u));
}

Font StyleFont(const TextStyle& style, bool halfView) {
  LogFont lf = style.font;
  if (halfView) {
    lf.lfQuality = 1;  // draft
    lf.lfPitchAndFamily = 0;
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
  }
  return CreateFontIndirect(lf);
}

}  // namespace

Font CreateStyleFont(const DrawContext& ctx, const TextStyle& style) { return StyleFont(style, ctx.HalfView()); }

Font CreateStyleFont(const CanvasContext& cx, const TextStyle& style) {
  Dc screen(kScreenDpi, kScreenDpi);
  return CreateStyleFont(ContextOfView(cx, screen), style);
}

void SetTextBackground(const Document& doc, Dc& dc) {
  dc.SetBkMode(doc.DefaultDef.bTransparentText == 1 ? TRANSPARENT : OPAQUE);
}

namespace {

// The picture of an object, read: a toolbox kind's slot picture, none for
// "text.bmp". False when it has none or it cannot be read.
bool LoadObjectPicture(const DrawContext& ctx, const ObjectRecord& object, std::string* name, QImage* picture) {
  if (object.kind >= 102 && object.kind <= 112) {
    *name = FieldText(ctx.res.toolbox.slots[object.kind - 101].entryBitmap);
    if (name->empty()) return false;
  } else {
    *name = FieldText(object.pictureFile);
  }
  if (*name == "text.bmp") return false;
  int w = 0, h = 0;
  return LoadProgramBitmap(ctx.res, *name, picture, &w, &h);
}

}  // namespace

void ReadObjectPicture(const DrawContext& ctx, const ObjectRecord& object) {
  std::string name;
  QImage picture;
  if (LoadObjectPicture(ctx, object, &name, &picture) && ctx.DeviceDpi() > kScreenDpi) CheckPictureTwin(ctx.res, name);
}

bool DrawObjectPicture(const DrawContext& ctx, const ObjectRecord& object) {
  Dc& dc = ctx.dc;
  std::string name;
  QImage picture;
  if (!LoadObjectPicture(ctx, object, &name, &picture)) return false;
  const Rect16& r = object.pictureRect;
  // Finer than the screen, the picture's SVG twin drawn at the size it
  // covers on the device, where it has one.
  if (ctx.DeviceDpi() > kScreenDpi) {
    // On an image at the pixels it covers; a document (PDF, SVG, a printed
    // copy) holds one drawing of each picture, at kDocumentTwinScale times
    // the bitmap's size, however often and at whatever size it is drawn.
    const Size px = dc.Image() ? dc.PixelExtent(r.left, r.top, r.right - r.left, r.bottom - r.top)
                               : Size{picture.width() * kDocumentTwinScale, picture.height() * kDocumentTwinScale};
    QImage twin = ProgramPictureTwin(ctx.res, name, px.cx, px.cy);
    if (!twin.isNull()) picture = std::move(twin);
  }
  int pw = picture.width(), ph = picture.height();
  if (!dc.StretchBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, picture, 0, 0, pw, ph,
                     SRCAND)) {
    dc.StretchBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, picture, 0, 0, pw, ph,
                  NOTSRCERASE);
    if (!ctx.pixelsOnly) ShowMessage(ctx.res, 5150);
    return false;
  }
  return true;
}

void DrawObjectText(const DrawContext& ctx, ObjectRecord& object, Rect16& outRect, int draw) {
  Dc& dc = ctx.dc;
  if (object.style.show == 0 || object.text[0] == '\0') {
    outRect = Rect16{};
    return;
  }
  SetTextBackground(ctx.doc, dc);
  if (object.linkFile[0] != '\0') dc.SetTextColor(kRed);
  // A text object's box is its picture rectangle, so its text is laid out
  // against the edges of that box: laid outside it, the text would move
  // away by its own size at every drawing.
  const bool textObject = FieldText(object.pictureFile) == "text.bmp";
  LayoutText(ctx, object.pictureRect, object.style, FieldText(object.text), outRect, draw,
             textObject ? kPlaceFlush : kPlaceOutside);
  dc.SetTextColor(kBlack);
  object.extentRect = UniteRects(object.pictureRect, outRect);
  if (textObject) object.pictureRect = outRect;
}

void DrawConnectionText(const DrawContext& ctx, ConnectionRecord& connection, Rect16& outRect) {
  if (connection.style.show == 0 || connection.caption[0] == '\0') {
    outRect = Rect16{};
    return;
  }
  SetTextBackground(ctx.doc, ctx.dc);
  LayoutText(ctx, connection.workBox, connection.style, FieldText(connection.caption), outRect,
             connection.style.show, kPlaceOutside);
  connection.drawnBox = UniteRects(connection.workBox, outRect);
}

void DrawTextLine(Dc& dc, int x, int y, std::string_view text, Rect16& box, int hAlign, int draw,
                  int placement) {
  if (draw == 1) dc.TextOut(x, y, text);
  Size ext = dc.GetTextExtent(text);
  int w = ext.cx, h = ext.cy;
  int left, right;
  bool inside = placement == kPlaceInside || placement == kPlaceFlush;
  if (hAlign == kAlignCenter) {
    left = x - w / 2;
    right = x + w / 2;
  } else if (hAlign == kAlignLeft) {
    // Mirrors the alignment LayoutText sets: a left text outside the anchor is drawn with TA_RIGHT
    // and ends at x, so x 500 and w 200 give 300 to 500.
    left = inside ? x : x - w;
    right = inside ? x + w : x;
  } else if (hAlign == kAlignRight) {
    left = inside ? x - w : x;
    right = inside ? x : x + w;
  } else {
    return;
  }
  box = Rect16{ClampI16(left), ClampI16(y), ClampI16(right), ClampI16(static_cast<long long>(y) - h)};
}

bool DrawPageText(const DrawContext& ctx, Rect16& outRect) {
  const PageDefinition& page = ctx.doc.PageDef;
  if (page.style.show == 0 || page.text[0] == '\0') return false;
  SetTextBackground(ctx.doc, ctx.dc);
  const Rect16 anchor{0, 0, static_cast<i16>(std::min(page.width * 1440, 32767)),
                      static_cast<i16>(std::max(page.height * -1440, -32768))};
  outRect = Rect16{};
  LayoutText(ctx, anchor, page.style, FieldText(page.text), outRect, page.style.show, kPlaceInside);
  return true;
}

void LayoutText(const DrawContext& ctx, const Rect16& anchor, const TextStyle& style,
                std::string_view text, Rect16& outRect, int draw, int placement) {
  Dc& dc = ctx.dc;
  bool ownFont = style.font.lfFaceName[0] != '\0';
  Font previous;
  if (ownFont) previous = dc.SelectFont(CreateStyleFont(ctx, style));

  Size whole = dc.GetTextExtent(text);
  const int W = whole.cx, H = whole.cy;
  // A flush text lies inside the anchor against its edges, with no margin.
  const bool flush = placement == kPlaceFlush;
  const bool inside = placement == kPlaceInside || flush;
  const int margin = flush ? 0 : 2;
  const int top = anchor.top, bottom = anchor.bottom;
  const int middle = (top + bottom) / 2;

  int y0;
  if (style.vAlign == kAlignTop)
    y0 = inside ? top + margin : top + H + 2;
  else if (style.vAlign == kAlignMiddle)
    y0 = middle + H / 2;
  else
    y0 = inside ? bottom + H : bottom - 2;

  int x;
  unsigned align;
  if (style.hAlign == kAlignLeft) {
    align = inside ? TA_LEFT : TA_RIGHT;
    x = inside ? anchor.left + margin : anchor.left - 2;
  } else if (style.hAlign == kAlignCenter) {
    align = TA_CENTER;
    x = (anchor.left + anchor.right) / 2;
  } else {
    align = inside ? TA_RIGHT : TA_LEFT;
    x = inside ? anchor.right - margin : anchor.right + 2;
  }
  dc.SetTextAlign(align | TA_TOP);

  const bool topOutside = style.vAlign == kAlignTop && !inside;
  const bool centre = style.vAlign == kAlignMiddle;
  const bool bottomInside = style.vAlign != kAlignTop && style.vAlign != kAlignMiddle && inside;

  if (style.lineCount == 1) {
    DrawTextLine(dc, x, y0, text, outRect, style.hAlign, draw, placement);
  } else if (style.autoBreak == 0) {
    // Lines delimited by one character; runs of it separate like one.
    std::vector<std::string_view> segments;
    char delim = style.delimiter[0];
    if (delim == '\0') {
      segments.push_back(text);
    } else {
      std::size_t i = 0;
      while (i < text.size()) {
        while (i < text.size() && text[i] == delim) ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != delim) ++j;
        if (j > i) segments.push_back(text.substr(i, j - i));
        i = j;
      }
    }
    const int m = static_cast<int>(segments.size());
    if (topOutside)
      y0 = top + H + 2 + H * m;
    else if (centre)
      y0 = middle + (H * m) / 2;
    else if (bottomInside)
      y0 = bottom + H * (flush ? m : m + 1);
    for (int k = 0; k < m; ++k) {
      Rect16 box = outRect;
      DrawTextLine(dc, x, y0 - k * H, segments[k], box, style.hAlign, draw, placement);
      outRect = UniteRects(outRect, box);
    }
  } else {
    // Automatic breaking into at most lineCount lines of about equal width.
    int n = std::min<int>(static_cast<int>(text.size()), style.lineCount);
    if (n < 1) n = 1;  // a style may ask for no lines; one is the least
    unsigned budget = static_cast<unsigned>(W) / static_cast<unsigned>(n);
    if (topOutside)
      y0 = top + H + 2 + H * (n - 1) + H / 2;
    else if (centre)
      y0 = middle + H / 2 + (H * (n - 1)) / 2;
    else if (bottomInside)
      y0 = bottom + H * n;
    int y = y0;
    std::size_t cursor = 0;
    std::string line;
    for (int k = 0; k < n; ++k) {
      line.clear();
      const std::string_view rest = text.substr(cursor);
      int w = 0, h = 0;
      while (static_cast<unsigned>(w) <= budget && cursor < text.size()) {
        line.push_back(text[cursor++]);
        // The line without the character just taken: a prefix of the rest.
        Size ext = dc.GetTextExtentOfPrefix(rest, line.size() - 1);
        w = ext.cx;
        h = ext.cy;
        if (ctx.HalfView()) h = std::max(72, 9 * style.pointSize);
      }
      if (cursor < text.size() && !line.empty() && !SpaceOrPunct(text[cursor]) &&
          !SpaceOrPunct(line.back()))
        line.push_back('-');
      Rect16 box = outRect;
      DrawTextLine(dc, x, y, line, box, style.hAlign, draw, placement);
      outRect = UniteRects(outRect, box);
      y -= h;
    }
  }

  if (ownFont) dc.SelectFont(previous);
}

void DrawObjectPicture(CanvasContext& cx, Dc& dc, const ObjectRecord& object) {
  const DrawContext ctx = ContextOfView(cx, dc);
  // Drawn into the page bitmap as the view shows it: that area of the
  // canvas is to be shown again.
  if (DrawObjectPicture(ctx, object) && ctx.KeepsPlaces()) {
    Rect16 device = NormalizeRect(dc.LPtoDP(object.pictureRect), false);
    cx.Port().InvalidateCanvas(&device, false);
  }
}

void DrawObjectText(CanvasContext& cx, Dc& dc, ObjectRecord& object, Rect16& outRect, int draw) {
  DrawObjectText(ContextOfView(cx, dc), object, outRect, draw);
}

void DrawConnectionText(CanvasContext& cx, Dc& dc, ConnectionRecord& connection, Rect16& outRect) {
  DrawConnectionText(ContextOfView(cx, dc), connection, outRect);
}

void LayoutText(CanvasContext& cx, Dc& dc, const Rect16& anchor, const TextStyle& style, std::string_view text,
                Rect16& outRect, int draw, int placement) {
  LayoutText(ContextOfView(cx, dc), anchor, style, text, outRect, draw, placement);
}

bool DrawPageText(CanvasContext& cx, Dc& dc, Rect16& outRect) { return DrawPageText(ContextOfView(cx, dc), outRect); }

}  // namespace orv
