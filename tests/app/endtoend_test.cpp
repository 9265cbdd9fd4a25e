// The editor as a user meets it: the built program on a virtual X display,
// driven with the mouse and keys through xdotool, and the file it saves
// read back with `orvan dump`.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QProcess>
#include <QThread>
#include <filesystem>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <string>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "diagramgen.h"
#include "dialogs/connectdlg.h"
#include "dialogs/ctextdlg.h"
#include "dialogs/objectdlg.h"
#include "dialogs/opendlg.h"
#include "dialogs/pagedlg.h"
#include "dialogs/shapedlg.h"
#include "dialogs/toolboxselectdlg.h"
#include "objects/toolbox.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "diagram/fonttable.h"
#include "support/child.h"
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
// whose top row is 80 black pixels with white above and to the left, and
// whose sides are black halfway down (a line of a connection is not). On a
// screen scaled `scale` times each of those is `scale` screen pixels.
// Anywhere on the screen: a window manager places the window where it likes.
bool FindCanvas(const QImage& screen, int* ox, int* oy, int scale = 1) {
  auto black = [&](int x, int y) { return (screen.pixel(x, y) & 0xFFFFFF) == 0; };
  const int w = 80 * scale, half = 22 * scale;
  for (int y = 0; y < screen.height() - kAy * scale; ++y)
    for (int x = 0; x < screen.width() - kAx * scale; ++x) {
      const int px = x + kAx * scale, py = y + kAy * scale;
      if (py + 1 >= screen.height() || px + w >= screen.width()) continue;
      if (!black(px, py) || !black(px + w - 1, py) || black(px - 1, py) || black(px, py - 1)) continue;
      if (py + half >= screen.height() || !black(px, py + half) || !black(px + w - 1, py + half)) continue;
      bool row = true;
      for (int i = 0; i < w && row; i += 8) row = black(px + i, py);
      if (!row) continue;
      *ox = x;
      *oy = y;
      return true;
    }
  return false;
}

// Focuses the editor's window and waits (up to 10 s) until its canvas is
// on the screen; false when it does not show.
bool FocusCanvas(test::XUser& user, const QString& window, int* ox, int* oy, int scale = 1) {
  user.Xdotool({"windowfocus", "--sync", window});
  QThread::msleep(500);
  for (int i = 0; i < 20; ++i) {
    if (FindCanvas(user.Screenshot(), ox, oy, scale)) return true;
    QThread::msleep(500);
  }
  return false;
}

// Starts the editor (`program`) on `file` as `user` and waits (up to a
// minute) for its window, named by the file, and for its canvas on the
// screen (its top left in *ox, *oy; on a screen scaled `scale` times). The
// window's id, or empty (the reason reported) when it did not show.
QString StartOnFixture(test::XUser& user, QProcess& editor, const std::string& file, int* ox, int* oy,
                       const QString& program = ORVAN_BINARY, int scale = 1) {
  editor.setProcessEnvironment(user.env());
  editor.start(program, {QString::fromStdString(file)});
  if (!editor.waitForStarted(10000)) {
    ADD_FAILURE() << "the editor did not start";
    return {};
  }
  // The title names the file once the logo has gone and it is open.
  const QString window = user.WaitForWindow("FIXTURE\\.OV1", 60000);
  if (window.isEmpty()) {
    ADD_FAILURE() << "no window for the fixture: " << editor.readAllStandardError().toStdString();
    return {};
  }
  if (!FocusCanvas(user, window, ox, oy, scale)) {
    ADD_FAILURE() << "the fixture's first object is not on the screen";
    return {};
  }
  return window;
}

// A diagram of process boxes at the given canvas places, saved in a new
// folder as fixture.ov1; returns its path.
// `texts`: the boxes' texts, in order (none: empty).
std::string SaveFixture(test::TestEditor& t, std::initializer_list<std::pair<int, int>> boxes,
                        std::vector<std::string> texts = {}) {
  ObjectRecord o = t.ed.doc.DefaultDef.object;
  o.kind = -1;
  SetFieldText(o.pictureFile, "process.bmp");
  size_t i = 0;
  for (auto [x, y] : boxes) {
    SetFieldText(o.text, i < texts.size() ? texts[i] : std::string());
    ++i;
    o.pictureRect = o.extentRect = PictureAt(x, y, 80, 44);
    t.ed.doc.store.AppendNew(o);
  }
  t.ed.doc.szFileName = test::TempDir() + "/fixture.ov1";
  EXPECT_EQ(SaveDiagram(t.ed), 1);
  return t.ed.doc.szFileName;
}

// The editor's default connection from box `from` to box `to` (numbered
// by their handles), with `caption`.
ConnectionRecord Linking(test::TestEditor& t, Handle from, Handle to, const std::string& caption) {
  ConnectionRecord c = t.ed.doc.DefaultDef.connection;
  c.fromObject = from;
  c.toObject = to;
  c.fromNumber = static_cast<i16>(from);
  c.toNumber = static_cast<i16>(to);
  SetFieldText(c.caption, caption);
  return c;
}

// A window's place and size on the screen, as xdotool reports them.
QRect WindowGeometry(test::XUser& user, const QString& window) {
  const QString shell = QString::fromStdString(user.Xdotool({"getwindowgeometry", "--shell", window}));
  QMap<QString, int> v;
  for (const QString& line : shell.split('\n')) {
    const int eq = line.indexOf('=');
    if (eq > 0) v[line.left(eq)] = line.mid(eq + 1).toInt();
  }
  return QRect(v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]);
}

int WindowWidth(test::XUser& user, const QString& window) { return WindowGeometry(user, window).width(); }

// Waits (up to 30 s) until the file's bytes are no longer `before`.
bool WaitForChange(const std::string& file, const std::string& before) {
  for (int i = 0; i < 300; ++i) {
    if (test::ReadBytes(file) != before) return true;
    QThread::msleep(100);
  }
  return false;
}

// The editor as a user meets it: a virtual display of the test's own, the
// user on it, and (once started on a fixture) the editor, its window and
// where its canvas lies on the screen.
class EditorEndToEnd : public ::testing::Test {
 protected:
  // The display and the user on it; false (the reason in `error`) without
  // xdotool or Xvfb.
  // Under the window manager the run names (ORVAN_TEST_WINDOW_MANAGER), if
  // any.
  bool ShowDisplay(const QString& screen = "1280x1024x24") {
    if (!test::HaveXdotool(&error) || !display.Start(&error, screen)) return false;
    if (const QString wm = test::WindowManagerToTest(); !wm.isEmpty() && !display.StartWindowManager(wm, &error))
      return false;
    user.env().insert("DISPLAY", display.display());
    return true;
  }

  // The display, then the editor started on `file` with its home the
  // file's folder, its window focused and its canvas found; false (the
  // reason reported) when one of them does not come.
  bool Open(const std::string& file) {
    if (!ShowDisplay(scale == 1 ? "1280x1024x24" : "2560x2048x24")) return false;
    user.env().insert("HOME", QString::fromStdString(file.substr(0, file.rfind('/'))));
    if (scale != 1) user.env().insert("QT_SCALE_FACTOR", QString::number(scale));
    window = StartOnFixture(user, editor, file, &ox, &oy, ORVAN_BINARY, scale);
    return !window.isEmpty();
  }

  // Where the first box of a fixture shows on the screen: its top row at
  // its place in the fixture (kAx, kAy), or dragged by its centre to
  // (300, 250).
  bool BoxAtFixturePlace(const QImage& screen) const {
    return Black(screen, kAx, kAy) || Black(screen, kAx + 40, kAy) || Black(screen, kAx + 79, kAy);
  }
  bool BoxAtDropPlace(const QImage& screen) const {
    return Black(screen, 260, 228) && Black(screen, 300, 228) && Black(screen, 339, 228);
  }
  bool Black(const QImage& screen, int cx, int cy) const {
    return (screen.pixel(ox + cx * scale, oy + cy * scale) & 0xFFFFFF) == 0;
  }

  // The mouse moved to the canvas pixel (cx, cy).
  QStringList At(int cx, int cy) const {
    return QStringList{"mousemove", QString::number(ox + cx * scale), QString::number(oy + cy * scale)};
  }

  // Saves with `key` (F3 or Ctrl+S, the diagram named), waits (up to 30 s)
  // for the file to change, ends the editor and reads the file back with
  // `orvan dump`: its JSON, or an empty object (the failure reported).
  QJsonObject SaveAndDump(const std::string& file, const QString& key) {
    const std::string before = test::ReadBytes(file);
    user.Run({{"key", key}});
    EXPECT_TRUE(WaitForChange(file, before)) << key.toStdString() << " saved nothing";
    editor.kill();
    editor.waitForFinished(5000);
    test::Outcome dump = test::RunOrvan({"dump", QString::fromStdString(file)});
    if (dump.status != 0) {
      ADD_FAILURE() << "dump failed: " << dump.err.toStdString();
      return {};
    }
    return QJsonDocument::fromJson(dump.out).object();
  }

  void KilledEditorsChangeIsOffered(bool defaultDelay);

  std::string error;
  test::VirtualDisplay display;
  test::XUser user{QString()};  // on the display once it is shown
  QProcess editor;              // ended before the display goes
  int ox = 0, oy = 0;
  int scale = 1;  // the screen's scale (QT_SCALE_FACTOR) for Open
  QString window;
};

