// The drawing context: what one drawing of the diagram's elements (objects,
// texts, shapes, connections, the page text, previews) draws with. Drawing
// code takes everything about the view from here, never from the editor's
// view (zoom, scrolling, printing) and never asks the window for anything:
// a repaint of what was drawn is the caller's business. The page bitmap at
// 96 dpi and 100 % is one such drawing, the canvas at the screen's
// resolution, an export at N dpi and a printed page are others.
#pragma once

#include <memory>

#include "platform/dc.h"

namespace orv {

class Document;
struct Resources;
struct CanvasContext;
struct InteractionState;
struct ViewState;
struct ConnectionDrawState;
struct PagePixelMemo;

// What the drawing of the page works from and leaves beyond the diagram:
// the selection (the update area and its parts; the tool, the last picture
// and the ends of the last connection a redraw leaves), where each
// connection was drawn on the page and the connections' drawing state, and
// the page's pixels kept for undo and redo.
struct PageState {
  InteractionState& sel;
  ConnectionDrawState& connDraw;
  std::shared_ptr<PagePixelMemo>& pixelMemo;
};

// What a drawing is for.
enum class DrawPurpose {
  Page,     // the page bitmap: the model hit testing and the 96-dpi output read
  Screen,   // the canvas (or its feedback) at the screen's resolution
  Export,   // a bitmap or vector file of the page
  Print,    // a printed page
  Preview,  // a dialog's preview, drawn by an editor of its own
};

// The screen's pixels per inch at 100 %: the unit of picture sizes, pen
// margins and the page bitmap.
inline constexpr int kScreenDpi = 96;
// The resolutions a bitmap export may be drawn at.
inline constexpr int kMinExportDpi = 72;
inline constexpr int kMaxExportDpi = 1200;

struct DrawContext {
  DrawContext(Document& d, Resources& r, PageState& s, Dc& dc, DrawPurpose p)
      : doc(d), res(r), state(s), dc(dc), purpose(p) {}
  // A drawing of the editor's document with its resources and page state.
  DrawContext(const CanvasContext& cx, Dc& dc, DrawPurpose p);

  // The diagram drawn (its records and definitions) and the resources the
  // drawing shares: the toolbox table, the picture cache and program
  // directory, the message boxes; and the page state a drawing that writes
  // records leaves (WritesRecords), which the others only read.
  Document& doc;
  Resources& res;
  PageState& state;
  // The device context, already mapped to page coordinates (twips, y up)
  // at `dpi` x `zoom` / 100 device pixels per inch.
  Dc& dc;
  DrawPurpose purpose;
  // The device's pixels per inch at 100 %: 96 for the page bitmap, the
  // screen's 96 times its pixel ratio, N for an export at N dpi, the
  // printer's resolution.
  int dpi = kScreenDpi;
  // The zoom in percent. 50 on the page bitmap and the screen is the half
  // view, which has a layout of its own (connector pictures at half their
  // pixel size, draft fonts, its own line step); any other zoom draws the
  // layout of 100 % finer or coarser.
  int zoom = 100;
  // The canvas the drawing belongs to, for the conversions of the update
  // area into canvas pixels: its zoom and scroll position (pixels at that
  // zoom). Drawings of no canvas keep 100 % and no scrolling.
  int canvasZoom = 100;
  Point canvasScroll{};
  // The connections are drawn as move previews (the preview pen).
  bool connectionPreview = false;

  // The half view's layout.
  bool HalfView() const {
    return zoom == 50 &&
           (purpose == DrawPurpose::Page || purpose == DrawPurpose::Screen || purpose == DrawPurpose::Preview);
  }
  // The view divisor of picture and corner sizes: 2 in the half view, else 1.
  int Divisor() const { return HalfView() ? 2 : 1; }
  // Whether the drawing writes what it lays out into the records (an
  // object's extentRect and a text object's box, a connection's workBox
  // and drawnBox) and leaves the editor's drawing state (the tool, the
  // last picture, the ends of the last connection) as a redraw of the page
  // does: the page bitmap, the model, and a preview's editor of its own.
  // Other drawings lay out copies and leave the editor as it was.
  bool WritesRecords() const {
    return !pixelsOnly && (purpose == DrawPurpose::Page || purpose == DrawPurpose::Preview);
  }
  // The drawing sets pixels and nothing else: it lays out copies, writes no
  // record, keeps nothing of where connections lie, calls no one back,
  // shows no message and asks nothing of the window. A band of a drawing
  // shared out to threads draws so, after one thread laid the drawing out.
  bool pixelsOnly = false;
  // Whether the drawing keeps where each connection lies on the page.
  bool KeepsPlaces() const { return purpose == DrawPurpose::Page && !pixelsOnly; }
  // The device pixels per inch the page is drawn at.
  int DeviceDpi() const { return dpi * zoom / 100; }
  // Pixels of the screen at 100 % (halved in the half view) as twips: the
  // sizes of connector pictures, of a route's extension and of the margins
  // around drawn lines, whatever the device.
  Point PixelsToTwips(int x, int y) const;
  // An information context mapped like the canvas: twips at canvasZoom,
  // scrolled by canvasScroll.
  std::unique_ptr<Dc> CanvasUnits() const;
  // The same drawing into `other` (a band, a tile, a thread's scratch):
  // the same document, resources, page state, purpose and view (dpi, zoom,
  // canvas zoom and scroll, previews); `pixelsOnly` is the caller's to set.
  DrawContext SameViewOn(Dc& other) const {
    DrawContext on(doc, res, state, other, purpose);
    on.dpi = dpi;
    on.zoom = zoom;
    on.canvasZoom = canvasZoom;
    on.canvasScroll = canvasScroll;
    on.connectionPreview = connectionPreview;
    return on;
  }
};

// Puts `dc` into page coordinates for drawing at `dpi` pixels per inch and
// `zoom` percent (halving towards zero at 50 %, as the half view always
// did), with the window origin at the device pixel `origin`.
void MapPage(Dc& dc, int dpi, int zoom, Point origin = {});

// The context of drawing into `dc` as the editor's view shows it: a
// printer target prints at 100 %, the page bitmap takes the view's zoom
// (100 %, or the half view), any other context is the screen's at the
// view's zoom and scrolling. For callers that draw what the editor shows;
// `dc` keeps the mapping it has.
DrawContext ContextOfView(const CanvasContext& cx, Dc& dc);

// The zoom the page bitmap is drawn at for the view: 50 in the half view,
// 100 otherwise.
int PageZoom(const ViewState& view);

}  // namespace orv
