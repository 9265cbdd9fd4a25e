// The right button on the real canvas window: a right double click on an
// object follows its link and is no click; a single right click still ends
// its connection gesture, once the double-click time has passed.
#include <QGuiApplication>
#include <QStyleHints>
#include <algorithm>

#include "editor/diagramio.h"
#include "platform/dialog.h"
#include "render/redraw.h"
#include "shellfixture.h"

namespace orv::test {
namespace {

const QPoint kA{140, 100};
const QPoint kB{140, 300};

class RightButtonTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    dir = TempDir();
    a = AddObject(kA, "A");
    AddObject(kB, "B");
    ed().doc.szFileName = dir + "/first.ov1";
    ed().doc.bNamed = 1;
    ASSERT_EQ(SaveDiagram(ed()), 1);
    RedrawWholePage(ed());
  }
  Handle AddObject(QPoint centre, const char* text) {
    return test::AddObject(ed(), {PixelRect(centre.x() - 40, centre.y() - 22, 80, 44), "process.bmp", text});
  }
  int Ran(const std::string& name) {
    return static_cast<int>(std::count(t.ed.dialogs->ran.begin(), t.ed.dialogs->ran.end(), name));
  }
  // Waits past the double-click time.
  void WaitPastDoubleClick() { QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100); }

  std::string dir;
  Handle a = 0;
};

TEST_F(RightButtonTest, ADoubleClickOnAnObjectFollowsItsLinkAndMakesNoConnection) {
  {
    TestEditor other;
    test::AddObject(other.ed, {PixelRect(300, 300, 80, 44), "process.bmp", "Other"});
    other.ed.doc.szFileName = dir + "/other.ov1";
    ASSERT_EQ(SaveDiagram(other.ed), 1);
  }
  SetFieldText(ed().doc.store.Object(a)->linkFile, "other.ov1");
  ed().doc.history.MarkSaved();
  QTest::mouseClick(w->Canvas(), Qt::RightButton, {}, kA);
  QTest::mouseDClick(w->Canvas(), Qt::RightButton, {}, kA);
  WaitPastDoubleClick();
  EXPECT_TRUE(ed().doc.szFileName.ends_with("/other.ov1")) << ed().doc.szFileName;
  EXPECT_EQ(ed().doc.store.Count(ChainKind::Connections), 0);
  EXPECT_EQ(Ran("CONNECTLIST"), 0);
  EXPECT_TRUE(t.boxes->shown.empty());
  // The gesture ended with the double click: a right drag after it joins
  // the two objects of the first diagram, opened again.
  ed().doc.szFileName = dir + "/first.ov1";
  ASSERT_EQ(OpenDiagram(ed(), {}), 1);
  RedrawWholePage(ed());
  ed().doc.DefaultDef.bUseDefaultConnection = 1;
  QTest::mousePress(w->Canvas(), Qt::RightButton, {}, kA);
  QTest::mouseMove(w->Canvas(), kB);
  QTest::mouseRelease(w->Canvas(), Qt::RightButton, {}, kB);
  EXPECT_EQ(ed().doc.store.Count(ChainKind::Connections), 1);
  EXPECT_EQ(Ran("CONNECTLIST"), 0);
}

// A single right click on an object still ends its gesture as a connection
// from the object to itself, with its Connection List, after the
// double-click time; a right drag joins at once.
TEST_F(RightButtonTest, ASingleClickEndsItsGestureAfterTheDoubleClickTime) {
  QTest::mouseClick(w->Canvas(), Qt::RightButton, {}, kA);
  EXPECT_EQ(Ran("CONNECTLIST"), 0);
  WaitPastDoubleClick();
  EXPECT_EQ(Ran("CONNECTLIST"), 1);

  ed().doc.DefaultDef.bUseDefaultConnection = 1;
  const int before = ed().doc.store.Count(ChainKind::Connections);
  QTest::mousePress(w->Canvas(), Qt::RightButton, {}, kA);
  QTest::mouseMove(w->Canvas(), kB);
  QTest::mouseRelease(w->Canvas(), Qt::RightButton, {}, kB);
  EXPECT_EQ(ed().doc.store.Count(ChainKind::Connections), before + 1);
}

// A key or a left press right after a right click hands the click on
// first, in order.
TEST_F(RightButtonTest, OtherInputDeliversAWaitingClickFirst) {
  QTest::mouseClick(w->Canvas(), Qt::RightButton, {}, kA);
  EXPECT_EQ(Ran("CONNECTLIST"), 0);
  QTest::mouseClick(w->Canvas(), Qt::LeftButton, {}, kB);
  EXPECT_EQ(Ran("CONNECTLIST"), 1);
  EXPECT_EQ(ed().sel.hSelObject, ed().doc.store.Handles(ChainKind::Objects)[1]);
}

}  // namespace
}  // namespace orv::test