TEST_F(EditorEndToEnd, DragConnectAndFrameThenSaveWithF3) {
  // A fixture diagram: two process boxes; new connections and shapes take
  // the defaults, so no dialog opens.
  test::TestEditor t;
  t.ed.doc.DefaultDef.bUseDefaultConnection = 1;
  t.ed.doc.DefaultDef.bUseDefaultShape = 1;
  const std::string file = SaveFixture(t, {{kAx, kAy}, {kBx, kBy}});
  ASSERT_TRUE(Open(file)) << error;

  // Drag the first box by its centre to (300, 250).
  user.Run({At(kAx + 40, kAy + 22), {"mousedown", "1"}, At(kAx + 60, kAy + 40), At(260, 200), At(300, 250),
       {"mouseup", "1"}});
  // The canvas shows it there (its black top row) and no longer at its old
  // place: the repaints after the release cover both.
  // Undo shows it back at its old place, Redo at the new one again.
  auto movedShows = [&](bool moved) {
    QThread::msleep(300);
    const QImage screen = user.Screenshot();
    const bool atNew = BoxAtDropPlace(screen), atOld = BoxAtFixturePlace(screen);
    return moved ? atNew && !atOld : atOld && !atNew;
  };
  EXPECT_TRUE(movedShows(true)) << "after the drag";
  user.Run({{"key", "ctrl+z"}});
  EXPECT_TRUE(movedShows(false)) << "after Undo";
  user.Run({{"key", "ctrl+y"}});
  EXPECT_TRUE(movedShows(true)) << "after Redo";
  // Join it to the second with the right button.
  user.Run({At(300, 250), {"mousedown", "3"}, At(380, 300), At(kBx + 40, kBy + 22), {"mouseup", "3"}});
  // A rubber band on empty canvas, framed by Shape > Rectangle.
  user.Run({At(60, 420), {"mousedown", "1"}, At(100, 460), At(160, 520), {"mouseup", "1"}});
  user.Run({{"key", "alt+s"}, {"key", "r"}});
  // A process box from the toolbox, renamed in its Object Definition.
  user.Run({{"key", "ctrl+t"}});
  const QString toolbox = user.WaitForWindow("^ToolBox$", 30000);
  ASSERT_FALSE(toolbox.isEmpty());
  // The second button (Process), in the two columns centred in the window.
  const int toolboxLeft = (WindowWidth(user, toolbox) - (2 + 2 * 44)) / 2;
  user.Click(toolbox, toolboxLeft + 2 + 44 + 21, 2 + 10);
  user.Xdotool({"windowfocus", "--sync", window});
  user.Run({At(600, 160), {"click", "1"}});
  user.Run({At(600, 160), {"click", "--repeat", "2", "--delay", "80", "1"}});
  const QString definition = user.WaitForWindow("^Object Definition$", 30000);
  ASSERT_FALSE(definition.isEmpty());
  const QPoint name = Centre(ObjectTemplate(), 201), ok = Centre(ObjectTemplate(), kIdOk);
  user.Click(definition, name.x(), name.y());
  user.Run({{"key", "ctrl+a"}, {"type", "Placed"}});
  user.Click(definition, ok.x(), ok.y());
  user.Xdotool({"windowfocus", "--sync", window});
  QThread::msleep(300);
  // F3 saves under the file's name.
  const QJsonObject root = SaveAndDump(file, "F3");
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

// On a screen scaled 2 the canvas draws at the screen's pixels, not the
// page bitmap as 2 x 2 copies; the wheel scrolls it and Ctrl+wheel zooms
// about the mouse; and a drag (back at 100 %) puts the box at the same page
// coordinates as on a screen of scale 1 (DragConnectAndFrameThenSaveWithF3).
TEST_F(EditorEndToEnd, OnAScreenScaledTwoTheCanvasIsSharpAndGesturesKeepThePage) {
  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}, {kBx, kBy}}, {"Sharp text", "More text"});
  scale = 2;
  ASSERT_TRUE(Open(file)) << error;
  QImage screen = user.Screenshot();
  // A 2 x 2 copy of a pixel is four equal pixels at even places from the
  // canvas's corner; the box's text and its neighbours' lines are not.
  int mixed = 0;
  for (int y = 0; y + 1 < 500 * 2; y += 2)
    for (int x = 0; x + 1 < 600 * 2; x += 2) {
      const QRgb a = screen.pixel(ox + x, oy + y);
      mixed += screen.pixel(ox + x + 1, oy + y) != a || screen.pixel(ox + x, oy + y + 1) != a ||
               screen.pixel(ox + x + 1, oy + y + 1) != a;
    }
  EXPECT_GT(mixed, 100) << "the canvas shows 2 x 2 copies";
  // The box's frame is two canvas pixels, four screen pixels, drawn at the
  // screen's resolution: black from its top edge down.
  EXPECT_TRUE(Black(screen, kAx + 40, kAy));

  // The wheel scrolls down: the box moves up by three lines of 9 pixels.
  user.Run({At(400, 300), {"click", "5"}}, 400);
  screen = user.Screenshot();
  EXPECT_TRUE(Black(screen, kAx + 40, kAy - 27) && !Black(screen, kAx + 40, kAy - 28)) << "the wheel did not scroll";
  // Ctrl+wheel zooms in (150 %) about the point under the mouse, which
  // stays where it is: the box grows from 80 to 120 canvas pixels wide,
  // away from (400, 300).
  user.Run({At(400, 300), {"keydown", "ctrl"}, {"click", "4"}, {"keyup", "ctrl"}}, 400);
  screen = user.Screenshot();
  const int left = 400 - (400 - kAx) * 3 / 2, top = 300 - (300 - (kAy - 27)) * 3 / 2;
  EXPECT_TRUE(Black(screen, left + 2, top + 1) && Black(screen, left + 117, top + 1)) << "Ctrl+wheel did not zoom";
  EXPECT_FALSE(Black(screen, left + 124, top + 1));
  // Back to 100 % (the scroll position at the top) and drag the box by its
  // centre to (300, 250).
  user.Run({{"key", "ctrl+a"}}, 400);
  user.Run({At(kAx + 40, kAy + 22), {"mousedown", "1"}, At(kAx + 60, kAy + 40), At(260, 200), At(300, 250),
            {"mouseup", "1"}});
  QThread::msleep(300);
  EXPECT_TRUE(BoxAtDropPlace(user.Screenshot()));
  const QJsonObject root = SaveAndDump(file, "F3");
  const QJsonArray objects = root["objects"].toArray();
  ASSERT_EQ(objects.size(), 2);
  EXPECT_EQ(objects[0].toObject()["pictureRect"].toArray(), (QJsonArray{3900, -3420, 5100, -4080}));
}

// On a screen scaled 2, the release of a drag in a dense diagram (its
// changed pieces meeting hundreds of elements, drawn in tiles by the worker
// threads) shows the very pixels an editor drawing on one thread shows
// after the same gesture.
TEST_F(EditorEndToEnd, OnAScreenScaledTwoAReleaseInADenseDiagramIsTheOneThreadCanvas) {
  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}});
  test::TestEditor dense;
  ASSERT_TRUE(bench::GenerateDiagram(dense.ed, 3000, 7, &error, bench::Family::Random)) << error;
  // A box whose centre shows on the canvas, away from its edges.
  Point grab{-1, -1};
  for (Handle h : dense.ed.doc.store.Handles(ChainKind::Objects)) {
    const Rect16 r = std::as_const(dense.ed.doc.store).Object(h)->pictureRect;
    const Point c{(r.left + r.right) / 30, -(r.top + r.bottom) / 30};
    if (c.x > 250 && c.x < 450 && c.y > 150 && c.y < 300) {
      grab = c;
      break;
    }
  }
  ASSERT_GE(grab.x, 0) << "no box on the canvas";
  const std::string second = file.substr(0, file.rfind('/')) + "/dense.ov1";
  dense.ed.doc.szFileName = second;
  ASSERT_EQ(SaveDiagram(dense.ed), 1);
  scale = 2;
  ASSERT_TRUE(ShowDisplay("2560x2048x24")) << error;
  user.env().insert("QT_SCALE_FACTOR", "2");
  // The dense diagram opened from File > Open in an editor on the fixture
  // (whose box shows where the canvas is), dragged, and the screen after.
  // The canvas once it no longer changes (a slow build draws a while).
  auto settled = [&]() -> QImage {
    QImage last = user.Screenshot().copy(ox, oy, 1000 * scale, 600 * scale);
    for (int i = 0; i < 60; ++i) {
      QThread::msleep(500);
      QImage now = user.Screenshot().copy(ox, oy, 1000 * scale, 600 * scale);
      if (now == last) return now;
      last = std::move(now);
    }
    return {};
  };
  auto releasedWith = [&](const QString& threads) -> QImage {
    const QString home = QString::fromStdString(test::TempDir());
    user.env().insert("HOME", home);
    user.env().insert("ORVAN_THREADS", threads);
    window = StartOnFixture(user, editor, file, &ox, &oy, ORVAN_BINARY, scale);
    if (window.isEmpty()) return {};
    user.Run({{"key", "alt+f"}, {"key", "o"}});
    const QString open = user.WaitForWindow("^Open$", 30000);
    if (open.isEmpty()) return {};
    const QPoint name = Centre(OpenTemplate(), kOpenName);
    user.Click(open, name.x(), name.y());
    user.Run({{"key", "ctrl+a"}, {"type", QString::fromStdString(second)}, {"key", "Return"}});
    if (user.WaitForWindow("DENSE\\.OV1", 60000).isEmpty() || settled().isNull()) return {};
    user.Run({At(grab.x, grab.y), {"mousedown", "1"}, At(grab.x + 10, grab.y + 8), At(grab.x + 40, grab.y + 30),
              {"mouseup", "1"}});
    QThread::msleep(500);
    const QImage screen = settled();
    editor.kill();
    editor.waitForFinished(5000);
    return screen;
  };
  const QImage one = releasedWith("1");
  ASSERT_FALSE(one.isNull()) << "the dense diagram did not open on one thread";
  const QImage tiles = releasedWith("4");
  ASSERT_FALSE(tiles.isNull()) << "the dense diagram did not open";
  int differ = 0;
  for (int y = 0; y < one.height(); ++y)
    for (int x = 0; x < one.width(); ++x) differ += (one.pixel(x, y) & 0xFFFFFF) != (tiles.pixel(x, y) & 0xFFFFFF);
  EXPECT_EQ(differ, 0) << "the canvas drawn in tiles is not the one-thread canvas";
}

