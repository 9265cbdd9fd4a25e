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

using Cursor = WindowHost::Cursor;

// Keeps the pointer for the gesture steps that follow and returns it.
Point StorePointer(Editor& ed, const WindowMessage& m) {
  CanvasInputState& in = CanvasInput(ed);
  in.xCursor = ClampI16(m.x);
  in.yCursor = ClampI16(m.y);
  return Point{in.xCursor, in.yCursor};
}

void SetAnchor(Editor& ed, int x, int y) {
  CanvasInputState& in = CanvasInput(ed);
  in.xAnchor = ClampI16(x);
  in.yAnchor = ClampI16(y);
}

// The centre of the from-object in canvas pixels: where the rubber line of
// a connection starts.
Point FromCentre(Editor& ed, Dc& dc) {
  const Rect16& r = ed.connDraw.FromObject.pictureRect;
  return dc.LPtoDP(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// The rubber line of a connection gesture, from the from-object's centre to
// the pointer.
void ConnectionRubberLine(Editor& ed, WindowDC& w) {
  CanvasInputState& in = CanvasInput(ed);
  if (ed.sel.bFromPicked == 0) return;
  Dc& dc = w.dc();
  const Point centre = FromCentre(ed, dc);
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
void FinishConnection(Editor& ed, Point at) {
  {
    WindowDC w(ed);
    PickItem(ed, w, at);
    if (ed.sel.bToPicked) {
      ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, ed.connDraw.FromObject.pictureRect);
      ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, ed.connDraw.ToObject.pictureRect);
    } else if (ed.sel.bFromPicked) {
      // Released away from any object: the gesture ends without a
      // connection.
      ed.sel.bFromPicked = 0;
      ed.sel.nCurrentTool = 0;
      const Point centre = FromCentre(ed, w.dc());
      w.Repaint(InflateDevice(RectFromPoints(centre.x, centre.y, at.x, at.y), 2));
    }
  }
  if (ed.sel.bToPicked) {
    const int existed = FindConnection(ed);
    if (existed || ed.doc.DefaultDef.bUseDefaultConnection == 0 || ed.sel.hFromObject == ed.sel.hToObject)
      OpenConnectionList(ed, 0, existed);
    RedrawPage(ed, false);
  }
  ed.sel.bFromPicked = 0;
  ed.sel.bToPicked = 0;
  ed.sel.hFromObject = 0;
  ed.sel.hToObject = 0;
  ed.sel.bBandShown = 0;
  ed.sel.bGroupSelected = 0;
}

void MouseMove(Editor& ed, const WindowMessage& m) {
  CanvasInputState& in = CanvasInput(ed);
  in.xPrevCursor = in.xCursor;
  in.yPrevCursor = in.yCursor;
  StorePointer(ed, m);
  const bool held = (m.wParam & (MK_LBUTTON | MK_RBUTTON)) != 0;
  // Handles become hot only under a free pointer: with a button held the
  // press has already chosen the gesture, and a drag that passes over a
  // handle of the item it picked moves the item rather than resizing it.
  if (!held && in.nHotHandle == -1 && ed.sel.bHandlesShown) HitHandle(ed, m.x, m.y);
  const bool shift = (m.wParam & MK_SHIFT) != 0;
  if (!held) return;

  // Scrolling comes first: the window context maps the canvas as it then
  // stands.
  const bool dragsItem = ed.sel.nCurrentTool != 0 || (ed.sel.hSelShape != 0 && in.nHotHandle == -1);
  if (dragsItem) AutoScroll(ed);
  WindowDC w(ed);
  if (ed.sel.nCurrentTool != 0) {
    ed.sel.bDragged = 1;
    if (ed.sel.nCurrentTool == 101) {
      ConnectionRubberLine(ed, w);
    } else if (in.nHotHandle == -1) {
      ClearHandles(ed, w);
      ed.Host().SetCanvasCursor(Cursor::Hand);
      ObjectDragOutline(ed, w);
    } else {
      ResizeStep(ed, w, shift);
    }
  } else if (ed.sel.hSelShape != 0) {
    if (in.nHotHandle == -1) {
      // The shape's rectangle is its outline during the drag.
      const Rect16 kept = ed.sel.rcSelection;
      ClearHandles(ed, w);
      ed.sel.rcSelection = kept;
      ed.Host().SetCanvasCursor(Cursor::Hand);
      ShapeDragOutline(ed, w);
    } else {
      ResizeStep(ed, w, shift);
    }
  } else if (in.nHotHandle == -1) {
    ClearHandles(ed, w);
    if (ed.sel.bGroupSelected) {
      ed.Host().SetCanvasCursor(Cursor::Hand);
      AreaDragOutline(ed, w);
    } else {
      RubberBandStep(ed, w);
    }
  } else {
    ResizeStep(ed, w, shift);
  }
}

void LeftDown(Editor& ed, const WindowMessage& m) {
  CanvasInputState& in = CanvasInput(ed);
  ed.Host().CaptureMouse(true);
  const Point at = StorePointer(ed, m);
  in.xPrevCursor = in.xCursor;
  in.yPrevCursor = in.yCursor;
  in.xLineEnd = in.xCursor;
  in.yLineEnd = in.yCursor;
  // Whatever the gesture, a resize step measures from this press at the
  // earliest, never from the last resize.
  in.xResizeLast = in.xCursor;
  in.yResizeLast = in.yCursor;
  const int tool = ed.sel.nCurrentTool;
  // One context on the canvas for what the press shows there: the handles
  // it clears and those of what it picks.
  WindowDC w(ed);
  if (in.nHotHandle != -1) {
    HitHandle(ed, m.x, m.y);
    if (in.nHotHandle != -1) return;  // a resize begins
  }
  ClearHandles(ed, w);
  ed.sel.rcUpdate = Rect16{};

  if (tool == 0) {
    if (ed.sel.bGroupSelected || ed.doc.DefaultDef.bLockPosition) {
      const Rect16& s = ed.sel.rcSelection;
      const bool inside = m.x >= s.left && m.x <= s.right && m.y >= s.top && m.y <= s.bottom;
      if (inside) {
        in.xDragStart = in.xCursor;
        in.yDragStart = in.yCursor;
      } else {
        DropAreaSelection(ed, w);
      }
    } else {
      PickItem(ed, w, at);
      if (ed.sel.nCurrentTool == 0 && in.xAnchor == 0 && in.yAnchor == 0) SetAnchor(ed, m.x, m.y);
      if (const ShapeRecord* s = std::as_const(ed.doc.store).Shape(ed.sel.hSelShape)) {
        ed.sel.rcSelection = w.dc().LPtoDP(s->rect);
        in.xDragStart = in.xCursor;
        in.yDragStart = in.yCursor;
      }
    }
  } else if (tool == 101) {
    if (!ed.sel.bGroupSelected) PickItem(ed, w, at);
  } else {
    // A new object: drawn into the page, or a message over the canvas when
    // it may not go there.
    w.Release();
    ed.sel.bObjectPicked = 0;
    ed.sel.hSelShape = 0;
    if (!TestOverlap(ed, OverlapFor::NewObject, at))
      PlaceObject(ed, at);
    else
      ShowOverlapError(ed);
  }
  ed.sel.bDragged = 0;
}

void LeftUp(Editor& ed, const WindowMessage& m) {
  CanvasInputState& in = CanvasInput(ed);
  ed.Host().CaptureMouse(false);
  const Point at = StorePointer(ed, m);
  ed.Host().SetCanvasCursor(Cursor::Arrow);

  if (ed.sel.bHandlesShown && in.nHotHandle != -1) {
    WindowDC w(ed);
    FinishResize(ed, w);
    return;
  }
  const int tool = ed.sel.nCurrentTool;
  if (tool == 101) {
    FinishConnection(ed, at);
  } else if (ed.sel.bDragged == 1 && tool != 0) {
    // An object was dragged.
    if (!TestOverlap(ed, OverlapFor::PickedObject, at)) {
      FinishObjectMove(ed);
    } else {
      ShowOverlapError(ed);
      ed.sel.rcUpdate = ed.sel.PickedObject.pictureRect;
    }
    RedrawPage(ed, false);
    ed.sel.bBandShown = 0;
    ed.sel.bGroupSelected = 0;
  } else if (ed.sel.bBandShown && ed.sel.bGroupSelected) {
    // An area was dragged, or clicked.
    FinishAreaMove(ed);
    RedrawPage(ed, false);
    ed.sel.bBandShown = 0;
    ed.sel.bGroupSelected = 0;
    ed.sel.rcSelection = Rect16{};
    ed.sel.nCurrentTool = 0;
  } else if (ed.sel.bBandShown && !ed.sel.bGroupSelected) {
    // A rubber band was drawn: it becomes the area selection, its outline
    // staying on the canvas as the marker.
    const Rect16 band = RectFromPoints(in.xAnchor, in.yAnchor, in.xCursor, in.yCursor);
    ed.sel.rcSelection = band;
    in.rcBand = band;
    ed.sel.bGroupSelected = 1;
  } else if (ed.sel.hSelShape != 0 && !ed.sel.bHandlesShown) {
    // A shape was dragged.
    FinishShapeMove(ed);
    RedrawPage(ed, false);
    ed.sel.hSelShape = 0;
  }
  ed.sel.bDragged = 0;
  ed.sel.nCurrentTool = 0;
  SetAnchor(ed, 0, 0);
}

void LeftDoubleClick(Editor& ed, const WindowMessage& m) {
  const Point at = StorePointer(ed, m);
  {
    WindowDC w(ed);
    PickItem(ed, w, at);
  }
  if (ed.sel.hSelObject != 0) {
    EditObject(ed, ed.sel.hSelObject);
  } else if (ed.sel.hSelShape != 0) {
    EditShape(ed, false, true);
  } else if (TestOverlap(ed, OverlapFor::NewObject, at)) {
    ShowOverlapError(ed);
  } else {
    ed.sel.nCurrentTool = 0;
    if (ed.doc.DefaultDef.bUseDefaultObject) {
      ed.sel.nCurrentTool = -1;
      PlaceObject(ed, at);
    } else if (ChooseObject(ed) != 0 && ed.sel.nCurrentTool != 101) {
      PlaceObject(ed, at);
    }
  }
  if (ed.sel.nCurrentTool != 101) {
    ed.sel.nCurrentTool = 0;
    ed.sel.bObjectPicked = 0;
  }
}

void RightDown(Editor& ed, const WindowMessage& m) {
  ed.Host().CaptureMouse(true);
  if (m.wParam & MK_SHIFT) return;
  CanvasInputState& in = CanvasInput(ed);
  const Point at = StorePointer(ed, m);
  in.xPrevCursor = in.xCursor;
  in.yPrevCursor = in.yCursor;
  in.xLineEnd = in.xCursor;
  in.yLineEnd = in.yCursor;
  ed.sel.nCurrentTool = 101;
  WindowDC w(ed);
  PickItem(ed, w, at);
}

void RightUp(Editor& ed, const WindowMessage& m) {
  ed.Host().CaptureMouse(false);
  if (m.wParam & MK_SHIFT) return;
  const Point at = StorePointer(ed, m);
  if (ed.sel.nCurrentTool == 101) FinishConnection(ed, at);
  ed.sel.bDragged = 0;
  SetAnchor(ed, 0, 0);
}

void RightDoubleClick(Editor& ed, const WindowMessage& m) {
  const Point at = StorePointer(ed, m);
  // The connection gesture its first press began ends without a
  // connection: the double click takes the place of the click.
  ed.sel.bFromPicked = 0;
  ed.sel.bToPicked = 0;
  ed.sel.hFromObject = 0;
  ed.sel.hToObject = 0;
  ed.sel.nCurrentTool = 0;
  {
    WindowDC w(ed);
    PickItem(ed, w, at);
  }
  if (ed.sel.hSelObject != 0) {
    FollowLink(ed, ed.sel.hSelObject);
    RedrawWholePage(ed);
  } else {
    SetViewMode(ed, ed.view.nViewMode == 0 ? 1 : 0);
  }
  ed.sel.nCurrentTool = 0;
  ed.sel.bObjectPicked = 0;
}

// A gesture is one undo step from its press to its release; a double
// click is one step of its own.
void BeginGestureStep(Editor& ed) {
  bool& open = CanvasInput(ed).stepOpen;
  if (open) ed.doc.history.End(ed);
  ed.doc.history.Begin(ed, PageWriteStamp(ed));
  open = true;
}

void EndGestureStep(Editor& ed) {
  bool& open = CanvasInput(ed).stepOpen;
  if (!open) return;
  open = false;
  ed.doc.history.End(ed);
}

}  // namespace

