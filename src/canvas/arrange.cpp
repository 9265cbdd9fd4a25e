/*
 * Moves, resizes and restyles the selected items by rewriting their records in the store, then
 * redraws the page and drops the selection. Positions are computed in twips, where y falls from 0
 * at the page's top to negative values, while the selected area is in canvas pixels, so distances
 * taken from it are converted first. Centring works differently: it sets up the input state of an
 * area drag and lets FinishAreaMove do the moving.
 */
#include "canvas/arrange.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>
#include <utility>

#include "canvas/canvasdc.h"
#include "canvas/dragging.h"
#include "canvas/inputstate.h"
#include "canvas/selecteditems.h"
#include "connections/upkeep.h"
#include "diagram/rects.h"
#include "editor/commandids.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/pagebitmap.h"
#include "objects/render.h"
#include "platform/dc.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"

namespace orv {

namespace {

// Keeps the low 16 bits and does not clamp: 32768 becomes -32768.
i16 Cut16(int v) { return static_cast<i16>(v); }

// The group items grayed and the group gone, as after every command on a
// selection.
void EndGroupCommand(CanvasContext& cx) {
  cx.sel.bGroupSelected = 0;
}

// The ending shared by the layout commands.
void EndArrangeCommand(CanvasContext& cx) {
  // Callers must be done with rcSelection before this call, since it is emptied here.
  cx.sel.nCurrentTool = 0;
  RedrawWholePage(cx);
  cx.sel.bBandShown = 0;
  cx.sel.rcSelection = Rect16{};
  EndGroupCommand(cx);
}

// A distance in canvas device pixels as twips: the magnitudes converted
// with the origins at zero, each given the sign of its direction (device y
// grows downwards, twips upwards), so that equal distances in opposite
// directions stay equal.
// The objects taking part in Space and Size: the first selected ones.
std::vector<Handle> ArrangedObjects(CanvasContext& cx) {
  std::vector<Handle> objects = SelectedObjects(cx);
  if (static_cast<int>(objects.size()) > kMaxArrangedObjects) objects.resize(kMaxArrangedObjects);
  return objects;
}

void ShiftX(Rect16& r, int d) {
  r.left = Cut16(r.left + d);
  r.right = Cut16(r.right + d);
}

void ShiftY(Rect16& r, int d) {
  r.top = Cut16(r.top + d);
  r.bottom = Cut16(r.bottom + d);
}

// The box of an object's text laid out around its picture, not drawn.
Rect16 TextBoxOf(CanvasContext& cx, const ObjectRecord& o) {
  std::unique_ptr<Dc> measure = NewCanvasContext(cx);
  Rect16 box{};
  LayoutText(cx, *measure, o.pictureRect, o.style, FieldText(o.text), box, 0, kPlaceOutside);
  return box;
}

// Both the width and the height fit ask this; an object that fails keeps its size in the direction
// concerned.
bool FitsToText(const ObjectRecord& o) {
  return o.text[0] != '\0' && o.style.hAlign == kAlignCenter && o.style.vAlign == kAlignMiddle;
}

}  // namespace

void AlignObjects(CanvasContext& cx, int mode) {
  const std::vector<Handle> objects = SelectedObjects(cx);
  int rx = 0, ry = 0;
  if (const ObjectRecord* marker = std::as_const(cx.doc.store).Object(cx.sel.hMarkerObject)) {
    rx = (marker->pictureRect.left + marker->pictureRect.right) / 2;
    ry = (marker->pictureRect.top + marker->pictureRect.bottom) / 2;
  } else {
    // Each later object weighs as much as all earlier ones together.
    for (Handle h : objects) {
      const Rect16 r = cx.doc.store.Object(h)->pictureRect;
      // From here to the end of the loop body `cx` is the centre's x and hides the context
      // parameter.
      const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
      // Zero in both means that no centre has been taken yet. Centres at x 100, 200 and 400 give
      // 100, then 150, then 275.
      if (rx == 0 && ry == 0) {
        rx = cx;
        ry = cy;
      } else {
        rx = (cx + rx) / 2;
        ry = (ry + cy) / 2;
      }
    }
  }
  for (Handle h : objects) {
    ObjectRecord* o = cx.doc.store.Object(h);
    if (mode == 0) {
      // Both rectangles shift by the same distance, so the extent keeps its place relative to the
      // picture. With rx 275, a picture from 50 to 150 has its centre at 100, moves by 175 and
      // ends at 225 to 325.
      const int d = rx - (o->pictureRect.left + o->pictureRect.right) / 2;
      ShiftX(o->pictureRect, d);
      ShiftX(o->extentRect, d);
    } else {
      const int d = ry - (o->pictureRect.top + o->pictureRect.bottom) / 2;
      ShiftY(o->pictureRect, d);
      ShiftY(o->extentRect, d);
    }
  }
  cx.sel.hMarkerObject = 0;
  EndArrangeCommand(cx);
}

void SpaceObjects(CanvasContext& cx, int mode) {
  struct Entry {
    int key;
    Handle handle;
  };
  std::vector<Entry> entries;
  int widths = 0, heights = 0;
  for (Handle h : ArrangedObjects(cx)) {
    const ObjectRecord* o = std::as_const(cx.doc.store).Object(h);
    entries.push_back({mode == 1 ? o->pictureRect.left : o->pictureRect.top, h});
    // Sizes are summed in canvas pixels because the selected area they are subtracted from is in
    // pixels too.
    const Rect16 d = DeviceRectOf(cx, o->pictureRect);
    widths += d.right - d.left;
    heights += d.bottom - d.top;
  }
  // This also keeps count - 1, the divisor of the gaps below, from being zero.
  if (entries.size() < 2) {
    EndGroupCommand(cx);
    return;
  }
  // Left to right, or top to bottom; equal keys keep chain order.
  std::stable_sort(entries.begin(), entries.end(), [mode](const Entry& a, const Entry& b) {
    // Twips grow upwards, so the topmost object has the largest top and the vertical order is
    // descending.
    return mode == 1 ? a.key < b.key : a.key > b.key;
  });

  const Rect16 area = cx.sel.rcSelection;
  const int count = static_cast<int>(entries.size());
  std::unique_ptr<Dc> canvas = NewCanvasContext(cx);
  const Point start = canvas->DPtoLP(Point{area.left, area.top});
  if (mode == 1) {
    // The free width is shared among the count - 1 gaps. An area of 400 pixels with three objects
    // totalling 250 leaves 150; at 15 twips a pixel that is 2250 twips, or 1125 a gap. Objects
    // wider than the area give a negative gap and overlap.
    const int gap = DisplacementToTwips(cx, area.right - area.left - widths, 0).x / (count - 1);
    int x = start.x;
    for (const Entry& e : entries) {
      ObjectRecord* o = cx.doc.store.Object(e.handle);
      const int d = x - o->pictureRect.left;
      ShiftX(o->pictureRect, d);
      ShiftX(o->extentRect, d);
      // Read after the shift, so the next object starts from this one's new right edge.
      x = o->pictureRect.right + gap;
    }
  } else {
    // DisplacementToTwips turns y over, so free space gives a negative gap and adding it moves
    // down the page: 150 pixels at 15 twips each are -2250.
    const int gap = DisplacementToTwips(cx, 0, area.bottom - area.top - heights).y / (count - 1);
    int y = start.y;
    for (const Entry& e : entries) {
      ObjectRecord* o = cx.doc.store.Object(e.handle);
      const int d = y - o->pictureRect.top;
      ShiftY(o->pictureRect, d);
      ShiftY(o->extentRect, d);
      y = o->pictureRect.bottom + gap;
    }
  }
  EndArrangeCommand(cx);
}

void SizeObjects(CanvasContext& cx, int widthChoice, int heightChoice) {
  // Nothing to change, so the page is not redrawn; only the group is dropped.
  if (widthChoice == kSizeWidthKeep && heightChoice == kSizeHeightKeep) {
    EndGroupCommand(cx);
    return;
  }
  const std::vector<Handle> objects = ArrangedObjects(cx);
  // 0 counts as not yet set: the next object's size replaces it.
  int width = 0, height = 0;
  for (Handle h : objects) {
    const Rect16 r = cx.doc.store.Object(h)->pictureRect;
    // The height is negative for an upright rectangle, as top lies above bottom in twips. Heights
    // are therefore compared by magnitude but stored with their sign: of -300 and -500 the
    // smallest is -300.
    const int w = r.right - r.left, hh = r.bottom - r.top;
    if ((widthChoice == kSizeWidthSmallest && (width == 0 || w < width)) ||
        (widthChoice == kSizeWidthLargest && (width == 0 || w > width)))
      width = w;
    if ((heightChoice == kSizeHeightSmallest && (height == 0 || std::abs(hh) < std::abs(height))) ||
        (heightChoice == kSizeHeightLargest && (height == 0 || std::abs(hh) > std::abs(height))))
      height = hh;
  }
  // Halving drops an odd twip: a width of 301 around centre 1000 gives 850 to 1150.
  auto aroundCentreX = [](Rect16& r, int w) {
    const int c = (r.left + r.right) / 2;
    r.left = Cut16(c - w / 2);
    r.right = Cut16(c + w / 2);
  };
  // The signed height keeps the rectangle upright: -300 around centre -1000 puts top at -850 and
  // bottom at -1150.
  auto aroundCentreY = [](Rect16& r, int h) {
    const int c = (r.top + r.bottom) / 2;
    r.top = Cut16(c - h / 2);
    r.bottom = Cut16(c + h / 2);
  };
  for (Handle h : objects) {
    ObjectRecord* o = cx.doc.store.Object(h);
    if (widthChoice == kSizeWidthSmallest || widthChoice == kSizeWidthLargest) {
      aroundCentreX(o->pictureRect, width);
      aroundCentreX(o->extentRect, width);
    } else if (widthChoice == kSizeWidthFitText && FitsToText(*o)) {
      const Rect16 box = TextBoxOf(cx, *o);
      // A margin of 75 twips on either side of the text, 5 pixels at 96 to the inch.
      o->pictureRect.left = Cut16(box.left - 75);
      o->pictureRect.right = Cut16(box.right + 75);
    }
    if (heightChoice == kSizeHeightSmallest || heightChoice == kSizeHeightLargest) {
      aroundCentreY(o->pictureRect, height);
      aroundCentreY(o->extentRect, height);
    } else if (heightChoice == kSizeHeightFitText && FitsToText(*o)) {
      // Measured afresh, because the width step above may have changed the pictureRect that the
      // layout starts from.
      const Rect16 box = TextBoxOf(cx, *o);
      o->pictureRect.top = box.top;
      o->pictureRect.bottom = box.bottom;
    }
  }
  EndArrangeCommand(cx);
}

void ApplyGroupStyle(CanvasContext& cx, const TextStyle& style) {
  cx.doc.GroupStyle = style;
  // Both selections are read before EndArrangeCommand empties the area.
  for (Handle h : SelectedObjects(cx)) cx.doc.store.Object(h)->style = style;
  for (Handle h : SelectedConnections(cx)) cx.doc.store.Connection(h)->style = style;
  EndArrangeCommand(cx);
}

void CenterDiagram(CanvasContext& cx) {
  // Page inches to twips: a width of 8 gives 11520.
  const int pageWidth = cx.doc.PageDef.width * 1440, pageHeight = cx.doc.PageDef.height * 1440;
  bool any = false;
  Rect16 bounds{};
  for (Handle h : cx.doc.store.Handles(ChainKind::Objects)) {
    const Rect16 e = cx.doc.store.Object(h)->extentRect;
    // The comparisons are strict, so an object touching the page's edge does not count towards the
    // bounds.
    if (e.left > 0 && e.right < pageWidth && e.top < 0 && e.bottom > -pageHeight) {
      // The first extent is taken as it is, so the empty starting rectangle never enters the
      // union.
      bounds = any ? UnionRect(bounds, e) : e;
      any = true;
    }
  }
  std::unique_ptr<Dc> canvas = NewCanvasContext(cx);
  const Point from = canvas->LPtoDP(Point{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
  const Point to = canvas->LPtoDP(Point{pageWidth / 2, -pageHeight / 2});
  // As an area move from the drag start to the pointer.
  CanvasInputState& in = CanvasInput(cx);
  // Chosen so that pointer minus start equals `to` minus `from`. With the pointer at 200, `from`
  // 300 and `to` 400, the start is 100 and the move is 100 pixels to the right, wherever the
  // pointer happens to be.
  in.xDragStart = Cut16(from.x + in.xCursor - to.x);
  in.yDragStart = Cut16(from.y + in.yCursor - to.y);
  if (!any) return;
  // The band covers the whole page, so items outside the bounds computed above move along as well.
  const Rect16 page{0, 0, cx.view.ptPageExtentX, cx.view.ptPageExtentY};
  in.rcBand = NormalizeRect(canvas->LPtoDP(page), false);
  if (cx.page) {
    Dc& dc = cx.page->dc();
    dc.SaveDC();
    // In pixel mapping with zero origins the fill covers the bitmap exactly, whatever the zoom or
    // scroll position; RestoreDC brings the page's mapping back.
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    dc.SelectBrush(GetStockBrush(WHITE_BRUSH));
    dc.PatBlt(0, 0, cx.page->width(), cx.page->height(), PATCOPY);
    dc.RestoreDC(-1);
  }

  // The area move of every item meeting the band.
  FinishAreaMove(cx);
}

void EditCenter(CanvasContext& cx) {
  CenterDiagram(cx);
  RedrawWholePage(cx);
  cx.sel.rcUpdate = Rect16{};
}

int EditSize(CanvasContext& cx) {
  if (!cx.sel.bGroupSelected) return 0;
  SizingChoice width = kSizeWidthKeep, height = kSizeHeightKeep;
  const int result = AskSize(cx, &width, &height);
  if (result == kIdOk) SizeObjects(cx, width, height);
  // Needed for Cancel; after OK, SizeObjects has already cleared it.
  cx.sel.bGroupSelected = 0;
  return result;
}

}  // namespace orv
