#include "render/redraw.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "connections/connection.h"
#include "diagram/rects.h"
#include "connections/route.h"
#include "editor/drawcontext.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "objects/bitmapfile.h"
#include "objects/render.h"
#include "objects/textprep.h"
#include "platform/workers.h"
#include "platform/dc.h"
#include "platform/pagesurface.h"
#include "shapes/shapedraw.h"

namespace orv {

namespace {

// The erased rectangles of a redraw by parts, found by where they lie on a
// grid of one-inch cells over the page, so that a record is compared only
// with the rectangles near it. A few rectangles are compared directly,
// after the box around them all.
class AreaIndex {
 public:
  AreaIndex(const std::vector<Rect16>& areas, int slack) : areas_(areas) {
    for (std::size_t i = 0; i < areas_.size(); ++i) {
      Rect16& a = areas_[i];
      a = NormalizeRect(InflateRect16(a, slack, slack), true);
      all_ = i == 0 ? a : Rect16{std::min(all_.left, a.left), std::max(all_.top, a.top),
                                 std::max(all_.right, a.right), std::min(all_.bottom, a.bottom)};
      if (areas_.size() > kDirect)
        ForCells(a, [&](std::vector<int>& cell) { cell.push_back(static_cast<int>(i)); });
    }
    seen_.assign(areas_.size(), 0);
  }

  // Calls `f` once with the number of each area `r` (twips, any corner
  // order) meets.
  template <typename F>
  void ForEachMeeting(const Rect16& r, F f) {
    const Rect16 t = NormalizeRect(r, true);
    if (areas_.empty() || !Meet(t, all_)) return;
    if (areas_.size() <= kDirect) {
      for (std::size_t i = 0; i < areas_.size(); ++i)
        if (Meet(t, areas_[i])) f(static_cast<int>(i));
      return;
    }
    ++stamp_;
    ForCells(t, [&](std::vector<int>& cell) {
      for (int i : cell) {
        if (seen_[i] == stamp_) continue;
        seen_[i] = stamp_;
        if (Meet(t, areas_[i])) f(i);
      }
    });
  }

 private:
  static constexpr int kCell = 1440;
  static constexpr int kCells = 24;  // 32,768 twips / 1,440, each way
  static constexpr std::size_t kDirect = 16;

  static bool Meet(const Rect16& t, const Rect16& a) {
    return !(t.right < a.left || t.left > a.right || t.top < a.bottom || t.bottom > a.top);
  }

  template <typename G>
  void ForCells(const Rect16& t, G g) {
    auto cellOf = [](int v) { return std::clamp(v / kCell, 0, kCells - 1); };
    const int x0 = cellOf(t.left), x1 = cellOf(t.right);
    const int y0 = cellOf(-t.top), y1 = cellOf(-t.bottom);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) g(cells_[y * kCells + x]);
  }

  std::vector<Rect16> areas_;
  Rect16 all_{};  // the box around them all
  std::vector<int> cells_[kCells * kCells];
  std::vector<unsigned> seen_;
  unsigned stamp_ = 0;
};

std::int64_t AreaOf(const Rect16& r) {
  return std::int64_t(std::max(0, r.right - r.left)) * std::max(0, r.top - r.bottom);
}

// Areas (y up) that overlap are merged where their union is hardly larger
// than the two: each area is erased and drawn on its own.
void MergeAreas(std::vector<Rect16>& areas) {
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < areas.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        const Rect16 u = UnionRect(areas[i], areas[j]);
        if (AreaOf(u) > AreaOf(areas[i]) + AreaOf(areas[j])) continue;
        areas[i] = u;
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
        break;
      }
    }
  }
}

// The slack of the overlap tests: two pixels of a drawing at `zoom`, in
// twips (rounded up).
int TwoPixels(int zoom) {
  zoom = std::max(zoom, 1);
  return (2 * 1440 * 100 / kScreenDpi + zoom - 1) / zoom;
}

// What the canvas code sees after a redraw of the page: the ends of the
// last connection drawn in routing order, and, on the page, no connection
// selected and no end picked; the tool back to select. Other drawings
// leave the editor as it was.
void AfterDrawing(const DrawContext& ctx, Handle lastConnection) {
  if (!ctx.WritesRecords()) return;
  const bool onPage = ctx.purpose == DrawPurpose::Page;
  if (const ConnectionRecord* c = std::as_const(ctx.doc.store).Connection(lastConnection)) {
    ctx.state.connDraw.FromObject = *ctx.doc.store.Object(c->fromObject);
    ctx.state.connDraw.ToObject = *ctx.doc.store.Object(c->toObject);
    OrderConnectionEnds(ctx.state.connDraw.FromObject, ctx.state.connDraw.ToObject);
    if (onPage) {
      ctx.state.sel.bFromPicked = 0;
      ctx.state.sel.bToPicked = 0;
      ctx.state.sel.hSelConnection = 0;
    }
  }
  ctx.state.sel.nCurrentTool = 0;
}

// One object drawn: its picture, then its text; laid out in the record
// when the drawing writes records, in a copy otherwise.
// `laidOut` (when given) receives the box it was laid out in: its picture
// and text.
void DrawObjectAt(const DrawContext& ctx, Handle h, Rect16* laidOut = nullptr) {
  if (!ctx.WritesRecords()) {
    const ObjectRecord* seen = std::as_const(ctx.doc.store).Object(h);
    if (!seen) return;
    ObjectRecord copy = *seen;
    DrawObjectPicture(ctx, copy);
    Rect16 out = copy.pictureRect;
    DrawObjectText(ctx, copy, out, 1);
    if (laidOut) *laidOut = UniteRects(copy.pictureRect, copy.extentRect);
    return;
  }
  // Records are reached for writing only when they are drawn (what the
  // undo journal keeps).
  ObjectRecord* o = ctx.doc.store.Object(h);
  if (!o) return;
  ctx.state.sel.nCurrentTool = o->kind;
  static_assert(sizeof ctx.state.sel.szCurrentBitmap == sizeof o->pictureFile);
  std::memcpy(ctx.state.sel.szCurrentBitmap, o->pictureFile, sizeof o->pictureFile);
  DrawObjectPicture(ctx, *o);
  Rect16 out = o->pictureRect;
  DrawObjectText(ctx, *o, out, 1);
  if (laidOut) *laidOut = UniteRects(o->pictureRect, o->extentRect);
}

// One connection drawn with its caption; on the page, where it lies is
// kept. False when it has not both ends (and is not drawn).
// `laidOut` (when given) receives the box it was laid out in: its route,
// end pictures and caption.
bool DrawConnectionAt(const DrawContext& ctx, Handle h, Rect16* laidOut = nullptr) {
  const bool onPage = ctx.KeepsPlaces();
  const ConnectionRecord* c = std::as_const(ctx.doc.store).Connection(h);
  if (!c) return false;
  const ObjectRecord* from = std::as_const(ctx.doc.store).Object(c->fromObject);
  const ObjectRecord* to = std::as_const(ctx.doc.store).Object(c->toObject);
  if (!from || !to) return false;  // a connection without both ends is not drawn
  ConnectionRecord copy;
  ConnectionRecord* drawn;
  if (ctx.WritesRecords()) {
    DrawConnection(ctx, h, *from, *to);
    drawn = ctx.doc.store.Connection(h);
    if (!drawn) return true;
  } else {
    copy = *c;
    DrawConnection(ctx, copy, h, *from, *to);
    drawn = &copy;
  }
  Rect16 out{};
  DrawConnectionText(ctx, *drawn, out);
  if (laidOut) *laidOut = UniteRects(UniteRects(drawn->workBox, drawn->drawnBox), out);
  if (onPage && !IsRectEmpty(out)) {
    DrawnConnection& d = ctx.state.connDraw.onPage[h];
    d.caption = InflateRect16(NormalizeRect(out, true), 72, 72);
    d.rects.push_back(d.caption);
  }
  return true;
}

