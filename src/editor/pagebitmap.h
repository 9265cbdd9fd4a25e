// The page bitmap and the twips mapping of every drawing context, the
// canvas paint, and scrolling.
#pragma once

#include <cstdint>
#include <memory>

#include "diagram/records.h"
#include "platform/dc.h"
#include "platform/winmsg.h"

namespace orv {

struct CanvasContext;
struct ViewState;

// The zooms of the view, in percent.
inline constexpr int kMinZoom = 25;
inline constexpr int kMaxZoom = 400;

// The zoom of the view in percent: 50 in the half view, nZoom otherwise
// (100 when nZoom holds no other zoom).
int ViewZoom(const ViewState& view);
// Canvas pixels per inch of the page at the view's zoom (96 x zoom / 100,
// towards zero; 48 in the half view), and a length of the screen at 100 %
// (pixels) at that zoom.
int ZoomedPixelsPerInch(const CanvasContext& cx);
int ZoomedPixels(const CanvasContext& cx, int pixels);
// The page's width or height (SB_HORZ, SB_VERT) in canvas pixels at the
// view's zoom.
int PageAtZoom(const CanvasContext& cx, int bar);

// Puts `dc` into page coordinates (twips, y up) for the current zoom and,
// unless printing, the scroll origin; gives the page context the same
// scale. Every drawing, hit test and conversion is preceded by it.
void SetMapping(CanvasContext& cx, Dc& dc);

// An information context mapped like the canvas window (96 pixels per inch,
// zoom and scroll origin): for converting between page and canvas units.
std::unique_ptr<Dc> NewCanvasContext(CanvasContext& cx);

// The page bitmap's write stamp (Dc::LastWrite), 0 without a page bitmap:
// what a history step's redraw compares to know whether the page still
// shows the state before the step.
std::uint64_t PageWriteStamp(const CanvasContext& cx);

// (Re)creates the page bitmap for the PageDefinition's size, sets
// ptPageExtent and ptPageSize and clears the page to white. On failure shows
// 5010 and returns false (the caller ends the program). The canvas's client
// size, scroll ranges and repaint are the caller's.
bool CreatePageBitmap(CanvasContext& cx);

// The canvas's paint: copies the invalid device rectangle (grown by 2
// pixels) from the page bitmap to `screen`, a context on the canvas's
// surface. Areas beyond the page are filled white first.
void PaintCanvas(CanvasContext& cx, Dc& screen, const Rect16& invalid);

// Scroll bars and requests.
enum : int { SB_HORZ = 0, SB_VERT = 1 };
enum : int {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
};

// The upper end of a bar's range (the lower is 0); 0 means the bar is
// hidden. From the page at the zoom and cxClient / cyClient.
int ScrollRangeMax(const CanvasContext& cx, int bar);
// Recomputes both ranges and clamps nScrollX and nScrollY into them.
void SetScrollRanges(CanvasContext& cx);
// One scroll-bar request. Returns false when nothing happens (end of
// scrolling, unknown requests); otherwise stores the clamped position in
// nScrollX or nScrollY, invalidates the canvas (and the rulers when shown)
// and returns true.
bool Scroll(CanvasContext& cx, int bar, int request, int thumb = 0);
// The navigation keys (VK_ codes): returns true when the key scrolled (it acts only
// while the canvas shows that bar).
bool ScrollByKey(CanvasContext& cx, int virtualKey, bool ctrl);

}  // namespace orv