// On a screen scaled 2 the rulers and the toolbox buttons are drawn at the
// screen's pixels, not as 2 x 2 copies of their pixels at scale 1: the
// rulers' ticks one screen pixel thin, the inch tick where the page has its
// inch, the numbers and the buttons' pictures at the finer pixels.
TEST_F(EditorEndToEnd, OnAScreenScaledTwoTheRulersStatusBarAndToolboxAreSharp) {
  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}, {kBx, kBy}});
  scale = 2;
  ASSERT_TRUE(Open(file)) << error;
  // The rulers move the canvas right and down by their thickness.
  user.Run({{"key", "ctrl+r"}}, 400);
  ASSERT_TRUE(FocusCanvas(user, window, &ox, &oy, scale)) << "the canvas is not on the screen with the rulers";
  const QImage screen = user.Screenshot();
  // The 2 x 2 blocks of an area (screen pixels, from its corner) that are
  // not four equal pixels: none in a picture enlarged from its pixels at
  // scale 1.
  auto mixed = [&](int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y + 1 < y0 + h; y += 2)
      for (int x = x0; x + 1 < x0 + w; x += 2) {
        const QRgb a = screen.pixel(x, y);
        n += screen.pixel(x + 1, y) != a || screen.pixel(x, y + 1) != a || screen.pixel(x + 1, y + 1) != a;
      }
    return n;
  };
  const int thickness = 25 * scale;
  // The horizontal ruler above the canvas, the vertical one left of it.
  EXPECT_GT(mixed(ox, oy - thickness, 600 * scale, thickness), 100) << "the horizontal ruler shows 2 x 2 copies";
  EXPECT_GT(mixed(ox - thickness, oy, thickness, 500 * scale), 100) << "the vertical ruler shows 2 x 2 copies";
  // The number 1 beside the first inch's tick, at the finer pixels.
  EXPECT_GT(mixed(ox + 96 * scale - 24, oy - thickness + 16, 24, 32), 3);
  // The tick of the page's first inch, 96 canvas pixels in: one screen
  // pixel thin, from the ruler's top edge down.
  auto dark = [&](int x, int y) { return qGray(screen.pixel(x, y)) < 128; };
  int missing = 0, beside = 0;
  for (int y = oy - thickness + 2; y < oy - thickness + 40; ++y) {
    missing += !dark(ox + 96 * scale, y);
    beside += dark(ox + 96 * scale - 1, y) + dark(ox + 96 * scale + 1, y);
  }
  EXPECT_EQ(missing, 0) << "no inch tick where the page has its first inch";
  EXPECT_EQ(beside, 0) << "the inch tick is thicker than a screen pixel";
  // The status bar, the window's bottom 22 pixels, with the options
  // summary at its left.
  const QRect main = WindowGeometry(user, window);
  EXPECT_GT(mixed(main.x(), main.bottom() + 1 - 22 * scale, 300 * scale, 22 * scale), 50)
      << "the status bar shows 2 x 2 copies";

  // The toolbox's buttons: the second (Process) in the two columns centred
  // in the window, 42 x 20 pixels.
  user.Run({{"key", "ctrl+t"}});
  const QString toolbox = user.WaitForWindow("^ToolBox$", 30000);
  ASSERT_FALSE(toolbox.isEmpty());
  QThread::msleep(500);
  const QRect box = WindowGeometry(user, toolbox);
  const QImage shown = user.Screenshot();
  const int left = (box.width() / scale - (2 + 2 * 44)) / 2;
  const int bx = box.x() + (left + 2 + 44) * scale, by = box.y() + 2 * scale;
  int buttonMixed = 0, inked = 0;
  for (int y = by; y + 1 < by + 20 * scale; y += 2)
    for (int x = bx; x + 1 < bx + 42 * scale; x += 2) {
      const QRgb a = shown.pixel(x, y);
      buttonMixed += shown.pixel(x + 1, y) != a || shown.pixel(x, y + 1) != a || shown.pixel(x + 1, y + 1) != a;
      inked += qGray(a) < 128;
    }
  EXPECT_GT(inked, 20) << "no picture on the toolbox's second button";
  EXPECT_GT(buttonMixed, 10) << "the toolbox's button shows 2 x 2 copies";
  editor.kill();
  editor.waitForFinished(5000);
}

// Without the default shape and connection, a new frame and a new
// connection open their dialogs in the real window; what they choose
// (through a dialog within a dialog for the caption) is what is saved, and
// Cancel on a frame just made takes it away again.
TEST_F(EditorEndToEnd, TheShapeAndConnectionDialogsChooseWhatIsSaved) {
  test::TestEditor t;
  t.ed.doc.DefaultDef.bUseDefaultConnection = 0;
  t.ed.doc.DefaultDef.bUseDefaultShape = 0;
  const std::string file = SaveFixture(t, {{kAx, kAy}, {kBx, kBy}});
  ASSERT_TRUE(Open(file)) << error;
  auto click = [&](const QString& dialog, const DialogTemplate& tpl, int id) {
    const QPoint p = Centre(tpl, id);
    user.Click(dialog, p.x(), p.y());
  };

  // A frame with double lines.
  user.Run({At(60, 420), {"mousedown", "1"}, At(100, 460), At(160, 520), {"mouseup", "1"}});
  user.Run({{"key", "alt+s"}, {"key", "r"}});
  QString dialog = user.WaitForWindow("^Shape Definition$", 30000);
  ASSERT_FALSE(dialog.isEmpty());
  click(dialog, ShapeTemplate(), kFrameDouble);
  click(dialog, ShapeTemplate(), kIdOk);
  ASSERT_TRUE(user.WaitForNoWindow("^Shape Definition$", 30000));
  user.Xdotool({"windowfocus", "--sync", window});

  // A second frame, cancelled.
  user.Run({At(250, 420), {"mousedown", "1"}, At(300, 460), At(350, 500), {"mouseup", "1"}});
  user.Run({{"key", "alt+s"}, {"key", "r"}});
  dialog = user.WaitForWindow("^Shape Definition$", 30000);
  ASSERT_FALSE(dialog.isEmpty());
  click(dialog, ShapeTemplate(), kIdCancel);
  ASSERT_TRUE(user.WaitForNoWindow("^Shape Definition$", 30000));
  user.Xdotool({"windowfocus", "--sync", window});

  // A custom connection with a caption typed in the Text dialog.
  user.Run({At(kAx + 40, kAy + 22), {"mousedown", "3"}, At(380, 300), At(kBx + 40, kBy + 22), {"mouseup", "3"}});
  dialog = user.WaitForWindow("^Configure Connection$", 30000);
  ASSERT_FALSE(dialog.isEmpty());
  click(dialog, ConnectTemplate(), connection_dialog::kIdCustom);
  click(dialog, ConnectTemplate(), connection_dialog::kIdText);
  const QString caption = user.WaitForWindow("^Connection Text$", 30000);
  ASSERT_FALSE(caption.isEmpty());
  click(caption, ConnectionTextTemplate(), caption_dialog::kIdCaption);
  user.Run({{"type", "Joined"}});
  click(caption, ConnectionTextTemplate(), kIdOk);
  ASSERT_TRUE(user.WaitForNoWindow("^Connection Text$", 30000));
  click(dialog, ConnectTemplate(), kIdOk);
  ASSERT_TRUE(user.WaitForNoWindow("^Configure Connection$", 30000));
  user.Xdotool({"windowfocus", "--sync", window});
  QThread::msleep(300);

  const QJsonObject root = SaveAndDump(file, "F3");
  const QJsonArray shapes = root["shapes"].toArray();
  ASSERT_EQ(shapes.size(), 1);
  EXPECT_EQ(shapes[0].toObject()["frameLines"].toInt(), kFrameDouble);
  EXPECT_EQ(shapes[0].toObject()["rect"].toArray(), (QJsonArray{900, -6300, 2400, -7800}));
  const QJsonArray connections = root["connections"].toArray();
  ASSERT_EQ(connections.size(), 1);
  const QJsonObject c = connections[0].toObject();
  EXPECT_EQ(c["routing"].toInt(), kRoutingCustom);
  EXPECT_EQ(c["caption"].toString(), "Joined");
  EXPECT_EQ(c["from"].toInt(), 1);
  EXPECT_EQ(c["to"].toInt(), 2);
}

// The toolbar text box keeps an object's text through a menu and a dialog
// rename, and the editor's keys work while it has the focus.
TEST_F(EditorEndToEnd, TheTextBoxKeepsTextsThroughMenusAndDialogsAndDeleteClears) {
  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}, {kBx, kBy}, {kBx + 150, kAy}}, {"A", "B", "C"});
  ASSERT_TRUE(Open(file)) << error;
  const QStringList onA = At(kAx + 40, kAy + 22), onB = At(kBx + 40, kBy + 22), onC = At(kBx + 190, kAy + 22);
  const QStringList empty = At(100, 520);

  // A picked, the Edit menu opened and closed, then empty canvas clicked.
  user.Run({onA, {"click", "1"}, {"key", "alt+e"}, {"key", "Escape"}, {"key", "Escape"}, empty, {"click", "1"}});
  // A renamed in its Object Definition dialog, then B picked.
  user.Run({onA, {"click", "--repeat", "2", "--delay", "80", "1"}});
  const QString definition = user.WaitForWindow("^Object Definition$", 30000);
  ASSERT_FALSE(definition.isEmpty());
  const QPoint text = Centre(ObjectTemplate(), 202), ok = Centre(ObjectTemplate(), kIdOk);
  user.Click(definition, text.x(), text.y());
  user.Run({{"key", "ctrl+a"}, {"type", "Alpha"}});
  user.Click(definition, ok.x(), ok.y());
  user.Xdotool({"windowfocus", "--sync", window});
  QThread::msleep(300);
  user.Run({onB, {"click", "1"}, empty, {"click", "1"}});
  // C picked: Delete clears it although the text box has the focus.
  user.Run({onC, {"click", "1"}, {"key", "Delete"}});
  const QJsonArray objects = SaveAndDump(file, "F3")["objects"].toArray();
  ASSERT_EQ(objects.size(), 2);
  EXPECT_EQ(objects[0].toObject()["text"].toString(), "Alpha");
  EXPECT_EQ(objects[1].toObject()["text"].toString(), "B");
}