// The part of a connection drawn on the page before that meets `area`:
// its lines and end pictures there, and its caption when that meets it.
// The record is left as it is. False when it has not both ends.
bool DrawConnectionWithin(const DrawContext& ctx, Handle h, const Rect16& area) {
  const DrawnConnection* drawn = ctx.state.connDraw.onPage.Find(h);
  // Not drawn on the page yet: drawn whole (within the clip).
  if (!drawn) return DrawConnectionAt(ctx, h);
  const ConnectionRecord* c = std::as_const(ctx.doc.store).Connection(h);
  if (!c) return false;
  const ObjectRecord* from = std::as_const(ctx.doc.store).Object(c->fromObject);
  const ObjectRecord* to = std::as_const(ctx.doc.store).Object(c->toObject);
  if (!from || !to) return false;
  DrawConnectionWithin(ctx, h, *from, *to, area);
  const Rect16& caption = drawn->caption;
  if (!IsRectEmpty(caption) && !(caption.right < area.left || caption.left > area.right ||
                                 caption.top < area.bottom || caption.bottom > area.top)) {
    ConnectionRecord copy = *c;
    Rect16 out{};
    DrawConnectionText(ctx, copy, out);
  }
  return true;
}

}  // namespace

// The object and the connection a redraw of an update area draws last: the
// picture it names and the ends the canvas code sees afterwards.
struct LastDrawn {
  Handle object = 0, connection = 0;
};

// Page pixels of redraws by parts, kept per history step so that an undo
// or redo puts back what the page showed instead of drawing it again (on
// a large diagram the parts of long connections meet thousands of
// elements). A redraw by parts of a step keeps the pixels of its areas as
// they were and as it drew them; each side carries an id of the page's
// content, so pixels go back only onto the page they were taken from.
struct PagePixelMemo {
  struct Side {
    std::uint64_t content = 0;  // 0: not kept
    std::vector<QImage> pixels;
    // The object and connection a redraw of `lastArea` (canvas pixels) in
    // this state draws last, once they were looked for.
    bool lastKnown = false;
    Rect16 lastArea{};
    LastDrawn last;
  };
  struct Entry {
    std::vector<QRect> rects;  // device pixels of the areas
    Side before, after;
    std::size_t bytes = 0;
  };
  // At most four pages' pixels (the areas of many steps), within 8 and
  // 64 MB.
  static std::size_t MaxBytes(const Dc& dc) {
    const QImage* image = dc.Image();
    const std::size_t page = image ? static_cast<std::size_t>(image->sizeInBytes()) : 0;
    return std::clamp(4 * page, std::size_t(8) << 20, std::size_t(64) << 20);
  }

  // The step and side the redraw under way shows (step 0: none).
  std::uint64_t showingStep = 0;
  bool showingAfter = false;
  std::map<std::uint64_t, Entry> steps;  // by step id: oldest first
  std::size_t bytes = 0;
  std::size_t restores = 0;
  // The page bitmap whose texts were prepared at its first whole drawing.
  const void* preparedPage = nullptr;

  // The id of what the page shows now: the one last given while nothing
  // has been drawn on it since, otherwise a new one.
  std::uint64_t Content(const Dc& dc) {
    if (dc.LastWrite() != stamp_) {
      stamp_ = dc.LastWrite();
      content_ = ++lastContent_;
    }
    return content_;
  }
  void SetContent(const Dc& dc, std::uint64_t content) {
    stamp_ = dc.LastWrite();
    content_ = content;
  }
  std::uint64_t NewContent(const Dc& dc) {
    SetContent(dc, ++lastContent_);
    return content_;
  }

  void Drop(std::uint64_t step) {
    auto e = steps.find(step);
    if (e == steps.end()) return;
    bytes -= e->second.bytes;
    steps.erase(e);
  }
  void Keep(std::uint64_t step, Entry entry, std::size_t maxBytes) {
    Drop(step);
    for (const Side* side : {&entry.before, &entry.after})
      for (const QImage& i : side->pixels) entry.bytes += static_cast<std::size_t>(i.sizeInBytes());
    if (entry.bytes > maxBytes / 2) return;
    bytes += entry.bytes;
    steps.emplace(step, std::move(entry));
    while (bytes > maxBytes && steps.size() > 1) Drop(steps.begin()->first);
  }

 private:
  std::uint64_t stamp_ = 0, content_ = 0, lastContent_ = 0;
};

