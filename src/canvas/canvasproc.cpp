#include "canvas/canvasproc.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "canvas/canvasdc.h"
#include "canvas/connectionedit.h"
#include "canvas/dragging.h"
#include "canvas/inputstate.h"
#include "canvas/nudge.h"
#include "canvas/objectedit.h"
#include "canvas/selection.h"
#include "canvas/shapeedit.h"
#include "canvas/zoom.h"
#include "connections/upkeep.h"
#include "diagram/rects.h"
#include "dialogs/connectlistdlg.h"
#include "dialogs/objlistdlg.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/messages.h"
#include "editor/pagebitmap.h"
#include "objects/bitmapfile.h"
#include "objects/render.h"
#include "platform/dc.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"

namespace orv {

namespace {

using Cursor = CanvasPort::Cursor;

// Keeps the pointer for the gesture steps that follow and returns it.
Point StorePointer(CanvasContext& cx, const WindowMessage& m) {
  CanvasInputState& in = CanvasInput(cx);
  in.xCursor = ClampI16(m.x);
  in.yCursor = ClampI16(m.y);
  return Point{in.xCursor, in.yCursor};
}

void SetAnchor(CanvasContext& cx, int x, int y) {
  CanvasInputState& in = CanvasInput(cx);
  in.xAnchor = ClampI16(x);
  in.yAnchor = ClampI16(y);
}

// The centre of the from-object in canvas pixels: where the rubber line of
// a connection starts.
Point FromCentre(CanvasContext& cx, Dc& dc) {
  const Rect16& r = cx.connDraw.FromObject.pictureRect;
  return dc.LPtoDP(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// The rubber line of a connection gesture, from the from-object's centre to
// the pointer.
void ConnectionRubberLine(CanvasContext& cx, WindowDC& w) {
  CanvasInputState& in = CanvasInput(cx);
  if (cx.sel.bFromPicked == 0) return;
  Dc& dc = w.dc();
  const Point centre = FromCentre(cx, dc);
  w.Repaint(InflateDevice(RectFromPoints(centre.x, centre.y, in.xLineEnd, in.yLineEnd), 10));
  dc.SaveDC();
  dc.SetMapMode(MM_TEXT);
  dc.SetWindowOrg(0, 0);
  dc.SetViewportOrg(0, 0);
  dc.SelectPen(CreatePen(PS_DOT, 1, Rgb(1, 1, 1)));
  dc.MoveTo(centre.x, centre.y);
  dc.LineTo(in.xCursor, in.yCursor);
  dc.RestoreDC(-1);
  in.xLineEnd = in.xCursor;
  in.yLineEnd = in.yCursor;
}

// FinishConnection: the release of a connection gesture at `at`.
void FinishConnection(CanvasContext& cx, Point at) {
  {
    WindowDC w(cx);
    PickItem(cx, w, at);
    if (cx.sel.bToPicked) {
      cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, cx.connDraw.FromObject.pictureRect);
      cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, cx.connDraw.ToObject.pictureRect);
    } else if (cx.sel.bFromPicked) {
      // Released away from any object: the gesture ends without a
      // connection.
      cx.sel.bFromPicked = 0;
      cx.sel.nCurrentTool = 0;
      const Point centre = FromCentre(cx, w.dc());
      w.Repaint(InflateDevice(RectFromPoints(centre.x, centre.y, at.x, at.y), 2));
    }
  }
  if (cx.sel.bToPicked) {
    const int existed = FindConnection(cx, cx.sel.hFromObject, cx.sel.hToObject);
    if (existed || cx.doc.DefaultDef.bUseDefaultConnection == 0 || cx.sel.hFromObject == cx.sel.hToObject)
      OpenConnectionList(cx, 0, existed);
    RedrawPage(cx, false);
  }
  cx.sel.bFromPicked = 0;
  cx.sel.bToPicked = 0;
  cx.sel.hFromObject = 0;
  cx.sel.hToObject = 0;
  cx.sel.bBandShown = 0;
  cx.sel.bGroupSelected = 0;
}

void MouseMove(CanvasContext& cx, const WindowMessage& m) {
  CanvasInputState& in = CanvasInput(cx);
  in.xPrevCursor = in.xCursor;
  in.yPrevCursor = in.yCursor;
  StorePointer(cx, m);
  const bool held = (m.wParam & (MK_LBUTTON | MK_RBUTTON)) != 0;
  // Handles become hot only under a free pointer: with a button held the
  // press has already chosen the gesture, and a drag that passes over a
  // handle of the item it picked moves the item rather than resizing it.
  if (!held && in.nHotHandle == -1 && cx.sel.bHandlesShown) HitHandle(cx, m.x, m.y);
  const bool shift = (m.wParam & MK_SHIFT) != 0;
  if (!held) return;

  // Scrolling comes first: the window context maps the canvas as it then
  // stands.
  const bool dragsItem = cx.sel.nCurrentTool != 0 || (cx.sel.hSelShape != 0 && in.nHotHandle == -1);
  if (dragsItem) AutoScroll(cx);
  WindowDC w(cx);
  if (cx.sel.nCurrentTool != 0) {
    cx.sel.bDragged = 1;
    if (cx.sel.nCurrentTool == 101) {
      ConnectionRubberLine(cx, w);
    } else if (in.nHotHandle == -1) {
      ClearHandles(cx, w);
      cx.Port().SetCanvasCursor(Cursor::Hand);
      ObjectDragOutline(cx, w);
    } else {
      ResizeStep(cx, w, shift);
    }
  } else if (cx.sel.hSelShape != 0) {
    if (in.nHotHandle == -1) {
      // The shape's rectangle is its outline during the drag.
      const Rect16 kept = cx.sel.rcSelection;
      ClearHandles(cx, w);
      cx.sel.rcSelection = kept;
      cx.Port().SetCanvasCursor(Cursor::Hand);
      ShapeDragOutline(cx, w);
    } else {
      ResizeStep(cx, w, shift);
    }
  } else if (in.nHotHandle == -1) {
    ClearHandles(cx, w);
    if (cx.sel.bGroupSelected) {
      cx.Port().SetCanvasCursor(Cursor::Hand);
      AreaDragOutline(cx, w);
    } else {
      RubberBandStep(cx, w);
    }
  } else {
    ResizeStep(cx, w, shift);
  }
}

void LeftDown(CanvasContext& cx, const WindowMessage& m) {
  CanvasInputState& in = CanvasInput(cx);
  cx.Port().CaptureMouse(true);
  const Point at = StorePointer(cx, m);
  in.xPrevCursor = in.xCursor;
  in.yPrevCursor = in.yCursor;
  in.xLineEnd = in.xCursor;
  in.yLineEnd = in.yCursor;
  // Whatever the gesture, a resize step measures from this press at the
  // earliest, never from the last resize.
  in.xResizeLast = in.xCursor;
  in.yResizeLast = in.yCursor;
  const int tool = cx.sel.nCurrentTool;
  // One context on the canvas for what the press shows there: the handles
  // it clears and those of what it picks.
  WindowDC w(cx);
  if (in.nHotHandle != -1) {
    HitHandle(cx, m.x, m.y);
    if (in.nHotHandle != -1) return;  // a resize begins
  }
  ClearHandles(cx, w);
  cx.sel.rcUpdate = Rect16{};

  if (tool == 0) {
    if (cx.sel.bGroupSelected || cx.doc.DefaultDef.bLockPosition) {
      const Rect16& s = cx.sel.rcSelection;
      const bool inside = m.x >= s.left && m.x <= s.right && m.y >= s.top && m.y <= s.bottom;
      if (inside) {
        in.xDragStart = in.xCursor;
        in.yDragStart = in.yCursor;
      } else {
        DropAreaSelection(cx, w);
      }
    } else {
      PickItem(cx, w, at);
      if (cx.sel.nCurrentTool == 0 && in.xAnchor == 0 && in.yAnchor == 0) SetAnchor(cx, m.x, m.y);
      if (const ShapeRecord* s = std::as_const(cx.doc.store).Shape(cx.sel.hSelShape)) {
        cx.sel.rcSelection = w.dc().LPtoDP(s->rect);
        in.xDragStart = in.xCursor;
        in.yDragStart = in.yCursor;
      }
    }
  } else if (tool == 101) {
    if (!cx.sel.bGroupSelected) PickItem(cx, w, at);
  } else {
    // A new object: drawn into the page, or a message over the canvas when
    // it may not go there.
    w.Release();
    cx.sel.bObjectPicked = 0;
    cx.sel.hSelShape = 0;
    if (!TestOverlap(cx, OverlapFor::NewObject, at))
      PlaceObject(cx, at);
    else
      ShowOverlapError(cx);
  }
  cx.sel.bDragged = 0;
}

void LeftUp(CanvasContext& cx, const WindowMessage& m) {
  CanvasInputState& in = CanvasInput(cx);
  cx.Port().CaptureMouse(false);
  const Point at = StorePointer(cx, m);
  cx.Port().SetCanvasCursor(Cursor::Arrow);

  if (cx.sel.bHandlesShown && in.nHotHandle != -1) {
    WindowDC w(cx);
    FinishResize(cx, w);
    return;
  }
  const int tool = cx.sel.nCurrentTool;
  if (tool == 101) {
    FinishConnection(cx, at);
  } else if (cx.sel.bDragged == 1 && tool != 0) {
    // An object was dragged.
    if (!TestOverlap(cx, OverlapFor::PickedObject, at)) {
      FinishObjectMove(cx);
    } else {
      ShowOverlapError(cx);
      cx.sel.rcUpdate = cx.sel.PickedObject.pictureRect;
    }
    RedrawPage(cx, false);
    cx.sel.bBandShown = 0;
    cx.sel.bGroupSelected = 0;
  } else if (cx.sel.bBandShown && cx.sel.bGroupSelected) {
    // An area was dragged, or clicked.
    FinishAreaMove(cx);
    RedrawPage(cx, false);
    cx.sel.bBandShown = 0;
    cx.sel.bGroupSelected = 0;
    cx.sel.rcSelection = Rect16{};
    cx.sel.nCurrentTool = 0;
  } else if (cx.sel.bBandShown && !cx.sel.bGroupSelected) {
    // A rubber band was drawn: it becomes the area selection, its outline
    // staying on the canvas as the marker.
    const Rect16 band = RectFromPoints(in.xAnchor, in.yAnchor, in.xCursor, in.yCursor);
    cx.sel.rcSelection = band;
    in.rcBand = band;
    cx.sel.bGroupSelected = 1;
  } else if (cx.sel.hSelShape != 0 && !cx.sel.bHandlesShown) {
    // A shape was dragged.
    FinishShapeMove(cx);
    RedrawPage(cx, false);
    cx.sel.hSelShape = 0;
  }
  cx.sel.bDragged = 0;
  cx.sel.nCurrentTool = 0;
  SetAnchor(cx, 0, 0);
}

void LeftDoubleClick(CanvasContext& cx, const WindowMessage& m) {
  const Point at = StorePointer(cx, m);
  {
    WindowDC w(cx);
    PickItem(cx, w, at);
  }
  if (cx.sel.hSelObject != 0) {
    EditObject(cx, cx.sel.hSelObject);
  } else if (cx.sel.hSelShape != 0) {
    EditShape(cx, false, true);
  } else if (TestOverlap(cx, OverlapFor::NewObject, at)) {
    ShowOverlapError(cx);
  } else {
    cx.sel.nCurrentTool = 0;
    if (cx.doc.DefaultDef.bUseDefaultObject) {
      cx.sel.nCurrentTool = -1;
      PlaceObject(cx, at);
    } else if (ChooseObject(cx) != 0 && cx.sel.nCurrentTool != 101) {
      PlaceObject(cx, at);
    }
  }
  if (cx.sel.nCurrentTool != 101) {
    cx.sel.nCurrentTool = 0;
    cx.sel.bObjectPicked = 0;
  }
}

void RightDown(CanvasContext& cx, const WindowMessage& m) {
  cx.Port().CaptureMouse(true);
  if (m.wParam & MK_SHIFT) return;
  CanvasInputState& in = CanvasInput(cx);
  const Point at = StorePointer(cx, m);
  in.xPrevCursor = in.xCursor;
  in.yPrevCursor = in.yCursor;
  in.xLineEnd = in.xCursor;
  in.yLineEnd = in.yCursor;
  cx.sel.nCurrentTool = 101;
  WindowDC w(cx);
  PickItem(cx, w, at);
}

void RightUp(CanvasContext& cx, const WindowMessage& m) {
  cx.Port().CaptureMouse(false);
  if (m.wParam & MK_SHIFT) return;
  const Point at = StorePointer(cx, m);
  if (cx.sel.nCurrentTool == 101) FinishConnection(cx, at);
  cx.sel.bDragged = 0;
  SetAnchor(cx, 0, 0);
}

void RightDoubleClick(CanvasContext& cx, const WindowMessage& m) {
  const Point at = StorePointer(cx, m);
  // The connection gesture its first press began ends without a
  // connection: the double click takes the place of the click.
  cx.sel.bFromPicked = 0;
  cx.sel.bToPicked = 0;
  cx.sel.hFromObject = 0;
  cx.sel.hToObject = 0;
  cx.sel.nCurrentTool = 0;
  {
    WindowDC w(cx);
    PickItem(cx, w, at);
  }
  if (cx.sel.hSelObject != 0) {
    FollowLink(cx, cx.sel.hSelObject);
    RedrawWholePage(cx);
  } else {
    SetViewMode(cx, cx.view.nViewMode == 0 ? 1 : 0);
  }
  cx.sel.nCurrentTool = 0;
  cx.sel.bObjectPicked = 0;
}

// A gesture is one undo step from its press to its release; a double
// click is one step of its own.
void BeginGestureStep(CanvasContext& cx) {
  bool& open = CanvasInput(cx).stepOpen;
  if (open) cx.doc.history.End(cx);
  cx.doc.history.Begin(cx, PageWriteStamp(cx));
  open = true;
}

void EndGestureStep(CanvasContext& cx) {
  bool& open = CanvasInput(cx).stepOpen;
  if (!open) return;
  open = false;
  cx.doc.history.End(cx);
}

}  // namespace

void CanvasProc(CanvasContext& cx, const WindowMessage& msg) {
  // A press ends the step of the arrow keys' moves.
  if (msg.message != WM_MOUSEMOVE) EndNudge(cx);
  switch (msg.message) {
    case WM_MOUSEMOVE: MouseMove(cx, msg); break;
    case WM_LBUTTONDOWN:
      BeginGestureStep(cx);
      LeftDown(cx, msg);
      break;
    case WM_LBUTTONUP:
      LeftUp(cx, msg);
      EndGestureStep(cx);
      break;
    case WM_LBUTTONDBLCLK:
      BeginGestureStep(cx);
      LeftDoubleClick(cx, msg);
      EndGestureStep(cx);
      break;
    case WM_RBUTTONDOWN:
      BeginGestureStep(cx);
      RightDown(cx, msg);
      break;
    case WM_RBUTTONUP:
      RightUp(cx, msg);
      EndGestureStep(cx);
      break;
    case WM_RBUTTONDBLCLK:
      BeginGestureStep(cx);
      RightDoubleClick(cx, msg);
      EndGestureStep(cx);
      break;
    default: break;
  }
}

void PlaceObject(CanvasContext& cx, Point at) {
  const int tool = cx.sel.nCurrentTool;
  const bool useDefault = cx.doc.DefaultDef.bUseDefaultObject != 0;
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  int width, height;  // pixels at 100 %
  if (useDefault) {
    o = cx.doc.DefaultDef.object;
    const Rect16& r = o.pictureRect;
    width = (r.right - r.left) * 96 / 1440;
    height = (r.top - r.bottom) * 96 / 1440;
    std::memcpy(cx.sel.szCurrentBitmap, o.pictureFile, sizeof cx.sel.szCurrentBitmap);
  } else {
    width = cx.sel.nCurrentWidth;
    height = cx.sel.nCurrentHeight;
  }
  // Half the picture's size at the zoom.
  const int hw = ZoomedPixels(cx, width) / 2, hh = ZoomedPixels(cx, height) / 2;
  const int x = at.x, y = at.y;
  const Rect16 device{ClampI16(x - hw), ClampI16(y - hh), ClampI16(x + hw), ClampI16(y + hh)};
  o.pictureRect = PageRectOf(cx, device);
  o.extentRect = o.pictureRect;
  o.next = 0;
  bool textObject = false;
  if (!useDefault) {
    o.kind = -1;
    o.style = cx.doc.DefaultDef.style;
    if (tool >= 102 && tool <= 112)
      std::memcpy(o.pictureFile, cx.res.toolbox.slots[tool - 101].entryBitmap, sizeof o.pictureFile);
    else
      std::memcpy(o.pictureFile, cx.sel.szCurrentBitmap, sizeof o.pictureFile);
    o.pictureFile[sizeof o.pictureFile - 1] = '\0';
    textObject = IsTextPicture(o.pictureFile);
    if (textObject) {
      SetFieldText(o.name, "Text");
      SetFieldText(o.text, "Text");
    }
  }
  const Handle h = cx.doc.store.AppendNew(o);
  if (h == 0) {
    ShowMessage(cx, 5240);
    return;
  }
  ObjectRecord* placed = cx.doc.store.Object(h);
  placed->number = static_cast<i16>(h);
  if (cx.page) {
    PictureDrawing pictures(cx);
    Dc& page = cx.page->dc();
    DrawObjectPicture(cx, page, *placed);
    if (textObject || useDefault) {
      Rect16 out = placed->pictureRect;
      DrawObjectText(cx, page, *placed, out, 1);
    }
    page.Flush();
  }
  const Rect16 shown = DeviceRectOf(cx, UniteRects(placed->pictureRect, placed->extentRect));
  cx.Port().InvalidateCanvas(&shown, false);
  cx.sel.nCurrentTool = 0;
  cx.sel.bPlaceFromList = 0;
}

void ShowOverlapError(CanvasContext& cx) {
  ShowMessage(cx, 5160);
  cx.sel.bObjectPicked = 0;
  cx.sel.nCurrentTool = 0;
}

void ShapeFromSelection(CanvasContext& cx, int kind) {
  ShapeRecord s = cx.doc.DefaultDef.shape;
  s.next = 0;
  s.shapeKind = static_cast<i16>(kind);
  s.rect = PageRectOf(cx, cx.sel.rcSelection);
  const Handle h = cx.doc.store.AppendNew(s);
  if (h == 0) {
    ShowMessage(cx, 5240);
    return;
  }
  cx.sel.hSelShape = h;
  if (cx.doc.DefaultDef.bUseDefaultShape) {
    cx.sel.rcUpdate = s.rect;
    RedrawPage(cx, false);
  } else {
    EditShape(cx, false, false);
  }
  cx.sel.hSelShape = 0;
  cx.sel.bBandShown = 0;
  cx.sel.bGroupSelected = 0;
}

void AutoScroll(CanvasContext& cx) {
  const CanvasInputState& in = CanvasInput(cx);
  const int x = in.xCursor, y = in.yCursor;
  bool scrolled = false;
  if (x > cx.view.cxClient && x < cx.view.ptPageSizeX)
    scrolled |= Scroll(cx, SB_HORZ, SB_LINEDOWN);
  else if (x < 0 && cx.view.nScrollX > 0)
    scrolled |= Scroll(cx, SB_HORZ, SB_LINEUP);
  if (y > cx.view.cyClient && y < cx.view.ptPageSizeY)
    scrolled |= Scroll(cx, SB_VERT, SB_LINEDOWN);
  else if (y < 0 && cx.view.nScrollY > 0)
    scrolled |= Scroll(cx, SB_VERT, SB_LINEUP);
  if (scrolled) {
    cx.Port().ScrollBarsChanged();
    cx.Port().UpdateCanvas();
  }
}

}  // namespace orv