// Work in progress survives the editor being killed: the next start offers
// the recovery copy and restores it under the diagram's name; a clean exit
// leaves no copy behind. With `defaultDelay` the editor runs with its own
// settings and is killed 5 s after the change, without waiting for the
// copy; else it writes copies within a second and is killed once its copy
// is there.
void EditorEndToEnd::KilledEditorsChangeIsOffered(bool defaultDelay) {
  ASSERT_TRUE(ShowDisplay()) << error;

  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}});
  const std::string dir = file.substr(0, file.rfind('/'));
  const std::string recovery = dir + "/data/orvanta/recovery";
  auto copies = [&] {
    int n = 0;
    QDir d(QString::fromStdString(recovery));
    for (const QString& f : d.entryList({"*.ov1"}, QDir::Files)) n += !f.isEmpty();
    return n;
  };

  user.env().insert("HOME", QString::fromStdString(dir));
  user.env().insert("XDG_DATA_HOME", QString::fromStdString(dir + "/data"));
  if (!defaultDelay) user.env().insert("ORVAN_RECOVERY_SECONDS", "1");

  QProcess first;
  first.setProcessEnvironment(user.env());
  first.start(ORVAN_BINARY, {QString::fromStdString(file)});
  ASSERT_TRUE(first.waitForStarted(10000));
  window = user.WaitForWindow("FIXTURE\\.OV1", 60000);
  ASSERT_FALSE(window.isEmpty());
  ASSERT_TRUE(FocusCanvas(user, window, &ox, &oy));
  user.Run({At(kAx + 40, kAy + 22), {"mousedown", "1"}, At(kAx + 60, kAy + 40), At(300, 250), {"mouseup", "1"}});
  if (defaultDelay) {
    // Five seconds from when the change shows (a loaded machine may take a
    // while to handle the drag): the box's top row at its new place.
    for (int i = 0; i < 60 && !BoxAtDropPlace(user.Screenshot()); ++i) QThread::msleep(500);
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
  const QString prompt = user.WaitForWindow("^Restore Unsaved Diagrams$", 60000);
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

TEST_F(EditorEndToEnd, AKilledEditorsChangesAreOfferedAtTheNextStart) { KilledEditorsChangeIsOffered(false); }

// The default settings: a change made 5 s before the editor is killed is
// in the copy offered at the next start.
TEST_F(EditorEndToEnd, AChangeFiveSecondsBeforeAKillIsOfferedAtTheNextStart) { KilledEditorsChangeIsOffered(true); }

// Two editors on one file: the second says the file is open in the first;
// the first moves a box and saves; the second's save then asks before it
// overwrites that change, and No keeps it.
TEST_F(EditorEndToEnd, TwoEditorsOnOneFileNeverLoseAChangeUnasked) {
  ASSERT_TRUE(ShowDisplay()) << error;
  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}});
  const std::string dir = file.substr(0, file.rfind('/'));
  user.env().insert("HOME", QString::fromStdString(dir));
  user.env().insert("XDG_DATA_HOME", QString::fromStdString(dir + "/data"));
  window = StartOnFixture(user, editor, file, &ox, &oy);
  ASSERT_FALSE(window.isEmpty());

  QProcess second;
  second.setProcessEnvironment(user.env());
  second.start(ORVAN_BINARY, {QString::fromStdString(file)});
  ASSERT_TRUE(second.waitForStarted(10000));
  const QString warning = user.WaitForWindow("^Warning - 1008$", 60000);
  ASSERT_FALSE(warning.isEmpty()) << "the second editor did not say the file is open elsewhere: "
                                  << second.readAllStandardError().toStdString();
  user.Xdotool({"windowfocus", "--sync", warning});
  user.Run({{"key", "Return"}});  // OK: open it here too
  QString other;
  for (int i = 0; i < 120 && other.isEmpty(); ++i) {
    const QStringList ids = QString::fromStdString(user.Xdotool({"search", "--onlyvisible", "--name", "FIXTURE\\.OV1"}))
                                .split('\n', Qt::SkipEmptyParts);
    for (const QString& id : ids)
      if (id != window) other = id;
    if (other.isEmpty()) QThread::msleep(500);
  }
  ASSERT_FALSE(other.isEmpty()) << "the second editor did not open the file";

  // The first editor (the second one's window out of the way): a drag, F3.
  user.Xdotool({"windowunmap", "--sync", other});
  ASSERT_TRUE(FocusCanvas(user, window, &ox, &oy));
  user.Run({At(kAx + 40, kAy + 22), {"mousedown", "1"}, At(kAx + 60, kAy + 40), At(300, 250), {"mouseup", "1"}});
  for (int i = 0; i < 60 && !BoxAtDropPlace(user.Screenshot()); ++i) QThread::msleep(500);
  const std::string before = test::ReadBytes(file);
  user.Run({{"key", "F3"}});
  ASSERT_TRUE(WaitForChange(file, before)) << "the first editor saved nothing";
  const std::string firstSaved = test::ReadBytes(file);

  // The second editor saves the file it read before that change.
  user.Xdotool({"windowmap", "--sync", other});
  user.Xdotool({"windowfocus", "--sync", other});
  QThread::msleep(300);
  user.Run({{"key", "F3"}});
  const QString prompt = user.WaitForWindow("^Prompt - 1007$", 30000);
  ASSERT_FALSE(prompt.isEmpty()) << "the second editor's save did not ask";
  user.Xdotool({"windowfocus", "--sync", prompt});
  user.Run({{"key", "Escape"}});  // No
  EXPECT_TRUE(user.WaitForNoWindow("^Prompt - 1007$", 10000));
  QThread::msleep(500);
  EXPECT_EQ(test::ReadBytes(file), firstSaved);
  test::Outcome dump = test::RunOrvan({"dump", QString::fromStdString(file)});
  ASSERT_EQ(dump.status, 0);
  const QJsonArray objects = QJsonDocument::fromJson(dump.out).object()["objects"].toArray();
  ASSERT_EQ(objects.size(), 1);
  EXPECT_EQ(objects[0].toObject()["pictureRect"].toArray(), (QJsonArray{3900, -3420, 5100, -4080}));
  EXPECT_EQ(second.state(), QProcess::Running);
  second.kill();
  second.waitForFinished(5000);
  editor.kill();
  editor.waitForFinished(5000);
}

// A diagram whose name is not UTF-8 (Windows-1252 bytes from an old disk):
// it opens, its title shows the byte escaped, and F3 saves it back under
// the same bytes.
TEST_F(EditorEndToEnd, ANameFromAnOldDiskOpensShowsAndSavesUnderItsBytes) {
  ASSERT_TRUE(ShowDisplay()) << error;
  test::TestEditor t;
  const std::string fixture = SaveFixture(t, {{kAx, kAy}});
  const std::string dir = fixture.substr(0, fixture.rfind('/'));
  const std::string file = dir + "/fixt\xE9re.ov1";
  std::filesystem::rename(fixture, file);
  user.env().insert("HOME", QString::fromStdString(dir));
  editor.setProcessEnvironment(user.env());
  editor.start("/bin/sh", {"-c", "exec \"$0\" \"$1/$(printf 'fixt\\351re.ov1')\"", ORVAN_BINARY,
                           QString::fromStdString(dir)});
  ASSERT_TRUE(editor.waitForStarted(10000));
  window = user.WaitForWindow("fixt\\\\xE9re\\.ov1", 60000);
  ASSERT_FALSE(window.isEmpty()) << "no window titled with the escaped name: "
                                 << editor.readAllStandardError().toStdString();
  EXPECT_NE(user.WindowName(window).find("/fixt\\xE9re.ov1"), std::string::npos) << user.WindowName(window);
  ASSERT_TRUE(FocusCanvas(user, window, &ox, &oy)) << "the diagram did not show";
  user.Run({At(kAx + 40, kAy + 22), {"mousedown", "1"}, At(kAx + 60, kAy + 40), At(300, 250), {"mouseup", "1"}});
  for (int i = 0; i < 60 && !BoxAtDropPlace(user.Screenshot()); ++i) QThread::msleep(500);
  const std::string before = test::ReadBytes(file);
  user.Run({{"key", "F3"}});
  EXPECT_TRUE(WaitForChange(file, before)) << "F3 saved nothing under the name's bytes";
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".ov1") names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"fixt\xE9re.ov1"});
  editor.kill();
  editor.waitForFinished(5000);
}

// F1 shows the help in the editor's own window, on any machine (there is
// no web browser here).
TEST_F(EditorEndToEnd, F1ShowsTheHelpWindow) {
  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}});
  user.env().insert("BROWSER", "false");
  ASSERT_TRUE(Open(file)) << error;
  user.Run({{"key", "F1"}});
  const QString help = user.WaitForWindow("^Orvanta Help$", 30000);
  EXPECT_FALSE(help.isEmpty()) << "F1 showed no help";
  EXPECT_EQ(editor.state(), QProcess::Running);
  editor.kill();
  editor.waitForFinished(5000);
}

// The keys of the dialogs and of the main window: Tab into the object's
// text selects it, so "Beta" typed replaces "B"; Ctrl+S saves as F3 does.
TEST_F(EditorEndToEnd, TabIntoATextFieldReplacesItAndCtrlSSaves) {
  test::TestEditor t;
  ObjectRecord o = t.ed.doc.DefaultDef.object;
  o.kind = -1;
  SetFieldText(o.pictureFile, "process.bmp");
  SetFieldText(o.name, "Start");
  SetFieldText(o.text, "B");
  o.pictureRect = o.extentRect = PictureAt(kAx, kAy, 80, 44);
  t.ed.doc.store.AppendNew(o);
  t.ed.doc.szFileName = test::TempDir() + "/fixture.ov1";
  ASSERT_EQ(SaveDiagram(t.ed), 1);
  const std::string file = t.ed.doc.szFileName;
  ASSERT_TRUE(Open(file)) << error;
  user.Run({{"mousemove", QString::number(ox + kAx + 40), QString::number(oy + kAy + 22)},
            {"click", "--repeat", "2", "--delay", "80", "1"}});
  const QString definition = user.WaitForWindow("^Object Definition$", 30000);
  ASSERT_FALSE(definition.isEmpty());
  const QPoint name = Centre(ObjectTemplate(), 201), ok = Centre(ObjectTemplate(), kIdOk);
  user.Click(definition, name.x(), name.y());
  user.Run({{"key", "Tab"}, {"type", "Beta"}});
  user.Click(definition, ok.x(), ok.y());
  user.Xdotool({"windowfocus", "--sync", window});
  QThread::msleep(300);
  const QJsonArray objects = SaveAndDump(file, "ctrl+s")["objects"].toArray();
  ASSERT_EQ(objects.size(), 1);
  EXPECT_EQ(objects[0].toObject()["text"].toString(), "Beta");
  EXPECT_EQ(objects[0].toObject()["name"].toString(), "Start");
}

// File > New in the real window: the PAGE dialog takes a text and the
// wide layout, OK empties the canvas and names the diagram Untitled, and
// Save writes the new page under the name typed in the Save dialog.
TEST_F(EditorEndToEnd, FileNewTakesThePageFromItsDialogAndSavesIt) {
  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}});
  const std::string saved = file.substr(0, file.rfind('/')) + "/cover.ov1";
  ASSERT_TRUE(Open(file)) << error;

  user.Run({{"key", "ctrl+n"}});
  const QString page = user.WaitForWindow("^Page Definition$", 30000);
  ASSERT_FALSE(page.isEmpty()) << "File > New showed no PAGE dialog";
  const QPoint text = Centre(PageTemplate(), page_dialog::kIdText);
  const QPoint wide = Centre(PageTemplate(), page_dialog::kIdWide);
  const QPoint ok = Centre(PageTemplate(), kIdOk);
  user.Click(page, text.x(), text.y());
  user.Run({{"type", "Cover"}});
  user.Click(page, wide.x(), wide.y());
  user.Click(page, ok.x(), ok.y());
  ASSERT_FALSE(user.WaitForWindow("UNTITLED$", 30000).isEmpty()) << "the new diagram is not named Untitled";
  user.Xdotool({"windowfocus", "--sync", window});
  QThread::msleep(500);
  EXPECT_FALSE(BoxAtFixturePlace(user.Screenshot())) << "the old box still shows";

  user.Run({{"key", "ctrl+s"}});
  const QString save = user.WaitForWindow("^Save$", 30000);
  ASSERT_FALSE(save.isEmpty()) << "Save of an unnamed diagram showed no Save dialog";
  const QPoint name = Centre(OpenTemplate(), kOpenName);
  user.Click(save, name.x(), name.y());
  user.Run({{"key", "ctrl+a"}, {"type", QString::fromStdString(saved)}, {"key", "Return"}});
  for (int i = 0; i < 300 && test::ReadBytes(saved).empty(); ++i) QThread::msleep(100);
  editor.kill();
  editor.waitForFinished(5000);

  test::Outcome dump = test::RunOrvan({"dump", QString::fromStdString(saved)});
  ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
  const QJsonObject root = QJsonDocument::fromJson(dump.out).object();
  EXPECT_EQ(root["objects"].toArray().size(), 0);
  const QJsonObject pageDef = root["page"].toObject();
  EXPECT_EQ(pageDef["text"].toString(), "Cover");
  EXPECT_EQ(pageDef["layout"].toInt(), 1);
  EXPECT_EQ(pageDef["width"].toInt(), 10);
  EXPECT_EQ(pageDef["height"].toInt(), 8);
}