namespace {

PagePixelMemo& Memo(PageState& state) {
  if (!state.pixelMemo) state.pixelMemo = std::make_shared<PagePixelMemo>();
  return *state.pixelMemo;
}

// A partial redraw by parts (a moved object, an undo): the areas the
// changed elements leave and enter are erased and drawn again each within
// its own bounds, as a whole redraw draws them there; nothing outside them
// is touched. The connections the step changed are routed first (drawing
// nothing) so that the areas they enter are known.
// `findLast` looks for what a redraw of the update area draws last (the
// update area in canvas pixels is `update`); pixels put back bring what was
// found for their state. Returns what was drawn last.
LastDrawn RedrawParts(const DrawContext& ctx, const UpdateParts& parts, const Rect16& update,
                      const std::function<LastDrawn()>& findLast, std::vector<Rect16>* drawnAreas) {
  Dc& dc = ctx.dc;
  // The step whose state this redraw shows: an undo or redo names it; a
  // gesture or command draws inside the step it makes, and only when it
  // is the first drawing of that step (the page still shows the state
  // before it).
  PagePixelMemo& memo = Memo(ctx.state);
  std::uint64_t step = memo.showingStep;
  bool after = memo.showingAfter;
  if (!step && ctx.doc.history.InStep()) {
    step = ctx.doc.history.OpenStepId();
    after = true;
    if (dc.LastWrite() != ctx.doc.history.PageStampAtBegin()) {
      memo.Drop(step);
      step = 0;
    }
  }
  const std::uint64_t shown = memo.Content(dc);

  std::vector<Rect16> areas;
  for (const Rect16& r : parts.rects) areas.push_back(NormalizeRect(r, true));
  dc.SaveDC();
  dc.IntersectClipRect(0, 0, 0, 0);
  for (Handle h : parts.connections) {
    if (!DrawConnectionAt(ctx, h)) {
      // Gone (its old place is among the parts already).
      ctx.state.connDraw.onPage.Erase(h);
      continue;
    }
    const DrawnConnection* drawn = ctx.state.connDraw.onPage.Find(h);
    if (!drawn) continue;
    areas.insert(areas.end(), drawn->rects.begin(), drawn->rects.end());
  }
  dc.RestoreDC(-1);
  MergeAreas(areas);
  if (drawnAreas) *drawnAreas = areas;

  // The other side of the step's last redraw by parts, when the page shows
  // exactly what that redraw left: its pixels go back.
  if (step) {
    auto kept = memo.steps.find(step);
    if (kept != memo.steps.end()) {
      PagePixelMemo::Entry& e = kept->second;
      PagePixelMemo::Side& from = after ? e.before : e.after;
      PagePixelMemo::Side& to = after ? e.after : e.before;
      if (from.content == shown && to.content != 0) {
        for (std::size_t i = 0; i < e.rects.size(); ++i)
          dc.PutPixels(e.rects[i].x(), e.rects[i].y(), to.pixels[i]);
        memo.SetContent(dc, to.content);
        ++memo.restores;
        // The records are as they were when these pixels were drawn.
        if (!to.lastKnown || !(to.lastArea == update)) {
          to.last = findLast();
          to.lastArea = update;
          to.lastKnown = true;
        }
        AfterDrawing(ctx, to.last.connection);
        return to.last;
      }
    }
  }
  // What the drawing below draws last, found on the records as they are
  // before it.
  const LastDrawn last = findLast();
  // The areas in device pixels, and their pixels before they are drawn.
  PagePixelMemo::Entry keep;
  if (step) {
    for (const Rect16& a : areas) {
      const Rect16 d = NormalizeRect(dc.LPtoDP(a), false);
      const QImage pixels = dc.CopyPixels(d.left, d.top, d.right - d.left, d.bottom - d.top);
      if (pixels.isNull()) continue;
      keep.rects.emplace_back(std::max<int>(d.left, 0), std::max<int>(d.top, 0), pixels.width(), pixels.height());
      (after ? keep.before : keep.after).pixels.push_back(pixels);
    }
    (after ? keep.before : keep.after).content = shown;
  }

  // The pixels each area is drawn in: its device rectangle (as its clip
  // would be) less the areas before it, so that no pixel is drawn twice.
  // Where areas overlap, any of them draws the pixels as a whole redraw
  // would: every element that sets one meets each.
  std::vector<std::vector<Rect16>> pieces(areas.size());
  {
    const QImage* image = dc.Image();
    const int width = image ? image->width() : 32767, height = image ? image->height() : 32767;
    std::vector<Rect16> device;
    for (std::size_t i = 0; i < areas.size(); ++i) {
      const Point a = dc.LPtoDP(Point{areas[i].left, areas[i].top});
      const Point b = dc.LPtoDP(Point{areas[i].right, areas[i].bottom});
      const Rect16 d{static_cast<i16>(std::clamp(std::min(a.x, b.x), 0, width)),
                     static_cast<i16>(std::clamp(std::min(a.y, b.y), 0, height)),
                     static_cast<i16>(std::clamp(std::max(a.x, b.x), 0, width)),
                     static_cast<i16>(std::clamp(std::max(a.y, b.y), 0, height))};
      std::vector<Rect16> own{d};
      for (const Rect16& before : device) own = SubtractRect(own, before);
      pieces[i] = std::move(own);
      device.push_back(d);
    }
  }

  // Each area erased.
  LogBrush previousBrush = dc.SelectBrush(GetStockBrush(WHITE_BRUSH));
  for (const Rect16& a : areas) {
    dc.SaveDC();
    dc.IntersectClipRect(a.left, a.top, a.right, a.bottom);
    dc.PatBlt(a.left, a.top, a.right - a.left, a.bottom - a.top, PATCOPY);
    dc.RestoreDC(-1);
  }

  // Then every element that meets an area, once, in the order of a redraw,
  // clipped to the pieces of the areas it meets: each pixel sees the
  // elements a redraw of its area alone would draw there, in that order.
  const int slack = TwoPixels(ctx.zoom);
  AreaIndex index(areas, slack);
  std::vector<int> met;
  std::vector<Rect16> region;
  auto within = [&](auto draw) {
    if (met.empty()) return;
    std::sort(met.begin(), met.end());
    met.erase(std::unique(met.begin(), met.end()), met.end());
    region.clear();
    for (int i : met) region.insert(region.end(), pieces[i].begin(), pieces[i].end());
    dc.SaveDC();
    dc.IntersectClipRects(region);
    draw();
    dc.RestoreDC(-1);
    met.clear();
  };
  auto meet = [&](int i) { met.push_back(i); };
  for (Handle h : ctx.doc.store.Handles(ChainKind::Shapes))
    if (const ShapeRecord* s = std::as_const(ctx.doc.store).Shape(h)) {
      index.ForEachMeeting(InflateRect16(s->rect, 40, 40), meet);
      within([&] { DrawShape(ctx, *s); });
    }
  for (Handle h : ctx.doc.store.Handles(ChainKind::Objects))
    if (const ObjectRecord* o = std::as_const(ctx.doc.store).Object(h)) {
      index.ForEachMeeting(o->extentRect, meet);
      within([&] { DrawObjectAt(ctx, h); });
    }
  for (Handle h : ctx.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = std::as_const(ctx.doc.store).Connection(h);
    if (!c) continue;
    // Where it lies on the page; its box when that is not known.
    if (const DrawnConnection* onPage = ctx.state.connDraw.onPage.Find(h))
      for (const Rect16& r : onPage->rects) index.ForEachMeeting(r, meet);
    else
      index.ForEachMeeting(c->drawnBox, meet);
    // Its parts that meet the areas it meets (the clip keeps it to them).
    Rect16 box = met.empty() ? Rect16{} : areas[met.front()];
    for (int i : met) box = UnionRect(box, areas[i]);
    within([&] { DrawConnectionWithin(ctx, h, box); });
  }
  for (std::size_t i = 0; i < areas.size(); ++i) met.push_back(static_cast<int>(i));
  within([&] {
    Rect16 pageText{};
    if (DrawPageText(ctx, pageText)) ctx.doc.PageDef.textRect = pageText;
  });
  dc.SelectBrush(previousBrush);
  if (step) {
    PagePixelMemo::Side& drawnSide = after ? keep.after : keep.before;
    for (const QRect& r : keep.rects) drawnSide.pixels.push_back(dc.CopyPixels(r.x(), r.y(), r.width(), r.height()));
    drawnSide.content = memo.NewContent(dc);
    drawnSide.last = last;
    drawnSide.lastArea = update;
    drawnSide.lastKnown = true;
    memo.Keep(step, std::move(keep), PagePixelMemo::MaxBytes(dc));
  }
  AfterDrawing(ctx, last.connection);
  return last;
}

// Whether drawing by parts pays: when the parts (where the changed
// connections go is about as large as where they were) cover less than
// half of the update area grown as a partial redraw grows it. Otherwise the
// area is redrawn as one.
bool WorthParts(const InteractionState& sel, const DrawnConnections& onPage, const UpdateParts& parts) {
  std::int64_t covered = 0;
  for (const Rect16& r : parts.rects) covered += AreaOf(NormalizeRect(r, true));
  for (Handle h : parts.connections) {
    const DrawnConnection* drawn = onPage.Find(h);
    if (!drawn) continue;
    for (const Rect16& r : drawn->rects) covered += AreaOf(r);
  }
  return 2 * covered < AreaOf(NormalizeRect(InflateRect16(sel.rcUpdate, 72, 72), true));
}

// The bands a whole drawing into `dc` is shared out in: one per processor,
// each at least kMinBandRows rows high; 1 (no bands) on a device that is no
// image, and under a clip that leaves no pixel (a drawing that only lays
// out, as dump --routes makes).
constexpr int kMinBandRows = 64;
int drawingBands = 0;  // 0: as the machine has processors

int BandsFor(const Dc& dc) {
  const QImage* image = dc.Image();
  if (!image || image->isNull() || image->format() != QImage::Format_RGB32 || dc.ClipsEverything()) return 1;
  const int most = std::max(1, image->height() / kMinBandRows);
  return std::clamp(drawingBands > 0 ? drawingBands : WorkerCrew::Processors(), 1, most);
}

// An element of a whole drawing as its layout left it: which it is and the
// box its pixels lie in (twips), grown by what may reach past it.
struct LaidOut {
  ChainKind kind;
  Handle handle;
  Rect16 box;
};

// Pixels of a drawing may reach past the box it was laid out in by a pen's
// width, a text's overhang (italics, accents) and a rounding: by a text's
// height and eight pixels of the page (twips).
int Reach(const DrawContext& ctx, const TextStyle& style) {
  return std::abs(int(style.font.lfHeight)) + 8 * 15 * ctx.Divisor();
}

// Where `bands` bands of rows of an image `height` rows high begin (and the
// last ends), so that each has about as much to draw: the rows weighed by
// the elements whose boxes cover them, and each band at least
// kMinBandRows rows.
std::vector<int> BandEdges(const Dc& dc, const std::vector<LaidOut>& laid, int bands, int height) {
  std::vector<std::int64_t> weight(static_cast<std::size_t>(height) + 1, 0);
  for (const LaidOut& e : laid) {
    const Point p = dc.LPtoImage(Point{e.box.left, e.box.top}), q = dc.LPtoImage(Point{e.box.right, e.box.bottom});
    const int a = std::clamp(std::min(p.y, q.y), 0, height), b = std::clamp(std::max(p.y, q.y), 0, height);
    if (a >= b) continue;
    weight[static_cast<std::size_t>(a)] += 64;
    weight[static_cast<std::size_t>(b)] -= 64;
  }
  // Each row's weight (elements over it, and the row itself), summed.
  std::vector<std::int64_t> sum(static_cast<std::size_t>(height) + 1, 0);
  std::int64_t over = 0;
  for (int r = 0; r < height; ++r) {
    over += weight[static_cast<std::size_t>(r)];
    sum[static_cast<std::size_t>(r) + 1] = sum[static_cast<std::size_t>(r)] + over + 1;
  }
  std::vector<int> edges{0};
  for (int b = 1; b < bands; ++b) {
    const std::int64_t goal = sum.back() * b / bands;
    int r = static_cast<int>(std::lower_bound(sum.begin(), sum.end(), goal) - sum.begin());
    r = std::clamp(r, edges.back() + kMinBandRows, height - (bands - b) * kMinBandRows);
    edges.push_back(r);
  }
  edges.push_back(height);
  return edges;
}

// A band of rows of a whole drawing, set from the drawing's record by
// whichever thread holds it: its context over the page's pixels, clipped to
// its rows, and how far through the record it is.
struct RecordBand {
  int top = 0, bottom = 0;
  QImage rows;
  std::unique_ptr<Dc> dc;
  std::atomic<bool> erased{false};
  std::atomic<std::size_t> done{0};
  std::atomic<bool> held{false};
};

// The bands of rows of a whole drawing set from its record while the
// record is still being made: `bands` bands of about equal height over
// `pixels`, each taken by one thread at a time (any thread, as many times
// as it comes back to it) and set as far as the record goes, in the
// record's order. Finishes once every band is set from the whole record.
class RecordBands {
 public:
  RecordBands(const Dc& dc, DrawingRecord& record, const Rect16& page, int bands) : record_(record), page_(page) {
    const QImage& image = *dc.Image();
    const int width = image.width(), height = image.height();
    uchar* const pixels = const_cast<Dc&>(dc).SharePixels();
    bands_ = std::make_unique<RecordBand[]>(static_cast<std::size_t>(bands));
    count_ = bands;
    for (int b = 0; b < bands; ++b) {
      RecordBand& band = bands_[static_cast<std::size_t>(b)];
      band.top = height * b / bands;
      band.bottom = height * (b + 1) / bands;
      band.rows = QImage(pixels, width, height, image.bytesPerLine(), QImage::Format_RGB32);
      band.dc = std::make_unique<Dc>(&band.rows);
      band.dc->CopyStateFrom(dc);
      band.dc->IntersectDeviceClipRect(0, band.top, width, band.bottom);
    }
  }