void CanvasProc(Editor& ed, const WindowMessage& msg) {
  // A press ends the step of the arrow keys' moves.
  if (msg.message != WM_MOUSEMOVE) EndNudge(ed);
  switch (msg.message) {
    case WM_MOUSEMOVE: MouseMove(ed, msg); break;
    case WM_LBUTTONDOWN:
      BeginGestureStep(ed);
      LeftDown(ed, msg);
      break;
    case WM_LBUTTONUP:
      LeftUp(ed, msg);
      EndGestureStep(ed);
      break;
    case WM_LBUTTONDBLCLK:
      BeginGestureStep(ed);
      LeftDoubleClick(ed, msg);
      EndGestureStep(ed);
      break;
    case WM_RBUTTONDOWN:
      BeginGestureStep(ed);
      RightDown(ed, msg);
      break;
    case WM_RBUTTONUP:
      RightUp(ed, msg);
      EndGestureStep(ed);
      break;
    case WM_RBUTTONDBLCLK:
      BeginGestureStep(ed);
      RightDoubleClick(ed, msg);
      EndGestureStep(ed);
      break;
    default: break;
  }
}

void PlaceObject(Editor& ed, Point at) {
  const int tool = ed.sel.nCurrentTool;
  const bool useDefault = ed.doc.DefaultDef.bUseDefaultObject != 0;
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  int width, height;  // pixels at 100 %
  if (useDefault) {
    o = ed.doc.DefaultDef.object;
    const Rect16& r = o.pictureRect;
    width = (r.right - r.left) * 96 / 1440;
    height = (r.top - r.bottom) * 96 / 1440;
    std::memcpy(ed.sel.szCurrentBitmap, o.pictureFile, sizeof ed.sel.szCurrentBitmap);
  } else {
    width = ed.sel.nCurrentWidth;
    height = ed.sel.nCurrentHeight;
  }
  // Half the picture's size at the zoom.
  const int hw = ZoomedPixels(ed, width) / 2, hh = ZoomedPixels(ed, height) / 2;
  const int x = at.x, y = at.y;
  const Rect16 device{ClampI16(x - hw), ClampI16(y - hh), ClampI16(x + hw), ClampI16(y + hh)};
  o.pictureRect = PageRectOf(ed, device);
  o.extentRect = o.pictureRect;
  o.next = 0;
  bool textObject = false;
  if (!useDefault) {
    o.kind = -1;
    o.style = ed.doc.DefaultDef.style;
    if (tool >= 102 && tool <= 112)
      std::memcpy(o.pictureFile, ed.res.toolbox.slots[tool - 101].entryBitmap, sizeof o.pictureFile);
    else
      std::memcpy(o.pictureFile, ed.sel.szCurrentBitmap, sizeof o.pictureFile);
    o.pictureFile[sizeof o.pictureFile - 1] = '\0';
    textObject = IsTextPicture(o.pictureFile);
    if (textObject) {
      SetFieldText(o.name, "Text");
      SetFieldText(o.text, "Text");
    }
  }
  const Handle h = ed.doc.store.AppendNew(o);
  if (h == 0) {
    ShowMessage(ed, 5240);
    return;
  }
  ObjectRecord* placed = ed.doc.store.Object(h);
  placed->number = static_cast<i16>(h);
  if (ed.page) {
    PictureDrawing pictures(ed);
    Dc& page = ed.page->dc();
    DrawObjectPicture(ed, page, *placed);
    if (textObject || useDefault) {
      Rect16 out = placed->pictureRect;
      DrawObjectText(ed, page, *placed, out, 1);
    }
    page.Flush();
  }
  const Rect16 shown = DeviceRectOf(ed, UniteRects(placed->pictureRect, placed->extentRect));
  ed.Host().InvalidateCanvas(&shown, false);
  ed.sel.nCurrentTool = 0;
  ed.sel.bPlaceFromList = 0;
}

