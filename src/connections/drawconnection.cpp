// DrawConnection: orders the two ends, widens their rectangles by the
// connector pictures, plans the route and draws it with its pen, corners and
// end pictures, and leaves the covered area in workBox and drawnBox.
#include <algorithm>
#include <utility>

#include "connections/connection.h"
#include "connections/connectiondraw.h"
#include "connections/route.h"
#include "diagram/rects.h"
#include "editor/editor.h"
#include "editor/messages.h"
#include "editor/pagebitmap.h"
#include "objects/bitmapfile.h"
#include "platform/pagesurface.h"

namespace orv {
namespace {

constexpr int kMessageCannotDraw = 5150;

Point ConvertAtOrigin(Dc& dc, int x, int y) {
  dc.SaveDC();
  dc.SetWindowOrg(0, 0);
  Point p = dc.DPtoLP(Point{x, y});
  dc.RestoreDC(-1);
  return p;
}

int ViewDivisor(const Editor& ed) { return ed.view.nViewMode == 1 ? 2 : 1; }

bool IsNone(const ConnectorEntry& e) { return FieldText(e.name) == "None"; }

// The routing rectangle widening of one end: the connector's size in twips.
void ConnectorWidening(Editor& ed, Dc& dc, const ConnectorEntry& e, int divisor, std::int32_t* dx,
                       std::int32_t* dy) {
  const Point p = PixelsToTwips(ed, dc, e.width / divisor, e.height / divisor);
  *dx = p.x;
  *dy = p.y < 0 ? -p.y : p.y;
}

void DrawRoute(Dc& dc, const RoutePlan& plan) {
  const RoutePoint& p0 = plan.First();
  const RoutePoint& pn = plan.Last();
  dc.MoveTo(p0.x, p0.y);
  if (!plan.direct) {
    for (int k = 0; k < plan.cornerCount; ++k) {
      const RouteCorner& c = plan.corners[k];
      dc.LineTo(c.before.x, c.before.y);
      if (c.radius > 0) {
        const int l = c.centre.x - c.radius, t = c.centre.y + c.radius;
        const int r = c.centre.x + c.radius, b = c.centre.y - c.radius;
        // The quarter circle bulging toward the vertex, whichever way it turns.
        if (c.counterClockwise)
          dc.Arc(l, t, r, b, c.before.x, c.before.y, c.after.x, c.after.y);
        else
          dc.Arc(l, t, r, b, c.after.x, c.after.y, c.before.x, c.before.y);
      }
      dc.MoveTo(c.after.x, c.after.y);
    }
  }
  dc.LineTo(pn.x, pn.y);
}

}  // namespace

Point PixelsToTwips(Editor& ed, Dc& target, int x, int y) {
  if (target.IsPrinterTarget()) {
    std::unique_ptr<Dc> canvas = NewCanvasContext(ed);
    return ConvertAtOrigin(*canvas, x, y);
  }
  return ConvertAtOrigin(target, x, y);
}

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

bool DrawConnectorPicture(Editor& ed, Dc& dc, Point at, int side, const QImage& bitmap, int width,
                          int height, Rect16* box) {
  // A picture of no size draws nothing and claims nothing.
  if (bitmap.isNull() || width <= 0 || height <= 0) return false;
  const int divisor = ViewDivisor(ed);
  int W = width, H = height;
  Point size = PixelsToTwips(ed, dc, W, H);
  int mx = 1, my = 1;
  QImage turned;
  const QImage* picture = &bitmap;
  if (side == 0) my = -1;
  if (side == 2 || side == 3) {
    std::swap(W, H);
    // The turned picture is kept with the picture, as the picture is.
    const int keepW = W * divisor, keepH = H * divisor;
    turned = DerivedPicture(ed, bitmap, std::uint64_t(std::uint32_t(keepW)) << 32 | std::uint32_t(keepH),
                            [&] { return RotateBitmap(bitmap, keepW, keepH); });
    if (turned.isNull()) return false;
    picture = &turned;
    size = PixelsToTwips(ed, dc, W, H);
    if (side == 3) mx = -1;
  }
  const int w = size.x, h = size.y;
  Point origin = (side == 2 || side == 3) ? Point{at.x, at.y - h / 2} : Point{at.x - w / 2, at.y};

  if (!dc.StretchBlt(origin.x, origin.y, w * mx, h * my, *picture, 0, 0, W * divisor, H * divisor,
                     SRCAND)) {
    dc.StretchBlt(origin.x, origin.y, w * mx, h * my, *picture, 0, 0, W * divisor, H * divisor,
                  NOTSRCERASE);
    ShowMessage(ed, kMessageCannotDraw);
  }
  *box = ClampedRect(std::int64_t(origin.x) - w, std::int64_t(origin.y) - h,
                     std::int64_t(origin.x) + w, std::int64_t(origin.y) + h);
  return true;
}

void DrawConnectionEnds(Editor& ed, Dc& dc, ConnectionRecord& c, Point start, int startSide,
                        Point end, int endSide) {
  c.workBox = NormalizeRect(c.workBox, true);
  const int divisor = ViewDivisor(ed);
  auto drawEnd = [&](const ConnectorEntry& e, Point at, int side) {
    if (IsNone(e)) return;
    QImage bitmap;
    int fileWidth = 0, fileHeight = 0;
    if (!LoadProgramBitmap(ed, FieldText(e.bitmapFile), &bitmap, &fileWidth, &fileHeight)) return;
    Rect16 box;
    if (DrawConnectorPicture(ed, dc, at, side, bitmap, e.width / divisor, e.height / divisor, &box))
      c.workBox = UniteRects(c.workBox, box);
  };
  drawEnd(c.fromConnector, start, startSide);
  drawEnd(c.toConnector, end, endSide);
}

void OrderConnectionEnds(ObjectRecord& from, ObjectRecord& to) {
  if (EndsExchanged(from.pictureRect, to.pictureRect)) std::swap(from, to);
}

void DrawConnection(Editor& ed, Dc& dc, Handle handle, const ObjectRecord& fromObject,
                    const ObjectRecord& toObject) {
  if (handle == 0) return;
  ConnectionRecord* record = ed.store.Connection(handle);
  if (!record) return;

  const bool printing = dc.IsPrinterTarget();
  const bool onPage = ed.page && &dc == &ed.page->dc();
  const i16 savedViewMode = ed.view.nViewMode;
  if (printing) ed.view.nViewMode = 0;
  const int divisor = ViewDivisor(ed);

  // The higher object is the first end; the record's from-settings apply to
  // it whichever object it is.
  Rect16 first = fromObject.pictureRect, second = toObject.pictureRect;
  if (EndsExchanged(first, second)) std::swap(first, second);

  RouteInput in;
  in.first = first;
  in.second = second;
  in.routing = record->routing;
  in.fromPoint = record->fromPoint;
  in.fromEdge = record->fromEdge;
  in.toPoint = record->toPoint;
  in.toEdge = record->toEdge;
  in.rounding = record->rounding;
  in.direct = record->direct;
  in.divisor = divisor;

  const LogPen previousPen =
      dc.SelectPen(CreateConnectionPen(*record, ed.connDraw.bConnectionPreview != 0));

  ConnectorWidening(ed, dc, record->fromConnector, divisor, &in.fromDx, &in.fromDy);
  ConnectorWidening(ed, dc, record->toConnector, divisor, &in.toDx, &in.toDy);
  in.extension = ExtensionDistance(PixelsToTwips(ed, dc, record->extend, 0).x, divisor);

  RoutePlan plan;
  PlanRoute(in, plan);
  if (plan.kind != RouteKind::None) {
    DrawRoute(dc, plan);
    record->workBox = plan.box;
    DrawConnectionEnds(ed, dc, *record, Point{plan.First().x, plan.First().y}, plan.startSide,
                       Point{plan.Last().x, plan.Last().y}, plan.endSide);
    record->workBox = InflateRect16(record->workBox, 10, 10);
  }
  // With nothing drawn workBox keeps its value: widening it at every drawing
  // would make it grow without end.

  dc.SelectPen(previousPen);

  if (onPage) record->workBox = NormalizeRect(record->workBox, true);
  record->drawnBox = record->workBox;
  if (printing) ed.view.nViewMode = savedViewMode;
  if (ed.connDraw.onRouted) ed.connDraw.onRouted(handle, plan.kind == RouteKind::None ? nullptr : &plan);
}

}  // namespace orv
