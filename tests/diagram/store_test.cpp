// The store: append, unlink and free.
#include <gtest/gtest.h>

#include <vector>

#include "editor/editor.h"
#include "support/testing.h"

namespace orv {
namespace {

// Checks the chains of records that Store links by 16-bit handles. A record is first made and then
// linked with Append, and handle 0 serves as "none": for an empty head or tail, the end of a chain
// and a store that is full. The tests that delete a selected record or free whole chains go
// through an Editor, because its selection holds handles that must be cleared along with the
// records.
Handle AddObject(Store& s, i16 number) {
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  o.number = number;
  Handle h = s.NewObject(&o);
  s.Append(ChainKind::Objects, h);
  return h;
}

TEST(Store, AppendToEmptySetsHeadAndTail) {
  Store s;
  Handle a = AddObject(s, 1);
  EXPECT_NE(a, 0);
  EXPECT_EQ(s.hObjectHead, a);
  EXPECT_EQ(s.hObjectTail, a);
  Handle b = AddObject(s, 2);
  EXPECT_EQ(s.hObjectHead, a);
  EXPECT_EQ(s.hObjectTail, b);
  EXPECT_EQ(s.Object(a)->next, b);
  EXPECT_EQ(s.Object(b)->next, 0);
  EXPECT_EQ(s.Handles(ChainKind::Objects), (std::vector<Handle>{a, b}));
}

TEST(Store, UnlinkKeepsHeadAndTailRight) {
  struct Case {
    const char* name;
    int count;
    int remove;  // index
    // Indexes into the handles as first created, in the order the survivors must keep.
    std::vector<int> left;
  };
  const Case cases[] = {
      {"only record", 1, 0, {}},
      {"head", 3, 0, {1, 2}},
      {"middle", 3, 1, {0, 2}},
      {"last", 3, 2, {0, 1}},
  };
  for (const Case& k : cases) {
    Store s;
    std::vector<Handle> hs;
    for (int i = 0; i < k.count; ++i) {
      ShapeRecord r = ZeroRecord<ShapeRecord>();
      r.shapeKind = static_cast<i16>(1800 + i);
      hs.push_back(s.NewShape(&r));
      s.Append(ChainKind::Shapes, hs.back());
    }
    std::vector<Handle> unlinked;
    // The callback must receive the removed handle exactly once.
    s.Unlink(ChainKind::Shapes, hs[k.remove], [&](Handle h) { unlinked.push_back(h); });
    EXPECT_EQ(unlinked, std::vector<Handle>{hs[k.remove]}) << k.name;
    EXPECT_EQ(s.Shape(hs[k.remove]), nullptr) << k.name;  // freed
    std::vector<Handle> expect;
    for (int i : k.left) expect.push_back(hs[i]);
    EXPECT_EQ(s.Handles(ChainKind::Shapes), expect) << k.name;
    // When the only record goes, head and tail must both fall back to 0.
    EXPECT_EQ(s.hShapeHead, expect.empty() ? 0 : expect.front()) << k.name;
    EXPECT_EQ(s.hShapeTail, expect.empty() ? 0 : expect.back()) << k.name;
    if (!expect.empty()) {
      // Matters most when the tail is removed: the record before it would otherwise still point at
      // the freed handle.
      EXPECT_EQ(s.Shape(expect.back())->next, 0) << k.name;
    }
  }
}

TEST(Store, DeleteSelectedShapeCopiesToEditBlockDuringCut) {
  test::TestEditor t;
  Editor& ed = t.ed;
  ShapeRecord r = ZeroRecord<ShapeRecord>();
  r.shapeKind = 1820;
  Handle a = ed.doc.store.AppendNew(r);
  ed.sel.hSelShape = a;
  // Must be set before the delete, as it is what makes the shape go to the edit block. The block
  // holds the record itself, since the handle is gone afterwards.
  ed.sel.bCutMode = 1;
  DeleteSelectedShape(ed);
  EXPECT_EQ(ed.sel.hSelShape, 0);
  EXPECT_EQ(ed.doc.store.hShapeHead, 0);
  ASSERT_EQ(ed.editBlock.shapes.size(), 1u);
  EXPECT_EQ(ed.editBlock.shapes[0].shapeKind, 1820);
}

TEST(Store, FreeAllResetsChainsAndSelection) {
  test::TestEditor t;
  Editor& ed = t.ed;
  Handle a = AddObject(ed.doc.store, 1);
  AddObject(ed.doc.store, 2);
  ed.sel.hSelObject = a;
  ed.sel.hMarkerObject = a;
  ed.sel.nCurrentTool = 101;
  ed.sel.bDragged = 1;
  FreeAllObjects(ed);
  EXPECT_EQ(ed.doc.store.hObjectHead, 0);
  EXPECT_EQ(ed.doc.store.hObjectTail, 0);
  EXPECT_EQ(ed.sel.hSelObject, 0);
  EXPECT_EQ(ed.sel.hMarkerObject, 0);  // New must not leave a marker behind
  EXPECT_EQ(ed.sel.nCurrentTool, 0);
  EXPECT_EQ(ed.sel.bDragged, 0);
  // Counts records rather than links, so it also catches one that was unlinked but not freed.
  EXPECT_EQ(ed.doc.store.LiveRecords(), 0);
  // Freeing an empty chain changes nothing.
  FreeAllShapes(ed);
  FreeAllConnections(ed);
  EXPECT_EQ(ed.doc.store.LiveRecords(), 0);
}

TEST(Store, BrokenLinkEndsTheChain) {
  Store s;
  Handle a = AddObject(s, 1);
  // Walking must stop at a handle that finds no record and still return what came before it.
  s.Object(a)->next = 4321;  // names no record
  EXPECT_EQ(s.Handles(ChainKind::Objects), std::vector<Handle>{a});
  EXPECT_EQ(s.Count(ChainKind::Objects), 1);
}

TEST(Store, HandlesAreSixteenBitAndRunOut) {
  Store s;
  int made = 0;
  while (s.NewShape() != 0) ++made;
  // Handles start at 1, and a full store answers 0, which ends the loop above.
  EXPECT_EQ(made, Store::kCapacity);
  s.Free(1);
  // In a full store the slot just freed is the only one available, so its handle comes back.
  EXPECT_EQ(s.NewShape(), 1);
}

}  // namespace
}  // namespace orv
