// A diagram file dropped on the main window opens as File > Open opens the
// one chosen: the save question first when there are changes, the password
// prompt when the diagram has one. Other files are not taken.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "diagram/definitions.h"
#include "dialogs/passworddlg.h"
#include "editor/diagramio.h"
#include "platform/dialog.h"
#include "shellfixture.h"
#include "support/files.h"

namespace orv::test {
namespace {

class DropTest : public ShellTest {
 protected:
  std::string Saved(const std::string& name, const char* password = nullptr) {
    TestEditor other;
    test::AddObject(other.ed, {PixelRect(100, 100, 80, 44), "process.bmp", "Dropped"});
    if (password) EncodePassword(other.ed.doc.PageDef, password);
    other.ed.doc.szFileName = TempDir() + "/" + name;
    EXPECT_EQ(SaveDiagram(other.ed), 1);
    return other.ed.doc.szFileName;
  }
  // Drags `files` over the canvas and drops them; whether the window took
  // the drag.
  bool Drop(const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files) urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    const QPointF at(300, 300);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->Canvas(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->Canvas(), &drop);
    QApplication::processEvents();
    return drop.isAccepted();
  }
  std::string FirstText() {
    const ObjectRecord* o = std::as_const(ed().doc.store).Object(ed().doc.store.hObjectHead);
    return o ? FieldText(o->text) : std::string();
  }
};

TEST_F(DropTest, ADroppedDiagramOpens) {
  const std::string file = Saved("dropped.ov1");
  EXPECT_TRUE(Drop({QString::fromStdString(file)}));
  EXPECT_EQ(ed().doc.szFileName, file);
  EXPECT_EQ(FirstText(), "Dropped");
  EXPECT_TRUE(w->windowTitle().endsWith("/dropped.ov1"));
  EXPECT_TRUE(t.boxes->shown.empty());
}

// Changes first: the question File > Open asks, then the dropped diagram.
TEST_F(DropTest, UnsavedChangesAreAskedAboutFirst) {
  const std::string file = Saved("dropped.ov1");
  test::AddObject(ed(), {PixelRect(300, 300, 80, 44), "process.bmp", "Mine"});
  ed().doc.history.ForgetSaved();
  t.boxes->Answer(IDNO);
  ASSERT_TRUE(Drop({QString::fromStdString(file)}));
  EXPECT_EQ(t.boxes->Texts(), std::vector<std::string>{"File has not been saved. Save file before proceed ?"});
  EXPECT_EQ(FirstText(), "Dropped");
}

TEST_F(DropTest, ADiagramWithAPasswordAsksForIt) {
  const std::string file = Saved("locked.ov1", "SECRET");
  t.ed.dialogs->Script("PASSWORD", [](DialogSession& s) {
    s.Type(kPasswordEdit, "SECRET");
    s.Click(kIdOk);
  });
  ASSERT_TRUE(Drop({QString::fromStdString(file)}));
  EXPECT_EQ(t.ed.dialogs->ran.back(), "PASSWORD");
  EXPECT_EQ(FirstText(), "Dropped");

  // Cancelled: the diagram on screen stays, under its name.
  const std::string other = Saved("other.ov1", "OTHER");
  t.ed.dialogs->Script("PASSWORD", [](DialogSession& s) { s.Click(kIdCancel); });
  ASSERT_TRUE(Drop({QString::fromStdString(other)}));
  EXPECT_EQ(ed().doc.szFileName, file);
}

// The first diagram among the files is taken; files of other kinds are
// not.
TEST_F(DropTest, OnlyDiagramFilesAreTaken) {
  const std::string picture = TempDir() + "/picture.png";
  WriteBytes(picture, "not a diagram");
  const std::string before = ed().doc.szFileName;
  EXPECT_FALSE(Drop({QString::fromStdString(picture)}));
  EXPECT_EQ(ed().doc.szFileName, before);
  const std::string file = Saved("UPPER.OV1");
  EXPECT_TRUE(Drop({QString::fromStdString(picture), QString::fromStdString(file)}));
  EXPECT_EQ(ed().doc.szFileName, file);
}

// A program that hands its files only while the drag moves (the drop's
// own data is empty): the file the drag showed is opened.
TEST_F(DropTest, TheFileTheDragShowedIsOpenedWhenTheDropHandsNone) {
  const std::string file = Saved("moving.ov1");
  QMimeData moving, dropped;
  moving.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
  QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &moving, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w->Canvas(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w->Canvas(), &drop);
  QApplication::processEvents();
  EXPECT_EQ(ed().doc.szFileName, file);
}

}  // namespace
}  // namespace orv::test
