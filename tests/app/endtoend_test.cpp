// The editor as a user meets it: the built program on a virtual X display,
// driven with the mouse and keys through xdotool, and the file it saves
// read back with `orvan dump`.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QThread>
#include <string>

#include "dialogs/objectdlg.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "support/files.h"
#include "support/testing.h"
#include "support/xsession.h"

namespace orv {
namespace {

// Where objects stand on the canvas at 100 % (pixels from its top left).
constexpr int kAx = 200, kAy = 150;  // process.bmp, 80 x 44
constexpr int kBx = 450, kBy = 350;

Rect16 PictureAt(int x, int y, int w, int h) {
  return Rect16{static_cast<i16>(x * 15), static_cast<i16>(-y * 15), static_cast<i16>((x + w) * 15),
                static_cast<i16>(-(y + h) * 15)};
}

// The centre of control `id` in a dialog template.
QPoint Centre(const DialogTemplate& tpl, int id) {
  for (const ControlDef& c : tpl.controls)
    if (c.id == id) return {c.x + c.w / 2, c.y + c.h / 2};
  ADD_FAILURE() << "no control " << id;
  return {};
}

// The canvas's top left on the screen: found by the first object's picture,
// whose top row is 80 black pixels with white above and to the left.
bool FindCanvas(const QImage& screen, int* ox, int* oy) {
  auto black = [&](int x, int y) { return (screen.pixel(x, y) & 0xFFFFFF) == 0; };
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) {
      const int px = x + kAx, py = y + kAy;
      if (py + 1 >= screen.height() || px + 80 >= screen.width()) continue;
      if (!black(px, py) || !black(px + 79, py) || black(px - 1, py) || black(px, py - 1)) continue;
      bool row = true;
      for (int i = 0; i < 80 && row; i += 8) row = black(px + i, py);
      if (!row) continue;
      *ox = x;
      *oy = y;
      return true;
    }
  return false;
}

// Focuses the editor's window and waits (up to 10 s) until its canvas is
// on the screen; false when it does not show.
bool FocusCanvas(test::XUser& user, const QString& window, int* ox, int* oy) {
  user.Xdotool({"windowfocus", "--sync", window});
  QThread::msleep(500);
  for (int i = 0; i < 20; ++i) {
    if (FindCanvas(user.Screenshot(), ox, oy)) return true;
    QThread::msleep(500);
  }
  return false;
}

// A diagram of process boxes at the given canvas places, saved in a new
// folder as fixture.ov1; returns its path.
std::string SaveFixture(test::TestEditor& t, std::initializer_list<std::pair<int, int>> boxes) {
  ObjectRecord o = t.ed.DefaultDef.object;
  o.kind = -1;
  o.text[0] = '\0';
  SetFieldText(o.pictureFile, "process.bmp");
  for (auto [x, y] : boxes) {
    o.pictureRect = o.extentRect = PictureAt(x, y, 80, 44);
    t.ed.store.AppendNew(o);
  }
  t.ed.doc.szFileName = test::TempDir() + "/fixture.ov1";
  EXPECT_EQ(SaveDiagram(t.ed), 1);
  return t.ed.doc.szFileName;
}

// Waits (up to 30 s) until the file's bytes are no longer `before`.
bool WaitForChange(const std::string& file, const std::string& before) {
  for (int i = 0; i < 300; ++i) {
    if (test::ReadBytes(file) != before) return true;
    QThread::msleep(100);
  }
  return false;
}

TEST(EditorEndToEnd, DragConnectAndFrameThenSaveWithF3) {
  std::string error;
  ASSERT_TRUE(test::HaveXdotool(&error)) << error;
  test::VirtualDisplay x;
  ASSERT_TRUE(x.Start(&error)) << error;

  // A fixture diagram: two process boxes; new connections and shapes take
  // the defaults, so no dialog opens.
  test::TestEditor t;
  t.ed.DefaultDef.bUseDefaultConnection = 1;
  t.ed.DefaultDef.bUseDefaultShape = 1;
  const std::string file = SaveFixture(t, {{kAx, kAy}, {kBx, kBy}});
  const std::string dir = file.substr(0, file.rfind('/'));

  test::XUser user(x.display());
  user.env().insert("HOME", QString::fromStdString(dir));
  QProcess editor;
  editor.setProcessEnvironment(user.env());
  editor.start(ORVAN_BINARY, {QString::fromStdString(file)});
  ASSERT_TRUE(editor.waitForStarted(10000));
  // The title names the file once the logo has gone and it is open.
  const QString window = user.WaitForWindow("FIXTURE\\.OV1", 60000);
  ASSERT_FALSE(window.isEmpty()) << editor.readAllStandardError().toStdString();
  int ox = 0, oy = 0;
  ASSERT_TRUE(FocusCanvas(user, window, &ox, &oy)) << "the fixture's first object is not on the screen";
  auto at = [&](int cx, int cy) { return QStringList{"mousemove", QString::number(ox + cx), QString::number(oy + cy)}; };

  // Drag the first box by its centre to (300, 250).
  user.Run({at(kAx + 40, kAy + 22), {"mousedown", "1"}, at(kAx + 60, kAy + 40), at(260, 200), at(300, 250),
       {"mouseup", "1"}});
  // Join it to the second with the right button.
  user.Run({at(300, 250), {"mousedown", "3"}, at(380, 300), at(kBx + 40, kBy + 22), {"mouseup", "3"}});
  // A rubber band on empty canvas, framed by Shape > Rectangle.
  user.Run({at(60, 420), {"mousedown", "1"}, at(100, 460), at(160, 520), {"mouseup", "1"}});
  user.Run({{"key", "alt+s"}, {"key", "r"}});
  // A process box from the toolbox, renamed in its Object Definition.
  user.Run({{"key", "ctrl+t"}});
  const QString toolbox = user.WaitForWindow("^ToolBox$", 30000);
  ASSERT_FALSE(toolbox.isEmpty());
  user.Click(toolbox, 2 + 44 + 21, 2 + 10);  // the second button: Process
  user.Xdotool({"windowfocus", "--sync", window});
  user.Run({at(600, 160), {"click", "1"}});
  user.Run({at(600, 160), {"click", "--repeat", "2", "--delay", "80", "1"}});
  const QString definition = user.WaitForWindow("^Object Definition$", 30000);
  ASSERT_FALSE(definition.isEmpty());
  const QPoint name = Centre(ObjectTemplate(), 201), ok = Centre(ObjectTemplate(), kIdOk);
  user.Click(definition, name.x(), name.y());
  user.Run({{"key", "ctrl+a"}, {"type", "Placed"}});
  user.Click(definition, ok.x(), ok.y());
  user.Xdotool({"windowfocus", "--sync", window});
  QThread::msleep(300);
  // F3 saves under the file's name.
  const std::string saved = test::ReadBytes(file);
  user.Run({{"key", "F3"}});
  EXPECT_TRUE(WaitForChange(file, saved)) << "F3 saved nothing";
  editor.kill();
  editor.waitForFinished(5000);

  test::Outcome dump = test::RunOrvan({"dump", QString::fromStdString(file)});
  ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
  const QJsonObject root = QJsonDocument::fromJson(dump.out).object();
  const QJsonArray objects = root["objects"].toArray();
  ASSERT_EQ(objects.size(), 3);
  // The first box's centre is where it was released: (300, 250) pixels.
  EXPECT_EQ(objects[0].toObject()["pictureRect"].toArray(), (QJsonArray{3900, -3420, 5100, -4080}));
  // The box from the toolbox, centred on the click and named.
  const QJsonObject placed = objects[2].toObject();
  EXPECT_EQ(placed["pictureFile"].toString(), "process.bmp");
  EXPECT_EQ(placed["name"].toString(), "Placed");
  EXPECT_EQ(placed["pictureRect"].toArray(), (QJsonArray{8400, -2070, 9600, -2730}));
  const QJsonArray connections = root["connections"].toArray();
  ASSERT_EQ(connections.size(), 1);
  EXPECT_EQ(connections[0].toObject()["from"].toInt(), 1);
  EXPECT_EQ(connections[0].toObject()["to"].toInt(), 2);
  const QJsonArray shapes = root["shapes"].toArray();
  ASSERT_EQ(shapes.size(), 1);
  EXPECT_EQ(shapes[0].toObject()["shapeKind"].toInt(), 1800);
  EXPECT_EQ(shapes[0].toObject()["rect"].toArray(), (QJsonArray{900, -6300, 2400, -7800}));
}

// Work in progress survives the editor being killed: the next start offers
// the recovery copy and restores it under the diagram's name; a clean exit
// leaves no copy behind. With `defaultDelay` the editor runs with its own
// settings and is killed 5 s after the change, without waiting for the
// copy; else it writes copies within a second and is killed once its copy
// is there.
void KilledEditorsChangeIsOffered(bool defaultDelay) {
  std::string error;
  ASSERT_TRUE(test::HaveXdotool(&error)) << error;
  test::VirtualDisplay x;
  ASSERT_TRUE(x.Start(&error)) << error;

  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}});
  const std::string dir = file.substr(0, file.rfind('/'));
  const std::string recovery = dir + "/data/orvan/recovery";
  auto copies = [&] {
    int n = 0;
    QDir d(QString::fromStdString(recovery));
    for (const QString& f : d.entryList({"*.ov1"}, QDir::Files)) n += !f.isEmpty();
    return n;
  };

  test::XUser user(x.display());
  user.env().insert("HOME", QString::fromStdString(dir));
  user.env().insert("XDG_DATA_HOME", QString::fromStdString(dir + "/data"));
  if (!defaultDelay) user.env().insert("ORVAN_RECOVERY_SECONDS", "1");

  QProcess first;
  first.setProcessEnvironment(user.env());
  first.start(ORVAN_BINARY, {QString::fromStdString(file)});
  ASSERT_TRUE(first.waitForStarted(10000));
  QString window = user.WaitForWindow("FIXTURE\\.OV1", 60000);
  ASSERT_FALSE(window.isEmpty());
  int ox = 0, oy = 0;
  ASSERT_TRUE(FocusCanvas(user, window, &ox, &oy));
  auto at = [&](int cx, int cy) { return QStringList{"mousemove", QString::number(ox + cx), QString::number(oy + cy)}; };
  user.Run({at(kAx + 40, kAy + 22), {"mousedown", "1"}, at(kAx + 60, kAy + 40), at(300, 250), {"mouseup", "1"}});
  if (defaultDelay) {
    QThread::msleep(5000);
  } else {
    for (int i = 0; i < 300 && copies() == 0; ++i) QThread::msleep(100);
    ASSERT_EQ(copies(), 1) << "no recovery copy was written";
  }
  first.kill();  // SIGKILL: no chance to clean up
  first.waitForFinished(5000);

  QProcess second;
  second.setProcessEnvironment(user.env());
  second.start(ORVAN_BINARY, {});
  ASSERT_TRUE(second.waitForStarted(10000));
  const QString prompt = user.WaitForWindow("Prompt - 1006", 60000);
  if (prompt.isEmpty()) second.waitForFinished(1000);
  ASSERT_FALSE(prompt.isEmpty()) << "recovery folder: "
                                 << QDir(QString::fromStdString(recovery)).entryList(QDir::Files).join(' ').toStdString()
                                 << "\neditor's state " << second.state() << ", exit " << second.exitCode() << "/" << second.exitStatus()
                                 << "\neditor's output:\n" << second.readAllStandardError().toStdString();
  user.Xdotool({"windowfocus", "--sync", prompt});
  user.Run({{"key", "Return"}});
  window = user.WaitForWindow("FIXTURE\\.OV1", 60000);
  ASSERT_FALSE(window.isEmpty()) << "the copy was not restored under its name";
  EXPECT_EQ(copies(), 1);  // the restored work is kept by the new editor
  user.Xdotool({"windowfocus", "--sync", window});
  const std::string before = test::ReadBytes(file);
  user.Run({{"key", "F3"}});
  EXPECT_TRUE(WaitForChange(file, before)) << "F3 saved nothing";
  test::Outcome dump = test::RunOrvan({"dump", QString::fromStdString(file)});
  ASSERT_EQ(dump.status, 0);
  const QJsonArray objects = QJsonDocument::fromJson(dump.out).object()["objects"].toArray();
  ASSERT_EQ(objects.size(), 1);
  EXPECT_EQ(objects[0].toObject()["pictureRect"].toArray(), (QJsonArray{3900, -3420, 5100, -4080}));
  // Saved, then a clean exit: no copy is left.
  user.Run({{"key", "alt+f"}, {"key", "e"}});
  EXPECT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(copies(), 0);
}