void ShowOverlapError(Editor& ed) {
  ShowMessage(ed, 5160);
  ed.sel.bObjectPicked = 0;
  ed.sel.nCurrentTool = 0;
}

void ShapeFromSelection(Editor& ed, int kind) {
  ShapeRecord s = ed.doc.DefaultDef.shape;
  s.next = 0;
  s.shapeKind = static_cast<i16>(kind);
  s.rect = PageRectOf(ed, ed.sel.rcSelection);
  const Handle h = ed.doc.store.AppendNew(s);
  if (h == 0) {
    ShowMessage(ed, 5240);
    return;
  }
  ed.sel.hSelShape = h;
  if (ed.doc.DefaultDef.bUseDefaultShape) {
    ed.sel.rcUpdate = s.rect;
    RedrawPage(ed, false);
  } else {
    EditShape(ed, false, false);
  }
  ed.sel.hSelShape = 0;
  ed.sel.bBandShown = 0;
  ed.sel.bGroupSelected = 0;
}

void AutoScroll(Editor& ed) {
  const CanvasInputState& in = CanvasInput(ed);
  const int x = in.xCursor, y = in.yCursor;
  bool scrolled = false;
  if (x > ed.view.cxClient && x < ed.view.ptPageSizeX)
    scrolled |= Scroll(ed, SB_HORZ, SB_LINEDOWN);
  else if (x < 0 && ed.view.nScrollX > 0)
    scrolled |= Scroll(ed, SB_HORZ, SB_LINEUP);
  if (y > ed.view.cyClient && y < ed.view.ptPageSizeY)
    scrolled |= Scroll(ed, SB_VERT, SB_LINEDOWN);
  else if (y < 0 && ed.view.nScrollY > 0)
    scrolled |= Scroll(ed, SB_VERT, SB_LINEUP);
  if (scrolled) {
    ed.Host().ScrollBarsChanged();
    ed.Host().UpdateCanvas();
  }
}

}  // namespace orv
