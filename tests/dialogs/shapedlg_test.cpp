// The SHAPE dialog and the Connection List, played through the dialog
// runner.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "canvas/connectionedit.h"
#include "dialogs/connectlistdlg.h"
#include "dialogs/shapedlg.h"
#include "editor/editor.h"
#include "platform/dialog.h"
#include "support/diagramfixture.h"
#include "support/testing.h"

namespace orv {
namespace {

// The dialog alone: it works on a copy and returns the choices.
struct ShapeDialog : ::testing::Test {
  // A shape of `kind` as the default shape makes it (single thin solid
  // lines, square corners), turned, so that OK is seen to set the angle.
  ShapeRecord Shape(i16 kind) const {
    ShapeRecord s = ed.doc.DefaultDef.shape;
    s.shapeKind = kind;
    // Left, top, right, bottom: vertical values fall going down the page, so the bottom is the
    // smaller number.
    s.rect = Rect16{1440, -1440, 2880, -2880};
    s.angle = 7;
    return s;
  }
  test::TestEditor t;
  Editor& ed = t.ed;
};

TEST_F(ShapeDialog, ChoicesFollowTheRulesBetweenWidthAndStyle) {
  struct Step {
    int click;
    int checked;  // the choice the click leaves checked
  };
  // Each click with the choice it leaves, in order.
  const std::vector<Step> steps = {
      {kOuterThick, kOuterThick},
      {kOuterDot, kOuterThin},    // a dotted line is thin
      {kOuterThick, kOuterSolid},  // a wide line is solid
      {kFrameDouble, kFrameDouble},
      {kInnerMedium, kInnerMedium},
      {kInnerDot, kInnerThin},
      {kCornersRound, kCornersRound},
      {kCornersShadow, kCornersShadow},
  };
  // Wrong steps are collected by the id clicked and reported after the dialog has closed, so one
  // broken rule does not hide the ones after it.
  std::vector<std::string> failures;
  ed.dialogs->Script("SHAPE", [&](DialogSession& s) {
    for (const Step& step : steps) {
      s.Click(step.click);
      if (!s.Checked(step.checked)) failures.push_back(std::to_string(step.click));
    }
    // Shadow: no frame choice and no line controls.
    EXPECT_TRUE(s.Checked(kCornersShadow));
    EXPECT_FALSE(s.Checked(kFrameDouble));
    EXPECT_FALSE(s.Enabled(kInnerThin));
    EXPECT_FALSE(s.Enabled(kOuterThick));
    EXPECT_FALSE(s.Enabled(kCornersSquare));
    // Double Lines again: square corners, inner lines back.
    s.Click(kFrameDouble);
    // Round corners had been chosen before the shadow, yet they do not come back: leaving the
    // shadow through a frame button gives square ones.
    EXPECT_TRUE(s.Checked(kCornersSquare));
    EXPECT_FALSE(s.Checked(kCornersShadow));
    EXPECT_TRUE(s.Enabled(kInnerThin));
    EXPECT_TRUE(s.Enabled(kOuterThick));
    s.Click(kIdOk);
  });
  const ShapeRecord given = Shape(kShapeRectangle);
  // The last argument decides whether the Delete button is offered, which also changes what Cancel
  // means for the shape.
  const ShapeChoice choice = AskShape(ed, given, false, true);
  // The streamed text is evaluated only when the expectation fails, so front() is not reached on
  // an empty list.
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_EQ(choice.button, kIdOk);
  EXPECT_FALSE(choice.remove);
  const ShapeRecord& s = choice.shape;
  // Traced through the clicks: Thick, then Dot made the line thin, then Thick again made it solid,
  // so the last click wins and the style follows it.
  EXPECT_EQ(s.outerWidth, kOuterThick);
  EXPECT_EQ(s.outerStyle, kOuterSolid);
  EXPECT_EQ(s.frameLines, kFrameDouble);
  // The inner line went to medium and Dot then took it back to thin. Its controls were disabled
  // during the shadow, but the choices survived that.
  EXPECT_EQ(s.innerWidth, kInnerThin);
  EXPECT_EQ(s.innerStyle, kInnerDot);
  EXPECT_EQ(s.corners, kCornersSquare);
  // The shape came in with an angle of 7; OK sets it to 0 while the rectangle stays as given.
  EXPECT_EQ(s.angle, 0);
  EXPECT_EQ(s.rect, given.rect);
}

TEST_F(ShapeDialog, CancelAndDeleteReturnTheShapeAsItWas) {
  // The button ids come back unchanged as the result; only the remove flag depends on whether
  // Delete was offered.
  struct Case {
    bool deleteButton;
    int button;
    int result;
    bool remove;
  };
  const std::vector<Case> cases = {
      {true, kIdCancel, kIdCancel, false},
      {true, shape_dialog::kIdDelete, shape_dialog::kIdDelete, true},
      {false, kIdCancel, kIdCancel, true},  // a shape just made goes again
  };
  const ShapeRecord given = Shape(kShapeRectangle);
  for (const Case& c : cases) {
    // Each round changes several choices before leaving, so a dialog that wrote into the caller's
    // shape at once would be noticed.
    ed.dialogs->Script("SHAPE", [&](DialogSession& s) {
      EXPECT_EQ(s.proc().Caption(), "Shape Definition");
      s.Click(kFrameDouble);
      s.Click(kOuterDot);
      s.Click(kCornersShadow);
      s.Click(c.button);
    });
    const ShapeChoice choice = AskShape(ed, given, false, c.deleteButton);
    EXPECT_EQ(choice.button, c.result) << c.button;
    EXPECT_EQ(choice.remove, c.remove) << c.button;
    // Comparing the whole record catches a change in any field, not just in those the clicks
    // touch.
    EXPECT_EQ(std::memcmp(&given, &choice.shape, sizeof given), 0) << c.button;
  }
}

TEST_F(ShapeDialog, OtherFiguresChangeOnlyTheirOuterLine) {
  for (i16 kind : {kShapeEllipse, kShapeHexagon, kShapeTriangleLeft}) {
    ed.dialogs->Script("SHAPE", [](DialogSession& s) {
      for (int id : {kCornersSquare, kCornersRound, kInnerThin, kInnerSolid, kFrameDouble, kCornersShadow})
        EXPECT_FALSE(s.Enabled(id)) << id;
      // No corner button shows as checked although the record holds square corners, and OK must
      // still return that value untouched.
      EXPECT_FALSE(s.Checked(kCornersSquare));
      EXPECT_TRUE(s.Enabled(kOuterThick));
      s.Click(kOuterThick);
      s.Click(kIdOk);
    });
    const ShapeChoice choice = AskShape(ed, Shape(kind), false, true);
    EXPECT_EQ(choice.shape.outerWidth, kOuterThick) << kind;
    EXPECT_EQ(choice.shape.corners, kCornersSquare) << kind;
  }
}

struct ConnectionList : ::testing::Test {
  // Adds a connection from a to b and sets its two edges, the numbers that the list turns into
  // words.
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
    // Edges 1 to 4 read Left, Top, Right and Bottom. Other numbers, such as 0 or 9, read Auto on
    // the from side; a 0 on the to side gives no word, so the line ends in the blank after "To".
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
  const Handle a = ed.doc.store.AppendNew(ed.doc.DefaultDef.object), b = ed.doc.store.AppendNew(ed.doc.DefaultDef.object);
  Connect(a, b, 1, 3);
  // This one runs from b to a, against the selection below, and still counts as joining the pair.
  const Handle second = Connect(b, a, 2, 4);
  Connect(a, a, 1, 1);  // not between the two
  ed.sel.hFromObject = a;
  ed.sel.hToObject = b;
  std::vector<int> counts;
  // Takes the place of the connection dialog. Returning 1 makes the list call it again, returning
  // 0 ends the loop. The stub itself adds no connection, yet the second call is told 3 instead of
  // 2.
  auto dialog = [&](int, int, int pairCount) {
    counts.push_back(pairCount);
    EXPECT_EQ(ed.sel.hSelConnection, second);
    return counts.size() == 1 ? 1 : 0;  // Add once, then OK
  };
  ed.dialogs->Script("CONNECTLIST", [](DialogSession& s) {
    EXPECT_EQ(s.Items(connection_list::kIdList), (std::vector<std::string>{"Left To Right", "Top To Bottom"}));
    EXPECT_FALSE(s.Enabled(kIdOk));
    // Entry 1 is the second line, so it must select the second connection made; the third one in
    // the store joins a to itself and has no line.
    s.Select(connection_list::kIdList, 1);
    EXPECT_TRUE(s.Enabled(kIdOk));
    s.Click(kIdOk);
  });
  OpenConnectionList(ed, 0, 1, dialog);
  EXPECT_EQ(counts, (std::vector<int>{2, 3}));

  // Cancel: nothing selected, no connection dialog.
  counts.clear();
  // The counts were cleared first because the stub's answer depends on how many calls it has seen.
  ed.dialogs->Script("CONNECTLIST", [](DialogSession& s) { s.Click(kIdCancel); });
  OpenConnectionList(ed, 0, 1, dialog);
  EXPECT_TRUE(counts.empty());
  EXPECT_EQ(ed.sel.hSelConnection, 0);
}

TEST_F(ConnectionList, OneConnectionNeedsNoChoice) {
  const Handle a = ed.doc.store.AppendNew(ed.doc.DefaultDef.object), b = ed.doc.store.AppendNew(ed.doc.DefaultDef.object);
  const Handle only = Connect(a, b, 0, 0);
  // From and to are swapped against the connection's own direction, which must not keep it from
  // being found.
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
