// Pictures are read once and kept while their file is unchanged: a file
// changed on disk shows at its next use (within a drawing, at the next
// drawing), and missing or bad files keep showing their error box at every
// use (within a drawing, once per picture name).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "editor/pagebitmap.h"
#include "objects/bitmapfile.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "support/testing.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

// The bytes of a size x size picture of one colour: 24-bit files of the
// same size whatever the colour.
std::string PictureBytes(QRgb color, int size = 4) {
  QImage img(size, size, QImage::Format_RGB888);
  img.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "BMP");
  return bytes.toStdString();
}

void WritePicture(const std::string& path, QRgb color, int size = 4) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << PictureBytes(color, size);
}

QRgb LoadedColor(Editor& ed, const std::string& path) {
  QImage img;
  int w = 0, h = 0;
  if (!LoadBitmapFile(ed, path, &img, &w, &h)) return 0;
  return img.pixel(0, 0);
}

TEST(PictureCache, AFileChangedOnDiskShowsAtItsNextUse) {
  struct Case {
    const char* what;
    void (*change)(const std::string& path);
    QRgb after;
  } cases[] = {
      {"rewritten in place with the same size",
       [](const std::string& p) {
         std::fstream(p, std::ios::binary | std::ios::in | std::ios::out) << PictureBytes(kBlue);
       },
       kBlue},
      {"replaced by another file", [](const std::string& p) {
         WritePicture(p + ".new", kGreen);
         fs::rename(p + ".new", p);
       },
       kGreen},
      {"grown to another size", [](const std::string& p) { WritePicture(p, kBlue, 9); }, kBlue},
  };
  for (const Case& c : cases) {
    test::TestEditor t;
    const std::string path = test::TempDir() + "/pic.bmp";
    WritePicture(path, kRed);
    EXPECT_EQ(LoadedColor(t.ed, path), kRed) << c.what;
    EXPECT_EQ(LoadedColor(t.ed, path), kRed) << c.what;
    EXPECT_EQ(PictureCacheSize(t.ed), 1) << c.what;
    c.change(path);
    EXPECT_EQ(LoadedColor(t.ed, path), c.after) << c.what;
    EXPECT_TRUE(t.boxes->shown.empty()) << c.what;
  }
}

TEST(PictureCache, MissingAndBadFilesShowTheirBoxAtEveryUse) {
  test::TestEditor t;
  const std::string dir = test::TempDir();
  const std::string bad = dir + "/bad.bmp", good = dir + "/good.bmp";
  std::ofstream(bad, std::ios::binary) << "BX not a picture at all";
  WritePicture(good, kRed);
  QImage img;
  int w, h;
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(LoadBitmapFile(t.ed, dir + "/none.bmp", &img, &w, &h));
    EXPECT_FALSE(LoadBitmapFile(t.ed, bad, &img, &w, &h));
    EXPECT_TRUE(LoadBitmapFile(t.ed, good, &img, &w, &h));
  }
  ASSERT_EQ(t.boxes->shown.size(), 4u);
  EXPECT_EQ(t.boxes->shown[0].caption, "Error - 5020");
  EXPECT_EQ(t.boxes->shown[1].caption, "Error - 5040");
  EXPECT_EQ(t.boxes->shown[2].caption, "Error - 5020");
  EXPECT_EQ(t.boxes->shown[3].caption, "Error - 5040");

  // A picture read before and then deleted is missing at its next use.
  t.boxes->shown.clear();
  fs::remove(good);
  EXPECT_FALSE(LoadBitmapFile(t.ed, good, &img, &w, &h));
  EXPECT_TRUE(img.isNull());
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].caption, "Error - 5020");
}

