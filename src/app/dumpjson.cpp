#include "app/dumpjson.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "canvas/redraw.h"
#include "connections/route.h"
#include "diagram/definitions.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "platform/ansi.h"
#include "platform/pagesurface.h"

namespace orv {

namespace {

QJsonArray RectJson(const Rect16& r) { return QJsonArray{r.left, r.top, r.right, r.bottom}; }

template <std::size_t N>
QString Text(const char (&field)[N]) {
  return AnsiToQString(FieldText(field));
}

QJsonObject StyleJson(const TextStyle& s) {
  return QJsonObject{
      {"faceName", Text(s.font.lfFaceName)},
      {"height", s.font.lfHeight},
      {"weight", s.font.lfWeight},
      {"italic", s.font.lfItalic},
      {"underline", s.font.lfUnderline},
      {"pointSize", s.pointSize},
      {"hAlign", s.hAlign},
      {"vAlign", s.vAlign},
      {"lineCount", s.lineCount},
      {"show", s.show},
      {"autoBreak", s.autoBreak},
      {"delimiter", Text(s.delimiter)},
  };
}

QJsonObject ObjectJson(const ObjectRecord& o) {
  return QJsonObject{
      {"number", o.number},
      {"kind", o.kind},
      {"name", Text(o.name)},
      {"text", Text(o.text)},
      {"linkFile", Text(o.linkFile)},
      {"spare", Text(o.spare)},
      {"pictureFile", Text(o.pictureFile)},
      {"pictureRect", RectJson(o.pictureRect)},
      {"extentRect", RectJson(o.extentRect)},
      {"style", StyleJson(o.style)},
  };
}

QJsonObject ConnectorJson(const ConnectorEntry& c) {
  return QJsonObject{
      {"name", Text(c.name)},
      {"bitmapFile", Text(c.bitmapFile)},
      {"width", c.width},
      {"height", c.height},
      {"category", Text(c.category)},
  };
}

QJsonValue RouteJson(const DrawnRoute* route) {
  if (!route) return QJsonValue(QJsonValue::Null);
  QJsonArray points;
  for (const auto& [x, y] : route->points) points.append(QJsonArray{x, y});
  return QJsonObject{{"name", QString::fromStdString(route->name)}, {"points", points}};
}

QJsonObject ConnectionJson(const ConnectionRecord& c, int from, int to) {
  return QJsonObject{
      {"from", from},
      {"to", to},
      {"fromNumber", c.fromNumber},
      {"toNumber", c.toNumber},
      {"routing", c.routing},
      {"lineStyle", c.lineStyle},
      {"thickness", c.thickness},
      {"color", c.color},
      {"fromPoint", c.fromPoint},
      {"fromEdge", c.fromEdge},
      {"fromConnector", ConnectorJson(c.fromConnector)},
      {"toPoint", c.toPoint},
      {"toEdge", c.toEdge},
      {"toConnector", ConnectorJson(c.toConnector)},
      {"extend", c.extend},
      {"rounding", c.rounding},
      {"direct", c.direct},
      {"caption", Text(c.caption)},
      {"workBox", RectJson(c.workBox)},
      {"drawnBox", RectJson(c.drawnBox)},
      {"style", StyleJson(c.style)},
  };
}

QJsonObject ShapeJson(const ShapeRecord& s) {
  return QJsonObject{
      {"shapeKind", s.shapeKind},
      {"innerStyle", s.innerStyle},
      {"innerWidth", s.innerWidth},
      {"outerStyle", s.outerStyle},
      {"outerWidth", s.outerWidth},
      {"frameLines", s.frameLines},
      {"angle", s.angle},
      {"corners", s.corners},
      {"rect", RectJson(s.rect)},
  };
}

QJsonObject PageJson(const PageDefinition& p) {
  return QJsonObject{
      {"version", Text(p.version)},
      {"text", Text(p.text)},
      {"layout", p.layout},
      {"width", p.width},
      {"height", p.height},
      {"copies", p.copies},
      {"textRect", RectJson(p.textRect)},
      // Whether the diagram is protected; the password itself never leaves
      // the file.
      {"password", HasPassword(p)},
      {"style", StyleJson(p.style)},
  };
}

QJsonObject DefaultsJson(const DefaultDefinition& d) {
  return QJsonObject{
      {"connection", ConnectionJson(d.connection, 0, 0)},
      {"object", ObjectJson(d.object)},
      {"objectSize", d.nObjectSize},
      {"arrowSize", d.nArrowSize},
      {"options",
       QJsonObject{
           {"useDefaultConnection", d.bUseDefaultConnection},
           {"useDefaultShape", d.bUseDefaultShape},
           {"useDefaultObject", d.bUseDefaultObject},
           {"transparentText", d.bTransparentText},
           {"lockPosition", d.bLockPosition},
           {"allowOverlap", d.bAllowOverlap},
           {"showConnection", d.bShowConnection},
       }},
      {"style", StyleJson(d.style)},
      {"shape", ShapeJson(d.shape)},
      {"category", Text(d.category)},
  };
}

}  // namespace

bool DrawRoutes(Editor& ed, DrawnRoutes* routes) {
  routes->clear();
  const ViewState view = ed.view;
  ed.view.nViewMode = 0;
  ed.view.nScrollX = ed.view.nScrollY = 0;
  ed.view.bPrinting = 0;
  bool drawn = false;
  if (CreatePageBitmap(ed)) {
    auto previous = std::move(ed.connDraw.onRouted);
    ed.connDraw.onRouted = [routes](Handle h, const RoutePlan* plan) {
      if (!plan) {
        routes->erase(h);
        return;
      }
      DrawnRoute& r = (*routes)[h];
      r.name = plan->direct ? std::string("direct-") + RouteName(plan->kind) : RouteName(plan->kind);
      r.points.clear();
      for (int i = 0; i < plan->count; ++i) r.points.emplace_back(plan->p[i].x, plan->p[i].y);
    };
    RedrawDiagram(ed, ed.page->dc(), 1);
    ed.connDraw.onRouted = std::move(previous);
    drawn = true;
  }
  ed.view.nViewMode = view.nViewMode;
  ed.view.nScrollX = view.nScrollX;
  ed.view.nScrollY = view.nScrollY;
  ed.view.bPrinting = view.bPrinting;
  return drawn;
}

QJsonObject DiagramJsonObject(const Editor& ed, const DrawnRoutes* routes) {
  const Store& s = ed.store;
  std::unordered_map<Handle, int> position;
  QJsonArray objects;
  for (Handle h : s.Handles(ChainKind::Objects)) {
    position[h] = static_cast<int>(objects.size()) + 1;
    objects.append(ObjectJson(*s.Object(h)));
  }
  QJsonArray connections;
  for (Handle h : s.Handles(ChainKind::Connections)) {
    const ConnectionRecord& c = *s.Connection(h);
    auto from = position.find(c.fromObject);
    auto to = position.find(c.toObject);
    QJsonObject conn = ConnectionJson(c, from != position.end() ? from->second : 0,
                                      to != position.end() ? to->second : 0);
    if (routes) {
      auto found = routes->find(h);
      conn.insert("route", RouteJson(found != routes->end() ? &found->second : nullptr));
    }
    connections.append(conn);
  }
  QJsonArray shapes;
  for (Handle h : s.Handles(ChainKind::Shapes)) shapes.append(ShapeJson(*s.Shape(h)));
  return QJsonObject{
      {"page", PageJson(ed.PageDef)},
      {"defaults", DefaultsJson(ed.DefaultDef)},
      {"objects", objects},
      {"connections", connections},
      {"shapes", shapes},
  };
}

std::string DiagramJson(const Editor& ed, const DrawnRoutes* routes) {
  return QJsonDocument(DiagramJsonObject(ed, routes)).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace orv