  // Sets bands until none is left to set by this thread: every one is set
  // from the whole record, or held by a thread that will. While the record
  // is being made a band is taken when a batch of calls is waiting for it.
  void Set() {
    for (;;) {
      // Whether the record is finished, then how far it goes: once
      // finished, that is all of it.
      const bool finished = record_.Finished();
      const std::size_t kept = record_.Size();
      bool set = false;
      std::size_t awaited = kept + kBatch - 1;
      for (int b = 0; b < count_; ++b) {
        RecordBand& band = bands_[static_cast<std::size_t>(b)];
        const std::size_t done = band.done.load(std::memory_order_acquire);
        // (A band is erased whatever the record holds.)
        if (done >= kept && band.erased.load(std::memory_order_acquire)) continue;
        if (!finished && kept - done < kBatch && band.erased.load(std::memory_order_acquire)) {
          awaited = std::min(awaited, done + kBatch - 1);
          continue;
        }
        if (band.held.exchange(true, std::memory_order_acquire)) continue;
        // Where the band is now: another thread may have set it since.
        const std::size_t from = band.done.load(std::memory_order_acquire);
        if (from >= kept && band.erased.load(std::memory_order_acquire)) {
          band.held.store(false, std::memory_order_release);
          continue;
        }
        // Other bands may be waiting too: another thread may take the next.
        record_.WakeOne();
        Dc& dc = *band.dc;
        if (!band.erased.load(std::memory_order_relaxed)) {
          LogBrush previous = dc.SelectBrush(GetStockBrush(WHITE_BRUSH));
          dc.PatBlt(page_.left, page_.top, page_.right - page_.left, page_.bottom - page_.top, PATCOPY);
          dc.SelectBrush(previous);
        }
        const std::size_t now = dc.Replay(record_, band.top, band.bottom, from, kept);
        // The painter ends here: the band may go on in another thread.
        dc.Flush();
        band.erased.store(true, std::memory_order_release);
        band.done.store(now, std::memory_order_release);
        band.held.store(false, std::memory_order_release);
        set = true;
        // What every band has set from may go.
        std::size_t all = now;
        for (int o = 0; o < count_; ++o) all = std::min(all, bands_[static_cast<std::size_t>(o)].done.load(std::memory_order_acquire));
        record_.Made(all);
      }
      if (set) continue;
      if (finished) return;
      record_.WaitForMore(awaited);
    }
  }