TEST(PictureCache, OneDrawingShowsEachFileAsItWasAtItsFirstUse) {
  test::TestEditor t;
  const std::string dir = test::TempDir();
  t.ed.res.szProgramDir = dir + "/";
  WritePicture(dir + "/box.bmp", kRed);
  QImage img;
  int w, h;
  {
    PictureDrawing drawing(t.ed);
    ASSERT_TRUE(LoadProgramBitmap(t.ed, "box.bmp", &img, &w, &h));
    EXPECT_EQ(img.pixel(0, 0), kRed);
    WritePicture(dir + "/box.bmp", kBlue);
    ASSERT_TRUE(LoadProgramBitmap(t.ed, "BOX.BMP", &img, &w, &h));
    EXPECT_EQ(img.pixel(0, 0), kRed);
    // A missing picture is looked for at each use and reported once.
    EXPECT_FALSE(LoadProgramBitmap(t.ed, "none.bmp", &img, &w, &h));
    EXPECT_FALSE(LoadProgramBitmap(t.ed, "none.bmp", &img, &w, &h));
    EXPECT_EQ(t.boxes->shown.size(), 1u);
  }
  PictureDrawing next(t.ed);
  ASSERT_TRUE(LoadProgramBitmap(t.ed, "box.bmp", &img, &w, &h));
  EXPECT_EQ(img.pixel(0, 0), kBlue);
  EXPECT_FALSE(LoadProgramBitmap(t.ed, "none.bmp", &img, &w, &h));
  EXPECT_EQ(t.boxes->shown.size(), 2u);
}

// A name drawn again in one drawing is the picture it was, unless the
// program directory changed in between: then it is looked up there.
TEST(PictureCache, ADrawingLooksANameUpAgainInAnotherProgramDirectory) {
  test::TestEditor t;
  const std::string dir = test::TempDir();
  fs::create_directories(dir + "/one");
  fs::create_directories(dir + "/two");
  WritePicture(dir + "/one/box.bmp", kRed);
  WritePicture(dir + "/two/box.bmp", kBlue);
  QImage img;
  int w, h;
  PictureDrawing drawing(t.ed);
  for (const char* sub : {"/one/", "/two/", "/one/"}) {
    t.ed.res.szProgramDir = dir + sub;
    ASSERT_TRUE(LoadProgramBitmap(t.ed, "box.bmp", &img, &w, &h));
    EXPECT_EQ(img.pixel(0, 0), std::string(sub) == "/two/" ? kBlue : kRed) << sub;
  }
}

TEST(PictureCache, ARedrawShowsThePictureAsItIsOnDiskNow) {
  test::TestEditor t;
  const std::string dir = test::TempDir();
  t.ed.res.szProgramDir = dir + "/";
  ASSERT_TRUE(CreatePageBitmap(t.ed));
  WritePicture(dir + "/box.bmp", qRgb(0, 0, 0), 6);
  ObjectRecord o = t.ed.doc.DefaultDef.object;
  SetFieldText(o.text, "");
  SetFieldText(o.pictureFile, "box.bmp");
  o.pictureRect = o.extentRect = Rect16{1440, -1440, 1530, -1530};  // 6 x 6 pixels at (96, 96)
  t.ed.doc.store.AppendNew(o);

  RedrawDiagram(t.ed, t.ed.page->dc(), 1);
  EXPECT_EQ(t.ed.page->image().pixel(98, 98), 0xFF000000);
  WritePicture(dir + "/box.bmp", qRgb(255, 255, 255), 6);  // a white picture leaves the page white
  RedrawDiagram(t.ed, t.ed.page->dc(), 1);
  EXPECT_EQ(t.ed.page->image().pixel(98, 98), 0xFFFFFFFF);
  fs::remove(dir + "/box.bmp");
  RedrawDiagram(t.ed, t.ed.page->dc(), 1);
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].caption, "Error - 5020");
}

// An object's picture drawn larger or smaller than the file (kept stretched
// to that size between drawings) shows the file as it is on disk now.
TEST(PictureCache, AStretchedPictureShowsItsFileAsItIsNow) {
  struct Case {
    int twips;  // side of the picture rectangle: 12 or 3 pixels for a 6-pixel file
    int inside;  // a pixel inside it, from (96, 96)
  } cases[] = {{180, 10}, {45, 1}};
  for (const Case& c : cases) {
    test::TestEditor t;
    const std::string dir = test::TempDir();
    t.ed.res.szProgramDir = dir + "/";
    ASSERT_TRUE(CreatePageBitmap(t.ed));
    WritePicture(dir + "/box.bmp", qRgb(0, 0, 255), 6);
    ObjectRecord o = t.ed.doc.DefaultDef.object;
    SetFieldText(o.text, "");
    SetFieldText(o.pictureFile, "box.bmp");
    o.pictureRect = o.extentRect = Rect16{1440, -1440, i16(1440 + c.twips), i16(-1440 - c.twips)};
    t.ed.doc.store.AppendNew(o);
    const int x = 96 + c.inside, y = 96 + c.inside;
    RedrawDiagram(t.ed, t.ed.page->dc(), 1);
    EXPECT_EQ(t.ed.page->image().pixel(x, y), kBlue) << c.twips;
    RedrawDiagram(t.ed, t.ed.page->dc(), 1);
    EXPECT_EQ(t.ed.page->image().pixel(x, y), kBlue) << c.twips;
    WritePicture(dir + "/box.bmp", qRgb(0, 0, 0), 6);
    RedrawDiagram(t.ed, t.ed.page->dc(), 1);
    EXPECT_EQ(t.ed.page->image().pixel(x, y), 0xFF000000) << c.twips;
    EXPECT_TRUE(t.boxes->shown.empty());
  }
}