// File > Open in the real window: the OPEN dialog takes a name, the
// diagram opens while the dialog is up and the window then shows and edits
// it (a moved box is saved into the file opened).
TEST_F(EditorEndToEnd, FileOpenOpensTheDiagramNamedInItsDialog) {
  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}});
  test::TestEditor other;
  const std::string second = file.substr(0, file.rfind('/')) + "/second.ov1";
  other.ed.doc.store.AppendNew(*std::as_const(t.ed.doc.store).Object(t.ed.doc.store.Handles(ChainKind::Objects)[0]));
  other.ed.doc.szFileName = second;
  ASSERT_EQ(SaveDiagram(other.ed), 1);
  ASSERT_TRUE(Open(file)) << error;

  user.Run({{"key", "alt+f"}, {"key", "o"}});
  const QString open = user.WaitForWindow("^Open$", 30000);
  ASSERT_FALSE(open.isEmpty()) << "File > Open showed no OPEN dialog";
  const QPoint name = Centre(OpenTemplate(), kOpenName);
  user.Click(open, name.x(), name.y());
  user.Run({{"key", "ctrl+a"}, {"type", QString::fromStdString(second)}, {"key", "Return"}});
  ASSERT_TRUE(user.WaitForNoWindow("^Open$", 30000)) << "the OPEN dialog stayed";
  window = user.WaitForWindow("SECOND\\.OV1", 30000);
  ASSERT_FALSE(window.isEmpty()) << "the window does not name the diagram opened";
  ASSERT_TRUE(FocusCanvas(user, window, &ox, &oy));
  user.Run({At(kAx + 40, kAy + 22), {"mousedown", "1"}, At(kAx + 60, kAy + 40), At(300, 250), {"mouseup", "1"}});
  const QJsonArray objects = SaveAndDump(second, "F3")["objects"].toArray();
  ASSERT_EQ(objects.size(), 1);
  EXPECT_EQ(objects[0].toObject()["pictureRect"].toArray(), (QJsonArray{3900, -3420, 5100, -4080}));
}

// A diagram written as JSON and built with `orvan build` opens in the
// window like any other; after a drag and F3, the dump of the file the
// editor saved builds that file again byte for byte.
TEST_F(EditorEndToEnd, ADiagramBuiltFromJsonOpensAndTheFileItSavesBuildsAgainFromItsDump) {
  const std::string dir = test::TempDir();
  const std::string json = dir + "/fixture.json", file = dir + "/fixture.ov1";
  test::WriteBytes(json, R"({"objects": [
      {"name": "A", "text": "Move me", "pictureFile": "process.bmp", "pictureRect": [3000, -2250, 4200, -2910]},
      {"name": "B", "pictureFile": "process.bmp", "pictureRect": [6750, -5250, 7950, -5910]}],
    "connections": [{"from": 1, "to": 2, "caption": "on"}]})");
  const test::Outcome built = test::RunOrvan({"build", QString::fromStdString(json), QString::fromStdString(file)});
  ASSERT_EQ(built.status, 0) << built.err.toStdString();
  ASSERT_TRUE(Open(file)) << error;
  user.Run({At(kAx + 40, kAy + 22), {"mousedown", "1"}, At(kAx + 60, kAy + 40), At(300, 250), {"mouseup", "1"}});
  const QJsonArray objects = SaveAndDump(file, "F3")["objects"].toArray();
  ASSERT_EQ(objects.size(), 2);
  EXPECT_EQ(objects[0].toObject()["pictureRect"].toArray(), (QJsonArray{3900, -3420, 5100, -4080}));
  EXPECT_EQ(objects[0].toObject()["text"].toString(), "Move me");

  const test::Outcome dump = test::RunOrvan({"dump", QString::fromStdString(file)});
  ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
  test::WriteBytes(json, dump.out.toStdString());
  const std::string again = dir + "/again.ov1";
  const test::Outcome rebuilt = test::RunOrvan({"build", QString::fromStdString(json), QString::fromStdString(again)});
  ASSERT_EQ(rebuilt.status, 0) << rebuilt.err.toStdString();
  EXPECT_TRUE(test::ReadBytes(again) == test::ReadBytes(file));
}

// A drag of a box whose connections run across the canvas, among other
// boxes and connections with captions, redraws only where the box and its
// connections were and go. The window then shows what the same diagram
// shows when it is opened and drawn whole, and the box keeps its text
// through the drag and the save.
TEST_F(EditorEndToEnd, AfterADragTheCanvasShowsWhatTheWholeDiagramDrawnAfreshShows) {
  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}, {kBx, kBy}, {560, 40}, {40, 380}, {520, 230}, {330, 20}},
                                       {"Moved", "Second", "Third", "Fourth", "Fifth", "Sixth"});
  const std::vector<Handle> boxes = t.ed.doc.store.Handles(ChainKind::Objects);
  int k = 0;
  for (auto [from, to] : {std::pair{0, 1}, {0, 3}, {2, 3}, {0, 2}, {4, 3}, {5, 1}, {2, 4}}) {
    ConnectionRecord c = Linking(t, boxes[from], boxes[to], "c" + std::to_string(k));
    c.style = t.ed.doc.DefaultDef.style;
    c.rounding = static_cast<i16>(k % 2);
    c.thickness = static_cast<i16>(k % 3 == 1);
    t.ed.doc.store.AppendNew(c);
    ++k;
  }
  ASSERT_EQ(SaveDiagram(t.ed), 1);
  ASSERT_TRUE(Open(file)) << error;
  const QRect canvas(ox, oy, 640, 440);

  user.Run({At(kAx + 40, kAy + 22), {"mousedown", "1"}, At(kAx + 60, kAy + 40), At(260, 200), At(300, 250),
            {"mouseup", "1"}});
  // (A caption lies over the right end of its top row there.)
  auto moved = [&](const QImage& screen) {
    return !BoxAtFixturePlace(screen) && Black(screen, 260, 228) && Black(screen, 300, 228);
  };
  QImage dragged;
  for (int i = 0; i < 50 && !moved(dragged = user.Screenshot()); ++i) QThread::msleep(200);
  ASSERT_TRUE(moved(dragged)) << "the moved box does not show";
  // The canvas once its repaints are done: two looks 300 ms apart agree.
  dragged = user.Screenshot().copy(canvas);
  for (int i = 0; i < 30; ++i) {
    QThread::msleep(300);
    const QImage again = user.Screenshot().copy(canvas);
    if (again == dragged) break;
    dragged = again;
  }

  // Saved and the editor left; a new one opens the file and draws it whole
  // at the same place on the screen.
  const std::string before = test::ReadBytes(file);
  user.Run({{"key", "F3"}});
  ASSERT_TRUE(WaitForChange(file, before)) << "F3 saved nothing";
  // File > Exit (asked again should a loaded machine lose the keys to a
  // menu not open yet).
  for (int i = 0; i < 3 && editor.state() != QProcess::NotRunning; ++i) {
    user.Run({{"key", "alt+f"}, {"key", "e"}});
    if (!editor.waitForFinished(10000)) user.Run({{"key", "Escape"}, {"key", "Escape"}});
  }
  ASSERT_EQ(editor.state(), QProcess::NotRunning) << "File > Exit did not end the editor";
  QProcess again;
  again.setProcessEnvironment(user.env());
  again.start(ORVAN_BINARY, {QString::fromStdString(file)});
  ASSERT_TRUE(again.waitForStarted(10000));
  const QString reopened = user.WaitForWindow("FIXTURE\\.OV1", 60000);
  ASSERT_FALSE(reopened.isEmpty()) << "the saved diagram did not open again";
  user.Xdotool({"windowfocus", "--sync", reopened});
  QImage whole;
  for (int i = 0; i < 50; ++i) {
    QThread::msleep(200);
    whole = user.Screenshot().copy(canvas);
    if (whole == dragged) break;
  }
  EXPECT_TRUE(whole == dragged) << "the canvas after the drag differs from the diagram drawn whole";
  // The moved box kept its text through the drag and the save.
  const QJsonArray objects = QJsonDocument::fromJson(test::RunOrvan({"dump", QString::fromStdString(file)}).out)
                                 .object()["objects"]
                                 .toArray();
  ASSERT_EQ(objects.size(), 6);
  EXPECT_EQ(objects[0].toObject()["text"].toString(), "Moved");
  again.kill();
  again.waitForFinished(5000);
}

