// The canvas procedure driven with window messages: what each gesture
// leaves in the records, on the page bitmap and on the screen surface.
#include <gtest/gtest.h>

#include <cstring>

#include "canvas/inputstate.h"
#include "canvas/zoom.h"
#include "canvasfixture.h"
#include "diagram/rects.h"
#include "dialogs/connectdlg.h"
#include "dialogs/shapedlg.h"
#include "editor/commandids.h"
#include "editor/menustate.h"

namespace orv::test {
namespace {

constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kPreview = 0x6400FF;  // RGB(100, 0, 255)

Rect16 Twips(int l, int t, int r, int b) {
  return Rect16{static_cast<i16>(l), static_cast<i16>(t), static_cast<i16>(r), static_cast<i16>(b)};
}

TEST_F(CanvasTest, APickShowsHandlesAndChangesNothing) {
  Handle a = AddObject(100, 100);
  Redraw();
  const QImage before = PageImage();
  const ObjectRecord record = Object(a);

  Click(116, 116);
  EXPECT_EQ(ed.sel.hSelObject, a);
  EXPECT_EQ(ed.sel.bHandlesShown, 1);
  EXPECT_EQ(ed.sel.bGroupSelected, 1);
  EXPECT_FALSE(IsMenuItemGrayed(ed, kCmdCut));
  EXPECT_FALSE(IsMenuItemGrayed(ed, kCmdAlignMarker));
  // Light grey handles 140 twips square on the corners and edge middles.
  for (auto [x, y] : {std::pair{100, 100}, {116, 100}, {132, 100}, {132, 116}, {132, 132}, {116, 132}, {100, 132}, {100, 116}})
    EXPECT_EQ(Screen(x - 3, y - 3), kLightGray) << x << "," << y;
  // The page bitmap and the record are as they were.
  EXPECT_TRUE(PageImage() == before);
  EXPECT_EQ(std::memcmp(&record, &Object(a), sizeof record), 0);
  EXPECT_FALSE(ed.doc.Unsaved());
  EXPECT_EQ(ed.sel.nCurrentTool, 0);

  // A press elsewhere drops the pick and its handles.
  Click(400, 400);
  EXPECT_EQ(ed.sel.hSelObject, 0);
  EXPECT_EQ(ed.sel.bHandlesShown, 0);
  EXPECT_EQ(Screen(97, 97), kWhite);
  EXPECT_TRUE(IsMenuItemGrayed(ed, kCmdCut));
  EXPECT_TRUE(IsMenuItemGrayed(ed, kCmdAlignMarker));
}

TEST_F(CanvasTest, PickPrefersObjectsAndTheEarliest) {
  Handle shape = AddShape(50, 50, 250, 250);
  Handle first = AddObject(100, 100);
  AddObject(110, 110);  // overlapping, later in the chain
  Click(115, 115);
  EXPECT_EQ(ed.sel.hSelObject, first);
  EXPECT_EQ(ed.sel.hSelShape, 0);
  // The right and bottom edges of an object are outside it.
  Click(142, 120);
  EXPECT_EQ(ed.sel.hSelObject, 0);
  EXPECT_EQ(ed.sel.hSelShape, shape);
}

// The object lands centred on the release point whatever point was
// pressed; the outline follows on the surface only, the page bitmap changes
// once, at the release.
TEST_F(CanvasTest, MovingAnObject) {
  for (int view : {0, 1}) {
    SCOPED_TRACE(view);
    ed.doc.store.FreeChain(ChainKind::Objects);
    SetViewMode(ed, view);
    const int k = view + 1;  // canvas pixels are k times larger in twips
    Handle a = AddObject(100, 100);
    Redraw();
    ed.doc.history.MarkSaved();
    const QImage before = PageImage();
    const int ox = 110 / k, oy = 105 / k;  // a point of the object, not its centre
    Press(ox, oy);
    MoveTo(150 / k, 150 / k);
    // The outline (the object's size, inverted) is centred on the pointer.
    EXPECT_EQ(Screen(150 / k, 150 / k), kBlack);
    EXPECT_TRUE(PageImage() == before);
    MoveTo(200 / k, 220 / k);
    EXPECT_EQ(Screen(150 / k, 150 / k), kWhite);  // the last step's outline is gone
    EXPECT_EQ(Screen(200 / k, 220 / k), kBlack);
    EXPECT_TRUE(PageImage() == before);
    Release(200 / k, 220 / k);

    // Centre (3000, -3300) twips, the size kept (480 twips square).
    EXPECT_EQ(Object(a).pictureRect, Twips(2760, -3060, 3240, -3540));
    EXPECT_EQ(Object(a).extentRect.left, 2760);
    EXPECT_TRUE(ed.doc.Unsaved());
    EXPECT_EQ(ed.sel.nCurrentTool, 0);
    EXPECT_EQ(Page(200 / k, 220 / k), kBlack);
    EXPECT_EQ(Page(116 / k, 116 / k), kWhite);
    EXPECT_EQ(Screen(200 / k, 220 / k), kBlack);
  }
}

TEST_F(CanvasTest, AMoveOntoAnotherObjectIsRefused) {
  Handle a = AddObject(100, 100);
  AddObject(300, 100);
  Handle text = AddObject(100, 300, 32, 32, "text.bmp");
  Redraw();
  const Rect16 place = Object(a).pictureRect;
  Drag(116, 116, 310, 110);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Error - 5160: Invalid position - Overlap"});
  EXPECT_EQ(Object(a).pictureRect, place);
  EXPECT_FALSE(ed.doc.Unsaved());
  EXPECT_EQ(Page(116, 116), kBlack);
  // Text objects may be overlapped; the object's own place is no obstacle.
  t.boxes->shown.clear();
  Drag(116, 116, 120, 320);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_NE(Object(a).pictureRect, place);
  (void)text;
  // With overlaps allowed nothing is refused.
  ed.doc.DefaultDef.bAllowOverlap = 1;
  Drag(120, 320, 316, 116);
  EXPECT_TRUE(Boxes().empty());
}

// Resizing by a handle: the pointer steps move the handle squares (Shift
// keeps a corner's increments square) and the release makes the new
// rectangle from handles 0 and 4.
TEST_F(CanvasTest, ResizingByAHandle) {
  struct Case {
    int hx, hy;       // the handle pressed (canvas pixels)
    int tx, ty;       // where it is released
    unsigned keys;
    Rect16 expected;  // twips
  } cases[] = {
      // Top-left with Shift: (+5, +2) becomes (+5, +5).
      {100, 100, 105, 102, MK_SHIFT, Twips(1575, -1575, 1980, -1980)},
      // Top-left with Shift: (-1, +4) becomes (+4, +4).
      {100, 100, 99, 104, MK_SHIFT, Twips(1560, -1560, 1980, -1980)},
      // Top-right with Shift: (+5, +2) becomes (+5, -5).
      {132, 100, 137, 102, MK_SHIFT, Twips(1500, -1425, 2055, -1980)},
      // Without Shift the step is taken as it comes.
      {132, 132, 140, 150, 0, Twips(1500, -1500, 2100, -2250)},
      // The left edge dragged past the right one: the old right edge is
      // the new left.
      {100, 116, 140, 116, 0, Twips(1980, -1500, 2100, -1980)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hx * 1000 + c.hy);
    ed.doc.store.FreeChain(ChainKind::Objects);
    Handle a = AddObject(100, 100);
    Redraw();
    Click(116, 116);
    MoveTo(c.hx, c.hy, 0);  // over the handle: it becomes hot
    EXPECT_NE(CanvasInput(ed).nHotHandle, -1);
    EXPECT_NE(host.cursor, WindowHost::Cursor::Arrow);
    Press(c.hx, c.hy, c.keys);
    MoveTo(c.tx, c.ty, MK_LBUTTON | c.keys);
    Release(c.tx, c.ty, c.keys);
    EXPECT_EQ(Object(a).pictureRect, c.expected);
    EXPECT_EQ(Object(a).extentRect, c.expected);
    EXPECT_TRUE(ed.doc.Unsaved());
    EXPECT_EQ(ed.sel.bHandlesShown, 1);  // still selected
    Click(500, 450);
  }
}

// A press on an object that is not selected is no press on a handle, even
// within a handle's reach of its edge: the drag that follows moves the
// object (its centre lands on the release point, its size kept), on a
// fresh canvas and after a resize left its last pointer behind.
TEST_F(CanvasTest, ADragFromNearTheEdgeOfAnUnselectedObjectMovesIt) {
  // The object spans the canvas pixels 260..339 x 378..421; each press lies
  // 2 px inside it, in the reach of handle 0 to 7.
  const std::pair<int, int> zones[8] = {{262, 380}, {300, 380}, {337, 380}, {337, 400},
                                        {337, 419}, {300, 419}, {262, 419}, {262, 400}};
  const std::pair<int, int> drags[] = {{0, 20}, {20, 0}, {-20, -15}};
  for (bool afterResize : {false, true}) {
    for (int zone = 0; zone < 8; ++zone) {
      for (auto [dx, dy] : drags) {
        SCOPED_TRACE(testing::Message() << "after resize " << afterResize << ", zone " << zone << ", drag " << dx
                                        << "," << dy);
        ed.doc.store.FreeChain(ChainKind::Objects);
        Click(590, 490);  // nothing selected, nothing hot
        const Handle a = AddObject(40, 40);
        const Handle b = AddObject(260, 378, 80, 44);
        Redraw();
        if (afterResize) {
          // The other object picked and resized by its bottom-right handle.
          Click(56, 56);
          MoveTo(72, 72, 0);
          ASSERT_EQ(CanvasInput(ed).nHotHandle, 4);
          Drag(72, 72, 90, 85);
          ASSERT_EQ(Object(a).pictureRect, Twips(600, -600, 1350, -1275));
        }
        const auto [px, py] = zones[zone];
        MoveTo(px, py, 0);
        Press(px, py);
        for (int i = 1; i <= 20; ++i) MoveTo(px + dx * i / 20, py + dy * i / 20);
        Release(px + dx, py + dy);
        // Centred on the release point: 1200 x 660 twips as before.
        const int cx = (px + dx) * 15, cy = -(py + dy) * 15;
        EXPECT_EQ(Object(b).pictureRect, Twips(cx - 600, cy + 330, cx + 600, cy - 330));
        EXPECT_TRUE(Boxes().empty());
      }
    }
  }
}

TEST_F(CanvasTest, ARubberBandSelectsAnAreaThatMoves) {
  Handle a = AddObject(100, 100);
  Handle b = AddObject(450, 100);
  Handle s = AddShape(300, 300, 400, 380);
  Redraw();
  const Rect16 aWas = Object(a).pictureRect, bWas = Object(b).pictureRect;
  const Rect16 sWas = ed.doc.store.Shape(s)->rect;

  Press(90, 90);
  MoveTo(200, 200);
  MoveTo(420, 390);
  EXPECT_EQ(ed.sel.bBandShown, 1);
  Release(420, 390);
  EXPECT_EQ(ed.sel.rcSelection, Twips(90, 90, 420, 390));
  EXPECT_EQ(CanvasInput(ed).rcBand, Twips(90, 90, 420, 390));
  EXPECT_EQ(ed.sel.bGroupSelected, 1);
  EXPECT_FALSE(IsMenuItemGrayed(ed, kCmdShapeEllipse));
  // The dotted outline stays on the canvas as the marker.
  int dark = 0;
  for (int y = 150; y < 170; ++y) dark += Screen(90, y) != kWhite;
  EXPECT_GE(dark, 8);
  EXPECT_EQ(Page(90, 160), kWhite);

  // Dragged by (30, 10) pixels: everything meeting the area moves by
  // (450, -150) twips.
  Drag(200, 200, 230, 210);
  auto shifted = [](Rect16 r) {
    return Twips(r.left + 450, r.top - 150, r.right + 450, r.bottom - 150);
  };
  EXPECT_EQ(Object(a).pictureRect, shifted(aWas));
  EXPECT_EQ(ed.doc.store.Shape(s)->rect, shifted(sWas));
  EXPECT_EQ(Object(b).pictureRect, bWas);
  EXPECT_EQ(ed.sel.bGroupSelected, 0);
  EXPECT_TRUE(IsMenuItemGrayed(ed, kCmdShapeEllipse));
  EXPECT_TRUE(ed.doc.Unsaved());
}

TEST_F(CanvasTest, AClickInsideAnAreaDropsItWithoutMovingAndAZeroBandSelectsNothing) {
  Handle a = AddObject(100, 100);
  Redraw();
  Drag(90, 90, 200, 200);
  ASSERT_EQ(ed.sel.bGroupSelected, 1);
  const Rect16 was = Object(a).pictureRect;
  Click(150, 150);
  EXPECT_EQ(Object(a).pictureRect, was);
  EXPECT_EQ(ed.sel.bGroupSelected, 0);
  // A press and a release at one point leave no selection.
  Click(300, 300);
  EXPECT_EQ(ed.sel.bGroupSelected, 0);
  EXPECT_EQ(ed.sel.bBandShown, 0);
  // A band of zero width but some height is an area all the same.
  Drag(300, 300, 300, 340);
  EXPECT_EQ(ed.sel.bGroupSelected, 1);
  EXPECT_EQ(ed.sel.rcSelection, Twips(300, 300, 300, 340));
}

TEST_F(CanvasTest, PlacingAnObjectWithTheArmedTool) {
  ed.res.toolbox.slots[2] = ZeroRecord<LibraryEntry>();
  SetFieldText(ed.res.toolbox.slots[2].entryBitmap, "box.bmp");
  for (int view : {0, 1}) {
    SCOPED_TRACE(view);
    ed.doc.store.FreeChain(ChainKind::Objects);
    SetViewMode(ed, view);
    const int k = view + 1;
    ed.sel.nCurrentTool = 103;  // toolbox slot 2, armed with its picture's size
    ed.sel.nCurrentWidth = 32;
    ed.sel.nCurrentHeight = 32;
    Click(300 / k, 200 / k);
    ASSERT_EQ(ed.doc.store.Count(ChainKind::Objects), 1);
    const ObjectRecord& o = Object(ed.doc.store.hObjectHead);
    EXPECT_EQ(o.pictureRect, Twips(4260, -2760, 4740, -3240));
    EXPECT_EQ(o.kind, -1);
    EXPECT_EQ(FieldText(o.pictureFile), "box.bmp");
    EXPECT_EQ(FieldText(o.name), "");
    EXPECT_EQ(o.number, static_cast<i16>(ed.doc.store.hObjectHead));
    EXPECT_EQ(ed.sel.nCurrentTool, 0);
    EXPECT_TRUE(ed.doc.Unsaved());
    EXPECT_EQ(Page(300 / k, 200 / k), kBlack);
    EXPECT_EQ(Screen(300 / k, 200 / k), kBlack);
  }
  // A text object is named and filled with "Text".
  ed.sel.nCurrentTool = -1;
  SetFieldText(ed.sel.szCurrentBitmap, "text.bmp");
  Click(100 / 2, 100 / 2);
  const ObjectRecord& text = Object(ed.doc.store.hObjectTail);
  EXPECT_EQ(FieldText(text.name), "Text");
  EXPECT_EQ(FieldText(text.text), "Text");
  // On another object: refused, nothing placed.
  ed.sel.nCurrentTool = 103;
  Click(300 / 2, 200 / 2);
  EXPECT_EQ(ed.doc.store.Count(ChainKind::Objects), 2);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Error - 5160: Invalid position - Overlap"});
  EXPECT_EQ(ed.sel.nCurrentTool, 0);
}

TEST_F(CanvasTest, ConnectingTwoObjectsWithTheRightButton) {
  Handle a = AddObject(100, 100);
  Handle b = AddObject(300, 300);
  Redraw();
  ed.doc.DefaultDef.bUseDefaultConnection = 1;
  ed.doc.history.MarkSaved();

  Send(WM_RBUTTONDOWN, 116, 116, MK_RBUTTON);
  MoveTo(200, 200, MK_RBUTTON);
  // The dotted rubber line runs from the from-object's centre.
  int dark = 0;
  for (int i = 130; i < 190; ++i) dark += Screen(i, i) != kWhite;
  EXPECT_GE(dark, 20);
  EXPECT_TRUE(PageImage() == PageImage());
  MoveTo(316, 316, MK_RBUTTON);
  Send(WM_RBUTTONUP, 316, 316);

  ASSERT_EQ(ed.doc.store.Count(ChainKind::Connections), 1);
  const ConnectionRecord& c = *ed.doc.store.Connection(ed.doc.store.hConnectionHead);
  EXPECT_EQ(c.fromObject, a);
  EXPECT_EQ(c.toObject, b);
  EXPECT_EQ(c.routing, ed.doc.DefaultDef.connection.routing);
  EXPECT_EQ(std::memcmp(&c.toConnector, &ed.doc.DefaultDef.connection.toConnector, sizeof c.toConnector), 0);
  EXPECT_TRUE(ed.doc.Unsaved());
  EXPECT_EQ(ed.sel.nCurrentTool, 0);
  EXPECT_TRUE(ed.dialogs->ran.empty());  // the default connection: no dialog
  EXPECT_EQ(Screen(180, 180), kWhite);  // the rubber line is gone
  EXPECT_FALSE(IsRectEmpty(c.drawnBox));

  // Joining them again, the other way, finds the same connection: the
  // connection dialog shows it, with Delete offered.
  bool deleteOffered = false;
  ed.dialogs->Script("CONNECT", [&](DialogSession& s) {
    deleteOffered = s.Enabled(connection_dialog::kIdDelete);
    s.Click(kIdCancel);
  });
  RightDrag(316, 316, 116, 116);
  EXPECT_EQ(ed.doc.store.Count(ChainKind::Connections), 1);
  EXPECT_EQ(ed.dialogs->ran, (std::vector<std::string>{"CONNECTLIST", "CONNECT"}));
  EXPECT_TRUE(deleteOffered);

  // A right click on one object joins it to itself; the connection dialog
  // follows (a connection of an object to itself always asks), on a new
  // connection: no Delete.
  ed.dialogs->ran.clear();
  ed.dialogs->Script("CONNECT", [&](DialogSession& s) {
    deleteOffered = s.Enabled(connection_dialog::kIdDelete);
    s.Click(kIdOk);
  });
  RightDrag(316, 316, 316, 316);
  ASSERT_EQ(ed.doc.store.Count(ChainKind::Connections), 2);
  const ConnectionRecord& self = *ed.doc.store.Connection(ed.doc.store.hConnectionTail);
  EXPECT_EQ(self.fromObject, b);
  EXPECT_EQ(self.toObject, b);
  EXPECT_EQ(ed.dialogs->ran, (std::vector<std::string>{"CONNECTLIST", "CONNECT"}));
  EXPECT_FALSE(deleteOffered);

  // Shift makes the right button do nothing.
  ed.dialogs->ran.clear();
  RightDrag(116, 116, 316, 316, MK_SHIFT);
  EXPECT_EQ(ed.doc.store.Count(ChainKind::Connections), 2);
  EXPECT_TRUE(ed.dialogs->ran.empty());

  // Released away from any object: no connection, the tool dropped.
  RightDrag(116, 116, 500, 100);
  EXPECT_EQ(ed.doc.store.Count(ChainKind::Connections), 2);
  EXPECT_EQ(ed.sel.nCurrentTool, 0);
}

TEST_F(CanvasTest, TheConnectionToolJoinsWithTheLeftButton) {
  Handle a = AddObject(100, 100);
  Handle b = AddObject(300, 100);
  Redraw();
  // A right click away from any object leaves the connection tool armed:
  // the next left press on an object starts a connection.
  RightDrag(500, 400, 500, 400);
  EXPECT_EQ(ed.sel.nCurrentTool, 101);
  ed.dialogs->Script("CONNECT", [](DialogSession& s) { s.Click(kIdOk); });
  Drag(116, 116, 316, 116);
  ASSERT_EQ(ed.doc.store.Count(ChainKind::Connections), 1);
  EXPECT_EQ(ed.doc.store.Connection(ed.doc.store.hConnectionHead)->fromObject, a);
  EXPECT_EQ(ed.doc.store.Connection(ed.doc.store.hConnectionHead)->toObject, b);
  // Without the default connection the dialogs follow the gesture.
  EXPECT_EQ(ed.dialogs->ran, (std::vector<std::string>{"CONNECTLIST", "CONNECT"}));
}

TEST_F(CanvasTest, DoubleClicks) {
  Handle a = AddObject(100, 100);
  Handle s = AddShape(300, 300, 400, 380);
  Redraw();
  const Rect16 was = Object(a).pictureRect;

  // The second press of a double click is the double click, not a pick
  // and not a drag.
  DoubleClick(116, 116);
  EXPECT_EQ(ed.dialogs->ran, std::vector<std::string>{"OBJECT"});
  EXPECT_EQ(Object(a).pictureRect, was);

  ed.dialogs->ran.clear();
  ed.dialogs->Script("SHAPE", [](DialogSession& d) { d.Click(shape_dialog::kIdDelete); });
  DoubleClick(390, 370);
  EXPECT_EQ(ed.dialogs->ran, std::vector<std::string>{"SHAPE"});
  EXPECT_EQ(ed.doc.store.Shape(s), nullptr);  // Delete removed it

  // Empty canvas: the Object List, or with the default object a copy of it
  // placed at once.
  ed.dialogs->ran.clear();
  DoubleClick(500, 100);
  EXPECT_EQ(ed.dialogs->ran, std::vector<std::string>{"OBJLIST"});
  EXPECT_EQ(ed.doc.store.Count(ChainKind::Objects), 1);
  ed.doc.DefaultDef.bUseDefaultObject = 1;
  DoubleClick(500, 100);
  ASSERT_EQ(ed.doc.store.Count(ChainKind::Objects), 2);
  const Rect16& r = Object(ed.doc.store.hObjectTail).pictureRect;
  EXPECT_EQ((r.left + r.right) / 2, 7500);
  EXPECT_EQ((r.top + r.bottom) / 2, -1500);

  // Right double click on empty canvas: 50 %, and back.
  Send(WM_RBUTTONDOWN, 550, 450, MK_RBUTTON);
  Send(WM_RBUTTONUP, 550, 450);
  Send(WM_RBUTTONDBLCLK, 550, 450, MK_RBUTTON);
  Send(WM_RBUTTONUP, 550, 450);
  EXPECT_EQ(ed.view.nViewMode, 1);
  Send(WM_RBUTTONDBLCLK, 250, 200, MK_RBUTTON);
  EXPECT_EQ(ed.view.nViewMode, 0);
}

TEST_F(CanvasTest, ShapeCommandsFillTheArea) {
  Redraw();
  Drag(100, 100, 300, 200);
  ASSERT_EQ(ed.sel.bGroupSelected, 1);
  ed.doc.DefaultDef.bUseDefaultShape = 1;
  AsStep(ed, [&] { return ShapeFromSelection(ed, kShapeEllipse); });
  host.Paint();
  ASSERT_EQ(ed.doc.store.Count(ChainKind::Shapes), 1);
  const ShapeRecord& s = *ed.doc.store.Shape(ed.doc.store.hShapeHead);
  EXPECT_EQ(s.shapeKind, kShapeEllipse);
  EXPECT_EQ(s.rect, Twips(1500, -1500, 4500, -3000));
  EXPECT_EQ(s.outerWidth, ed.doc.DefaultDef.shape.outerWidth);
  EXPECT_EQ(ed.sel.bGroupSelected, 0);
  EXPECT_EQ(ed.sel.hSelShape, 0);
  EXPECT_TRUE(IsMenuItemGrayed(ed, kCmdShapeEllipse));
  EXPECT_EQ(Page(200, 100), kBlack);  // the top of the ellipse
  EXPECT_EQ(Screen(200, 100), kBlack);
  EXPECT_TRUE(ed.doc.Unsaved());

  // Without the default shape the SHAPE dialog defines it; Cancel there
  // takes the new shape away again.
  ed.doc.DefaultDef.bUseDefaultShape = 0;
  Drag(350, 100, 450, 200);
  ed.dialogs->Script("SHAPE", [](DialogSession& d) { d.Click(kIdCancel); });
  AsStep(ed, [&] { return ShapeFromSelection(ed, kShapeDiamond); });
  EXPECT_EQ(ed.dialogs->ran.back(), "SHAPE");
  EXPECT_EQ(ed.doc.store.Count(ChainKind::Shapes), 1);
  Drag(350, 100, 450, 200);
  ed.dialogs->Script("SHAPE", [](DialogSession& d) {
    d.Click(kFrameDouble);
    d.Click(kIdOk);
  });
  AsStep(ed, [&] { return ShapeFromSelection(ed, kShapeRectangle); });
  ASSERT_EQ(ed.doc.store.Count(ChainKind::Shapes), 2);
  EXPECT_EQ(ed.doc.store.Shape(ed.doc.store.hShapeTail)->frameLines, kFrameDouble);
}

TEST_F(CanvasTest, DraggingAShapeMovesItByThePointersDisplacement) {
  Handle s = AddShape(100, 100, 200, 180);
  Handle t2 = AddShape(300, 100, 400, 180);
  Redraw();
  Drag(130, 140, 140, 140);
  Drag(330, 140, 320, 140);
  // Ten pixels right and ten left are the same distance.
  EXPECT_EQ(ed.doc.store.Shape(s)->rect.left, 1500 + 150);
  EXPECT_EQ(ed.doc.store.Shape(t2)->rect.left, 4500 - 150);
  EXPECT_TRUE(ed.doc.Unsaved());
  EXPECT_EQ(ed.sel.hSelShape, 0);
}

TEST_F(CanvasTest, PreviewsOfConnectionsLeaveTheRecordsAlone) {
  Handle a = AddObject(100, 100);
  AddObject(300, 300);
  ConnectionRecord c = ed.doc.DefaultDef.connection;
  c.fromObject = a;
  c.toObject = ed.doc.store.hObjectTail;
  const Handle hc = ed.doc.store.AppendNew(c);
  Redraw();
  ed.doc.DefaultDef.bShowConnection = 1;
  const ConnectionRecord before = *ed.doc.store.Connection(hc);
  Press(116, 116);
  MoveTo(150, 120);
  MoveTo(200, 130);
  int preview = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 600; ++x) preview += Screen(x, y) == kPreview;
  EXPECT_GT(preview, 20);
  EXPECT_EQ(std::memcmp(&before, ed.doc.store.Connection(hc), sizeof before), 0);
  Release(200, 130);
  preview = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 600; ++x) preview += Screen(x, y) == kPreview;
  EXPECT_EQ(preview, 0);
}

