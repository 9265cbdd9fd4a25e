// DrawConnection: orders the two ends, widens their rectangles by the
// connector pictures, plans the route and draws it with its pen, corners and
// end pictures, and leaves the covered area in workBox and drawnBox.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "connections/connection.h"
#include "connections/connectiondraw.h"
#include "connections/route.h"
#include "diagram/rects.h"
#include "editor/editor.h"
#include "editor/messages.h"
#include "objects/bitmapfile.h"

namespace orv {
namespace {

constexpr int kMessageCannotDraw = 5150;

bool IsNone(const ConnectorEntry& e) { return FieldText(e.name) == "None"; }

// The routing rectangle widening of one end: the connector's size in twips.
void ConnectorWidening(const DrawContext& ctx, const ConnectorEntry& e, int divisor, std::int32_t* dx,
                       std::int32_t* dy) {
  const Point p = ctx.PixelsToTwips(e.width / divisor, e.height / divisor);
  *dx = p.x;
  *dy = p.y < 0 ? -p.y : p.y;
}

bool Meets(const Rect16& a, const Rect16& b) {
  return !(a.right < b.left || a.left > b.right || a.top < b.bottom || a.bottom > b.top);
}

// A rectangle (y up) around the points from a to b, grown by `margin`.
Rect16 Around(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, int margin) {
  return ClampedRect(std::min(x0, x1) - margin, std::max(y0, y1) + margin, std::max(x0, x1) + margin,
                     std::min(y0, y1) - margin);
}

// The route's lines: each stretch from its vertex (or corner) to the next,
// each rounded corner as its quarter circle. With `within`, only the
// stretches and corners whose rectangle (grown by `margin`) meets it; each
// stretch is a line of its own, so the pixels are the same either way.
void DrawRoute(Dc& dc, const RoutePlan& plan, const Rect16* within = nullptr, int margin = 0) {
  auto line = [&](const RoutePoint& a, const RoutePoint& b) {
    if (within && !Meets(Around(a.x, a.y, b.x, b.y, margin), *within)) return;
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
  };
  const RoutePoint& p0 = plan.First();
  const RoutePoint& pn = plan.Last();
  RoutePoint from = p0;
  if (!plan.direct) {
    for (int k = 0; k < plan.cornerCount; ++k) {
      const RouteCorner& c = plan.corners[k];
      line(from, c.before);
      if (c.radius > 0 && (!within || Meets(Around(c.before.x, c.before.y, c.after.x, c.after.y, margin), *within))) {
        const int l = c.centre.x - c.radius, t = c.centre.y + c.radius;
        const int r = c.centre.x + c.radius, b = c.centre.y - c.radius;
        // The quarter circle bulging toward the vertex, whichever way it turns.
        if (c.counterClockwise)
          dc.Arc(l, t, r, b, c.before.x, c.before.y, c.after.x, c.after.y);
        else
          dc.Arc(l, t, r, b, c.after.x, c.after.y, c.before.x, c.before.y);
      }
      from = c.after;
    }
  }
  line(from, pn);
}

// The rectangles a route's lines cover, grown by `margin`: one per
// straight stretch between vertices (a slanting one cut into pieces of at
// most a sixth of an inch each way, so that its rectangles hug the line)
// and one per rounded corner.
void RouteParts(const RoutePlan& plan, int margin, std::vector<Rect16>* parts) {
  auto stretch = [&](const RoutePoint& a, const RoutePoint& b) {
    const std::int64_t dx = std::int64_t(b.x) - a.x, dy = std::int64_t(b.y) - a.y;
    const int pieces =
        (dx == 0 || dy == 0) ? 1 : int(std::min<std::int64_t>(256, std::max(std::abs(dx), std::abs(dy)) / 240 + 1));
    for (int k = 0; k < pieces; ++k)
      parts->push_back(Around(a.x + dx * k / pieces, a.y + dy * k / pieces, a.x + dx * (k + 1) / pieces,
                              a.y + dy * (k + 1) / pieces, margin));
  };
  if (plan.direct) {
    stretch(plan.First(), plan.Last());
    return;
  }
  for (int i = 0; i + 1 < plan.count; ++i) stretch(plan.p[i], plan.p[i + 1]);
  for (int k = 0; k < plan.cornerCount; ++k) {
    const RouteCorner& c = plan.corners[k];
    if (c.radius > 0) parts->push_back(Around(c.before.x, c.before.y, c.after.x, c.after.y, margin));
  }
}

// The margin of a route's rectangles: the pen's width and two pixels.
int RouteMargin(const DrawContext& ctx) { return std::abs(ctx.PixelsToTwips(2, 0).x) + ctx.dc.CurrentPen().width; }

// The route of a connection between its two objects as it is drawn on
// `dc`, with the pen selected (the caller puts the previous one back).
RoutePlan PlanConnection(const DrawContext& ctx, const ConnectionRecord& record, const ObjectRecord& fromObject,
                         const ObjectRecord& toObject, int divisor, LogPen* previousPen) {
  // The higher object is the first end; the record's from-settings apply to
  // it whichever object it is.
  Rect16 first = fromObject.pictureRect, second = toObject.pictureRect;
  if (EndsExchanged(first, second)) std::swap(first, second);

  RouteInput in;
  in.first = first;
  in.second = second;
  in.routing = record.routing;
  in.fromPoint = record.fromPoint;
  in.fromEdge = record.fromEdge;
  in.toPoint = record.toPoint;
  in.toEdge = record.toEdge;
  in.rounding = record.rounding;
  in.direct = record.direct;
  in.divisor = divisor;

  *previousPen = ctx.dc.SelectPen(CreateConnectionPen(record, ctx.connectionPreview));

  ConnectorWidening(ctx, record.fromConnector, divisor, &in.fromDx, &in.fromDy);
  ConnectorWidening(ctx, record.toConnector, divisor, &in.toDx, &in.toDy);
  in.extension = ExtensionDistance(ctx.PixelsToTwips(record.extend, 0).x, divisor);

  RoutePlan plan;
  PlanRoute(in, plan);
  return plan;
}

}  // namespace

LogPen CreateConnectionPen(const ConnectionRecord& c, bool preview) {
  int style;
  switch (c.lineStyle) {
    case 0: style = PS_SOLID; break;
    case 1: style = PS_DOT; break;
    case 2: style = PS_DASH; break;
    case 3: style = PS_DASHDOT; break;
    default: style = PS_DASHDOTDOT; break;
  }
  int width;
  switch (c.thickness) {
    case 0: width = 1; break;
    case 1: width = 30; break;
    default: width = 60; break;
  }
  ColorRef color;
  switch (c.color) {
    case 0: color = Rgb(0, 0, 0); break;
    case 1: color = Rgb(255, 0, 0); break;
    case 2: color = Rgb(0, 0, 255); break;
    case 3: color = Rgb(0, 255, 0); break;
    default: color = Rgb(200, 200, 200); break;
  }
  if (preview) color = Rgb(100, 0, 255);
  return CreatePen(style, width, color);
}

QImage RotateBitmap(const QImage& bitmap, int keepWidth, int keepHeight) {
  if (bitmap.isNull()) return QImage();
  const QImage src = bitmap.format() == QImage::Format_RGB32
                         ? bitmap
                         : bitmap.convertToFormat(QImage::Format_RGB32);
  const int wb = src.width(), hb = src.height();
  const int outW = std::min(hb, std::max(keepWidth, 0));
  const int outH = std::min(wb, std::max(keepHeight, 0));
  QImage out(outW, outH, QImage::Format_RGB32);
  if (out.isNull() || outW == 0 || outH == 0) return QImage();
  // New pixel (j, wb - 1 - i) takes source pixel (i, j): the source's top
  // row becomes the left column, its right end at the top.
  for (int v = 0; v < outH; ++v) {
    const int i = wb - 1 - v;
    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(v));
    for (int j = 0; j < outW; ++j) row[j] = reinterpret_cast<const QRgb*>(src.constScanLine(j))[i];
  }
  return out;
}