// The diagram named at the start is drawn ahead while the logo shows:
// after the logo the canvas shows the diagram as `orvan export` draws it
// afresh, in every one of its fonts, and a picture that is missing is
// reported once, after the logo, as the drawing the user sees meets it.
TEST_F(EditorEndToEnd, TheDiagramOpenedAtStartShowsAsExportedAndItsMessageComesOnceAfterTheLogo) {
  test::TestEditor t;
  const std::string file =
      SaveFixture(t, {{kAx, kAy}, {kBx, kBy}, {560, 40}, {40, 380}, {520, 230}, {330, 20}},
                  {"Plain", "Second face", "Bold italic", "Underlined", "Large", "Missing picture"});
  const std::vector<Handle> boxes = t.ed.doc.store.Handles(ChainKind::Objects);
  ASSERT_GE(t.ed.res.fonts.faceCount, 1);
  for (std::size_t i = 1; i < boxes.size(); ++i) {
    ObjectRecord* o = t.ed.doc.store.Object(boxes[i]);
    const FontTable::Face& face = t.ed.res.fonts.faces[i % t.ed.res.fonts.faceCount];
    const int k = std::min<int>(face.SizeCount() - 1, static_cast<int>(i));
    if (k < 0) continue;
    o->style.font = face.fonts[k];
    o->style.pointSize = face.sizes[k];
    o->style.font.lfWeight = i == 2 ? 700 : 400;
    o->style.font.lfItalic = i == 2;
    o->style.font.lfUnderline = i == 3;
  }
  SetFieldText(t.ed.doc.store.Object(boxes.back())->pictureFile, "nosuch.bmp");
  for (auto [from, to] : {std::pair{0, 1}, {2, 3}, {4, 1}}) {
    ConnectionRecord c = Linking(t, boxes[from], boxes[to], "to " + std::to_string(to));
    c.style = t.ed.doc.store.Object(boxes[from])->style;
    t.ed.doc.store.AppendNew(c);
  }
  ASSERT_EQ(SaveDiagram(t.ed), 1);
  const QString png = QString::fromStdString(test::TempDir() + "/exported.png");
  const test::Outcome exported = test::RunOrvan({"export", QString::fromStdString(file), png});
  ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
  const QImage page(png);
  ASSERT_FALSE(page.isNull());

  ASSERT_TRUE(ShowDisplay()) << error;
  user.env().insert("HOME", QString::fromStdString(test::TempDir()));
  editor.setProcessEnvironment(user.env());
  editor.start(ORVAN_BINARY, {QString::fromStdString(file)});
  ASSERT_TRUE(editor.waitForStarted(10000));
  ASSERT_FALSE(user.WaitForWindow("^Logo$", 60000).isEmpty()) << "no logo";
  const QString box = user.WaitForWindow("^Error - 5020$", 60000);
  ASSERT_FALSE(box.isEmpty()) << "the missing picture was not reported";
  EXPECT_TRUE(user.WaitForNoWindow("^Logo$", 1000)) << "the message came while the logo showed";
  user.Xdotool({"windowfocus", "--sync", box});
  user.Run({{"key", "Return"}});
  ASSERT_TRUE(user.WaitForNoWindow("^Error - 5020$", 10000)) << "the message did not go";
  QThread::msleep(1500);
  EXPECT_TRUE(user.WaitForNoWindow("^Error - 5020$", 100)) << "the missing picture was reported again";

  window = user.WaitForWindow("FIXTURE\\.OV1", 30000);
  ASSERT_FALSE(window.isEmpty());
  ASSERT_TRUE(FocusCanvas(user, window, &ox, &oy)) << "the diagram does not show";
  const QRect shown(0, 0, std::min(640, page.width()), std::min(440, page.height()));
  // Pixels only: the screenshot's file names a colour space, the export's not.
  auto samePixels = [&](const QImage& screen) {
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if ((screen.pixel(ox + x, oy + y) & 0xFFFFFF) != (page.pixel(x, y) & 0xFFFFFF)) return false;
    return true;
  };
  bool same = false;
  for (int i = 0; i < 20 && !(same = samePixels(user.Screenshot())); ++i) QThread::msleep(300);
  EXPECT_TRUE(same) << "the canvas differs from the page exported";
  editor.kill();
  editor.waitForFinished(5000);
}

// Where the window manager puts the main window after it was shown (here
// moved as a window manager would), the logo is centred on it; the
// windows carry the class the desktop entry names.
TEST_F(EditorEndToEnd, TheLogoIsCentredOnTheWindowAsPlaced) {
  ASSERT_TRUE(ShowDisplay()) << error;
  user.env().insert("HOME", QString::fromStdString(test::TempDir()));
  editor.setProcessEnvironment(user.env());
  editor.start(ORVAN_BINARY, {});
  ASSERT_TRUE(editor.waitForStarted(10000));
  const QString logo = user.WaitForWindow("^Logo$", 60000);
  ASSERT_FALSE(logo.isEmpty());
  const QString main = user.WaitForWindow("^ORVANTA - ", 10000);
  ASSERT_FALSE(main.isEmpty());
  user.Xdotool({"windowmove", "--sync", main, "210", "140"});
  QThread::msleep(300);
  const QRect placed = WindowGeometry(user, main), shown = WindowGeometry(user, logo);
  EXPECT_EQ(placed.topLeft(), QPoint(210, 140));
  EXPECT_LE((shown.center() - placed.center()).manhattanLength(), 2)
      << "logo at " << shown.x() << "," << shown.y() << ", window at " << placed.x() << "," << placed.y();
  const std::string byClass = user.Xdotool({"search", "--class", "^orvan$"});
  EXPECT_NE(byClass.find(main.toStdString()), std::string::npos) << byClass;
  editor.kill();
  editor.waitForFinished(5000);
}

// Two editors on one display: a block copied in the first pastes in the
// second, whose own edit block is empty, through the clipboard.
TEST_F(EditorEndToEnd, ABlockCopiedInOneEditorPastesInAnother) {
  ASSERT_TRUE(ShowDisplay()) << error;
  test::TestEditor from;
  const std::string source = SaveFixture(from, {{kAx, kAy}});
  const std::string dir = source.substr(0, source.rfind('/'));
  // The second diagram has a box at the same place, by which the test
  // finds its canvas on the screen.
  test::TestEditor to;
  ObjectRecord marker = *std::as_const(from.ed.doc.store).Object(from.ed.doc.store.Handles(ChainKind::Objects)[0]);
  to.ed.doc.store.AppendNew(marker);
  to.ed.doc.szFileName = dir + "/target.ov1";
  ASSERT_EQ(SaveDiagram(to.ed), 1);
  const std::string target = to.ed.doc.szFileName;

  user.env().insert("HOME", QString::fromStdString(dir));
  QProcess first, second;
  for (QProcess* p : {&first, &second}) p->setProcessEnvironment(user.env());
  first.start(ORVAN_BINARY, {QString::fromStdString(source)});
  ASSERT_TRUE(first.waitForStarted(10000));
  const QString one = user.WaitForWindow("FIXTURE\\.OV1", 60000);
  ASSERT_FALSE(one.isEmpty());
  ASSERT_TRUE(FocusCanvas(user, one, &ox, &oy));
  // A rubber band around the box, then Copy.
  user.Run({At(kAx - 20, kAy - 20), {"mousedown", "1"}, At(kAx + 40, kAy + 30), At(kAx + 100, kAy + 64),
            {"mouseup", "1"}});
  user.Run({{"key", "ctrl+Insert"}});

  // The second editor over the first: the same place on the screen.
  second.start(ORVAN_BINARY, {QString::fromStdString(target)});
  ASSERT_TRUE(second.waitForStarted(10000));
  const QString two = user.WaitForWindow("TARGET\\.OV1", 60000);
  ASSERT_FALSE(two.isEmpty());
  user.Xdotool({"windowraise", two});
  ASSERT_TRUE(FocusCanvas(user, two, &ox, &oy));
  user.Run({At(300, 300), {"mousedown", "1"}, At(360, 340), At(420, 400), {"mouseup", "1"}});
  user.Run({{"key", "shift+Insert"}});
  QThread::msleep(300);
  const std::string saved = test::ReadBytes(target);
  user.Run({{"key", "F3"}});
  EXPECT_TRUE(WaitForChange(target, saved)) << "F3 saved nothing";
  for (QProcess* p : {&first, &second}) {
    p->kill();
    p->waitForFinished(5000);
  }

  test::Outcome dump = test::RunOrvan({"dump", QString::fromStdString(target)});
  ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
  const QJsonArray objects = QJsonDocument::fromJson(dump.out).object()["objects"].toArray();
  ASSERT_EQ(objects.size(), 2);
  EXPECT_EQ(objects[1].toObject()["pictureFile"].toString(), "process.bmp");
  // Pasted with the block's top left on the area's top left (300, 300).
  EXPECT_EQ(objects[1].toObject()["pictureRect"].toArray(), (QJsonArray{4500, -4500, 5700, -5160}));
}

