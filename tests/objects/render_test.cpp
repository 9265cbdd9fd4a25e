// Objects, texts and their layout on the pixels of the page bitmap.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <string>

#include "diagram/rects.h"
#include "editor/pagebitmap.h"
#include "objects/render.h"
#include "platform/dc.h"
#include "platform/pagesurface.h"
#include "support/testing.h"

namespace orv {
namespace {

// Opaque white as QImage::pixel returns it, with the alpha byte set. The tests also rely on it as
// the colour of a page nothing has been drawn on.
constexpr QRgb kWhitePx = 0xFFFFFFFF;

// Starts from a zeroed record, so every field not set here, the delimiter included, is zero. A
// test that wants delimited lines has to set delimiter, lineCount and autoBreak itself.
TextStyle DejaVu(i16 hAlign = kAlignCenter, i16 vAlign = kAlignMiddle) {
  TextStyle s = ZeroRecord<TextStyle>();
  s.font.lfHeight = 229;  // 10 points
  s.font.lfWeight = 400;
  std::strcpy(s.font.lfFaceName, "DejaVu Sans");
  s.pointSize = 10;
  s.hAlign = hAlign;
  s.vAlign = vAlign;
  s.lineCount = 1;
  s.show = 1;
  s.autoBreak = 1;
  return s;
}

// A fresh white page and an empty program directory for each instance, so a test that compares two
// drawings uses two fixtures. Coordinates given to the page context are twips with y negative
// downwards, 15 twips to a pixel: (1440, -1440) is pixel (96, 96). Ink and Count work on device
// pixels instead.
struct Fixture {
  Fixture() {
    EXPECT_TRUE(CreatePageBitmap(t.ed));
    t.ed.res.szProgramDir = test::TempDir() + "/";
  }
  Dc& dc() { return t.ed.page->dc(); }
  const QImage& image() { return t.ed.page->image(); }
  // A picture file in the program directory.
  void Picture(const std::string& name, const QImage& img) {
    // szProgramDir already ends in a slash, so the name is simply appended. A failed ASSERT here
    // leaves only this helper; the calling test goes on.
    ASSERT_TRUE(img.save(QString::fromStdString(t.ed.res.szProgramDir + name), "BMP"));
  }
  // kind -1 makes the picture come from pictureFile and not from a toolbox slot. With the default
  // "text.bmp" the result is a text object, whose pictureRect is rewritten by DrawObjectText; pass
  // another name to keep the rectangle fixed.
  ObjectRecord Object(const char* text, Rect16 rect, const char* picture = "text.bmp") {
    ObjectRecord o = ZeroRecord<ObjectRecord>();
    o.kind = -1;
    SetFieldText(o.text, text);
    SetFieldText(o.pictureFile, picture);
    o.pictureRect = rect;
    o.extentRect = rect;
    o.style = DejaVu();
    return o;
  }
  // Bounding box of the pixels of one colour, in device pixels.
  QRect Ink(QRgb colour) {
    const QImage& img = image();
    // Starts as a null rectangle, which a union ignores, so the first hit sets the box. With no
    // hit the result equals QRect(). Only exact colour matches count: the blended edge pixels of
    // smoothed text are left out.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) == colour) box |= QRect(x, y, 1, 1);
    return box;
  }
  int Count(QRgb colour, const QRect& area) {
    const QImage& img = image();
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. QRect(0, 0,
    // 200, 200) covers 0 to 199. The area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += img.pixel(x, y) == colour;
    return n;
  }
  test::TestEditor t;
};

// Black on the left w / 2 columns, white on the rest; with an odd width the middle column is
// white.
QImage HalfBlack(int w, int h) {
  QImage p(w, h, QImage::Format_RGB32);
  p.fill(Qt::white);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w / 2; ++x) p.setPixel(x, y, qRgb(0, 0, 0));
  return p;
}

TEST(DrawObjectPicture, AndsThePictureIntoItsRectangle) {
  Fixture f;
  f.Picture("pic.bmp", HalfBlack(10, 10));
  f.dc().SelectBrush(CreateSolidBrush(Rgb(0, 0, 255)));
  f.dc().PatBlt(0, 0, 1500, -1500, PATCOPY);  // 100 x 100 blue pixels
  // The brush belongs to the context and stays selected, so the blue one is replaced before the
  // picture is drawn.
  f.dc().SelectBrush(GetStockBrush(WHITE_BRUSH));
  // Stretched to 20 x 20 pixels at (15, 15).
  ObjectRecord o = f.Object("", Rect16{225, -225, 525, -525}, "pic.bmp");
  Rect16 invalidated{};
  test::HostSpy host;
  // Keeps only the last rectangle reported, and reads through the pointer, so the drawing has to
  // report a rectangle and not null.
  host.onInvalidate = [&](const Rect16* r) { invalidated = *r; };
  f.t.ed.SetHost(&host);
  DrawObjectPicture(f.t.ed, f.dc(), o);
  // The left half of the stretched picture covers columns 15 to 24, the white half 25 to 34. Black
  // AND blue gives black, white AND blue gives blue. Column 35 is already outside, as the right
  // edge is exclusive.
  EXPECT_EQ(f.image().pixel(15, 15), qRgb(0, 0, 0));
  EXPECT_EQ(f.image().pixel(24, 34), qRgb(0, 0, 0));
  EXPECT_EQ(f.image().pixel(25, 15), qRgb(0, 0, 255));  // white leaves the page
  EXPECT_EQ(f.image().pixel(35, 15), qRgb(0, 0, 255));
  // The host is told device pixels, not twips: 225 / 15 = 15 and 525 / 15 = 35.
  EXPECT_EQ(invalidated, (Rect16{15, 15, 35, 35}));
  EXPECT_TRUE(f.t.boxes->shown.empty());
}

TEST(DrawObjectPicture, ToolboxKindsTextObjectsAndMissingFiles) {
  Fixture f;
  f.Picture("tool.bmp", HalfBlack(4, 4));
  SetFieldText(f.t.ed.res.toolbox.slots[3].entryBitmap, "tool.bmp");
  ObjectRecord o = f.Object("", Rect16{0, 0, 60, -60}, "missing.bmp");
  // The slot index is kind - 101: 104 gives slot 3, and 105 below gives slot 4, which this test
  // leaves empty. pictureFile names a missing file, so using it by mistake would show an error
  // box.
  o.kind = 104;  // toolbox slot 3, whatever pictureFile says
  DrawObjectPicture(f.t.ed, f.dc(), o);
  EXPECT_EQ(f.image().pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_TRUE(f.t.boxes->shown.empty());
  // An empty slot draws nothing; "text.bmp" draws nothing.
  o.kind = 105;
  // Moved to pixel (100, 0), clear of the picture drawn above, so that one white pixel there
  // speaks for both of the next two drawings.
  o.pictureRect = Rect16{1500, 0, 1560, -60};
  DrawObjectPicture(f.t.ed, f.dc(), o);
  o.kind = -1;
  SetFieldText(o.pictureFile, "text.bmp");
  DrawObjectPicture(f.t.ed, f.dc(), o);
  EXPECT_EQ(f.image().pixel(100, 0), kWhitePx);
  EXPECT_TRUE(f.t.boxes->shown.empty());
  // A missing file: one error box, nothing drawn.
  SetFieldText(o.pictureFile, "missing.bmp");
  DrawObjectPicture(f.t.ed, f.dc(), o);
  ASSERT_EQ(f.t.boxes->shown.size(), 1u);
  EXPECT_EQ(f.t.boxes->shown[0].text, "Bitmap file not found");
}

TEST(DrawObjectText, CentredOverThePicture) {
  Fixture f;
  // Picture 1440 x 720 twips at (1440, -1440): 96 x 48 pixels at (96, 96).
  ObjectRecord o = f.Object("Hello", Rect16{1440, -1440, 2880, -2160}, "pic.bmp");
  Size ext;
  // Measures with the font the style gives, then puts the stock font back, so that DrawObjectText
  // has to select the style's font itself.
  f.dc().SelectFont(CreateStyleFont(f.t.ed, o.style));
  ext = f.dc().GetTextExtent("Hello");
  f.dc().SelectFont(GetStockFont());
  Rect16 out = o.pictureRect;
  f.t.ed.doc.DefaultDef.bTransparentText = 1;
  DrawObjectText(f.t.ed, f.dc(), o, out, 1);
  // x at the horizontal middle, the line's top half a line above the middle.
  const int H = ext.cy, W = ext.cx;
  // The halves are integer divisions and the bottom is top - H, so an odd height is not split
  // evenly: H = 225 gives top -1688 and bottom -1913. The width is taken as twice W / 2, one twip
  // less than an odd W.
  const int top = -1800 + H / 2;
  EXPECT_EQ(out, (Rect16{static_cast<i16>(2160 - W / 2), static_cast<i16>(top),
                         static_cast<i16>(2160 + W / 2), static_cast<i16>(top - H)}));
  EXPECT_EQ(o.extentRect, UniteRects(o.pictureRect, out));
  QRect ink = f.Ink(qRgb(0, 0, 0));
  Rect16 cell = f.dc().LPtoDP(out);
  EXPECT_GE(ink.left(), cell.left - 1);
  EXPECT_LE(ink.right(), cell.right);
  EXPECT_GE(ink.top(), cell.top);
  EXPECT_LE(ink.bottom(), cell.bottom);
  // The middle of the picture is (2160, -1800) in twips, which is pixel (144, 120).
  EXPECT_NEAR(ink.center().x(), 144, 2);  // the picture's middle column
  EXPECT_NEAR((cell.top + cell.bottom) / 2.0, 120, 1);
}

TEST(DrawObjectText, LeftCentreEndsTwoTwipsLeftOfThePicture) {
  Fixture f;
  ObjectRecord o = f.Object("Left", Rect16{2880, -1440, 4320, -2160}, "pic.bmp");
  o.style = DejaVu(kAlignLeft, kAlignMiddle);
  Rect16 out = o.pictureRect;
  DrawObjectText(f.t.ed, f.dc(), o, out, 1);
  EXPECT_EQ(out.right, 2878);
  EXPECT_LT(out.left, 2878);
  EXPECT_EQ((out.top + out.bottom) / 2, -1800);
  QRect ink = f.Ink(qRgb(0, 0, 0));
  // 2878 / 15 is 191.9, so the last column the text can reach is 191; the picture begins at 2880 /
  // 15 = 192.
  EXPECT_LE(ink.right(), 191);  // the text ends left of the picture
  EXPECT_GT(ink.right(), 180);
}

TEST(DrawObjectText, LinkedObjectsAreRedAndNothingWithShowOff) {
  Fixture f;
  ObjectRecord linked = f.Object("Linked", Rect16{1440, -1440, 2880, -2160});
  SetFieldText(linked.linkFile, "other.ov1");
  ObjectRecord plain = f.Object("Plain", Rect16{1440, -4320, 2880, -5040});
  Rect16 out = linked.pictureRect;
  DrawObjectText(f.t.ed, f.dc(), linked, out, 1);
  // Drawn after the linked object on purpose of order: red left selected in the context would
  // leave this text without black ink.
  out = plain.pictureRect;
  DrawObjectText(f.t.ed, f.dc(), plain, out, 1);
  QRect red = f.Ink(qRgb(255, 0, 0)), black = f.Ink(qRgb(0, 0, 0));
  EXPECT_FALSE(red.isEmpty());
  EXPECT_FALSE(black.isEmpty());
  // The rectangles cover pixel rows 96 to 144 and 288 to 336, so the rows of each colour tell
  // which object was drawn in it.
  EXPECT_LT(red.bottom(), 150);
  EXPECT_GT(black.top(), 280);
  EXPECT_EQ(f.dc().GetTextColor(), Rgb(0, 0, 0));

  // show 0: nothing drawn, an empty box, extentRect kept.
  ObjectRecord hidden = f.Object("Hidden", Rect16{5000, -1440, 6000, -2160});
  hidden.style.show = 0;
  // Values no layout would produce, so any write to extentRect shows. out likewise goes in
  // non-empty, which proves that the call itself empties it.
  hidden.extentRect = Rect16{1, 2, 3, 4};
  out = hidden.pictureRect;
  DrawObjectText(f.t.ed, f.dc(), hidden, out, 1);
  EXPECT_TRUE(IsRectEmpty(out));
  EXPECT_EQ(hidden.extentRect, (Rect16{1, 2, 3, 4}));
}

TEST(DrawObjectText, TextObjectTakesItsTextBoxAsPicture) {
  Fixture f;
  ObjectRecord o = f.Object("Note", Rect16{1440, -1440, 2880, -2160}, "text.bmp");
  Rect16 out = o.pictureRect;
  DrawObjectText(f.t.ed, f.dc(), o, out, 0);
  EXPECT_EQ(o.pictureRect, out);
  EXPECT_EQ(f.Ink(qRgb(0, 0, 0)), QRect());  // measured only
}

// Laid out around its own box, a text object would move away by its size at
// every drawing; it stays where it is in every placement and line mode.
TEST(DrawObjectText, TextObjectsStayInPlace) {
  struct Case {
    i16 hAlign, vAlign, lineCount, autoBreak;
  } cases[] = {
      {kAlignLeft, kAlignTop, 1, 1},    {kAlignRight, kAlignBottom, 1, 1},
      {kAlignCenter, kAlignMiddle, 1, 1}, {kAlignLeft, kAlignBottom, 3, 0},
      {kAlignRight, kAlignTop, 2, 1},    {kAlignCenter, kAlignMiddle, 2, 1},
  };
  for (const Case& c : cases) {
    Fixture f;
    // The anchor is a single point with no size; the first drawing replaces it by the text's own
    // box, and each later one starts from the box before it.
    ObjectRecord o = f.Object("First;Second", Rect16{2880, -2880, 2880, -2880}, "text.bmp");
    o.style = DejaVu(c.hAlign, c.vAlign);
    o.style.lineCount = c.lineCount;
    o.style.autoBreak = c.autoBreak;
    o.style.delimiter[0] = ';';
    Rect16 out;
    for (int i = 0; i < 2; ++i) {  // the first drawings may round by a twip
      out = o.pictureRect;
      DrawObjectText(f.t.ed, f.dc(), o, out, 0);
    }
    const Rect16 settled = o.pictureRect;
    for (int i = 0; i < 5; ++i) {
      out = o.pictureRect;
      DrawObjectText(f.t.ed, f.dc(), o, out, 0);
      EXPECT_EQ(o.pictureRect, settled) << c.hAlign << " " << c.vAlign << " " << c.lineCount;
    }
    // The box lies against the anchor's edge the placement names.
    if (c.lineCount == 1) {
      if (c.hAlign == kAlignLeft) {
        EXPECT_EQ(settled.left, 2880);
      }
      if (c.hAlign == kAlignRight) {
        EXPECT_EQ(settled.right, 2880);
      }
      if (c.vAlign == kAlignTop) {
        EXPECT_EQ(settled.top, -2880);
      }
      if (c.vAlign == kAlignBottom) {
        EXPECT_EQ(settled.bottom, -2880);
      }
    }
  }
}

TEST(DrawObjectText, OpaqueTextHidesWhatLiesBehind) {
  Fixture f;
  f.dc().SelectBrush(GetStockBrush(BLACK_BRUSH));
  f.dc().PatBlt(0, 0, 3000, -3000, PATCOPY);
  f.dc().SelectBrush(GetStockBrush(WHITE_BRUSH));
  ObjectRecord o = f.Object("Text", Rect16{0, 0, 3000, -3000});
  Rect16 out = o.pictureRect;
  f.t.ed.doc.DefaultDef.bTransparentText = 0;
  DrawObjectText(f.t.ed, f.dc(), o, out, 1);
  // The page was painted black, so white pixels can only come from the background behind the
  // letters.
  EXPECT_GT(f.Count(kWhitePx, QRect(0, 0, 200, 200)), 0);
  // Transparent: the text is black on black, nothing white appears.
  Fixture g;
  g.dc().SelectBrush(GetStockBrush(BLACK_BRUSH));
  g.dc().PatBlt(0, 0, 3000, -3000, PATCOPY);
  g.t.ed.doc.DefaultDef.bTransparentText = 1;
  // o comes from the first drawing with its pictureRect already changed to the text box, since it
  // is a text object; that box is still within the black area.
  out = o.pictureRect;
  DrawObjectText(g.t.ed, g.dc(), o, out, 1);
  EXPECT_EQ(g.Count(kWhitePx, QRect(0, 0, 200, 200)), 0);
}

TEST(LayoutText, DelimitedLinesAboveThePicture) {
  Fixture f;
  TextStyle s = DejaVu(kAlignCenter, kAlignTop);
  s.lineCount = 3;
  s.autoBreak = 0;
  s.delimiter[0] = ';';
  Rect16 anchor{1440, -1440, 2880, -2160};
  f.dc().SelectFont(CreateStyleFont(f.t.ed, s));
  const int H = f.dc().GetTextExtent("A;B;C").cy;
  Rect16 out{};
  LayoutText(f.t.ed, f.dc(), anchor, s, "A;B;C", out, 1, kPlaceOutside);
  // Three lines; the last one ends a line height plus 2 twips above.
  EXPECT_EQ(out.top, -1440 + 4 * H + 2);
  EXPECT_EQ(out.bottom, -1440 + H + 2);
  // Three separate rows of ink.
  int rows = 0;
  // Counts each change from a blank pixel row to one with ink, over the 96 rows above the picture.
  // This works because A, B and C have no blank row inside them; a letter such as i would count
  // twice.
  bool previous = false;
  for (int y = 0; y < 96; ++y) {
    bool any = false;
    for (int x = 96; x < 192; ++x) any |= f.image().pixel(x, y) == qRgb(0, 0, 0);
    rows += any && !previous;
    previous = any;
  }
  EXPECT_EQ(rows, 3);
}

TEST(LayoutText, RunsOfDelimitersGiveNoEmptyLines) {
  Fixture f;
  TextStyle s = DejaVu();
  s.lineCount = 2;
  s.autoBreak = 0;
  s.delimiter[0] = ';';
  Rect16 anchor{1440, -1440, 2880, -2160};
  Rect16 out{};
  // Both leading delimiters are skipped, so although two lines are allowed the box must equal that
  // of a lone "A"; an empty line kept would make it taller or move it.
  LayoutText(f.t.ed, f.dc(), anchor, s, ";;A", out, 0, kPlaceOutside);
  Rect16 single{};
  s.lineCount = 1;
  LayoutText(f.t.ed, f.dc(), anchor, s, "A", single, 0, kPlaceOutside);
  EXPECT_EQ(out, single);
}

// Renders the layout and, separately, the lines a reader expects; both
// images must be equal.
TEST(LayoutText, AutomaticBreakingWithHyphen) {
  Fixture f;
  TextStyle s = DejaVu(kAlignCenter, kAlignMiddle);
  s.lineCount = 2;
  const std::string text = "ABCDEFGHIJ";
  Rect16 anchor{1440, -1440, 4320, -2160};
  f.t.ed.doc.DefaultDef.bTransparentText = 1;
  SetTextBackground(f.t.ed, f.dc());
  Rect16 out{};
  LayoutText(f.t.ed, f.dc(), anchor, s, text, out, 1, kPlaceOutside);
  QImage laidOut = f.image().copy();

  Fixture g;
  Dc& dc = g.dc();
  // The whole images are compared, so this page needs the same background mode that
  // SetTextBackground gave the other one.
  dc.SetBkMode(TRANSPARENT);
  dc.SelectFont(CreateStyleFont(g.t.ed, s));
  const Size whole = dc.GetTextExtent(text);
  // Half the width because two lines are asked for. If all ten letters were 100 wide, the budget
  // would be 500 and the loop would stop at n = 7, as six letters (600) are the first to exceed
  // it: "ABCDEFG-" and "HIJ". The hyphen is not measured. The loop ends because the whole text is
  // wider than half of itself.
  const int budget = whole.cx / 2;
  // The first line takes letters until all but its last are wider than half.
  std::size_t n = 1;
  while (dc.GetTextExtent(text.substr(0, n - 1)).cx <= budget) ++n;
  std::string first = text.substr(0, n) + "-", second = text.substr(n);
  EXPECT_GT(n, 4u);
  EXPECT_LT(n, 8u);
  const int H = whole.cy;
  // Two lines centred on -1800. H / 2 is added twice rather than H, as an odd height loses a twip:
  // H = 225 gives -1576, not -1575.
  const int y0 = -1800 + H / 2 + H / 2;
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  dc.TextOut(2880, y0, first);
  dc.TextOut(2880, y0 - H, second);
  EXPECT_TRUE(laidOut == g.image());
  EXPECT_EQ(out.top, y0);
  EXPECT_EQ(out.bottom, y0 - 2 * H);
  int wFirst = dc.GetTextExtent(first).cx;
  // The box is as wide as the wider line, so its left edge is the smaller of the two.
  EXPECT_EQ(out.left, std::min(2880 - wFirst / 2, 2880 - dc.GetTextExtent(second).cx / 2));
}

// The expected steps fit 9 twips per point with a floor of 72: 12 points give 108, 8 give 72, and
// 6 would give 54 but get 72.
TEST(LayoutText, HalfViewLineStep) {
  struct Case {
    i16 points;
    int step;
  } cases[] = {{8, 72}, {6, 72}, {12, 108}};
  for (const Case& c : cases) {
    Fixture f;
    f.t.ed.view.nViewMode = 1;
    Dc canvas(96, 96);
    SetMapping(f.t.ed, canvas);  // the page context at 50 %
    TextStyle s = DejaVu(kAlignCenter, kAlignTop);
    s.pointSize = c.points;
    s.lineCount = 2;
    Rect16 out{};
    LayoutText(f.t.ed, f.dc(), Rect16{1440, -1440, 2880, -2160}, s, "AAAA BBBB", out, 0,
               kPlaceInside);
    f.dc().SelectFont(CreateStyleFont(f.t.ed, s));
    int H = f.dc().GetTextExtent("AAAA").cy;
    // From the top of the first line to the top of the second is one step; the second line then
    // adds its own height H.
    EXPECT_EQ(out.top - out.bottom, c.step + H) << c.points;
  }
}

// A zeroed style has lineCount 0, and its text must still appear as one line.
TEST(LayoutText, NoLinesAskedStillLaysOutOne) {
  Fixture f;
  TextStyle s = DejaVu();
  s.lineCount = 0;
  Rect16 out{};
  LayoutText(f.t.ed, f.dc(), Rect16{1440, -1440, 2880, -2160}, s, "Text", out, 1, kPlaceOutside);
  EXPECT_FALSE(IsRectEmpty(out));
}

TEST(DrawConnectionText, CaptionAroundTheWorkBox) {
  Fixture f;
  ConnectionRecord c = ZeroRecord<ConnectionRecord>();
  c.workBox = Rect16{1440, -1440, 2880, -2880};
  c.drawnBox = c.workBox;
  c.style = DejaVu(kAlignRight, kAlignMiddle);
  Rect16 out{};
  DrawConnectionText(f.t.ed, f.dc(), c, out);
  EXPECT_TRUE(IsRectEmpty(out));  // no caption
  SetFieldText(c.caption, "yes");
  DrawConnectionText(f.t.ed, f.dc(), c, out);
  // Right alignment mirrors the left one: the caption starts 2 twips past the work box, 2880 + 2.
  // drawnBox then grows to hold both, while workBox stays the anchor.
  EXPECT_EQ(out.left, 2882);
  EXPECT_EQ(c.drawnBox, UniteRects(c.workBox, out));
  EXPECT_FALSE(f.Ink(qRgb(0, 0, 0)).isEmpty());
}

}  // namespace
}  // namespace orv