 private:
  // The calls a band is set from at a time while the record is being made.
  static constexpr std::size_t kBatch = 1024;
  DrawingRecord& record_;
  Rect16 page_;
  std::unique_ptr<RecordBand[]> bands_;
  int count_ = 0;
};

// The whole diagram drawn in bands of rows by every thread of the crew.
// The calling thread lays the drawing out: it draws everything in order
// with its context recording the drawing calls (records, where connections
// lie, pictures read and their messages, the callbacks are done as in any
// drawing; no pixel is set). Meanwhile, and then with it, the crew's
// threads set the bands, each clipped to its rows, from the calls recorded
// so far. A call clipped to a band sets there exactly what it sets
// unclipped, so the page is pixel for pixel the page one thread draws.
// `bands` is how many bands a drawing laid out beforehand would take (one
// per processor); bands set from the record while it is made are more, so
// that the threads share them out evenly as they come free. A drawing that
// could not be recorded whole is drawn again, element by element, by each
// of `bands` bands. Returns the connection drawn last.
Handle DrawWholeInBands(const DrawContext& ctx, int bands, const Rect16& page) {
  Dc& dc = ctx.dc;
  const QImage& image = *dc.Image();
  const int width = image.width(), height = image.height();
  const qsizetype stride = image.bytesPerLine();
  std::vector<LaidOut> laid;
  Handle lastConnection = 0;
  DrawingRecord record;
  const int recordBands =
      drawingBands > 0 ? bands : std::clamp(3 * bands, bands, std::max(1, height / kMinBandRows));
  RecordBands set(dc, record, page, recordBands);
  auto layOut = [&] {
    dc.SaveDC();
    dc.RecordInto(&record);
    for (Handle h : ctx.doc.store.Handles(ChainKind::Shapes))
      if (const ShapeRecord* s = std::as_const(ctx.doc.store).Shape(h)) {
        DrawShape(ctx, *s);
        laid.push_back(
            LaidOut{ChainKind::Shapes, h, InflateRect16(NormalizeRect(s->rect, true), 40 + 8 * 15, 40 + 8 * 15)});
      }
    for (Handle h : ctx.doc.store.Handles(ChainKind::Objects)) {
      if (!std::as_const(ctx.doc.store).Object(h)) continue;
      Rect16 box{};
      DrawObjectAt(ctx, h, &box);
      if (const ObjectRecord* o = std::as_const(ctx.doc.store).Object(h)) {
        const int reach = Reach(ctx, o->style);
        laid.push_back(LaidOut{ChainKind::Objects, h, InflateRect16(NormalizeRect(box, true), reach, reach)});
      }
    }
    for (Handle h : ctx.doc.store.Handles(ChainKind::Connections)) {
      Rect16 box{};
      if (!DrawConnectionAt(ctx, h, &box)) continue;
      lastConnection = h;
      if (const ConnectionRecord* c = std::as_const(ctx.doc.store).Connection(h)) {
        const int reach = Reach(ctx, c->style) + 15 * ctx.Divisor() * (2 + 2 * c->thickness);
        laid.push_back(LaidOut{ChainKind::Connections, h, InflateRect16(NormalizeRect(box, true), reach, reach)});
      }
    }
    Rect16 pageText{};
    if (DrawPageText(ctx, pageText) && ctx.WritesRecords()) ctx.doc.PageDef.textRect = pageText;
    dc.RecordInto(nullptr);
    dc.RestoreDC(-1);
  };
  Workers().ForEachBeside(
      Workers().Count(), [&](int) { set.Set(); },
      [&] {
        layOut();
        set.Set();
      });
  if (record.Complete()) return lastConnection;

  // A drawing that could not be recorded whole is drawn again by each band.
  const std::vector<int> edges = BandEdges(dc, laid, bands, height);
  uchar* const pixels = dc.SharePixels();
  PicturesAsRead asRead(ctx.res);
  Workers().ForEach(bands, [&](int b) {
    const int top = edges[static_cast<std::size_t>(b)], bottom = edges[static_cast<std::size_t>(b) + 1];
    QImage rows(pixels, width, height, stride, QImage::Format_RGB32);
    Dc band(&rows);
    band.CopyStateFrom(dc);
    band.IntersectDeviceClipRect(0, top, width, bottom);
    DrawContext drawing = ctx.SameViewOn(band);
    drawing.pixelsOnly = true;
    // The band's rows in twips, for the records that reach them.
    const Point a = band.ImageToLP(Point{0, top}), c = band.ImageToLP(Point{width, bottom});
    const Rect16 rowsBox{ClampI16(std::min(a.x, c.x) - 30), ClampI16(std::max(a.y, c.y) + 30),
                         ClampI16(std::max(a.x, c.x) + 30), ClampI16(std::min(a.y, c.y) - 30)};
    auto reaches = [&](const Rect16& r) {
      return !(r.right < rowsBox.left || r.left > rowsBox.right || r.top < rowsBox.bottom || r.bottom > rowsBox.top);
    };
    LogBrush previousBrush = band.SelectBrush(GetStockBrush(WHITE_BRUSH));
    band.PatBlt(page.left, page.top, page.right - page.left, page.bottom - page.top, PATCOPY);
    band.SelectBrush(previousBrush);
    for (const LaidOut& e : laid) {
      if (!reaches(e.box)) continue;
      switch (e.kind) {
        case ChainKind::Shapes:
          if (const ShapeRecord* s = std::as_const(ctx.doc.store).Shape(e.handle)) DrawShape(drawing, *s);
          break;
        case ChainKind::Objects: DrawObjectAt(drawing, e.handle); break;
        case ChainKind::Connections: DrawConnectionAt(drawing, e.handle); break;
      }
    }
    Rect16 text{};
    DrawPageText(drawing, text);
    band.Flush();
  });
  return lastConnection;
}

}  // namespace