// The editor installed as a distribution installs it (cmake --install
// under a prefix of its own, every file read-only) and run by a user who is
// not root: Configuration > ToolBox puts the object library's first entry
// on the second button, and OK keeps the change in the user's
// $XDG_DATA_HOME/orvanta/select.dat (a folder for the user alone), the
// installed file as it was. With ORVAN_TEST_INSTALLED_PREFIX (/usr) the
// editor installed there is run instead.
TEST_F(EditorEndToEnd, AnInstalledEditorKeepsTheUsersToolboxInTheirDataFolder) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(ShowDisplay()) << error;
  const bool root = ::geteuid() == 0;
  constexpr uid_t kNobody = 65534;
  // Open to the other user, who needs to reach the installation and home.
  const std::string dir = test::TempDir();
  ::chmod(dir.c_str(), 0755);
  std::string prefix = dir + "/usr";
  if (const char* installed = std::getenv("ORVAN_TEST_INSTALLED_PREFIX"); installed && *installed) {
    prefix = installed;
  } else {
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(ORVAN_CMAKE_COMMAND, {"--install", ORVAN_BUILD_DIR, "--prefix", QString::fromStdString(prefix)});
    ASSERT_TRUE(install.waitForFinished(60000) && install.exitCode() == 0) << install.readAll().toStdString();
    for (const auto& e : fs::recursive_directory_iterator(prefix))
      fs::permissions(e.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    fs::permissions(prefix, fs::perms::owner_write, fs::perm_options::remove);
  }
  const std::string program = prefix + "/" ORVAN_INSTALL_BINDIR "/orvan";
  const std::string shared = prefix + "/" ORVAN_INSTALL_DATADIR "/";
  const std::string before = test::ReadBytes(shared + "select.dat");
  ASSERT_FALSE(before.empty());

  // The user's home, with the fixture in it.
  const std::string home = dir + "/home", data = home + "/data";
  fs::create_directories(home);
  test::TestEditor t;
  ObjectRecord o = t.ed.doc.DefaultDef.object;
  o.kind = -1;
  SetFieldText(o.pictureFile, "process.bmp");
  o.pictureRect = o.extentRect = PictureAt(kAx, kAy, 80, 44);
  t.ed.doc.store.AppendNew(o);
  t.ed.doc.szFileName = home + "/fixture.ov1";
  ASSERT_EQ(SaveDiagram(t.ed), 1);
  if (root) {
    ASSERT_EQ(::chown(home.c_str(), kNobody, kNobody), 0);
    editor.setChildProcessModifier([] {
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
    });
  }
  user.env().insert("HOME", QString::fromStdString(home));
  user.env().insert("XDG_DATA_HOME", QString::fromStdString(data));
  window = StartOnFixture(user, editor, t.ed.doc.szFileName, &ox, &oy, QString::fromStdString(program));
  ASSERT_FALSE(window.isEmpty());

  user.Run({{"key", "alt+c"}, {"key", "t"}});
  const QString dialog = user.WaitForWindow("^Configure ToolBox$", 30000);
  ASSERT_FALSE(dialog.isEmpty());
  const DialogTemplate& tpl = ToolboxSelectTemplate();
  user.Click(dialog, 180, 38);  // the list's first entry
  QThread::msleep(200);
  const QPoint button = Centre(tpl, kFirstToolButton + 1), ok = Centre(tpl, kIdOk);
  user.Click(dialog, button.x(), button.y());
  QThread::msleep(200);
  user.Click(dialog, ok.x(), ok.y());
  EXPECT_TRUE(user.WaitForNoWindow("^Configure ToolBox$", 30000));
  const std::string mine = data + "/orvanta/select.dat";
  for (int i = 0; i < 100 && !fs::exists(mine); ++i) QThread::msleep(100);
  editor.kill();
  editor.waitForFinished(5000);

  // The second button holds another entry; the others are as installed.
  ASSERT_TRUE(fs::exists(mine)) << "no select.dat in the user's folder";
  const std::string changed = test::ReadBytes(mine);
  auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
      end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      out.push_back(text.substr(at, end - at));
    }
    return out;
  };
  std::vector<std::string> want = lines(before), got = lines(changed);
  ASSERT_EQ(got.size(), want.size()) << changed;
  EXPECT_NE(got[1], want[1]) << changed;
  got[1] = want[1];
  EXPECT_EQ(got, want);
  EXPECT_EQ(test::ReadBytes(shared + "select.dat"), before) << "the installed file stays";
  struct stat st {};
  ASSERT_EQ(::stat((data + "/orvanta").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  if (root) EXPECT_EQ(st.st_uid, kNobody);

  // The test's folder can be removed again.
  if (!std::getenv("ORVAN_TEST_INSTALLED_PREFIX") || !*std::getenv("ORVAN_TEST_INSTALLED_PREFIX")) {
    fs::permissions(prefix, fs::perms::owner_write, fs::perm_options::add);
    for (const auto& e : fs::recursive_directory_iterator(prefix))
      fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
  }
}

// The first box of a fixture named and with a text, at its place, and a
// second box, saved as fixture.ov1 in a new folder; returns its path.
std::string SaveNamedFixture(test::TestEditor& t, const std::string& name, const std::string& text,
                             std::pair<int, int> second, const std::string& link = {}) {
  ObjectRecord o = t.ed.doc.DefaultDef.object;
  o.kind = -1;
  SetFieldText(o.pictureFile, "process.bmp");
  SetFieldText(o.name, name);
  SetFieldText(o.text, text);
  SetFieldText(o.linkFile, link);
  o.pictureRect = o.extentRect = PictureAt(kAx, kAy, 80, 44);
  t.ed.doc.store.AppendNew(o);
  SetFieldText(o.name, "");
  SetFieldText(o.text, "");
  SetFieldText(o.linkFile, "");
  o.pictureRect = o.extentRect = PictureAt(second.first, second.second, 80, 44);
  t.ed.doc.store.AppendNew(o);
  t.ed.doc.szFileName = test::TempDir() + "/fixture.ov1";
  EXPECT_EQ(SaveDiagram(t.ed), 1);
  return t.ed.doc.szFileName;
}

// A press on a box that is not selected, 2 px inside its bottom edge, and a
// drag of 20 px down in steps of 1 px: the box moves (its centre to the
// release point) and keeps its size.
TEST_F(EditorEndToEnd, AGrabNearTheEdgeOfABoxMovesIt) {
  test::TestEditor t;
  // The second box spans 260..340 x 378..422.
  const std::string file = SaveFixture(t, {{kAx, kAy}, {260, 378}});
  ASSERT_TRUE(Open(file)) << error;
  QList<QStringList> steps{At(300, 420), {"mousedown", "1"}};
  for (int dy = 1; dy <= 20; ++dy) steps.push_back(At(300, 420 + dy));
  steps.push_back({"mouseup", "1"});
  user.Run(steps, 30);
  QThread::msleep(300);
  const QJsonArray objects = SaveAndDump(file, "F3")["objects"].toArray();
  ASSERT_EQ(objects.size(), 2);
  // Centred on (300, 440), 80 x 44 as before.
  EXPECT_EQ(objects[1].toObject()["pictureRect"].toArray(), (QJsonArray{3900, -6270, 5100, -6930}));
}

// Alt+letter keys that no mnemonic or menu takes type nothing, in the text
// box and in the Object Definition's fields; Alt+D, shared by Delete and
// Default, only moves the focus; Alt+O is OK. The keys go on reaching the
// window after the dialog without it being focused again.
TEST_F(EditorEndToEnd, AltLettersTypeNothingAndMnemonicsAct) {
  test::TestEditor t;
  const std::string file = SaveNamedFixture(t, "Start", "A", {kBx, kBy});
  ASSERT_TRUE(Open(file)) << error;
  const QStringList onA = At(kAx + 40, kAy + 22);
  // The box picked: its text in the focused text box.
  user.Run({onA, {"click", "1"}, {"key", "End"}, {"key", "alt+q"}, {"key", "alt+z"}, {"key", "alt+shift+j"}});
  user.Run({onA, {"click", "--repeat", "2", "--delay", "80", "1"}});
  const QString definition = user.WaitForWindow("^Object Definition$", 30000);
  ASSERT_FALSE(definition.isEmpty());
  const QPoint name = Centre(ObjectTemplate(), object_dialog::kIdName);
  user.Click(definition, name.x(), name.y());
  user.Run({{"key", "End"}, {"key", "alt+t"}, {"key", "alt+x"}, {"key", "alt+shift+q"}, {"type", "1"}});
  user.Run({{"key", "alt+d"}, {"key", "alt+d"}});
  QThread::msleep(300);
  EXPECT_FALSE(user.WaitForWindow("^Object Definition$", 1000).isEmpty()) << "Alt+D closed the dialog";
  user.Run({{"key", "alt+o"}});
  ASSERT_TRUE(user.WaitForNoWindow("^Object Definition$", 30000)) << "Alt+O did not end the dialog";
  QThread::msleep(300);
  const QJsonArray objects = SaveAndDump(file, "F3")["objects"].toArray();
  ASSERT_EQ(objects.size(), 2);
  EXPECT_EQ(objects[0].toObject()["name"].toString(), "Start1");
  EXPECT_EQ(objects[0].toObject()["text"].toString(), "A");
}

// A message box over a dialog and the dialog over the window: each gives
// the keys back to the window below it as it closes, so Alt+O ends the
// dialog and F3 then saves, with no window focused again by hand.
TEST_F(EditorEndToEnd, TheKeysComeBackAfterAMessageBoxAndADialog) {
  test::TestEditor t;
  const std::string file = SaveNamedFixture(t, "Start", "A", {kBx, kBy});
  ASSERT_TRUE(Open(file)) << error;
  user.Run({At(kAx + 40, kAy + 22), {"click", "--repeat", "2", "--delay", "80", "1"}});
  const QString definition = user.WaitForWindow("^Object Definition$", 30000);
  ASSERT_FALSE(definition.isEmpty());
  const QPoint text = Centre(ObjectTemplate(), object_dialog::kIdText);
  const QPoint byDefault = Centre(ObjectTemplate(), object_dialog::kIdDefault);
  user.Click(definition, text.x(), text.y());
  user.Run({{"key", "ctrl+a"}, {"type", "Made default"}});
  user.Click(definition, byDefault.x(), byDefault.y());
  const QString box = user.WaitForWindow("^Warning$", 30000);
  ASSERT_FALSE(box.isEmpty()) << "Default showed no message";
  user.Xdotool({"windowfocus", "--sync", box});
  user.Run({{"key", "Return"}});
  ASSERT_TRUE(user.WaitForNoWindow("^Warning$", 30000));
  QThread::msleep(300);
  user.Run({{"key", "alt+o"}});
  ASSERT_TRUE(user.WaitForNoWindow("^Object Definition$", 30000)) << "the keys did not reach the dialog again";
  QThread::msleep(300);
  const QJsonObject root = SaveAndDump(file, "F3");
  const QJsonArray objects = root["objects"].toArray();
  ASSERT_EQ(objects.size(), 2);
  EXPECT_EQ(objects[0].toObject()["text"].toString(), "Made default");
}

// Escape closes the help window, and the editor's keys work again.
TEST_F(EditorEndToEnd, EscapeClosesTheHelpAndTheKeysComeBack) {
  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}});
  user.env().insert("BROWSER", "false");
  ASSERT_TRUE(Open(file)) << error;
  // A change to save: the box dragged by its centre to (300, 250).
  user.Run({At(kAx + 40, kAy + 22), {"mousedown", "1"}, At(kAx + 60, kAy + 40), At(300, 250), {"mouseup", "1"}});
  user.Run({{"key", "F1"}});
  const QString help = user.WaitForWindow("^Orvanta Help$", 30000);
  ASSERT_FALSE(help.isEmpty());
  user.Xdotool({"windowfocus", "--sync", help});
  user.Run({{"key", "Escape"}});
  ASSERT_TRUE(user.WaitForNoWindow("^Orvanta Help$", 30000)) << "Escape left the help open";
  QThread::msleep(300);
  const QJsonArray objects = SaveAndDump(file, "F3")["objects"].toArray();
  ASSERT_EQ(objects.size(), 1);
  EXPECT_EQ(objects[0].toObject()["pictureRect"].toArray(), (QJsonArray{3900, -3420, 5100, -4080}));
}

// A right double click on a box with a link opens the diagram it names, and
// no connection of the box to itself is begun.
TEST_F(EditorEndToEnd, ARightDoubleClickOnABoxFollowsItsLink) {
  test::TestEditor t;
  const std::string file = SaveNamedFixture(t, "Start", "A", {kBx, kBy}, "second.ov1");
  test::TestEditor other;
  const std::string second = file.substr(0, file.rfind('/')) + "/second.ov1";
  other.ed.doc.store.AppendNew(*std::as_const(t.ed.doc.store).Object(t.ed.doc.store.Handles(ChainKind::Objects)[1]));
  other.ed.doc.szFileName = second;
  ASSERT_EQ(SaveDiagram(other.ed), 1);
  const std::string before = test::ReadBytes(file);
  ASSERT_TRUE(Open(file)) << error;
  user.Run({At(kAx + 40, kAy + 22), {"click", "--repeat", "2", "--delay", "80", "3"}});
  EXPECT_FALSE(user.WaitForWindow("SECOND\\.OV1", 30000).isEmpty()) << "the link was not followed";
  EXPECT_TRUE(user.WaitForNoWindow("^Connection List$", 100)) << "a connection was begun";
  QThread::msleep(500);
  EXPECT_TRUE(user.WaitForNoWindow("^Connection List$", 100)) << "a connection was begun";
  editor.kill();
  editor.waitForFinished(5000);
  EXPECT_EQ(test::ReadBytes(file), before);
}

