// Exported bitmap files: header bytes, colour tables and pixel offsets at
// each depth, pixels as an independent decoder sees them, and saving that
// never leaves a short or damaged file.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>

#include "objects/bitmapfile.h"
#include "output/bmpexport.h"
#include "support/imagemagick.h"
#include "support/testing.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
std::uint32_t U32(const std::string& b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
  return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255), kWhite = qRgb(255, 255, 255),
           kBlack = qRgb(0, 0, 0);

// A page-like picture in a few of the standard colours, with odd sizes.
QImage SamplePage(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(QColor(0, 0, 0));
  p.drawRect(3, 3, w / 2, h / 3);
  p.fillRect(w / 2, h / 2, w / 4, h / 5, QColor(255, 0, 0));
  p.fillRect(w / 5, h - h / 4, w / 3, h / 6, QColor(0, 0, 128));
  p.drawLine(0, h - 1, w - 1, 0);
  return img;
}

TEST(BitmapExport, HeaderBytesOfTheTwentyFourBitPage) {
  test::TestEditor t;
  QImage page(3, 2, QImage::Format_RGB32);
  page.setPixel(0, 0, kRed);
  page.setPixel(1, 0, kGreen);
  page.setPixel(2, 0, kBlue);
  page.setPixel(0, 1, kWhite);
  page.setPixel(1, 1, kBlack);
  page.setPixel(2, 1, qRgb(1, 2, 3));
  const std::string path = test::TempDir() + "/page.bmp";
  ASSERT_TRUE(WriteBitmapFile(t.ed, page, path));
  EXPECT_TRUE(t.boxes->shown.empty());

  const std::string b = ReadAll(path);
  // 54 bytes of headers, 16 zero table entries, 2 rows of 9 bytes padded to 12.
  const std::string expectedHead = std::string("BM") + std::string("\x8E\0\0\0", 4) + std::string(4, '\0') +
                                   std::string("\x76\0\0\0", 4) + std::string("\x28\0\0\0", 4) +
                                   std::string("\x03\0\0\0", 4) + std::string("\x02\0\0\0", 4) +
                                   std::string("\x01\0\x18\0", 4) + std::string(24, '\0');
  ASSERT_EQ(b.size(), 142u);
  EXPECT_EQ(b.substr(0, 54), expectedHead);
  EXPECT_EQ(b.substr(54, 64), std::string(64, '\0'));
  const std::string bottomRow = std::string("\xFF\xFF\xFF\0\0\0\x03\x02\x01\0\0\0", 12);
  const std::string topRow = std::string("\0\0\xFF\0\xFF\0\xFF\0\0\0\0\0", 12);
  EXPECT_EQ(b.substr(118), bottomRow + topRow);
}