bool DrawConnectorPicture(const DrawContext& ctx, Point at, int side, const QImage& bitmap, int width,
                          int height, Rect16* box, const Rect16* within, std::string_view name) {
  Dc& dc = ctx.dc;
  // A picture of no size draws nothing and claims nothing.
  if (bitmap.isNull() || width <= 0 || height <= 0) return false;
  const int divisor = ctx.Divisor();
  int W = width, H = height;
  Point size = ctx.PixelsToTwips(W, H);
  int mx = 1, my = 1;
  QImage turned;
  const QImage* picture = &bitmap;
  if (side == 0) my = -1;
  const bool turn = side == 2 || side == 3;
  if (turn) {
    std::swap(W, H);
    size = ctx.PixelsToTwips(W, H);
    if (side == 3) mx = -1;
  }
  const int w = size.x, h = size.y;
  Point origin = turn ? Point{at.x, at.y - h / 2} : Point{at.x - w / 2, at.y};
  const Rect16 around = ClampedRect(std::int64_t(origin.x) - w, std::int64_t(origin.y) - h,
                                    std::int64_t(origin.x) + w, std::int64_t(origin.y) + h);
  // Away from `within` nothing is drawn (nor turned): what it claims is
  // the caller's to drop.
  if (within && !Meets(NormalizeRect(around, true), *within)) {
    *box = around;
    return true;
  }
  if (turn) {
    // The turned picture is kept with the picture, as the picture is.
    const int keepW = W * divisor, keepH = H * divisor;
    turned = DerivedPicture(ctx.res, bitmap, std::uint64_t(std::uint32_t(keepW)) << 32 | std::uint32_t(keepH),
                            [&] { return RotateBitmap(bitmap, keepW, keepH); });
    if (turned.isNull()) return false;
    picture = &turned;
  }
  *box = around;

  // Finer than the screen, the picture's SVG twin: the whole file drawn at
  // the scale its declared part covers on the device (turned like the
  // bitmap), and that part of it taken.
  int sw = W * divisor, sh = H * divisor;
  QImage twin;
  if (!name.empty() && ctx.DeviceDpi() > kScreenDpi) {
    // On an image at the pixels it covers; in a document at a fixed scale
    // of its declared part, drawn once however often it is used.
    const Size px = dc.Image() ? dc.PixelExtent(origin.x, origin.y, w * mx, h * my)
                               : Size{sw * kDocumentTwinScale, sh * kDocumentTwinScale};
    if (px.cx > 0 && px.cy > 0) {
      const double kx = double(px.cx) / sw, ky = double(px.cy) / sh;
      const int tw = static_cast<int>(std::lround(bitmap.width() * (turn ? ky : kx)));
      const int th = static_cast<int>(std::lround(bitmap.height() * (turn ? kx : ky)));
      QImage drawn = ProgramPictureTwin(ctx.res, name, tw, th);
      if (!drawn.isNull() && drawn.width() == tw && drawn.height() == th) {
        if (turn)
          drawn = DerivedPicture(ctx.res, drawn, std::uint64_t(std::uint32_t(px.cx)) << 32 | std::uint32_t(px.cy),
                                 [&] { return RotateBitmap(drawn, px.cx, px.cy); });
        if (!drawn.isNull()) {
          twin = std::move(drawn);
          picture = &twin;
          sw = px.cx;
          sh = px.cy;
        }
      }
    }
  }

  if (!dc.StretchBlt(origin.x, origin.y, w * mx, h * my, *picture, 0, 0, sw, sh, SRCAND)) {
    dc.StretchBlt(origin.x, origin.y, w * mx, h * my, *picture, 0, 0, sw, sh, NOTSRCERASE);
    if (!ctx.pixelsOnly) ShowMessage(ctx.res, kMessageCannotDraw);
  }
  return true;
}

