// The SIZING dialog of Edit > Size.
#include <gtest/gtest.h>

#include "canvas/arrange.h"
#include "dialogs/sizingdlg.h"
#include "editor/commandids.h"
#include "support/editfixture.h"

namespace orv::test {
namespace {

// Runs Edit > Size on two objects with the dialog scripted, and checks the resulting rectangles,
// the saved state and the group selection. The fixture adds the objects, selects an area around
// both and marks the document saved last, so a later unsaved state can come only from the sizing.
// Each script is registered before EditSize opens the dialog, and the result is the id of the
// button that closed it, or 0 when it did not open.
struct SizingDialog : ::testing::Test {
  SizingDialog() {
    a = f.AddObject({1000, -1000, 1100, -1100});
    b = f.AddObject({2000, -1000, 2300, -1300});
    f.SelectTwips({600, -600, 2600, -1600});
    f.ed().doc.history.MarkSaved();
  }
  EditFixture f;
  Handle a, b;
};

TEST_F(SizingDialog, StartsWithNoChangeInBothGroupsAndSizesOnOk) {
  f.ed().dialogs->Script("SIZING", [](DialogSession& s) {
    EXPECT_EQ(s.proc().Caption(), "Objects Sizing");
    EXPECT_TRUE(s.Checked(kSizeWidthKeep));
    EXPECT_TRUE(s.Checked(kSizeHeightKeep));
    s.Click(kSizeWidthSmallest);
    s.Click(kSizeWidthLargest);  // the last choice of a group counts
    EXPECT_FALSE(s.Checked(kSizeWidthSmallest));
    EXPECT_TRUE(s.Checked(kSizeWidthLargest));
    EXPECT_TRUE(s.Checked(kSizeHeightKeep));  // the other group untouched
    s.Click(kSizeHeightSmallest);
    s.Click(1);
  });
  EXPECT_EQ(AsStep(f.ed(), [&] { return EditSize(f.ed()); }), 1);
  // Sizes change around the object's centre: a is 100 wide about 1050, so the largest width, 300,
  // spans 900 to 1200. Its height is already the smallest.
  EXPECT_EQ(f.Obj(a).pictureRect, (Rect16{900, -1000, 1200, -1100}));
  // Likewise b keeps its width and shrinks from 300 to 100 high about -1150, giving -1100 to
  // -1200.
  EXPECT_EQ(f.Obj(b).pictureRect, (Rect16{2000, -1100, 2300, -1200}));
  EXPECT_TRUE(f.ed().doc.Unsaved());
  EXPECT_EQ(f.ed().sel.bGroupSelected, 0);
}

TEST_F(SizingDialog, CancelChangesNothingButEndsTheGroup) {
  f.ed().dialogs->Script("SIZING", [](DialogSession& s) {
    s.Click(kSizeWidthLargest);
    s.Click(2);
  });
  EXPECT_EQ(AsStep(f.ed(), [&] { return EditSize(f.ed()); }), 2);
  EXPECT_EQ(f.Obj(a).pictureRect, (Rect16{1000, -1000, 1100, -1100}));
  EXPECT_FALSE(f.ed().doc.Unsaved());
  EXPECT_EQ(f.ed().sel.bGroupSelected, 0);
  // The command needs a selected group, so ending the group on Cancel also grays its menu item.
  EXPECT_TRUE(IsMenuItemGrayed(f.ed(), kCmdSize));
}

TEST_F(SizingDialog, TheDialogHasTheTextsOfBothGroups) {
  const DialogTemplate& tpl = SizingTemplate();
  EXPECT_EQ(tpl.name, "SIZING");
  std::vector<std::string> texts;
  for (const ControlDef& c : tpl.controls) texts.push_back(c.text);
  for (const char* want : {"Horizontial", "Vertical", "No Change", "Shrink to Smallest", "Grow to Largest", "Fit Text"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
  for (int id : {1800, 1810, 1820, 1830, 1840, 1850, 1860, 1870, 1, 2})
    EXPECT_TRUE(std::any_of(tpl.controls.begin(), tpl.controls.end(), [id](const ControlDef& c) { return c.id == id; }))
        << id;
}

TEST_F(SizingDialog, WithoutASelectionTheDialogDoesNotOpen) {
  f.ed().sel.bGroupSelected = 0;
  EXPECT_EQ(AsStep(f.ed(), [&] { return EditSize(f.ed()); }), 0);
  EXPECT_TRUE(f.ed().dialogs->ran.empty());
}

}  // namespace
}  // namespace orv::test
