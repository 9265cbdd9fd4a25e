// The TOOLBOX window: View > ToolBox shows and hides it, a button arms its
// tool, closing the window is the same as the command.
#include <QCloseEvent>

#include "editor/commandids.h"
#include "editor/menustate.h"
#include "platform/caption.h"
#include "shell/toolboxwindow.h"
#include "shellfixture.h"

namespace orv::test {
namespace {

TEST_F(ShellTest, ViewToolboxShowsTheWindowAndAButtonArmsItsTool) {
  ASSERT_EQ(w->Toolbox(), nullptr);
  Command(ed(), kCmdToolBox);
  ToolboxWindow* box = w->Toolbox();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->windowTitle(), "ToolBox");
  EXPECT_TRUE(w->MenuAction(kCmdToolBox)->isChecked());
  EXPECT_FALSE(w->MenuAction(kCmdConfigureToolBox)->isEnabled());
  EXPECT_FALSE(w->MenuAction(kCmdUseDefaultObject)->isEnabled());
  for (int id = 101; id <= 112; ++id) ASSERT_NE(box->Button(id), nullptr) << id;

  // The default select.dat: the connection tool, then the flowchart symbols.
  box->activateWindow();
  box->Button(103)->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(ed().sel.nCurrentTool, 103);
  EXPECT_EQ(FieldText(ed().sel.szCurrentBitmap), FieldText(ed().res.toolbox.slots[2].entryBitmap));
  EXPECT_EQ(ed().sel.nCurrentWidth, ed().res.toolbox.slots[2].entryWidth);
  EXPECT_TRUE(t.boxes->shown.empty());

  // Closing the window hides the toolbox as the command does.
  box->close();
  QApplication::processEvents();
  EXPECT_EQ(w->Toolbox(), nullptr);
  EXPECT_FALSE(ed().library.bToolboxShown);
  EXPECT_FALSE(IsMenuItemChecked(ed(), kCmdToolBox));
  EXPECT_TRUE(w->MenuAction(kCmdConfigureToolBox)->isEnabled());
}

// The window is wide enough for the window manager to show its caption,
// with its two columns of buttons in the middle.
TEST_F(ShellTest, ToolboxWindowShowsItsCaptionWhole) {
  Command(ed(), kCmdToolBox);
  ToolboxWindow* box = w->Toolbox();
  ASSERT_NE(box, nullptr);
  EXPECT_GE(box->width(), CaptionWidth("ToolBox", 1));
  const QRect left = box->Button(101)->geometry(), right = box->Button(102)->geometry();
  EXPECT_NEAR(left.left(), box->width() - 1 - right.right(), 1);
  EXPECT_TRUE(box->rect().contains(box->Button(112)->geometry()));
}

// A toolbox button is named by its slot's entry, as tool tip and for
// screen readers.
TEST_F(ShellTest, ToolboxButtonsAreNamedByTheirEntries) {
  Command(ed(), kCmdToolBox);
  ToolboxWindow* box = w->Toolbox();
  ASSERT_NE(box, nullptr);
  for (int id = 101; id <= 112; ++id) {
    QString name = QString::fromLatin1(FieldText(ed().res.toolbox.slots[id - 101].entryName)).replace('&', ' ');
    if (name.trimmed().isEmpty()) continue;
    EXPECT_EQ(box->Button(id)->toolTip(), name) << id;
    EXPECT_EQ(box->Button(id)->accessibleName(), name) << id;
  }
  EXPECT_FALSE(box->Button(102)->toolTip().isEmpty());
}

}  // namespace
}  // namespace orv::test