namespace {

// The picture of a connection's end, read. False for "None" and for a
// picture that cannot be read.
bool LoadConnectorPicture(const DrawContext& ctx, const ConnectorEntry& e, QImage* bitmap) {
  if (IsNone(e)) return false;
  int fileWidth = 0, fileHeight = 0;
  return LoadProgramBitmap(ctx.res, FieldText(e.bitmapFile), bitmap, &fileWidth, &fileHeight);
}

}  // namespace

void DrawConnectionEnds(const DrawContext& ctx, ConnectionRecord& c, Point start, int startSide,
                        Point end, int endSide, std::vector<Rect16>* boxes, const Rect16* within) {
  c.workBox = NormalizeRect(c.workBox, true);
  const int divisor = ctx.Divisor();
  auto drawEnd = [&](const ConnectorEntry& e, Point at, int side) {
    QImage bitmap;
    if (!LoadConnectorPicture(ctx, e, &bitmap)) return;
    Rect16 box;
    if (DrawConnectorPicture(ctx, at, side, bitmap, e.width / divisor, e.height / divisor, &box, within,
                             FieldText(e.bitmapFile))) {
      c.workBox = UniteRects(c.workBox, box);
      if (boxes) boxes->push_back(InflateRect16(box, 72, 72));
    }
  };
  drawEnd(c.fromConnector, start, startSide);
  drawEnd(c.toConnector, end, endSide);
}

void OrderConnectionEnds(ObjectRecord& from, ObjectRecord& to) {
  if (EndsExchanged(from.pictureRect, to.pictureRect)) std::swap(from, to);
}