// What is made from a picture (a connector turned for its side) is made
// once while the file is unchanged, and anew after it changed.
TEST(PictureCache, WhatIsMadeFromAPictureFollowsItsFile) {
  test::TestEditor t;
  const std::string path = test::TempDir() + "/pic.bmp";
  WritePicture(path, kRed);
  int made = 0;
  auto turned = [&] {
    QImage img;
    int w = 0, h = 0;
    EXPECT_TRUE(LoadBitmapFile(t.ed, path, &img, &w, &h));
    return DerivedPicture(t.ed, img, 7, [&] {
      ++made;
      return img.mirrored(true, false);
    });
  };
  EXPECT_EQ(turned().pixel(0, 0), kRed);
  EXPECT_EQ(turned().pixel(0, 0), kRed);
  EXPECT_EQ(made, 1);
  WritePicture(path, kBlue, 5);
  EXPECT_EQ(turned().pixel(0, 0), kBlue);
  EXPECT_EQ(made, 2);
}

TEST(PictureCache, KeepsAtMostItsNumberOfFiles) {
  test::TestEditor t;
  const std::string dir = test::TempDir();
  WritePicture(dir + "/p.bmp", kRed, 1);
  for (int i = 0; i < kPictureCacheEntries + 10; ++i) {
    std::string path = dir + "/p" + std::to_string(i) + ".bmp";
    fs::copy_file(dir + "/p.bmp", path);
    ASSERT_EQ(LoadedColor(t.ed, path), kRed);
    ASSERT_LE(PictureCacheSize(t.ed), kPictureCacheEntries);
  }
}

// A diagram naming thousands of missing pictures: each open or redraw shows
// the message once per picture name (names that differ only in letter case
// name the same file), not once per object.
TEST(PictureCache, ARedrawShowsAMissingPictureOncePerName) {
  test::TestEditor t;
  const std::string dir = test::TempDir();
  t.ed.res.szProgramDir = dir + "/";
  ASSERT_TRUE(CreatePageBitmap(t.ed));
  WritePicture(dir + "/box.bmp", qRgb(0, 0, 0), 6);
  ObjectRecord o = t.ed.doc.DefaultDef.object;
  SetFieldText(o.text, "");
  o.pictureRect = o.extentRect = Rect16{1440, -1440, 1530, -1530};
  for (int i = 0; i < 3000; ++i) {
    SetFieldText(o.pictureFile, i % 3 == 0 ? "gone.bmp" : i % 3 == 1 ? "lost.bmp" : i % 2 ? "GONE.BMP" : "box.bmp");
    const int x = i % 500 * 15;
    o.pictureRect = o.extentRect = Rect16{static_cast<i16>(x), -1440, static_cast<i16>(x + 90), -1530};
    t.ed.doc.store.AppendNew(o);
  }
  for (int redraw = 1; redraw <= 2; ++redraw) {
    RedrawDiagram(t.ed, t.ed.page->dc(), 1);
    ASSERT_EQ(t.boxes->Texts().size(), 2u * redraw);
    for (const std::string& text : t.boxes->Texts()) EXPECT_EQ(text, "Bitmap file not found");
  }
  t.boxes->shown.clear();
  t.ed.sel.rcUpdate = Rect16{0, 0, 7500, -1600};
  RedrawDiagram(t.ed, t.ed.page->dc(), 0);
  EXPECT_EQ(t.boxes->Texts().size(), 2u);
}

}  // namespace
}  // namespace orv