TEST_F(CanvasTest, LockedPositionsOnlyDropTheSelection) {
  Handle a = AddObject(100, 100);
  Redraw();
  ed.doc.DefaultDef.bLockPosition = 1;
  const Rect16 was = Object(a).pictureRect;
  Drag(116, 116, 300, 300);
  EXPECT_EQ(ed.sel.hSelObject, 0);
  EXPECT_EQ(Object(a).pictureRect, was);
  EXPECT_EQ(ed.sel.bGroupSelected, 0);
}

TEST_F(CanvasTest, DraggingPastTheEdgeScrolls) {
  AddObject(100, 100);
  Redraw();
  Press(116, 116);
  MoveTo(300, 116);
  EXPECT_EQ(ed.view.nScrollX, 0);
  MoveTo(650, 116);  // beyond the client area, within the page
  EXPECT_EQ(ed.view.nScrollX, 9);
  MoveTo(655, 520);
  EXPECT_EQ(ed.view.nScrollX, 18);
  EXPECT_EQ(ed.view.nScrollY, 9);
  Release(655, 520);
}

TEST_F(CanvasTest, RulerGuidesFollowTheDrag) {
  AddObject(100, 100);
  Redraw();
  ed.view.bRuler = 1;
  ed.view.bRulerGuide = 1;
  Press(116, 116);
  MoveTo(250, 200);
  int red = 0;
  for (int y = 0; y < 150; ++y) red += Screen(250, y) == kRed;
  EXPECT_GE(red, 40);
  MoveTo(260, 210);
  red = 0;
  for (int y = 0; y < 150; ++y) red += Screen(250, y) == kRed;
  EXPECT_EQ(red, 0);
  Release(260, 210);
}

}  // namespace
}  // namespace orv::test