void DrawConnection(const DrawContext& ctx, ConnectionRecord& record, Handle handle, const ObjectRecord& fromObject,
                    const ObjectRecord& toObject) {
  Dc& dc = ctx.dc;
  // Only the page bitmap keeps where each connection lies on it.
  const bool onPage = ctx.KeepsPlaces();
  const int divisor = ctx.Divisor();

  LogPen previousPen;
  const RoutePlan plan = PlanConnection(ctx, record, fromObject, toObject, divisor, &previousPen);
  DrawnConnection* drawn = nullptr;
  if (onPage && handle != 0) {
    drawn = &ctx.state.connDraw.onPage[handle];
    drawn->rects.clear();
    drawn->caption = Rect16{};
  }
  if (plan.kind != RouteKind::None) {
    DrawRoute(dc, plan);
    record.workBox = plan.box;
    DrawConnectionEnds(ctx, record, Point{plan.First().x, plan.First().y}, plan.startSide,
                       Point{plan.Last().x, plan.Last().y}, plan.endSide, drawn ? &drawn->rects : nullptr);
    record.workBox = InflateRect16(record.workBox, 10, 10);
    if (drawn) RouteParts(plan, RouteMargin(ctx), &drawn->rects);
  }
  // With nothing drawn workBox keeps its value: widening it at every drawing
  // would make it grow without end.

  dc.SelectPen(previousPen);

  if (onPage) record.workBox = NormalizeRect(record.workBox, true);
  record.drawnBox = record.workBox;
  if (ctx.state.connDraw.onRouted && !ctx.pixelsOnly)
    ctx.state.connDraw.onRouted(handle, plan.kind == RouteKind::None ? nullptr : &plan);
}

void DrawConnection(const DrawContext& ctx, Handle handle, const ObjectRecord& fromObject,
                    const ObjectRecord& toObject) {
  if (handle == 0) return;
  if (ctx.WritesRecords()) {
    ConnectionRecord* record = ctx.doc.store.Connection(handle);
    if (record) DrawConnection(ctx, *record, handle, fromObject, toObject);
    return;
  }
  const ConnectionRecord* seen = std::as_const(ctx.doc.store).Connection(handle);
  if (!seen) return;
  ConnectionRecord copy = *seen;
  DrawConnection(ctx, copy, handle, fromObject, toObject);
}

void DrawConnectionWithin(const DrawContext& ctx, Handle handle, const ObjectRecord& fromObject,
                          const ObjectRecord& toObject, const Rect16& area) {
  const ConnectionRecord* record = std::as_const(ctx.doc.store).Connection(handle);
  if (!record) return;
  const Rect16 within = NormalizeRect(area, true);
  LogPen previousPen;
  const RoutePlan plan = PlanConnection(ctx, *record, fromObject, toObject, ctx.Divisor(), &previousPen);
  if (plan.kind != RouteKind::None) {
    DrawRoute(ctx.dc, plan, &within, RouteMargin(ctx));
    ConnectionRecord copy = *record;  // the record stays as it is
    DrawConnectionEnds(ctx, copy, Point{plan.First().x, plan.First().y}, plan.startSide,
                       Point{plan.Last().x, plan.Last().y}, plan.endSide, nullptr, &within);
  }
  ctx.dc.SelectPen(previousPen);
}

void ReadConnectionPictures(const DrawContext& ctx, Handle handle, const ObjectRecord& fromObject,
                            const ObjectRecord& toObject) {
  const ConnectionRecord* record = std::as_const(ctx.doc.store).Connection(handle);
  if (!record) return;
  // The ends are drawn (and their pictures read) when it has a route.
  LogPen previousPen;
  const RoutePlan plan = PlanConnection(ctx, *record, fromObject, toObject, ctx.Divisor(), &previousPen);
  ctx.dc.SelectPen(previousPen);
  if (plan.kind == RouteKind::None) return;
  for (const ConnectorEntry* e : {&record->fromConnector, &record->toConnector}) {
    QImage bitmap;
    if (LoadConnectorPicture(ctx, *e, &bitmap) && ctx.DeviceDpi() > kScreenDpi)
      CheckPictureTwin(ctx.res, FieldText(e->bitmapFile));
  }
}

void DrawConnection(CanvasContext& cx, Dc& dc, Handle handle, const ObjectRecord& fromObject, const ObjectRecord& toObject) {
  DrawConnection(ContextOfView(cx, dc), handle, fromObject, toObject);
}

void DrawConnectionWithin(CanvasContext& cx, Dc& dc, Handle handle, const ObjectRecord& fromObject,
                          const ObjectRecord& toObject, const Rect16& area) {
  DrawConnectionWithin(ContextOfView(cx, dc), handle, fromObject, toObject, area);
}

}  // namespace orv