TEST(BitmapExport, ColourTablesAndPixelOffsetsOfEachDepth) {
  // Pixels: red, white, black, blue.
  QImage img(4, 1, QImage::Format_RGB32);
  img.setPixel(0, 0, kRed);
  img.setPixel(1, 0, kWhite);
  img.setPixel(2, 0, kBlack);
  img.setPixel(3, 0, kBlue);
  struct Case {
    int bits, palette;
    std::uint32_t entries, offset;
    std::string row;  // the pixel row as written
  } cases[] = {
      {1, 0, 2, 62, std::string("\x40\0\0\0", 4)},           // red and blue nearest black, white 1
      {4, 0, 16, 118, std::string("\x9F\x0C\0\0", 4)},       // standard indices 9, 15, 0, 12
      {8, 256, 256, 1078, ""},  // checked through the table below
      {24, 0, 16, 118, std::string("\0\0\xFF\xFF\xFF\xFF\0\0\0\xFF\0\0", 12)},
  };
  for (const Case& c : cases) {
    const QByteArray bytes = EncodeBitmapFile(img, c.bits, c.palette);
    const std::string b(bytes.constData(), std::size_t(bytes.size()));
    ASSERT_GE(b.size(), 54u) << c.bits;
    EXPECT_EQ(U32(b, 10), c.offset) << c.bits;
    const std::uint32_t rowBytes = c.bits == 24 ? 12 : 4;  // one row, padded to 4 bytes
    EXPECT_EQ(U32(b, 2), c.offset + rowBytes) << c.bits;
    EXPECT_EQ(b.size(), c.offset + rowBytes) << c.bits;
    EXPECT_EQ(U16(b, 28), c.bits) << c.bits;
    EXPECT_EQ(U32(b, 46), 0u) << c.bits;  // colours used
    if (!c.row.empty()) {
      EXPECT_EQ(b.substr(c.offset), c.row) << c.bits;
    } else {
      // Each index names the table entry of the pixel's own colour.
      const QRgb want[4] = {kRed, kWhite, kBlack, kBlue};
      for (int x = 0; x < 4; ++x) {
        const std::size_t e = 54 + 4 * std::uint8_t(b[c.offset + x]);
        EXPECT_EQ(qRgb(std::uint8_t(b[e + 2]), std::uint8_t(b[e + 1]), std::uint8_t(b[e])), want[x]) << x;
      }
    }
  }
  // The preset tables: black and white; the 16 standard colours in order.
  const std::string one(EncodeBitmapFile(img, 1).constData(), 62);
  EXPECT_EQ(one.substr(54), std::string("\0\0\0\0\xFF\xFF\xFF\0", 8));
  const QByteArray four = EncodeBitmapFile(img, 4);
  const QRgb standard[16] = {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                             qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
                             qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                             qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
  for (int i = 0; i < 16; ++i) {
    const auto* e = reinterpret_cast<const unsigned char*>(four.constData()) + 54 + 4 * i;
    EXPECT_EQ(qRgb(e[2], e[1], e[0]), standard[i]) << i;
    EXPECT_EQ(e[3], 0) << i;
  }
}

// ImageMagick reads our files with the page's size and pixels, the same it
// reads from a PNG of the same picture.
TEST(BitmapExport, ImageMagickReadsTheExportedPage) {
  ASSERT_TRUE(test::HaveImageMagick()) << "ImageMagick is missing (scripts/bootstrap.sh installs it)";
  test::TestEditor t;
  const std::string dir = test::TempDir();
  const QImage page = SamplePage(203, 151);
  const std::string png = dir + "/page.png";
  ASSERT_TRUE(page.save(QString::fromStdString(png)));
  const QImage fromPng = test::DecodeWithImageMagick(png);
  ASSERT_EQ(fromPng.size(), page.size());

  struct Case {
    int bits, palette;
  } cases[] = {{24, 0}, {8, 256}, {4, 0}};
  for (const Case& c : cases) {
    const std::string bmp = dir + "/page" + std::to_string(c.bits) + ".bmp";
    ASSERT_TRUE(WriteBitmapFile(t.ed, page, bmp, c.bits, c.palette)) << c.bits;
    const QImage fromBmp = test::DecodeWithImageMagick(bmp);
    ASSERT_EQ(fromBmp.size(), page.size()) << c.bits;
    EXPECT_EQ(fromBmp, fromPng) << c.bits;
    EXPECT_EQ(fromBmp, page.convertToFormat(QImage::Format_RGB32)) << c.bits;
  }
  EXPECT_TRUE(t.boxes->shown.empty());
}

// A 1-bit export keeps black and white.
TEST(BitmapExport, ImageMagickReadsOneBit) {
  ASSERT_TRUE(test::HaveImageMagick()) << "ImageMagick is missing (scripts/bootstrap.sh installs it)";
  test::TestEditor t;
  QImage page(45, 17, QImage::Format_RGB32);
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) page.setPixel(x, y, (x * 3 + y) % 7 < 3 ? kBlack : kWhite);
  const std::string bmp = test::TempDir() + "/mono.bmp";
  ASSERT_TRUE(WriteBitmapFile(t.ed, page, bmp, 1, 0));
  EXPECT_EQ(test::DecodeWithImageMagick(bmp), page);
}

TEST(BitmapExport, AFailedExportKeepsTheOldFileAndShows5020) {
  const std::string dir = test::TempDir();
  const std::string old = dir + "/old.bmp";
  std::ofstream(old, std::ios::binary) << "previous export";
  fs::create_directory(dir + "/folder");
  const QImage page = SamplePage(20, 10);
  struct Case {
    const char* what;
    std::string path;
    QImage image;
    std::string keep;  // a file whose contents must not change
  } cases[] = {
      {"the target is a directory", dir + "/folder", page, ""},
      {"the directory does not exist", dir + "/missing/x.bmp", page, ""},
      {"the directory cannot take new files", "/proc/version", page, "/proc/version"},
      {"nothing to write", old, QImage(), old},
  };
  for (const Case& c : cases) {
    test::TestEditor t;
    const std::string before = c.keep.empty() ? "" : ReadAll(c.keep);
    EXPECT_FALSE(WriteBitmapFile(t.ed, c.image, c.path)) << c.what;
    ASSERT_EQ(t.boxes->shown.size(), 1u) << c.what;
    EXPECT_EQ(t.boxes->shown[0].caption, "Error - 5020") << c.what;
    EXPECT_EQ(t.boxes->shown[0].text, "Bitmap file not found") << c.what;
    if (!c.keep.empty()) {
      EXPECT_EQ(ReadAll(c.keep), before) << c.what;
    }
  }
  EXPECT_TRUE(fs::is_directory(dir + "/folder"));
  EXPECT_FALSE(fs::exists(dir + "/missing"));
  // Nothing but the old file and the folder is left in the directory.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 2);

  // A successful export replaces the old file whole.
  test::TestEditor t;
  ASSERT_TRUE(WriteBitmapFile(t.ed, page, old));
  EXPECT_EQ(ReadAll(old).size(), 118u + 60u * 10u);
}

}  // namespace
}  // namespace orv
