// The picture preview of the library dialogs: frame, margin, and the
// picture scaled so that its longer side fills the area.
#include <gtest/gtest.h>

#include <QImage>

#include "objects/preview.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv::test {
namespace {

std::string Le16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// An all-black 24-bit picture.
std::string BlackBitmap(int w, int h) {
  const int row = (w * 3 + 3) / 4 * 4;
  std::string pixels(static_cast<std::size_t>(row * h), '\0');
  std::string info = Le32(40) + Le32(w) + Le32(h) + Le16(1) + Le16(24) + Le32(0) + Le32(0) + Le32(0) +
                     Le32(0) + Le32(0) + Le32(0);
  return "BM" + Le32(14 + 40 + pixels.size()) + Le32(0) + Le32(54) + info + pixels;
}

class PreviewTest : public ::testing::Test {
 protected:
  PreviewTest() {
    t.ed.res.szProgramDir = TempDir() + "/";
    WriteBytes(t.ed.res.szProgramDir + "wide.bmp", BlackBitmap(20, 3));
  }
  // The black pixels of each row inside the frame, as (first, count).
  static int BlackIn(const QImage& img, int y) {
    int n = 0;
    for (int x = 1; x < img.width() - 1; ++x) n += img.pixel(x, y) == qRgb(0, 0, 0);
    return n;
  }
  TestEditor t;
};

TEST_F(PreviewTest, TheLongerSideFillsTheAreaInsideAFourPixelMargin) {
  // 200 x 30 in a 110 x 110 frame: the area is 102 x 102, the picture 102 x 15.
  QImage img = PicturePreview(t.ed, "wide.bmp", 200, 30, 110, 110);
  ASSERT_EQ(img.size(), QSize(110, 110));
  EXPECT_TRUE(t.boxes->shown.empty());
  EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));      // the frame
  EXPECT_EQ(img.pixel(109, 109), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(3, 3), qRgb(255, 255, 255));  // the margin
  EXPECT_EQ(BlackIn(img, 3), 0);
  for (int y = 4; y < 19; ++y) {
    EXPECT_EQ(BlackIn(img, y), 102) << y;
    EXPECT_EQ(img.pixel(4, y), qRgb(0, 0, 0));
  }
  EXPECT_EQ(BlackIn(img, 19), 0);
  // The size comes from the caller, not the file: tall instead.
  img = PicturePreview(t.ed, "wide.bmp", 30, 200, 110, 110);
  EXPECT_EQ(BlackIn(img, 50), 15);
}

TEST_F(PreviewTest, AMissingPictureOrAZeroSizeLeavesOnlyTheFrame) {
  QImage img = PicturePreview(t.ed, "missing.bmp", 20, 20, 60, 40);
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].text, "Bitmap file not found");
  const QImage blank = BlankPreview(60, 40);
  EXPECT_EQ(img, blank);
  EXPECT_EQ(PicturePreview(t.ed, "wide.bmp", 0, 0, 60, 40), blank);
  EXPECT_EQ(blank.pixel(0, 20), qRgb(0, 0, 0));
  EXPECT_EQ(blank.pixel(30, 20), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace orv::test
