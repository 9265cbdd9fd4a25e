// The rulers, the status bar and the toolbox buttons on a scaled screen: drawn at its
// resolution, not as 2 x 2 copies of their pixels at ratio 1; the ruler's
// ticks and numbers where its ticks lie in the page's twips, the buttons'
// pictures from their SVG twins (the bitmap when a twin cannot be read). At
// ratio 1 they keep the pixels of the 96-dpi screen.
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editor/commandids.h"
#include "objects/toolbox.h"
#include "shell/panes.h"
#include "shell/ruler.h"
#include "shell/screensurface.h"
#include "shell/toolboxwindow.h"
#include "shellfixture.h"

namespace orv::test {
namespace {

bool Dark(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

// The 2 x 2 blocks (from even places) of `img` within [x0, x1) x [y0, y1)
// that are not four equal pixels: none in an image enlarged from half its
// size.
int MixedBlocks(const QImage& img, int x0, int y0, int x1, int y1) {
  int mixed = 0;
  for (int y = y0 & ~1; y + 1 < y1; y += 2)
    for (int x = x0 & ~1; x + 1 < x1; x += 2) {
      const QRgb a = img.pixel(x, y);
      mixed += img.pixel(x + 1, y) != a || img.pixel(x, y + 1) != a || img.pixel(x + 1, y + 1) != a;
    }
  return mixed;
}
int MixedBlocks(const QImage& img) { return MixedBlocks(img, 0, 0, img.width(), img.height()); }

// Twips at `ppi` pixels per inch, rounded.
int At(int twips, int ppi) { return (twips * ppi + 720) / 1440; }

// The ruler `lengthPx` pixels long at `ratio`, checked against its ticks:
// each one a line one screen pixel thin at its place in twips, as long as
// its length says, and each whole inch numbered just before its tick, from
// the frame's edge.
void ExpectRulerDrawsItsTicks(const Editor& ed, bool horizontal, int lengthPx, int ratio, const std::string& what) {
  SCOPED_TRACE(what + (horizontal ? " horizontal" : " vertical") + " at ratio " + std::to_string(ratio));
  const int w = horizontal ? lengthPx : 25, h = horizontal ? 25 : lengthPx;
  const QImage img = RulerImage(ed, w, h, horizontal, ratio);
  ASSERT_EQ(img.size(), QSize(w * ratio, h * ratio));
  EXPECT_EQ(img.devicePixelRatio(), ratio);
  // Along the ruler (a) and across it (b).
  auto dark = [&](int a, int b) { return horizontal ? Dark(img, a, b) : Dark(img, b, a); };
  const int ppi = 96 * ratio;
  const std::vector<RulerTick> ticks = RulerTicks(ed, horizontal, lengthPx);
  ASSERT_GT(ticks.size(), 20u);
  int numbered = 0;
  const int across = (horizontal ? h : w) * ratio, frame = lengthPx * ratio - 1;
  const int beyondShort = At(150, ppi) + 1;
  // Where a number stands: up to 20 pixels before its tick.
  auto byNumber = [&](int a) {
    for (const RulerTick& t : ticks)
      if (!t.label.empty() && a < At(t.pos, ppi) && a + 20 * ratio >= At(t.pos, ppi)) return true;
    return false;
  };
  for (const RulerTick& t : ticks) {
    const int a = At(t.pos, ppi), length = At(t.length, ppi);
    if (a == 0 || a + 1 >= frame) continue;  // on the frame
    for (int b = 1; b < length; ++b) {
      ASSERT_TRUE(dark(a, b)) << "tick at " << t.pos << " twips, " << b << " in";
      if (!byNumber(a + 1)) ASSERT_FALSE(dark(a + 1, b)) << "tick at " << t.pos << " twips is thicker than a pixel";
    }
    if (length + 1 < across - 1 && !byNumber(a))
      ASSERT_FALSE(dark(a, length + 1)) << "tick at " << t.pos << " twips is too long";
    if (t.label.empty()) continue;
    // The number: ink within the ten pixels before the tick (above it on
    // the vertical ruler), beyond the short ticks there; none after it.
    int ink = 0, after = 0;
    for (int b = beyondShort; b < across - 1; ++b)
      for (int d = 1; d <= 10 * ratio; ++d) {
        ink += dark(a - d, b);
        if (a + d < frame) after += dark(a + d, b);
      }
    EXPECT_GT(ink, 4 * ratio * ratio) << "no number before the inch tick at " << t.pos;
    EXPECT_EQ(after, 0) << "ink after the inch tick at " << t.pos;
    ++numbered;
  }
  EXPECT_GT(numbered, 0);
  // The frame: the outer edges one screen pixel, light gray inside.
  EXPECT_TRUE(Dark(img, 0, img.height() / 2) && Dark(img, img.width() - 1, img.height() / 2));
  EXPECT_TRUE(Dark(img, img.width() / 2, 0) && Dark(img, img.width() / 2, img.height() - 1));
  EXPECT_EQ(horizontal ? img.pixel(img.width() - 3, img.height() - 2) : img.pixel(img.width() - 2, img.height() - 3),
            qRgb(192, 192, 192));
}

struct Zoom {
  const char* name;
  i16 viewMode, zoom, scroll;
};
constexpr Zoom kZooms[] = {{"100 %", 0, 100, 0}, {"100 % scrolled", 0, 100, 120}, {"50 %", 1, 100, 0},
                           {"150 % scrolled", 0, 150, 37}, {"200 %", 0, 200, 0}};

TEST(ScaledRuler, TicksAndNumbersLieAtTheirTwipsAtRatiosOneAndTwo) {
  TestEditor t;
  for (const Zoom& z : kZooms) {
    t.ed.view.nViewMode = z.viewMode;
    t.ed.view.nZoom = z.zoom;
    t.ed.view.nScrollX = t.ed.view.nScrollY = z.scroll;
    for (bool horizontal : {true, false})
      for (int ratio : {1, 2}) ExpectRulerDrawsItsTicks(t.ed, horizontal, 500, ratio, z.name);
  }
}

TEST(ScaledRuler, AtRatioTwoItIsNotTheRulerOfRatioOneEnlarged) {
  TestEditor t;
  for (bool horizontal : {true, false}) {
    SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
    const int w = horizontal ? 500 : 25, h = horizontal ? 25 : 500;
    const QImage coarse = RulerImage(t.ed, w, h, horizontal, 1.0), fine = RulerImage(t.ed, w, h, horizontal, 2.0);
    EXPECT_FALSE(fine == coarse.scaled(2 * w, 2 * h, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // Every tick and the frame are one screen pixel thin, and the numbers
    // are drawn at the finer pixels too.
    EXPECT_GT(MixedBlocks(fine), 100);
    // The number "1", before the tick of the first inch (192 screen pixels).
    const int mixedInNumber = horizontal ? MixedBlocks(fine, 192 - 24, 16, 192, 48)
                                         : MixedBlocks(fine, 2, 192 - 40, 42, 190);
    EXPECT_GT(mixedInNumber, 3);
  }
}

// Writes `text` to the file at `path`.
void WriteFile(const std::string& path, const QByteArray& text) {
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

// A 40 x 20 picture whose bitmap is black on its left half and whose twin
// is black on its right half, in slot 1 (button 102); the same bitmap with
// a twin that cannot be read in slot 2 (103) and with none in slot 3 (104).
struct HalvesToolbox {
  HalvesToolbox() {
    const std::string dir = TempDir();
    t.ed.res.szProgramDir = dir + "/";
    QImage left(40, 20, QImage::Format_RGB32);
    left.fill(Qt::white);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) left.setPixel(x, y, qRgb(0, 0, 0));
    for (const char* name : {"halves.bmp", "broken.bmp", "single.bmp"})
      EXPECT_TRUE(left.save(QString::fromStdString(dir + "/" + name), "BMP"));
    WriteFile(dir + "/halves.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">"
              "<rect width=\"40\" height=\"20\" fill=\"white\"/><rect x=\"20\" width=\"20\" height=\"20\"/></svg>");
    WriteFile(dir + "/broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" <<< not svg");
    int k = 1;
    for (const char* name : {"halves.bmp", "broken.bmp", "single.bmp"}) {
      LibraryEntry& e = t.ed.res.toolbox.slots[k++];
      SetFieldText(e.entryName, "Halves");
      SetFieldText(e.entryBitmap, name);
      e.entryWidth = 40;
      e.entryHeight = 20;
    }
  }
  void Pictures(int id, int num, QImage* normal, QImage* selected) {
    ToolButtonPictures(t.ed, id, 42, 20, ToolSlotPicture(t.ed, id), num, 1, normal, selected);
  }
  TestEditor t;
};

// Ink in the columns [x0, x1) of the picture's rows (4 to 10 button
// pixels: 34 x 6 for a picture twice as wide as high).
int InkIn(const QImage& img, int ratio, int x0, int x1) {
  int n = 0;
  for (int y = 4 * ratio; y < 10 * ratio; ++y)
    for (int x = x0; x < x1; ++x) n += Dark(img, x, y);
  return n;
}

TEST(ScaledToolbox, AtRatioTwoAButtonDrawsItsPictureFromItsTwin) {
  HalvesToolbox box;
  QImage normal, selected;
  // At ratio 1 the bitmap: its left half inked (button columns 4 to 20).
  box.Pictures(102, 1, &normal, &selected);
  ASSERT_EQ(normal.size(), QSize(42, 20));
  EXPECT_EQ(InkIn(normal, 1, 4, 21), 17 * 6);
  EXPECT_EQ(InkIn(normal, 1, 21, 42), 0);
  // At ratio 2 the twin, at the screen's pixels: its right half (screen
  // columns 42 to 75), the rest of the button as at ratio 1.
  box.Pictures(102, 2, &normal, &selected);
  ASSERT_EQ(normal.size(), QSize(84, 40));
  EXPECT_EQ(normal.devicePixelRatio(), 2.0);
  EXPECT_EQ(InkIn(normal, 2, 0, 42), 0);
  EXPECT_EQ(InkIn(normal, 2, 42, 76), 34 * 12);
  EXPECT_EQ(InkIn(normal, 2, 76, 84), 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 84; ++x) {
      const bool picture = x >= 8 && x < 76 && y >= 8 && y < 20;
      if (!picture) {
        ASSERT_EQ(normal.pixel(x, y), qRgb(192, 192, 192)) << x << "," << y;
        ASSERT_EQ(selected.pixel(x, y), qRgb(192, 192, 192)) << x << "," << y;
      } else {
        ASSERT_EQ(selected.pixel(x, y), normal.pixel(x, y) ^ 0x00FFFFFFu) << x << "," << y;
      }
    }
  // A twin that cannot be read, or none: the bitmap, at the screen's
  // pixels, and no message.
  for (int id : {103, 104}) {
    box.Pictures(id, 2, &normal, &selected);
    EXPECT_EQ(InkIn(normal, 2, 8, 42), 34 * 12) << id;
    EXPECT_EQ(InkIn(normal, 2, 42, 84), 0) << id;
  }
  EXPECT_TRUE(box.t.boxes->shown.empty());
}

// The program's own toolbox: at ratio 1 each button is ToolButtonPicture's
// (the 96-dpi button); at ratio 2 none is its ratio-1 drawing enlarged.
TEST(ScaledToolbox, TheProgramsButtonsAreTheirOwnAtRatioOneAndFinerAtRatioTwo) {
  TestEditor t;
  t.ed.res.szProgramDir = ORVAN_PROGRAM_DIR "/";
  LoadToolboxTable(t.ed);
  for (int id = kFirstToolButton + 1; id <= kLastToolButton; ++id) {
    const QImage picture = ToolSlotPicture(t.ed, id);
    QImage normal, selected;
    ToolButtonPictures(t.ed, id, 42, 20, picture, 1, 1, &normal, &selected);
    EXPECT_TRUE(normal == ToolButtonPicture(t.ed, id, 42, 20, true)) << id;
    EXPECT_TRUE(selected == ToolButtonPicture(t.ed, id, 42, 20, false)) << id;
    EXPECT_EQ(normal.devicePixelRatio(), 1.0);
    QImage fine, fineSelected;
    ToolButtonPictures(t.ed, id, 42, 20, picture, 2, 1, &fine, &fineSelected);
    ASSERT_EQ(fine.size(), QSize(84, 40));
    EXPECT_FALSE(fine == normal.scaled(84, 40, Qt::IgnoreAspectRatio, Qt::FastTransformation)) << id;
    EXPECT_GT(MixedBlocks(fine), 10) << id;
    EXPECT_GT(MixedBlocks(fineSelected), 10) << id;
  }
  EXPECT_TRUE(t.boxes->shown.empty());
}

// In the main window the rulers and the toolbox buttons paint at the
// window's device pixel ratio: at ratio 1 (the offscreen screen) the
// 96-dpi pixels, at ratio 2 (the same test run with QT_SCALE_FACTOR=2)
// the drawings at that ratio, not the ratio-1 pixels enlarged.
TEST_F(ShellTest, TheRulersAndToolboxButtonsPaintAtTheScreensRatio) {
  Key(Qt::CTRL | Qt::Key_R);
  ed().view.nScrollX = 50;
  Command(ed(), kCmdToolBox);
  ASSERT_NE(w->Toolbox(), nullptr);
  QApplication::processEvents();
  auto shown = [](QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  for (RulerWindow* ruler : {w->HorizontalRuler(), w->VerticalRuler()}) {
    ASSERT_NE(ruler, nullptr);
    const double ratio = ruler->devicePixelRatioF();
    if (const char* factor = std::getenv("QT_SCALE_FACTOR")) EXPECT_EQ(ratio, std::atof(factor));
    const QImage painted = shown(ruler);
    const QImage drawn = RulerImage(ed(), ruler->width(), ruler->height(), ruler->horizontal(), ratio);
    // (At a ratio such as 1.25 the window's last screen pixel is cut from
    // the image's.)
    EXPECT_TRUE(painted == drawn.copy(QRect(QPoint(0, 0), painted.size()))) << "ratio " << ratio;
    if (ratio == std::round(ratio)) EXPECT_EQ(painted.size(), drawn.size());
    if (ratio == 1.0) continue;
    const QImage coarse = RulerImage(ed(), ruler->width(), ruler->height(), ruler->horizontal(), 1.0);
    EXPECT_FALSE(painted == coarse.scaled(painted.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    EXPECT_GT(MixedBlocks(painted), 100);
  }
  for (int id : {102, 103, 112}) {
    ToolboxButton* button = w->Toolbox()->Button(id);
    ASSERT_NE(button, nullptr);
    const double ratio = button->devicePixelRatioF();
    int num, den;
    DeviceScaleOf(ratio, &num, &den);
    QImage normal, selected;
    ToolButtonPictures(ed(), id, kToolButtonWidth, kToolButtonHeight, ToolSlotPicture(ed(), id), num, den, &normal,
                       &selected);
    const QImage painted = shown(button);
    EXPECT_TRUE(painted == (button->hasFocus() ? selected : normal)) << id << " at ratio " << ratio;
    if (ratio == 1.0) {
      EXPECT_TRUE(painted == ToolButtonPicture(ed(), id, kToolButtonWidth, kToolButtonHeight, !button->hasFocus()));
      continue;
    }
    const QImage coarse = ToolButtonPicture(ed(), id, kToolButtonWidth, kToolButtonHeight, !button->hasFocus());
    EXPECT_FALSE(painted == coarse.scaled(painted.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)) << id;
    EXPECT_GT(MixedBlocks(painted), 10) << id;
  }
  EXPECT_TRUE(t.boxes->shown.empty());
}

// The status bar's frame and text at the screen's resolution: on a scaled
// screen the letters are drawn at its pixels, not as 2 x 2 copies.
TEST_F(ShellTest, TheStatusBarPaintsItsTextAtTheScreensRatio) {
  StatusBarWindow* bar = w->StatusBar();
  ASSERT_NE(bar, nullptr);
  QApplication::processEvents();
  const double ratio = bar->devicePixelRatioF();
  const QImage painted = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage drawn = bar->Rendered();
  EXPECT_TRUE(painted == drawn.copy(QRect(QPoint(0, 0), painted.size()))) << "ratio " << ratio;
  // The options summary stands at the left from the start.
  const int textW = std::min(painted.width(), static_cast<int>(300 * ratio));
  int dark = 0;
  for (int y = 0; y < painted.height(); ++y)
    for (int x = 0; x < textW; ++x) dark += Dark(painted, x, y);
  EXPECT_GT(dark, 50) << "no text in the status bar";
  if (ratio == 1.0) {
    EXPECT_EQ(painted.size(), bar->size());
    return;
  }
  EXPECT_GT(MixedBlocks(painted, 0, 0, textW, painted.height()), 50) << "the text is 2 x 2 copies at ratio " << ratio;
}

}  // namespace
}  // namespace orv::test
