// Editing a shape through the SHAPE dialog: what reaches the store, the
// page and the diagram's changed flag.
#include <gtest/gtest.h>

#include <cstring>

#include "canvas/shapeedit.h"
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

// Edits a shape, or the default shape, through a scripted SHAPE dialog and checks the record, the
// changed flag and one pixel of the page. EditShape takes no handle: it works on the selected
// shape, so AddShape selects what it adds. Its first flag chooses the default shape, its second
// says whether the shape existed before, which decides what Cancel does. AddShape stores without
// drawing, so the page stays white until something redraws the area.
struct ShapeEdit : ::testing::Test {
  ShapeEdit() { EXPECT_TRUE(CreatePageBitmap(ed)); }
  Handle AddShape(i16 kind) {
    ed.sel.hSelShape = test::AddShape(ed, Rect16{1440, -1440, 2880, -2880}, kind);
    return ed.sel.hSelShape;
  }
  ShapeRecord& Shape(Handle h) { return *ed.doc.store.Shape(h); }
  // The frame's left line, 1440 twips = 96 pixels in.
  QRgb FramePixel() const { return ed.page->image().pixel(96, 130) & 0xFFFFFF; }
  test::TestEditor t;
  // Bound to t, so it must be declared after it.
  Editor& ed = t.ed;
};

TEST_F(ShapeEdit, OkStoresTheChoicesAndRedrawsTheArea) {
  Handle h = AddShape(kShapeRectangle);
  Shape(h).angle = 5;
  Shape(h).frameLines = kFrameSingle;
  ed.dialogs->Script("SHAPE", [&](DialogSession& s) {
    s.Click(kFrameDouble);
    s.Click(kOuterThick);
    // Nothing reaches the store while the dialog is open.
    EXPECT_EQ(Shape(h).frameLines, kFrameSingle);
    s.Click(kIdOk);
  });
  // Marked saved after the setup, so that Unsaved() below reports what the edit did.
  ed.doc.history.MarkSaved();
  // Still white because the shape is stored but not yet drawn. FramePixel masks off alpha, so
  // white reads 0xFFFFFF and black 0.
  ASSERT_EQ(FramePixel(), 0xFFFFFFu);
  EXPECT_EQ(test::AsStep(ed, [&] { return EditShape(ed, false, true); }), kIdOk);
  EXPECT_EQ(Shape(h).frameLines, kFrameDouble);
  EXPECT_EQ(Shape(h).outerWidth, kOuterThick);
  // The script never touches the angle; OK itself turns the 5 set above into 0 for this rectangle.
  EXPECT_EQ(Shape(h).angle, 0);
  EXPECT_TRUE(ed.doc.Unsaved());
  EXPECT_EQ(FramePixel(), 0u);  // its area was redrawn
}

TEST_F(ShapeEdit, CancelPutsAnExistingShapeBackAndRemovesANewOne) {
  Handle h = AddShape(kShapeRectangle);
  const ShapeRecord before = Shape(h);
  ed.dialogs->Script("SHAPE", [](DialogSession& s) {
    s.Click(kFrameDouble);
    s.Click(kOuterDot);
    s.Click(kCornersRound);
    s.Click(kIdCancel);
  });
  EXPECT_EQ(test::AsStep(ed, [&] { return EditShape(ed, false, true); }), kIdCancel);
  EXPECT_EQ(std::memcmp(&before, &Shape(h), sizeof before), 0);
  EXPECT_TRUE(ed.doc.Unsaved());  // the area is redrawn and counts as changed
  // The shape had not been drawn before, so a black pixel shows that Cancel redraws the area too.
  EXPECT_EQ(FramePixel(), 0u);

  // A shape just made (no Delete button): Cancel removes it.
  ed.dialogs->Script("SHAPE", [](DialogSession& s) {
    EXPECT_FALSE(s.Enabled(shape_dialog::kIdDelete) && s.proc().IsChecked(shape_dialog::kIdDelete));
    s.Click(kIdCancel);
  });
  // The same shape is still selected; only the last argument, now false, makes Cancel remove it
  // instead of restoring it.
  EXPECT_EQ(test::AsStep(ed, [&] { return EditShape(ed, false, false); }), kIdCancel);
  EXPECT_EQ(ed.doc.store.Shape(h), nullptr);
  EXPECT_EQ(ed.sel.hSelShape, 0);
  EXPECT_EQ(FramePixel(), 0xFFFFFFu);  // gone from the page
}

TEST_F(ShapeEdit, DeleteRemovesTheShape) {
  Handle h = AddShape(kShapeRectangle);
  // Draws the shape first, so that the white pixel at the end means it was erased.
  RedrawWholePage(ed);
  ASSERT_EQ(FramePixel(), 0u);
  ed.dialogs->Script("SHAPE", [](DialogSession& s) { s.Click(shape_dialog::kIdDelete); });
  // 203 is the result EditShape gives when the dialog is closed with Delete.
  EXPECT_EQ(test::AsStep(ed, [&] { return EditShape(ed, false, true); }), 203);
  EXPECT_EQ(ed.doc.store.Shape(h), nullptr);
  EXPECT_EQ(ed.doc.store.Count(ChainKind::Shapes), 0);
  EXPECT_EQ(FramePixel(), 0xFFFFFFu);  // gone from the page
}

TEST_F(ShapeEdit, TheDefaultShapeShowsItsStoredChoices) {
  ed.doc.DefaultDef.shape.corners = kCornersRound;
  ed.doc.DefaultDef.shape.frameLines = kFrameDouble;
  ed.doc.DefaultDef.shape.innerWidth = kInnerThick;
  // Taken after the three choices are set, so Cancel must bring back these and not the initial
  // defaults.
  const ShapeRecord before = ed.doc.DefaultDef.shape;
  ed.dialogs->Script("SHAPE", [](DialogSession& s) {
    EXPECT_EQ(s.proc().Caption(), "Default Shape Definition");
    EXPECT_TRUE(s.Checked(kCornersRound));
    EXPECT_FALSE(s.Checked(kCornersSquare));
    EXPECT_TRUE(s.Checked(kFrameDouble));
    EXPECT_TRUE(s.Checked(kInnerThick));
    // Not set by this test: the inner line style comes from the default shape as the editor starts
    // with it.
    EXPECT_TRUE(s.Checked(kInnerSolid));
    s.Click(kCornersShadow);
    s.Click(kIdCancel);
  });
  ed.doc.history.MarkSaved();
  // No shape is added or selected here; the first flag alone points the dialog at the default
  // definition.
  test::AsStep(ed, [&] { return EditShape(ed, true, false); });
  EXPECT_EQ(std::memcmp(&before, &ed.doc.DefaultDef.shape, sizeof before), 0);
  EXPECT_FALSE(ed.doc.Unsaved());  // the default shape draws nothing
  ed.dialogs->Script("SHAPE", [](DialogSession& s) {
    s.Click(kCornersShadow);
    s.Click(kIdOk);
  });
  // The same click as before, now accepted with OK, so the difference in outcome comes from the
  // closing button alone.
  test::AsStep(ed, [&] { return EditShape(ed, true, false); });
  EXPECT_EQ(ed.doc.DefaultDef.shape.corners, kCornersShadow);
}

}  // namespace
}  // namespace orv