void RedrawDiagram(const DrawContext& ctx, int whole, std::vector<Rect16>* drawnAreas) {
  Dc& dc = ctx.dc;
  // Each picture file is read (or found unchanged) once per redraw.
  PictureDrawing pictures(ctx.res);
  const bool onPage = ctx.purpose == DrawPurpose::Page;
  if (drawnAreas) drawnAreas->clear();

  // The overlap tests are made in device pixels of the drawing (at the
  // page's zoom, without its scrolling: a canvas scrolled by whole pixels
  // meets the same records); rcUpdate then holds canvas pixels.
  DrawContext tested = ctx;
  tested.canvasZoom = ctx.zoom;
  tested.canvasScroll = Point{};

  // The parts of the update area an editing step gave, when they still
  // belong to it: only the areas they name are drawn again. A drawing that
  // shows a history step goes by parts also where they cover most of the
  // area, so that its pixels are kept for the undo and redo.
  const bool showsStep = (ctx.state.pixelMemo && ctx.state.pixelMemo->showingStep) || ctx.doc.history.InStep();
  if (whole != 1 && onPage && ctx.state.sel.updateParts.For(ctx.state.sel.rcUpdate) &&
      (showsStep || WorthParts(ctx.state.sel, ctx.state.connDraw.onPage, ctx.state.sel.updateParts))) {
    const UpdateParts parts = std::move(ctx.state.sel.updateParts);
    ctx.state.sel.updateParts.Clear();
    std::unique_ptr<Dc> canvas = tested.CanvasUnits();
    const Rect16 u = InflateRect16(ctx.state.sel.rcUpdate, 72, 72);
    const Rect16 device = NormalizeRect(canvas->LPtoDP(u), false);
    ctx.state.sel.rcUpdate = NormalizeRect(ctx.CanvasUnits()->LPtoDP(u), false);
    // The object and the connection a redraw of the whole area would have
    // drawn last, looked for only when the pixels put back do not bring
    // them.
    const int slack = TwoPixels(ctx.zoom);
    const Rect16 near = NormalizeRect(InflateRect16(u, slack, slack), true);
    auto findLast = [&] {
      auto meets = [&](const Rect16& r) {
        const Rect16 t = NormalizeRect(r, true);
        if (t.right < near.left || t.left > near.right || t.top < near.bottom || t.bottom > near.top) return false;
        return RectsIntersect(NormalizeRect(canvas->LPtoDP(r), false), device);
      };
      LastDrawn last;
      const std::vector<Handle> objects = ctx.doc.store.Handles(ChainKind::Objects);
      for (auto h = objects.rbegin(); h != objects.rend() && !last.object; ++h)
        if (const ObjectRecord* o = std::as_const(ctx.doc.store).Object(*h); o && meets(o->extentRect)) last.object = *h;
      const std::vector<Handle> connections = ctx.doc.store.Handles(ChainKind::Connections);
      for (auto h = connections.rbegin(); h != connections.rend() && !last.connection; ++h) {
        const ConnectionRecord* c = std::as_const(ctx.doc.store).Connection(*h);
        if (c && std::as_const(ctx.doc.store).Object(c->fromObject) && std::as_const(ctx.doc.store).Object(c->toObject) &&
            meets(c->drawnBox))
          last.connection = *h;
      }
      return last;
    };
    const LastDrawn last = RedrawParts(ctx, parts, ctx.state.sel.rcUpdate, findLast, drawnAreas);
    canvas.reset();
    if (const ObjectRecord* o = std::as_const(ctx.doc.store).Object(last.object))
      std::memcpy(ctx.state.sel.szCurrentBitmap, o->pictureFile, sizeof o->pictureFile);
    return;
  }
  if (onPage) ctx.state.sel.updateParts.Clear();
  if (whole == 1 && onPage) ctx.state.connDraw.onPage.Clear();
  // The first whole drawing into a context (a page bitmap just made after
  // an open, an export, a printout) has its texts made ready first, on
  // every processor, font by font.
  if (whole == 1) {
    PagePixelMemo& memo = Memo(ctx.state);
    if (!onPage || memo.preparedPage != &dc) {
      PrepareDiagramTexts(ctx);
      if (onPage) memo.preparedPage = &dc;
    }
  }

  // Only for converting rectangles to device pixels for the overlap test.
  std::unique_ptr<Dc> canvas = tested.CanvasUnits();

  LogBrush previousBrush = dc.SelectBrush(GetStockBrush(WHITE_BRUSH));
  // The update area in twips, widened by two pixels: a record that misses
  // it cannot meet the area in device pixels either, so the exact test
  // below is made only for records near it.
  Rect16 near{}, device{};
  // A whole drawing shared out in bands: each band erases its own rows.
  const int bands = whole == 1 ? BandsFor(dc) : 1;
  if (whole == 1) {
    int k = ctx.HalfView() ? 2 : 1;
    if (bands == 1) dc.PatBlt(0, 0, ctx.doc.PageDef.width * k * 1440, ctx.doc.PageDef.height * k * -1440, PATCOPY);
    if (drawnAreas)
      drawnAreas->push_back(ClampedRect(0, 0, std::int64_t(ctx.doc.PageDef.width) * k * 1440,
                                        std::int64_t(ctx.doc.PageDef.height) * k * -1440));
  } else {
    Rect16& u = ctx.state.sel.rcUpdate;
    u = InflateRect16(u, 72, 72);
    dc.PatBlt(u.left, u.top, u.right - u.left, u.bottom - u.top, PATCOPY);
    if (drawnAreas) drawnAreas->push_back(NormalizeRect(u, true));
    const int slack = TwoPixels(ctx.zoom);
    near = NormalizeRect(InflateRect16(u, slack, slack), true);
    device = NormalizeRect(canvas->LPtoDP(u), false);
    u = NormalizeRect(ctx.CanvasUnits()->LPtoDP(u), false);
  }
  dc.SelectBrush(previousBrush);
  if (whole == 1) {
    if (bands > 1) {
      const int k = ctx.HalfView() ? 2 : 1;
      const Handle lastConnection =
          DrawWholeInBands(ctx, bands, Rect16{0, 0, ClampI16(std::int64_t(ctx.doc.PageDef.width) * k * 1440),
                                              ClampI16(std::int64_t(ctx.doc.PageDef.height) * k * -1440)});
      AfterDrawing(ctx, lastConnection);
      return;
    }
  }
  auto visible = [&](const Rect16& r) {
    if (whole == 1) return true;
    const Rect16 t = NormalizeRect(r, true);
    if (t.right < near.left || t.left > near.right || t.top < near.bottom || t.bottom > near.top) return false;
    return RectsIntersect(NormalizeRect(canvas->LPtoDP(r), false), device);
  };

  for (Handle h : ctx.doc.store.Handles(ChainKind::Shapes)) {
    const ShapeRecord* s = std::as_const(ctx.doc.store).Shape(h);
    if (s && visible(s->rect)) DrawShape(ctx, *s);
  }

  for (Handle h : ctx.doc.store.Handles(ChainKind::Objects)) {
    const ObjectRecord* seen = std::as_const(ctx.doc.store).Object(h);
    if (seen && visible(seen->extentRect)) DrawObjectAt(ctx, h);
  }

  Handle lastConnection = 0;
  for (Handle h : ctx.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = std::as_const(ctx.doc.store).Connection(h);
    if (c && visible(c->drawnBox) && DrawConnectionAt(ctx, h)) lastConnection = h;
  }
  canvas.reset();

  Rect16 pageText{};
  if (DrawPageText(ctx, pageText) && ctx.WritesRecords()) ctx.doc.PageDef.textRect = pageText;
  AfterDrawing(ctx, lastConnection);
}

void DrawDiagramArea(const DrawContext& ctx, const Rect16& area) {
  DrawDiagramPieces(ctx, {NormalizeRect(ctx.dc.LPtoDP(area), false)});
}