// The desktop's keys on a picked object: Alt+Right moves it one pixel,
// Ctrl+C copies it and Ctrl+V pastes the copy over it, Ctrl+X cuts
// another, which Ctrl+V then pastes into an area; what the file holds says
// so.
TEST_F(EditorEndToEnd, StandardKeysCopyCutPasteAndAltRightNudgesAPickedObject) {
  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}, {kBx, kBy}}, {"A", "B"});
  ASSERT_TRUE(Open(file)) << error;
  const QStringList onA = At(kAx + 40, kAy + 22), onB = At(kBx + 40, kBy + 22);
  user.Run({onA, {"click", "1"}, {"key", "alt+Right"}, {"key", "ctrl+c"}});
  user.Run({onA, {"click", "1"}, {"key", "ctrl+v"}});
  user.Run({onB, {"click", "1"}, {"key", "ctrl+x"}});
  user.Run({At(300, 300), {"mousedown", "1"}, At(360, 340), At(420, 400), {"mouseup", "1"}});
  user.Run({{"key", "ctrl+v"}});
  QThread::msleep(300);
  const QJsonArray objects = SaveAndDump(file, "F3")["objects"].toArray();
  ASSERT_EQ(objects.size(), 3);
  // A, one pixel (15 twips) to the right; its copy at its place; B, cut
  // and pasted at the area's top left (300, 300).
  const QJsonArray moved{kAx * 15 + 15, -kAy * 15, (kAx + 80) * 15 + 15, -(kAy + 44) * 15};
  EXPECT_EQ(objects[0].toObject()["text"].toString(), "A");
  EXPECT_EQ(objects[0].toObject()["pictureRect"].toArray(), moved);
  EXPECT_EQ(objects[1].toObject()["text"].toString(), "A");
  EXPECT_EQ(objects[1].toObject()["pictureRect"].toArray(), moved);
  EXPECT_EQ(objects[2].toObject()["text"].toString(), "B");
  EXPECT_EQ(objects[2].toObject()["pictureRect"].toArray(), (QJsonArray{4500, -4500, 5700, -5160}));
}

// The Edit menu's items follow the selection the canvas leaves, as the
// window shows them after each message: grayed while nothing is selected,
// and with an area selected Copy and Paste run from their letters in the
// open menu (a grayed item's letter does nothing).
TEST_F(EditorEndToEnd, TheEditMenusItemsFollowTheSelection) {
  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}}, {"A"});
  ASSERT_TRUE(Open(file)) << error;
  const QStringList empty = At(700, 700);
  // Nothing selected: Copy (its letter "o") and Paste ("p") grayed.
  user.Run({empty, {"click", "1"}, {"key", "alt+e"}, {"key", "o"}, {"key", "p"}, {"key", "Escape"},
            {"key", "Escape"}});
  // An area around A: Copy from the menu; another area: Paste from it.
  user.Run({At(kAx - 10, kAy - 10), {"mousedown", "1"}, At(kAx + 40, kAy + 30), At(kAx + 90, kAy + 54),
            {"mouseup", "1"}});
  user.Run({{"key", "alt+e"}, {"key", "o"}});
  user.Run({At(300, 300), {"mousedown", "1"}, At(360, 340), At(420, 400), {"mouseup", "1"}});
  user.Run({{"key", "alt+e"}, {"key", "p"}});
  QThread::msleep(300);
  const QJsonArray objects = SaveAndDump(file, "F3")["objects"].toArray();
  ASSERT_EQ(objects.size(), 2);
  EXPECT_EQ(objects[1].toObject()["text"].toString(), "A");
  EXPECT_EQ(objects[1].toObject()["pictureRect"].toArray(), (QJsonArray{4500, -4500, 5700, -5160}));
}

// Typed into an object: a character the file cannot hold does not appear
// and is never saved as "?"; the title is marked "*" while the change is
// not saved, and the mark goes with F3. After a restart, File > Open
// Recent opens the diagram again.
TEST_F(EditorEndToEnd, ARefusedCharacterTheTitlesMarkAndOpenRecentAfterARestart) {
  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}, {kBx, kBy}}, {"A", "B"});
  ASSERT_TRUE(Open(file)) << error;
  const std::string saved = "Orvanta - " + file, changed = "Orvanta* - " + file;
  EXPECT_EQ(user.WindowName(window), saved);
  // "é" is Windows-1252, "→" is not.
  user.Run({At(kAx + 40, kAy + 22), {"click", "1"}, {"type", "--delay", "60", QString::fromUtf8("\u00E9\u2192ok")}});
  user.Run({At(100, 520), {"click", "1"}});
  std::string name;
  for (int i = 0; i < 50 && (name = user.WindowName(window)) != changed; ++i) QThread::msleep(100);
  EXPECT_EQ(name, changed) << "no mark of the unsaved change";
  const std::string before = test::ReadBytes(file);
  user.Run({{"key", "F3"}});
  ASSERT_TRUE(WaitForChange(file, before)) << "F3 saved nothing";
  for (int i = 0; i < 50 && (name = user.WindowName(window)) != saved; ++i) QThread::msleep(100);
  EXPECT_EQ(name, saved) << "the mark stayed after the save";
  test::Outcome dump = test::RunOrvan({"dump", QString::fromStdString(file)});
  ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
  const QJsonArray objects = QJsonDocument::fromJson(dump.out).object()["objects"].toArray();
  ASSERT_EQ(objects.size(), 2);
  EXPECT_EQ(objects[0].toObject()["text"].toString(), QString::fromUtf8("A\u00E9ok"));

  // Ctrl+Q ends the editor (nothing to save); the next one starts on no
  // diagram and opens it from File > Open Recent.
  user.Run({{"key", "ctrl+q"}});
  ASSERT_TRUE(editor.waitForFinished(30000)) << "Ctrl+Q did not end the editor";
  editor.setProcessEnvironment(user.env());
  editor.start(ORVAN_BINARY, {});
  ASSERT_TRUE(editor.waitForStarted(10000));
  const QString untitled = user.WaitForWindow("/Untitled$", 60000);
  ASSERT_FALSE(untitled.isEmpty());
  QThread::msleep(500);
  user.Xdotool({"windowfocus", "--sync", untitled});
  user.Run({{"key", "alt+f"}, {"key", "r"}, {"key", "1"}}, 200);
  for (int i = 0; i < 100 && (name = user.WindowName(untitled)) != saved; ++i) QThread::msleep(100);
  EXPECT_EQ(name, saved) << "Open Recent did not open the diagram";
  editor.kill();
  editor.waitForFinished(5000);
}

// A window of another program that drags a file, as a file manager does.
constexpr const char* kDragSource = "DragSource";
constexpr const char* kDragFileVariable = "ORVAN_DRAG_FILE";

class DragSourceWindow : public QWidget {
 public:
  explicit DragSourceWindow(QString file) : file_(std::move(file)) {
    setWindowTitle(QStringLiteral("Drag Source"));
    setGeometry(1040, 60, 160, 160);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(file_)});
    QDrag drag(this);
    drag.setMimeData(data);
    drag.exec(Qt::CopyAction);
  }

 private:
  QString file_;
};

int RunDragSource() {
  DragSourceWindow window(QString::fromLocal8Bit(qgetenv(kDragFileVariable)));
  window.show();
  QTimer::singleShot(120000, qApp, &QCoreApplication::quit);
  return QCoreApplication::exec();
}
const test::RegisterChild registerDragSource(kDragSource, RunDragSource);

// A diagram dragged from another program onto the window opens there.
TEST_F(EditorEndToEnd, ADiagramDroppedOnTheWindowOpens) {
  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}});
  test::TestEditor other;
  ObjectRecord o = other.ed.doc.DefaultDef.object;
  SetFieldText(o.pictureFile, "process.bmp");
  SetFieldText(o.text, "Dropped");
  o.pictureRect = o.extentRect = PictureAt(kAx, kAy, 80, 44);
  other.ed.doc.store.AppendNew(o);
  other.ed.doc.szFileName = file.substr(0, file.rfind('/')) + "/dropped.ov1";
  ASSERT_EQ(SaveDiagram(other.ed), 1);
  ASSERT_TRUE(Open(file)) << error;

  QProcess source;
  QProcessEnvironment env = user.env();
  env.insert(test::kChildVariable, kDragSource);
  env.insert(kDragFileVariable, QString::fromStdString(other.ed.doc.szFileName));
  source.setProcessEnvironment(env);
  source.setProcessChannelMode(QProcess::MergedChannels);
  source.start(QCoreApplication::applicationFilePath(), {});
  ASSERT_TRUE(source.waitForStarted(10000));
  const QString from = user.WaitForWindow("^Drag Source$", 30000);
  ASSERT_FALSE(from.isEmpty()) << source.readAll().toStdString();
  QThread::msleep(300);
  const QRect at = WindowGeometry(user, from);
  QList<QStringList> drag{{"mousemove", QString::number(at.center().x()), QString::number(at.center().y())},
                          {"mousedown", "1"}};
  // Across the screen onto the canvas, in steps a drag follows.
  const QPoint to(ox + 400, oy + 300);
  for (int i = 1; i <= 12; ++i) {
    const QPoint p = at.center() + (to - at.center()) * i / 12;
    drag.append(QStringList{"mousemove", QString::number(p.x()), QString::number(p.y())});
  }
  drag.append(QStringList{"mouseup", "1"});
  user.Run(drag, 80);
  const std::string expected = "Orvanta - " + other.ed.doc.szFileName;
  std::string name;
  for (int i = 0; i < 100 && (name = user.WindowName(window)) != expected; ++i) QThread::msleep(100);
  EXPECT_EQ(name, expected) << "the dropped diagram did not open";
  source.kill();
  source.waitForFinished(5000);
  editor.kill();
  editor.waitForFinished(5000);
}

// A click on the start logo ends it at once: the diagram shows well before
// the three seconds the logo stays when left alone.
TEST_F(EditorEndToEnd, AClickOnTheLogoEndsItAtOnce) {
  ASSERT_TRUE(ShowDisplay()) << error;
  test::TestEditor t;
  const std::string file = SaveFixture(t, {{kAx, kAy}});
  user.env().insert("HOME", QString::fromStdString(file.substr(0, file.rfind('/'))));
  editor.setProcessEnvironment(user.env());
  editor.start(ORVAN_BINARY, {QString::fromStdString(file)});
  ASSERT_TRUE(editor.waitForStarted(10000));
  const QString logo = user.WaitForWindow("^Logo$", 60000);
  ASSERT_FALSE(logo.isEmpty()) << "no logo";
  QElapsedTimer clock;
  clock.start();
  const QRect at = WindowGeometry(user, logo);
  user.Xdotool({"mousemove", QString::number(at.center().x()), QString::number(at.center().y())});
  user.Xdotool({"click", "1"});
  EXPECT_TRUE(user.WaitForNoWindow("^Logo$", 5000)) << "the logo stayed";
  EXPECT_LT(clock.elapsed(), 2500) << "the logo went only when its time was up";
  EXPECT_FALSE(user.WaitForWindow("fixture\\.ov1$", 10000).isEmpty()) << "the diagram did not open after the logo";
  editor.kill();
  editor.waitForFinished(5000);
}

}  // namespace
}  // namespace orv