TEST(EditorEndToEnd, AKilledEditorsChangesAreOfferedAtTheNextStart) { KilledEditorsChangeIsOffered(false); }

// The default settings: a change made 5 s before the editor is killed is
// in the copy offered at the next start.
TEST(EditorEndToEnd, AChangeFiveSecondsBeforeAKillIsOfferedAtTheNextStart) { KilledEditorsChangeIsOffered(true); }

// F1 shows the help in the editor's own window, on any machine (there is
// no web browser here).
TEST(EditorEndToEnd, F1ShowsTheHelpWindow) {
  std::string error;
  ASSERT_TRUE(test::HaveXdotool(&error)) << error;
  test::VirtualDisplay x;
  ASSERT_TRUE(x.Start(&error)) << error;
  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}});
  test::XUser user(x.display());
  user.env().insert("HOME", QString::fromStdString(file.substr(0, file.rfind('/'))));
  user.env().insert("BROWSER", "false");
  QProcess editor;
  editor.setProcessEnvironment(user.env());
  editor.start(ORVAN_BINARY, {QString::fromStdString(file)});
  ASSERT_TRUE(editor.waitForStarted(10000));
  const QString window = user.WaitForWindow("FIXTURE\\.OV1", 60000);
  ASSERT_FALSE(window.isEmpty());
  int ox = 0, oy = 0;
  ASSERT_TRUE(FocusCanvas(user, window, &ox, &oy));
  user.Run({{"key", "F1"}});
  const QString help = user.WaitForWindow("^Orvanta Help$", 30000);
  EXPECT_FALSE(help.isEmpty()) << "F1 showed no help";
  EXPECT_EQ(editor.state(), QProcess::Running);
  editor.kill();
  editor.waitForFinished(5000);
}

}  // namespace
}  // namespace orv