namespace {

// An element that meets some of the pieces of a drawing by pieces: which
// it is, the pieces it meets (`first` to `last` in the list of them) and
// where its pixels there may lie (twips, y up: its boxes that meet them,
// grown by how far a drawing reaches past its box).
struct MeetingElement {
  ChainKind kind;
  Handle handle;
  std::size_t first, last;
  Rect16 reach;
};

// The elements that meet `pieces` (device rectangles of ctx.dc), in the
// order of a whole redraw, each with the pieces it meets (into `met`), and
// the pieces in twips (a pixel wider, for the tests only). Records are
// tested in twips against the pieces grown by four pixels of the 96-dpi
// page, where their boxes were laid out. With `readPictures` the pictures
// the drawing of each draws are read on the way, as that drawing reads
// them.
std::vector<MeetingElement> ElementsMeeting(const DrawContext& ctx, const std::vector<Rect16>& pieces,
                                            std::vector<Rect16>* areas, std::vector<int>* met, bool readPictures) {
  Dc& dc = ctx.dc;
  for (const Rect16& p : pieces) {
    const Rect16 wider{ClampI16(p.left - 1), ClampI16(p.top - 1), ClampI16(p.right + 1), ClampI16(p.bottom + 1)};
    areas->push_back(NormalizeRect(dc.DPtoLP(wider), true));
  }
  const int slack = 2 * TwoPixels(100);
  AreaIndex index(*areas, slack);
  std::vector<MeetingElement> elements;
  auto meet = [&](int i) { met->push_back(i); };
  // The boxes of the element under test that meet a piece.
  Rect16 reach{};
  auto test = [&](const Rect16& r) {
    const std::size_t before = met->size();
    index.ForEachMeeting(r, meet);
    if (met->size() != before) reach = UnionRect(reach, NormalizeRect(r, true));
  };
  // The pieces found for the element last tested, in order, each once:
  // false when it meets none. Its pixels lie within its boxes that meet
  // them grown by `margin`.
  auto take = [&](ChainKind kind, Handle h, std::size_t first, int margin) {
    const Rect16 grown = InflateRect16(reach, margin, margin);
    reach = Rect16{};
    if (met->size() == first) return false;
    std::sort(met->begin() + static_cast<std::ptrdiff_t>(first), met->end());
    met->erase(std::unique(met->begin() + static_cast<std::ptrdiff_t>(first), met->end()), met->end());
    elements.push_back(MeetingElement{kind, h, first, met->size(), grown});
    return true;
  };
  for (Handle h : ctx.doc.store.Handles(ChainKind::Shapes))
    if (const ShapeRecord* s = std::as_const(ctx.doc.store).Shape(h)) {
      const std::size_t first = met->size();
      test(InflateRect16(s->rect, 40, 40));
      take(ChainKind::Shapes, h, first, 8 * 15);
    }
  for (Handle h : ctx.doc.store.Handles(ChainKind::Objects))
    if (const ObjectRecord* o = std::as_const(ctx.doc.store).Object(h)) {
      const std::size_t first = met->size();
      test(o->extentRect);
      if (take(ChainKind::Objects, h, first, Reach(ctx, o->style)) && readPictures) ReadObjectPicture(ctx, *o);
    }
  // The connector pictures tried already (a picture is read, or its message
  // shown, once per drawing).
  std::vector<std::string> tried;
  auto triedAlready = [&](const ConnectorEntry& e) {
    const std::string name = FieldText(e.bitmapFile);
    return FieldText(e.name) == "None" || std::find(tried.begin(), tried.end(), name) != tried.end();
  };
  for (Handle h : ctx.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = std::as_const(ctx.doc.store).Connection(h);
    if (!c) continue;
    const std::size_t first = met->size();
    // Where it lies on the page; its box when that is not known.
    if (const DrawnConnection* onPage = ctx.state.connDraw.onPage.Find(h))
      for (const Rect16& r : onPage->rects) test(r);
    else
      test(c->drawnBox);
    if (!take(ChainKind::Connections, h, first, Reach(ctx, c->style) + 15 * ctx.Divisor() * (2 + 2 * c->thickness)))
      continue;
    if (!readPictures || (triedAlready(c->fromConnector) && triedAlready(c->toConnector))) continue;
    const ObjectRecord* from = std::as_const(ctx.doc.store).Object(c->fromObject);
    const ObjectRecord* to = std::as_const(ctx.doc.store).Object(c->toObject);
    if (!from || !to) continue;
    ReadConnectionPictures(ctx, h, *from, *to);
    tried.push_back(FieldText(c->fromConnector.bitmapFile));
    tried.push_back(FieldText(c->toConnector.bitmapFile));
  }
  return elements;
}

// The pixels of a drawing by pieces within `tile` (device units of the
// pieces): each piece there erased, then each element that reaches it and
// meets a piece drawn, in order, clipped to the pieces it meets there, then
// the page text.
void DrawPiecesInTile(const DrawContext& ctx, const std::vector<Rect16>& pieces, const std::vector<Rect16>& areas,
                      const std::vector<MeetingElement>& elements, const std::vector<int>& met, const Rect16& tile) {
  Dc& dc = ctx.dc;
  std::vector<Rect16> region;
  auto add = [&](const Rect16& p) {
    const Rect16 r{std::max(p.left, tile.left), std::max(p.top, tile.top), std::min(p.right, tile.right),
                   std::min(p.bottom, tile.bottom)};
    if (r.left < r.right && r.top < r.bottom) region.push_back(r);
  };
  auto inRegion = [&](auto draw) {
    if (region.empty()) return;
    dc.SaveDC();
    dc.IntersectClipRects(region);
    draw();
    dc.RestoreDC(-1);
  };
  // Each piece erased.
  region.clear();
  for (const Rect16& p : pieces) add(p);
  const std::vector<Rect16> all = region;
  LogBrush previousBrush = dc.SelectBrush(GetStockBrush(WHITE_BRUSH));
  inRegion([&] {
    for (const Rect16& a : areas) dc.PatBlt(a.left, a.top, a.right - a.left, a.bottom - a.top, PATCOPY);
  });
  dc.SelectBrush(previousBrush);
  for (const MeetingElement& e : elements) {
    // Nothing of it reaches the tile.
    const Rect16 d = NormalizeRect(dc.LPtoDP(e.reach), false);
    if (d.right < tile.left || d.left >= tile.right || d.bottom < tile.top || d.top >= tile.bottom) continue;
    region.clear();
    for (std::size_t i = e.first; i < e.last; ++i) add(pieces[static_cast<std::size_t>(met[i])]);
    // A connection is drawn where it meets those pieces: the box of their
    // areas here (twips, a pixel wider, as the pieces' areas are).
    Rect16 box{};
    if (e.kind == ChainKind::Connections)
      for (const Rect16& r : region) {
        const Rect16 wider{ClampI16(r.left - 1), ClampI16(r.top - 1), ClampI16(r.right + 1), ClampI16(r.bottom + 1)};
        box = UnionRect(box, NormalizeRect(dc.DPtoLP(wider), true));
      }
    inRegion([&] {
      switch (e.kind) {
        case ChainKind::Shapes:
          if (const ShapeRecord* s = std::as_const(ctx.doc.store).Shape(e.handle)) DrawShape(ctx, *s);
          break;
        case ChainKind::Objects: DrawObjectAt(ctx, e.handle); break;
        // Only its parts that meet the pieces it meets, as a redraw of the
        // page by parts draws it (the clip keeps it to them, so the pixels
        // are those of the whole connection).
        case ChainKind::Connections: DrawConnectionWithin(ctx, e.handle, box); break;
      }
    });
  }
  region = all;
  inRegion([&] {
    Rect16 pageText{};
    DrawPageText(ctx, pageText);
  });
}

// The fewest device units of the pieces a tile of a drawing by pieces is
// wide and high, and the elements it is given to draw, about, at least.
constexpr int kMinPieceTile = 16;
constexpr std::size_t kElementsPerTile = 150;

// Where `parts` parts of [lo, hi) begin (and the last ends) along one axis,
// each holding about as much of `weight` (per unit from lo, summed up to
// each unit), each at least kMinPieceTile units.
std::vector<int> TileEdges(const std::vector<std::int64_t>& sum, int lo, int hi, int parts) {
  std::vector<int> edges{lo};
  const std::int64_t total = sum.back();
  for (int k = 1; k < parts; ++k) {
    const std::int64_t goal = total * k / parts;
    int r = lo + static_cast<int>(std::lower_bound(sum.begin(), sum.end(), goal) - sum.begin());
    r = std::clamp(r, edges.back() + kMinPieceTile, hi - (parts - k) * kMinPieceTile);
    edges.push_back(r);
  }
  edges.push_back(hi);
  return edges;
}

// About `count` tiles over `pieces` (device units of ctx.dc), each with
// about as many of `elements` to draw: a grid over the box of the pieces
// whose columns and rows are cut where the elements (by the middles of the
// boxes their pixels may reach) are shared out evenly.
std::vector<Rect16> PieceTiles(const Dc& dc, const std::vector<Rect16>& pieces,
                               const std::vector<MeetingElement>& elements, int count) {
  Rect16 box = pieces.front();
  for (const Rect16& p : pieces)
    box = Rect16{std::min(box.left, p.left), std::min(box.top, p.top), std::max(box.right, p.right),
                 std::max(box.bottom, p.bottom)};
  const int w = box.right - box.left, h = box.bottom - box.top;
  int cols = std::clamp(static_cast<int>(std::lround(std::sqrt(double(count) * w / std::max(h, 1)))), 1, count);
  int rows = std::max(1, count / cols);
  cols = std::clamp(cols, 1, std::max(1, w / kMinPieceTile));
  rows = std::clamp(rows, 1, std::max(1, h / kMinPieceTile));
  // The elements up to each column and row.
  std::vector<std::int64_t> across(static_cast<std::size_t>(w) + 1, 0), down(static_cast<std::size_t>(h) + 1, 0);
  for (const MeetingElement& e : elements) {
    const Rect16 d = NormalizeRect(dc.LPtoDP(e.reach), false);
    const int x = std::clamp((d.left + d.right) / 2, int(box.left), int(box.right));
    const int y = std::clamp((d.top + d.bottom) / 2, int(box.top), int(box.bottom));
    ++across[static_cast<std::size_t>(x - box.left)];
    ++down[static_cast<std::size_t>(y - box.top)];
  }
  for (std::vector<std::int64_t>* v : {&across, &down}) {
    std::int64_t total = 0;
    for (std::int64_t& x : *v) {
      total += x;
      x = total;
    }
  }
  const std::vector<int> xs = TileEdges(across, box.left, box.right, cols);
  const std::vector<int> ys = TileEdges(down, box.top, box.bottom, rows);
  std::vector<Rect16> tiles;
  for (std::size_t r = 0; r + 1 < ys.size(); ++r)
    for (std::size_t c = 0; c + 1 < xs.size(); ++c)
      tiles.push_back(Rect16{static_cast<i16>(xs[c]), static_cast<i16>(ys[r]), static_cast<i16>(xs[c + 1]),
                             static_cast<i16>(ys[r + 1])});
  return tiles;
}

}  // namespace

