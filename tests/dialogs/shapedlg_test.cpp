// The SHAPE dialog on a shape and on the default shape, and the Connection
// List, played through the dialog runner.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dialogs/connectlistdlg.h"
#include "dialogs/shapedlg.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "platform/dialog.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "support/diagramfixture.h"
#include "support/testing.h"

namespace orv {
namespace {

struct ShapeDialog : ::testing::Test {
  ShapeDialog() { EXPECT_TRUE(CreatePageBitmap(ed)); }
  Handle AddShape(i16 kind) {
    ed.sel.hSelShape = test::AddShape(ed, Rect16{1440, -1440, 2880, -2880}, kind);
    return ed.sel.hSelShape;
  }
  ShapeRecord& Shape(Handle h) { return *ed.store.Shape(h); }
  test::TestEditor t;
  Editor& ed = t.ed;
};

TEST_F(ShapeDialog, ChoicesFollowTheRulesBetweenWidthAndStyle) {
  Handle h = AddShape(kShapeRectangle);
  struct Step {
    int click;
    i16 ShapeRecord::*field;
    i16 value;
  };
  // Each click with the field it leaves, in order.
  const std::vector<Step> steps = {
      {kOuterThick, &ShapeRecord::outerWidth, kOuterThick},
      {kOuterDot, &ShapeRecord::outerWidth, kOuterThin},  // a dotted line is thin
      {kOuterThick, &ShapeRecord::outerStyle, kOuterSolid},  // a wide line is solid
      {kFrameDouble, &ShapeRecord::frameLines, kFrameDouble},
      {kInnerMedium, &ShapeRecord::innerWidth, kInnerMedium},
      {kInnerDot, &ShapeRecord::innerWidth, kInnerThin},
      {kCornersRound, &ShapeRecord::corners, kCornersRound},
      {kCornersShadow, &ShapeRecord::frameLines, 0},
  };
  std::vector<std::string> failures;
  ed.dialogs->Script("SHAPE", [&](DialogSession& s) {
    for (const Step& step : steps) {
      s.Click(step.click);
      if (Shape(h).*step.field != step.value) failures.push_back(std::to_string(step.click));
    }
    // Shadow: no frame choice and no line controls.
    EXPECT_TRUE(s.Checked(kCornersShadow));
    EXPECT_FALSE(s.Checked(kFrameDouble));
    EXPECT_FALSE(s.Enabled(kInnerThin));
    EXPECT_FALSE(s.Enabled(kOuterThick));
    EXPECT_FALSE(s.Enabled(kCornersSquare));
    // Double Lines again: square corners, inner lines back.
    s.Click(kFrameDouble);
    EXPECT_EQ(Shape(h).corners, kCornersSquare);
    EXPECT_TRUE(s.Checked(kCornersSquare));
    EXPECT_FALSE(s.Checked(kCornersShadow));
    EXPECT_TRUE(s.Enabled(kInnerThin));
    EXPECT_TRUE(s.Enabled(kOuterThick));
    s.Click(kIdOk);
  });
  ed.doc.bSaved = 1;
  EXPECT_EQ(EditShape(ed, false, true), kIdOk);
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_EQ(Shape(h).angle, 0);
  EXPECT_EQ(ed.doc.bSaved, 0);
  // Its area was redrawn: the frame (1440 twips = 96 pixels in) is on the
  // page.
  EXPECT_EQ(ed.page->image().pixel(96, 130) & 0xFFFFFF, 0u);
}

TEST_F(ShapeDialog, CancelPutsAnExistingShapeBackAndRemovesANewOne) {
  Handle h = AddShape(kShapeRectangle);
  const ShapeRecord before = Shape(h);
  ed.dialogs->Script("SHAPE", [](DialogSession& s) {
    EXPECT_TRUE(s.proc().Caption() == "Shape Definition");
    s.Click(kFrameDouble);
    s.Click(kOuterDot);
    s.Click(kCornersRound);
    s.Click(kIdCancel);
  });
  EXPECT_EQ(EditShape(ed, false, true), kIdCancel);
  EXPECT_EQ(std::memcmp(&before, &Shape(h), sizeof before), 0);
  EXPECT_EQ(ed.doc.bSaved, 0);  // the area is redrawn and counts as changed

  // A shape just made (no Delete button): Cancel removes it.
  ed.dialogs->Script("SHAPE", [](DialogSession& s) {
    EXPECT_FALSE(s.Enabled(shape_dialog::kIdDelete) && s.proc().IsChecked(shape_dialog::kIdDelete));
    s.Click(kIdCancel);
  });
  EditShape(ed, false, false);
  EXPECT_EQ(ed.store.Shape(h), nullptr);
  EXPECT_EQ(ed.sel.hSelShape, 0);
}

TEST_F(ShapeDialog, DeleteRemovesTheShape) {
  Handle h = AddShape(kShapeRectangle);
  RedrawWholePage(ed);
  ASSERT_EQ(ed.page->image().pixel(96, 130) & 0xFFFFFF, 0u);
  ed.dialogs->Script("SHAPE", [](DialogSession& s) { s.Click(shape_dialog::kIdDelete); });
  EXPECT_EQ(EditShape(ed, false, true), 203);
  EXPECT_EQ(ed.store.Shape(h), nullptr);
  EXPECT_EQ(ed.store.Count(ChainKind::Shapes), 0);
  EXPECT_EQ(ed.page->image().pixel(96, 130) & 0xFFFFFF, 0xFFFFFFu);  // gone from the page
}

TEST_F(ShapeDialog, OtherFiguresChangeOnlyTheirOuterLine) {
  for (i16 kind : {kShapeEllipse, kShapeHexagon, kShapeTriangleLeft}) {
    AddShape(kind);
    ed.dialogs->Script("SHAPE", [](DialogSession& s) {
      for (int id : {kCornersSquare, kCornersRound, kInnerThin, kInnerSolid, kFrameDouble, kCornersShadow})
        EXPECT_FALSE(s.Enabled(id)) << id;
      EXPECT_FALSE(s.Checked(kCornersSquare));
      EXPECT_TRUE(s.Enabled(kOuterThick));
      s.Click(kIdOk);
    });
    EditShape(ed, false, true);
  }
}

TEST_F(ShapeDialog, TheDefaultShapeShowsItsStoredChoices) {
  ed.DefaultDef.shape.corners = kCornersRound;
  ed.DefaultDef.shape.frameLines = kFrameDouble;
  ed.DefaultDef.shape.innerWidth = kInnerThick;
  const ShapeRecord before = ed.DefaultDef.shape;
  ed.dialogs->Script("SHAPE", [](DialogSession& s) {
    EXPECT_EQ(s.proc().Caption(), "Default Shape Definition");
    EXPECT_TRUE(s.Checked(kCornersRound));
    EXPECT_FALSE(s.Checked(kCornersSquare));
    EXPECT_TRUE(s.Checked(kFrameDouble));
    EXPECT_TRUE(s.Checked(kInnerThick));
    EXPECT_TRUE(s.Checked(kInnerSolid));
    s.Click(kCornersShadow);
    s.Click(kIdCancel);
  });
  ed.doc.bSaved = 1;
  EditShape(ed, true, false);
  EXPECT_EQ(std::memcmp(&before, &ed.DefaultDef.shape, sizeof before), 0);
  EXPECT_EQ(ed.doc.bSaved, 1);  // the default shape draws nothing
  ed.dialogs->Script("SHAPE", [](DialogSession& s) {
    s.Click(kCornersShadow);
    s.Click(kIdOk);
  });
  EditShape(ed, true, false);
  EXPECT_EQ(ed.DefaultDef.shape.corners, kCornersShadow);
}

struct ConnectionList : ::testing::Test {
  Handle Connect(Handle a, Handle b, i16 fromEdge, i16 toEdge) {
    return test::Connect(ed, a, b, [&](ConnectionRecord& c) {
      c.fromEdge = fromEdge;
      c.toEdge = toEdge;
    });
  }
  test::TestEditor t;
  Editor& ed = t.ed;
};

TEST_F(ConnectionList, LineTexts) {
  struct Case {
    i16 from, to;
    const char* line;
  } cases[] = {{1, 3, "Left To Right"}, {2, 4, "Top To Bottom"}, {0, 0, "Auto To "},
               {4, 0, "Bottom To "},   {9, 2, "Auto To Top"}};
  for (const Case& c : cases) {
    ConnectionRecord r = ZeroRecord<ConnectionRecord>();
    r.fromEdge = c.from;
    r.toEdge = c.to;
    EXPECT_EQ(ConnectionListLine(r), c.line);
  }
}

TEST_F(ConnectionList, SeveralConnectionsAreListedToChooseFrom) {
  const Handle a = ed.store.AppendNew(ed.DefaultDef.object), b = ed.store.AppendNew(ed.DefaultDef.object);
  Connect(a, b, 1, 3);
  const Handle second = Connect(b, a, 2, 4);
  Connect(a, a, 1, 1);  // not between the two
  ed.sel.hFromObject = a;
  ed.sel.hToObject = b;
  std::vector<int> counts;
  auto dialog = [&](int, int, int pairCount) {
    counts.push_back(pairCount);
    EXPECT_EQ(ed.sel.hSelConnection, second);
    return counts.size() == 1 ? 1 : 0;  // Add once, then OK
  };
  ed.dialogs->Script("CONNECTLIST", [](DialogSession& s) {
    EXPECT_EQ(s.Items(connection_list::kIdList), (std::vector<std::string>{"Left To Right", "Top To Bottom"}));
    EXPECT_FALSE(s.Enabled(kIdOk));
    s.Select(connection_list::kIdList, 1);
    EXPECT_TRUE(s.Enabled(kIdOk));
    s.Click(kIdOk);
  });
  OpenConnectionList(ed, 0, 1, dialog);
  EXPECT_EQ(counts, (std::vector<int>{2, 3}));

  // Cancel: nothing selected, no connection dialog.
  counts.clear();
  ed.dialogs->Script("CONNECTLIST", [](DialogSession& s) { s.Click(kIdCancel); });
  OpenConnectionList(ed, 0, 1, dialog);
  EXPECT_TRUE(counts.empty());
  EXPECT_EQ(ed.sel.hSelConnection, 0);
}

TEST_F(ConnectionList, OneConnectionNeedsNoChoice) {
  const Handle a = ed.store.AppendNew(ed.DefaultDef.object), b = ed.store.AppendNew(ed.DefaultDef.object);
  const Handle only = Connect(a, b, 0, 0);
  ed.sel.hFromObject = b;
  ed.sel.hToObject = a;
  int opened = 0;
  OpenConnectionList(ed, 0, 0, [&](int, int, int pairCount) {
    ++opened;
    EXPECT_EQ(pairCount, 1);
    EXPECT_EQ(ed.sel.hSelConnection, only);
    return 0;
  });
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(ed.dialogs->unscripted.empty());  // the list closed at once
}

}  // namespace
}  // namespace orv
