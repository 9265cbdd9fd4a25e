// Edit > Clear, Cut, Copy and Paste on area and item selections, at 100 %
// and 50 %: the records afterwards, the edit block, the page and the
// picture put on the clipboard.
#include <gtest/gtest.h>

#include <QImage>

#include "canvas/canvasdc.h"
#include "canvas/editcmds.h"
#include "editor/commandids.h"
#include "editor/editblock.h"
#include "editor/templateio.h"
#include "support/editfixture.h"

namespace orv::test {
namespace {

const char* const kTooSmall = "Edit Block is too small to paste all objects";
const char* const kNoMemory = "Insufficient Memory";

// Two connected objects A and B in the area, C outside it joined to A.
struct Diagram : EditFixture {
  explicit Diagram(int zoom) : EditFixture(zoom) {
    a = AddObject({1440, -1440, 1920, -1920});
    b = AddObject({2880, -1440, 3360, -1920});
    c = AddObject({1440, -5760, 1920, -6240});
    ab = Connect(a, b, "ab");
    ac = Connect(a, c, "ac");
    Redraw();
  }
  static constexpr Rect16 kArea{1200, -1200, 3600, -2400};  // A and B
  static constexpr Rect16 kTarget{4320, -2880, 7200, -4320};
  Handle a, b, c, ab, ac;
};

class EditAtZoom : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Zoom, EditAtZoom, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Full" : "Half"; });

TEST_P(EditAtZoom, CopyFillsTheBlockAndTheClipboardAndLeavesTheDiagram) {
  Diagram d(GetParam());
  d.ed().doc.history.MarkSaved();
  d.SelectTwips(Diagram::kArea);
  const Rect16 area = d.ed().sel.rcSelection;
  EditCopy(d.ed());

  const EditBlock& block = d.ed().editBlock;
  ASSERT_EQ(block.objects.size(), 2u);
  EXPECT_EQ(block.objects[0].number, static_cast<i16>(d.a));
  EXPECT_EQ(block.objects[1].number, static_cast<i16>(d.b));
  EXPECT_EQ(block.objects[0].pictureRect, d.Obj(d.a).pictureRect);
  // Every connection of a copied object, each once, keyed by its ends.
  ASSERT_EQ(block.connections.size(), 2u);
  EXPECT_EQ(std::string(block.connections[0].caption), "ab");
  EXPECT_EQ(block.connections[0].fromNumber, static_cast<i16>(d.a));
  EXPECT_EQ(block.connections[0].toNumber, static_cast<i16>(d.b));
  EXPECT_EQ(std::string(block.connections[1].caption), "ac");
  EXPECT_TRUE(block.shapes.empty());

  // The area's pixels as the page bitmap holds them.
  const QImage page = d.ed().page->image();
  const QImage expected = page.copy(area.left, area.top, area.right - area.left, area.bottom - area.top);
  ASSERT_EQ(d.host.Count("clipboard"), 1);
  EXPECT_EQ(d.host.clipboard.convertToFormat(QImage::Format_RGB32), expected);
  EXPECT_NE(expected.pixel(expected.width() / 4, expected.height() / 2), kWhitePx);  // A is in it

  EXPECT_EQ(d.ed().doc.store.Count(ChainKind::Objects), 3);
  EXPECT_EQ(d.ed().doc.store.Count(ChainKind::Connections), 2);
  EXPECT_FALSE(d.ed().doc.Unsaved());
  EXPECT_EQ(d.ed().sel.bGroupSelected, 0);
  EXPECT_EQ(d.ed().sel.rcSelection, Rect16{});
  EXPECT_TRUE(IsMenuItemGrayed(d.ed(), kCmdPaste));
}

TEST_P(EditAtZoom, PasteMakesNewObjectsAtTheAreaWithTheirConnectionOnly) {
  Diagram d(GetParam());
  d.SelectTwips(Diagram::kArea);
  EditCopy(d.ed());
  d.SelectTwips(Diagram::kTarget);
  AsStep(d.ed(), [&] { return EditPaste(d.ed()); });

  std::vector<Handle> objects = d.ed().doc.store.Handles(ChainKind::Objects);
  ASSERT_EQ(objects.size(), 5u);
  const Handle na = objects[3], nb = objects[4];
  // The block's top-left corner (A's) lands on the area's top-left corner.
  EXPECT_EQ(d.Obj(na).pictureRect, (Rect16{4320, -2880, 4800, -3360}));
  EXPECT_EQ(d.Obj(nb).pictureRect, (Rect16{5760, -2880, 6240, -3360}));
  EXPECT_EQ(d.Obj(na).number, static_cast<i16>(na));
  // The copied items are as they were.
  EXPECT_EQ(d.Obj(d.a).pictureRect, (Rect16{1440, -1440, 1920, -1920}));

  // One new connection, between the new objects; A-C stays single.
  std::vector<Handle> connections = d.ed().doc.store.Handles(ChainKind::Connections);
  ASSERT_EQ(connections.size(), 3u);
  const ConnectionRecord& n = d.Conn(connections[2]);
  EXPECT_EQ(n.fromObject, na);
  EXPECT_EQ(n.toObject, nb);
  EXPECT_EQ(n.fromNumber, static_cast<i16>(na));
  EXPECT_EQ(n.toNumber, static_cast<i16>(nb));
  EXPECT_EQ(std::string(n.caption), "ab");
  EXPECT_EQ(d.Conn(d.ab).fromObject, d.a);

  // Drawn: the pasted pictures and the originals.
  EXPECT_EQ(d.PagePx(4560, -3120), kBlackPx);
  EXPECT_EQ(d.PagePx(6000, -3120), kBlackPx);
  EXPECT_EQ(d.PagePx(1680, -1680), kBlackPx);
  EXPECT_TRUE(d.ed().doc.Unsaved());
  EXPECT_EQ(d.ed().sel.bGroupSelected, 0);

  // The block now holds the new records, so a second paste is independent.
  ASSERT_EQ(d.ed().editBlock.objects.size(), 2u);
  EXPECT_EQ(d.ed().editBlock.objects[0].number, static_cast<i16>(na));
  ASSERT_EQ(d.ed().editBlock.connections.size(), 1u);
  d.SelectTwips({8640, -1440, 11000, -2880});
  AsStep(d.ed(), [&] { return EditPaste(d.ed()); });
  objects = d.ed().doc.store.Handles(ChainKind::Objects);
  connections = d.ed().doc.store.Handles(ChainKind::Connections);
  ASSERT_EQ(objects.size(), 7u);
  ASSERT_EQ(connections.size(), 4u);
  EXPECT_EQ(d.Conn(connections[3]).fromObject, objects[5]);
  EXPECT_EQ(d.Conn(connections[3]).toObject, objects[6]);
  EXPECT_EQ(d.Obj(objects[5]).pictureRect, (Rect16{8640, -1440, 9120, -1920}));
  EXPECT_EQ(d.Conn(connections[2]).fromObject, na);  // the first paste's links are kept
}

TEST(EditPaste, ShiftsConnectionBoxesAndDropsConnectionsWithAnEndOutside) {
  Diagram d(0);
  // A alone: its connection to C comes along but has no place at paste.
  d.SelectTwips({1200, -1200, 2100, -2100});
  CopySelection(d.ed());
  ASSERT_EQ(d.ed().editBlock.connections.size(), 2u);
  d.SelectTwips(Diagram::kTarget);
  ASSERT_TRUE(PasteEditBlock(d.ed()));
  EXPECT_EQ(d.ed().doc.store.Count(ChainKind::Objects), 4);
  EXPECT_EQ(d.ed().doc.store.Count(ChainKind::Connections), 2);
  EXPECT_TRUE(d.ed().editBlock.connections.empty());
  EXPECT_EQ(d.ed().editBlock.objects.size(), 1u);

  // A and B: the connection's boxes move with the objects.
  d.SelectTwips(Diagram::kArea);
  CopySelection(d.ed());
  const ConnectionRecord before = d.ed().editBlock.connections[0];
  d.SelectTwips(Diagram::kTarget);
  ASSERT_TRUE(PasteEditBlock(d.ed()));
  const ConnectionRecord& after = d.Conn(d.ed().doc.store.Tail(ChainKind::Connections));
  EXPECT_EQ(after.workBox, (Rect16{static_cast<i16>(before.workBox.left + 2880),
                                   static_cast<i16>(before.workBox.top - 1440),
                                   static_cast<i16>(before.workBox.right + 2880),
                                   static_cast<i16>(before.workBox.bottom - 1440)}));
  EXPECT_EQ(after.drawnBox.left, before.drawnBox.left + 2880);
  EXPECT_EQ(after.next, 0);
}

struct FitCase {
  int zoom;
  int extraWidth, extraHeight;  // twips beyond the area's size
  bool fits;
};

class PasteFit : public ::testing::TestWithParam<FitCase> {};
INSTANTIATE_TEST_SUITE_P(Cases, PasteFit,
                         ::testing::Values(FitCase{0, 0, 0, true}, FitCase{0, 1, 0, false},
                                           FitCase{0, 0, 1, false}, FitCase{1, 0, 0, true},
                                           FitCase{1, 1, 0, false}, FitCase{1, 0, 1, false}));

TEST_P(PasteFit, AnAreaAsLargeAsTheBlockTakesItAndOneTwipLessDoesNot) {
  const FitCase fc = GetParam();
  EditFixture f(fc.zoom);
  const int scale = fc.zoom == 1 ? 30 : 15;  // twips per canvas pixel
  const int w = 100 * scale, h = 60 * scale;
  // The block: an object and a shape spanning w x h (plus the extra).
  EmptyEditBlock(f.ed().editBlock);
  ObjectRecord o = f.ed().doc.DefaultDef.object;
  SetFieldText(o.pictureFile, "box.bmp");
  o.pictureRect = {100, -100, 400, -400};
  o.extentRect = o.pictureRect;
  AddObjectToBlock(f.ed().editBlock, f.ed().res, o);
  ShapeRecord s = f.ed().doc.DefaultDef.shape;
  s.rect = {100, -100, static_cast<i16>(100 + w + fc.extraWidth), static_cast<i16>(-100 - h - fc.extraHeight)};
  AddShapeToBlock(f.ed().editBlock, f.ed().res, s);
  f.ed().doc.history.MarkSaved();

  f.SelectArea({96, 96, 196, 156});
  AsStep(f.ed(), [&] { return EditPaste(f.ed()); });
  if (fc.fits) {
    EXPECT_TRUE(f.Messages().empty());
    ASSERT_EQ(f.ed().doc.store.Count(ChainKind::Objects), 1);
    EXPECT_EQ(f.Obj(f.ed().doc.store.Head(ChainKind::Objects)).pictureRect,
              (Rect16{static_cast<i16>(96 * scale), static_cast<i16>(-96 * scale),
                      static_cast<i16>(96 * scale + 300), static_cast<i16>(-96 * scale - 300)}));
    EXPECT_EQ(f.ed().doc.store.Count(ChainKind::Shapes), 1);
  } else {
    EXPECT_EQ(f.Messages(), std::vector<std::string>{kTooSmall});
    EXPECT_EQ(f.ed().doc.store.Count(ChainKind::Objects), 0);
    EXPECT_EQ(f.ed().doc.store.Count(ChainKind::Shapes), 0);
    EXPECT_EQ(f.ed().editBlock.objects.size(), 1u);  // still there
  }
  EXPECT_TRUE(f.ed().doc.Unsaved());  // after 5290 too
  EXPECT_EQ(f.ed().sel.bGroupSelected, 0);
}

TEST_P(EditAtZoom, ClearDeletesTheAreaWithTheConnectionsOfItsObjects) {
  Diagram d(GetParam());
  const Handle shape = d.AddShape({1300, -1300, 1500, -1500});
  const Handle far = d.AddShape({6000, -6000, 7000, -7000});
  d.Redraw();
  d.SelectTwips({1200, -1200, 2100, -2100});  // A and the small shape
  d.ed().sel.hMarkerObject = d.a;
  d.ed().doc.history.MarkSaved();
  AsStep(d.ed(), [&] { return EditClear(d.ed()); });

  EXPECT_EQ(d.ed().doc.store.Object(d.a), nullptr);
  EXPECT_EQ(d.ed().doc.store.Shape(shape), nullptr);
  EXPECT_NE(d.ed().doc.store.Shape(far), nullptr);
  EXPECT_NE(d.ed().doc.store.Object(d.b), nullptr);
  EXPECT_NE(d.ed().doc.store.Object(d.c), nullptr);
  EXPECT_EQ(d.ed().doc.store.Count(ChainKind::Connections), 0);  // A-B and A-C went with A
  EXPECT_EQ(d.ed().sel.hMarkerObject, 0);                     // the marker went with its object
  EXPECT_EQ(d.PagePx(1680, -1680), kWhitePx);
  EXPECT_EQ(d.PagePx(3120, -1680), kBlackPx);
  EXPECT_TRUE(d.ed().doc.Unsaved());
  EXPECT_EQ(d.ed().sel.bGroupSelected, 0);
  EXPECT_EQ(d.ed().sel.rcUpdate, Rect16{});

  // Clear empties the block: a Paste afterwards adds nothing.
  EXPECT_TRUE(d.ed().editBlock.objects.empty());
  d.SelectTwips(Diagram::kTarget);
  AsStep(d.ed(), [&] { return EditPaste(d.ed()); });
  EXPECT_EQ(d.ed().doc.store.Count(ChainKind::Objects), 2);
  EXPECT_TRUE(d.Messages().empty());
}

TEST_P(EditAtZoom, CutMovesTheAreaIntoTheBlockAndPasteBringsItBack) {
  Diagram d(GetParam());
  const Handle shape = d.AddShape({3000, -1300, 3500, -1500});
  d.Redraw();
  d.SelectTwips(Diagram::kArea);
  AsStep(d.ed(), [&] { return EditCut(d.ed()); });

  EXPECT_EQ(d.ed().doc.store.Count(ChainKind::Objects), 1);
  EXPECT_EQ(d.ed().doc.store.Count(ChainKind::Connections), 0);
  EXPECT_EQ(d.ed().doc.store.Shape(shape), nullptr);
  const EditBlock& block = d.ed().editBlock;
  ASSERT_EQ(block.objects.size(), 2u);
  EXPECT_EQ(block.objects[0].number, static_cast<i16>(d.a));
  ASSERT_EQ(block.connections.size(), 2u);
  EXPECT_EQ(block.connections[0].fromNumber, static_cast<i16>(d.a));
  EXPECT_EQ(block.connections[0].toNumber, static_cast<i16>(d.b));
  ASSERT_EQ(block.shapes.size(), 1u);
  EXPECT_EQ(d.ed().sel.bCutMode, 0);
  EXPECT_EQ(d.PagePx(1680, -1680), kWhitePx);

  d.SelectTwips(Diagram::kArea);
  AsStep(d.ed(), [&] { return EditPaste(d.ed()); });
  EXPECT_EQ(d.ed().doc.store.Count(ChainKind::Objects), 3);
  EXPECT_EQ(d.ed().doc.store.Count(ChainKind::Connections), 1);  // A-B; C's end was not cut
  EXPECT_EQ(d.ed().doc.store.Count(ChainKind::Shapes), 1);
  // The block's corner is A's left and the shape's top: it goes to the
  // area's corner.
  const Handle na = d.ed().doc.store.Handles(ChainKind::Objects)[1];
  EXPECT_EQ(d.Obj(na).pictureRect, (Rect16{1200, -1340, 1680, -1820}));
  EXPECT_EQ(d.PagePx(1440, -1580), kBlackPx);
}

TEST(EditCut, APickedShapeTakesTheShapesMeetingItAndNoObjects) {
  EditFixture f;
  const Handle s1 = f.AddShape({1440, -1440, 2880, -2880});
  const Handle s2 = f.AddShape({2700, -2700, 3600, -3600});
  const Handle s3 = f.AddShape({5000, -5000, 6000, -6000});
  const Handle inside = f.AddObject({1800, -1800, 2100, -2100});
  f.Redraw();
  f.SelectTwips(f.Shp(s1).rect);
  f.ed().sel.hSelShape = s1;
  AsStep(f.ed(), [&] { return EditCut(f.ed()); });
  EXPECT_EQ(f.ed().doc.store.Shape(s1), nullptr);
  EXPECT_EQ(f.ed().doc.store.Shape(s2), nullptr);
  EXPECT_NE(f.ed().doc.store.Shape(s3), nullptr);
  EXPECT_NE(f.ed().doc.store.Object(inside), nullptr);
  EXPECT_EQ(f.ed().editBlock.shapes.size(), 2u);
  EXPECT_TRUE(f.ed().editBlock.objects.empty());
  EXPECT_EQ(f.ed().sel.hSelShape, 0);
}

TEST(EditClear, APickedObjectTakesTheObjectsMeetingItAndNoShapes) {
  EditFixture f;
  const Handle shape = f.AddShape({1440, -1440, 2880, -2880});
  const Handle picked = f.AddObject({1800, -1800, 2100, -2100});
  const Handle over = f.AddObject({2000, -2000, 2400, -2400}, "", "text.bmp");
  const Handle other = f.AddObject({4000, -4000, 4400, -4400});
  f.Redraw();
  f.SelectTwips(f.Obj(picked).pictureRect);
  f.ed().sel.hSelObject = picked;
  AsStep(f.ed(), [&] { return EditClear(f.ed()); });
  EXPECT_EQ(f.ed().doc.store.Object(picked), nullptr);
  EXPECT_EQ(f.ed().doc.store.Object(over), nullptr);
  EXPECT_NE(f.ed().doc.store.Object(other), nullptr);
  EXPECT_NE(f.ed().doc.store.Shape(shape), nullptr);
  EXPECT_EQ(f.ed().sel.hSelObject, 0);
  // The text box gave its text back before the object went.
  EXPECT_EQ(f.host.Count("focus"), 1);
}

TEST(EditCopy, TakesAtMostWhatTheBlockHoldsWithOneMessage) {
  EditFixture f;
  for (int i = 0; i < 151; ++i) {
    const int x = 300 + (i % 13) * 600, y = -300 - (i / 13) * 600;
    f.AddObject({static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(x + 150), static_cast<i16>(y - 150)});
  }
  f.SelectTwips({0, 0, 11520, -14400});
  EditCopy(f.ed());
  EXPECT_EQ(f.ed().editBlock.objects.size(), 150u);
  EXPECT_EQ(f.Messages(), std::vector<std::string>{kNoMemory});
}

TEST(EditCut, ASelectionLargerThanTheBlockIsNotCut) {
  EditFixture f;
  const Handle a = f.AddObject({300, -300, 450, -450});
  // 51 shapes: one more than the block holds.
  for (int i = 0; i < 51; ++i) f.AddShape({static_cast<i16>(600 + i * 100), -300, static_cast<i16>(650 + i * 100), -350});
  EmptyEditBlock(f.ed().editBlock);
  ObjectRecord kept = f.Obj(a);
  AddObjectToBlock(f.ed().editBlock, f.ed().res, kept);
  f.ed().doc.history.MarkSaved();
  f.SelectTwips({0, 0, 11520, -1000});
  AsStep(f.ed(), [&] { return EditCut(f.ed()); });
  EXPECT_EQ(f.Messages(), std::vector<std::string>{kNoMemory});
  EXPECT_EQ(f.ed().doc.store.Count(ChainKind::Shapes), 51);
  EXPECT_EQ(f.ed().doc.store.Count(ChainKind::Objects), 1);
  EXPECT_EQ(f.ed().editBlock.objects.size(), 1u);  // the block as it was
  EXPECT_FALSE(f.ed().doc.Unsaved());
  EXPECT_EQ(f.ed().sel.bGroupSelected, 0);
}

TEST(EditCommands, DoNothingWithoutASelection) {
  Diagram d(0);
  d.ed().sel.rcSelection = DeviceRectOf(d.ed(), Diagram::kArea);
  d.ed().doc.history.MarkSaved();
  for (void (*command)(CanvasContext&) : {EditClear, EditCut, EditCopy, EditPaste}) command(d.ed());
  EXPECT_EQ(d.ed().doc.store.Count(ChainKind::Objects), 3);
  EXPECT_FALSE(d.ed().doc.Unsaved());
  EXPECT_EQ(d.host.Count("clipboard"), 0);
}

struct ClipCase {
  int zoom;
  int scrollX, scrollY;
  Rect16 area;
};

class ClipboardPicture : public ::testing::TestWithParam<ClipCase> {};
INSTANTIATE_TEST_SUITE_P(Cases, ClipboardPicture,
                         ::testing::Values(ClipCase{0, 0, 0, {90, 80, 250, 150}},
                                           ClipCase{0, 40, 60, {50, 20, 250, 150}},
                                           ClipCase{1, 10, 20, {30, 30, 120, 90}},
                                           ClipCase{0, 0, 0, {740, 940, 800, 1000}}));

TEST_P(ClipboardPicture, HoldsThePageBitmapUnderTheAreaAndWhiteBeyondThePage) {
  const ClipCase cc = GetParam();
  Diagram d(cc.zoom);
  d.AddShape({0, 0, 11520, -14400});  // a frame around the page
  d.ed().view.nScrollX = static_cast<i16>(cc.scrollX);
  d.ed().view.nScrollY = static_cast<i16>(cc.scrollY);
  d.Redraw();
  ASSERT_TRUE(CopyAreaBitmap(d.ed(), cc.area));
  const QImage page = d.ed().page->image();
  const QImage got = d.host.clipboard.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(got.size(), QSize(cc.area.right - cc.area.left, cc.area.bottom - cc.area.top));
  int dark = 0;
  for (int y = 0; y < got.height(); ++y)
    for (int x = 0; x < got.width(); ++x) {
      const QPoint p(cc.area.left + cc.scrollX + x, cc.area.top + cc.scrollY + y);
      const QRgb want = page.rect().contains(p) ? page.pixel(p) : kWhitePx;
      ASSERT_EQ(got.pixel(x, y), want) << x << "," << y;
      dark += want != kWhitePx;
    }
  EXPECT_GT(dark, 0);
}

// Copy puts the block's records beside the picture, laid out as a template
// file: another editor pastes them when its own block is empty or older.
struct OfferingHost : HostSpy {
  bool ClipboardBlock(std::string* records) override {
    calls.push_back("take-block");
    if (offered.empty()) return false;
    *records = offered;
    return true;
  }
  std::string offered;
};

TEST(ClipboardBlock, CopyPutsTheRecordsBesideThePictureAndAnotherEditorPastesThem) {
  Diagram from(0);
  from.SelectTwips(Diagram::kArea);
  EditCopy(from.ed());
  ASSERT_FALSE(from.host.clipboardBlock.empty());
  EXPECT_EQ(from.host.clipboardBlock, TemplateFileBytes(from.ed()));

  // A second editor with an empty block and an empty diagram.
  EditFixture to(0);
  OfferingHost host;
  host.offered = from.host.clipboardBlock;
  to.ed().SetHost(&host);
  to.SelectTwips(Diagram::kTarget);
  AsStep(to.ed(), [&] { return EditPaste(to.ed()); });
  EXPECT_EQ(host.Count("take-block"), 1);
  ASSERT_EQ(to.ed().doc.store.Count(ChainKind::Objects), 2);
  // A's connection to C, whose end is not in the block, stays out.
  ASSERT_EQ(to.ed().doc.store.Count(ChainKind::Connections), 1);
  const std::vector<Handle> objects = to.ed().doc.store.Handles(ChainKind::Objects);
  const ConnectionRecord& ab = *to.ed().doc.store.Connection(to.ed().doc.store.Handles(ChainKind::Connections)[0]);
  EXPECT_EQ(std::string(ab.caption), "ab");
  EXPECT_EQ(ab.fromObject, objects[0]);
  EXPECT_EQ(ab.toObject, objects[1]);
  // Placed at the area's corner, A's picture left of B's as in the first.
  const ObjectRecord& a = *to.ed().doc.store.Object(objects[0]);
  EXPECT_EQ(a.pictureRect.left, Diagram::kTarget.left);
  EXPECT_EQ(a.pictureRect.top, Diagram::kTarget.top);
  EXPECT_EQ(FieldText(a.pictureFile), "box.bmp");
  EXPECT_TRUE(to.ed().doc.Unsaved());
  to.ed().SetHost(nullptr);
}

// Bytes on the clipboard that hold no record leave the edit block as it
// was, and Paste pastes it.
TEST(ClipboardBlock, BytesWithoutRecordsLeaveTheEditBlock) {
  Diagram d(0);
  d.SelectTwips(Diagram::kArea);
  EditCopy(d.ed());
  OfferingHost host;
  host.offered = "not a block at all, just some text of no use";
  d.ed().SetHost(&host);
  d.SelectTwips(Diagram::kTarget);
  AsStep(d.ed(), [&] { return EditPaste(d.ed()); });
  EXPECT_EQ(d.ed().doc.store.Count(ChainKind::Objects), 5);
  EXPECT_TRUE(d.t.boxes->shown.empty());
  d.ed().SetHost(nullptr);
}

}  // namespace
}  // namespace orv::test