void DrawDiagramPieces(const DrawContext& ctx, const std::vector<Rect16>& pieces, bool inBands) {
  Dc& dc = ctx.dc;
  if (pieces.empty()) return;
  PictureDrawing pictures(ctx.res);
  const int bands = inBands ? BandsFor(dc) : 1;
  std::vector<Rect16> areas;
  std::vector<int> met;
  const std::vector<MeetingElement> elements = ElementsMeeting(ctx, pieces, &areas, &met, bands > 1);
  const Rect16 everywhere{-32768, -32768, 32767, 32767};
  // A tile has about kElementsPerTile elements to draw at least: fewer are
  // drawn sooner by one thread than handed out (unless the tiles are set).
  const int count =
      drawingBands > 0 ? bands : std::min(bands, static_cast<int>(elements.size() / kElementsPerTile));
  const std::vector<Rect16> tiles =
      count > 1 ? PieceTiles(dc, pieces, elements, count) : std::vector<Rect16>{everywhere};
  if (tiles.size() <= 1) {
    DrawPiecesInTile(ctx, pieces, areas, elements, met, everywhere);
    return;
  }
  // Shared out in tiles, each drawn by a thread with a context of its own
  // over the same pixels that sets pixels only and finds the pictures read
  // above, each drawing clipped to the pieces within its tile. A call
  // clipped so sets there exactly what it sets unclipped, and each pixel
  // sees the elements that meet its piece, in order, so the pixels are
  // those one thread draws.
  const QImage& image = *dc.Image();
  const int width = image.width(), height = image.height();
  const qsizetype stride = image.bytesPerLine();
  uchar* const pixels = dc.SharePixels();
  PicturesAsRead asRead(ctx.res);
  Workers().ForEach(static_cast<int>(tiles.size()), [&](int t) {
    QImage rows(pixels, width, height, stride, QImage::Format_RGB32);
    Dc tile(&rows);
    tile.CopyStateFrom(dc);
    DrawContext drawing = ctx.SameViewOn(tile);
    drawing.pixelsOnly = true;
    DrawPiecesInTile(drawing, pieces, areas, elements, met, tiles[static_cast<std::size_t>(t)]);
    tile.Flush();
  });
}

void RedrawDiagram(CanvasContext& cx, Dc& dc, int whole) {
  const DrawContext ctx = ContextOfView(cx, dc);
  if (ctx.purpose != DrawPurpose::Page) {
    RedrawDiagram(ctx, whole);
    return;
  }
  cx.Window().WaitCursor(true);
  std::vector<Rect16> areas;
  RedrawDiagram(PageDrawing(cx), whole, &areas);
  ShowPageAreas(cx, areas);
  cx.Window().WaitCursor(false);
}

DrawContext PageDrawing(CanvasContext& cx) {
  Dc& dc = cx.page->dc();
  DrawContext ctx = ContextOfView(cx, dc);
  MapPage(dc, ctx.dpi, ctx.zoom);
  return ctx;
}

void ShowPageAreas(CanvasContext& cx, const std::vector<Rect16>& areas) {
  cx.Port().PageAreasDrawn(areas);
  cx.Port().UpdateCanvas();
}

void RedrawPage(CanvasContext& cx, bool whole) {
  if (!cx.page) return;
  cx.Window().WaitCursor(true);
  std::vector<Rect16> areas;
  RedrawDiagram(PageDrawing(cx), whole ? 1 : 0, &areas);
  ShowPageAreas(cx, areas);
  cx.Window().WaitCursor(false);
}

void RedrawWholePage(CanvasContext& cx) { RedrawPage(cx, true); }

void RedrawStep(CanvasContext& cx, std::uint64_t step, bool after) {
  PagePixelMemo& memo = Memo(cx.drawing);
  memo.showingStep = step;
  memo.showingAfter = after;
  RedrawPage(cx, false);
  memo.showingStep = 0;
}

void SetDrawingBands(int bands) { drawingBands = std::max(0, bands); }

std::size_t KeptPixelRestores(const CanvasContext& cx) { return cx.pixelMemo ? cx.pixelMemo->restores : 0; }

DrawingRehearsal::DrawingRehearsal(CanvasContext& scratch, std::shared_ptr<void> keep)
    : keep_(std::move(keep)), cx_(scratch) {
  if (!cx_.page) return;
  objects_ = cx_.doc.store.Handles(ChainKind::Objects);
  connections_ = cx_.doc.store.Handles(ChainKind::Connections);
}

DrawingRehearsal::~DrawingRehearsal() = default;

bool DrawingRehearsal::Step(std::chrono::steady_clock::time_point deadline) {
  // One pass: a text keeps the mask it is first drawn with.
  constexpr int kPasses = 1;
  const std::size_t total = objects_.size() + connections_.size();
  if (pass_ >= kPasses || total == 0) return false;
  // Shapes have neither fonts nor pictures: only objects and connections
  // (with their captions) are drawn, in the order of a redraw, for routes
  // start from the objects' extents that drawing them sets.
  PictureDrawing pictures(cx_.res);
  const DrawContext ctx = PageDrawing(cx_);
  do {
    // Each pass keeps where the connections lie afresh, as a redraw does.
    if (next_ == 0) cx_.connDraw.onPage.Clear();
    if (next_ < objects_.size())
      DrawObjectAt(ctx, objects_[next_]);
    else
      DrawConnectionAt(ctx, connections_[next_ - objects_.size()]);
    if (++next_ == total) {
      Rect16 pageText{};
      DrawPageText(ctx, pageText);
      next_ = 0;
      if (++pass_ == kPasses) return false;
    }
  } while (std::chrono::steady_clock::now() < deadline);
  return true;
}

}  // namespace orv
