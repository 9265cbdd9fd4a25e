// Reading bitmap files: sizes, colour tables and pixels of the header kinds
// and depths, one error box per failing call, files written by ImageMagick,
// and damaged files that must give an error and nothing worse.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "objects/bitmapfile.h"
#include "support/imagemagick.h"
#include "support/testing.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Low byte first: 0x1234 becomes 34 12, and Le32 puts the low half first in the same way.
std::string Le16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// The fields add up to the 40 bytes given in the first one. Width and height go through an
// unsigned cast, so a height of -2 is stored as FE FF FF FF. Image size, resolution and the count
// of important colours stay 0.
std::string InfoHeader(std::int32_t w, std::int32_t h, unsigned bits, std::uint32_t clrUsed = 0,
                       std::uint32_t compression = 0) {
  return Le32(40) + Le32(std::uint32_t(w)) + Le32(std::uint32_t(h)) + Le16(1) + Le16(bits) + Le32(compression) +
         Le32(0) + Le32(0) + Le32(0) + Le32(clrUsed) + Le32(0);
}
// Width and height have 16 bits each here, so this form cannot express a negative height.
std::string CoreHeader(unsigned w, unsigned h, unsigned bits) {
  return Le32(12) + Le16(w) + Le16(h) + Le16(1) + Le16(bits);
}
// Entries are stored blue, green, red and a zero byte: kRed becomes 00 00 FF 00.
std::string Table4(std::initializer_list<QRgb> colors) {
  std::string s;
  for (QRgb c : colors) s += {char(qBlue(c)), char(qGreen(c)), char(qRed(c)), 0};
  return s;
}
// The same order without the fourth byte. 24-bit pixels are laid out alike, so the tests also use
// this to write pixel rows.
std::string Table3(std::initializer_list<QRgb> colors) {
  std::string s;
  for (QRgb c : colors) s += {char(qBlue(c)), char(qGreen(c)), char(qRed(c))};
  return s;
}
// A whole file around `body` (header, table, pixels); bfSize is the true
// size unless given. The pixel offset field is deliberately left 0: it is
// not used.
std::string FileOf(const std::string& body, std::optional<std::uint32_t> bfSize = {}) {
  // The file header takes 14 bytes: 2 for "BM" and three fields of 4.
  return "BM" + Le32(bfSize.value_or(std::uint32_t(14 + body.size()))) + Le32(0) + Le32(0) + body;
}

const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255), kWhite = qRgb(255, 255, 255),
           kBlack = qRgb(0, 0, 0), kGrey = qRgb(128, 128, 128);

// 2 x 2 at 24 bits: top row blue, white; bottom row red, green.
std::string TrueColor2x2() {
  // Two pixels take 6 bytes, and rows are padded to a multiple of 4, hence 2 zero bytes. With a
  // positive height the bottom row comes first in the file.
  std::string bottom = Table3({kRed, kGreen}) + std::string(2, '\0');
  std::string top = Table3({kBlue, kWhite}) + std::string(2, '\0');
  return FileOf(InfoHeader(2, 2, 24) + bottom + top);
}
// 5 x 1 at 4 bits with biClrUsed 5: a 20-byte table, then indices 0..4.
std::string FourBitFiveColors() {
  // Two indices share a byte, the left pixel in the high half, so 01 23 40 holds 0, 1, 2, 3, 4 and
  // an unused half; the fourth byte is padding. The explicit length keeps the zero bytes that
  // would end a C string.
  return FileOf(InfoHeader(5, 1, 4, 5) + Table4({kBlack, kRed, kGreen, kBlue, kWhite}) + std::string("\x01\x23\x40\x00", 4));
}
// 3 x 2 at 1 bit with a core header: 3-byte entries; rows 101 (bottom) and 010 (top).
std::string CoreOneBit() {
  // The leftmost pixel is the highest bit: A0 starts with 101 (white, blue, white) and 40 with 010
  // (blue, white, blue). Each row fills 4 bytes.
  return FileOf(CoreHeader(3, 2, 1) + Table3({kBlue, kWhite}) + std::string("\xA0\0\0\0\x40\0\0\0", 8));
}
// 2 x 2 at 8 bits, 2 entries used; one pixel names index 7, past the table.
std::string EightBitShortTable() {
  // The bottom row 00 01 is grey and red; the top row 07 00 is the index past the table, then
  // grey.
  return FileOf(InfoHeader(2, 2, 8, 2) + Table4({kGrey, kRed}) + std::string("\x00\x01\0\0\x07\x00\0\0", 8));
}

// OneErrorPerFailingCall writes all its files under the default name before it reads the first
// one, so each call needs a directory of its own from TempDir.
std::string WriteTemp(const std::string& bytes, const std::string& name = "pic.bmp") {
  fs::path p = fs::path(test::TempDir()) / name;
  std::ofstream(p, std::ios::binary) << bytes;
  return p.string();
}

// Alpha is forced to opaque so that images of different formats compare by colour alone.
std::vector<QRgb> Pixels(const QImage& img) {
  std::vector<QRgb> v;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) v.push_back(img.pixel(x, y) | 0xFF000000u);
  return v;
}

// A height of -2 must be reported as 2. Its rows are one pixel wide, so 3 bytes and 1 of padding.
// In the case with trailing junk, bfSize still holds the size from before the text was appended.
TEST(BitmapFile, DepthsTablesAndRowOrder) {
  struct Case {
    const char* what;
    std::string file;
    int w, h;
    std::vector<QRgb> pixels;  // top row first
  } cases[] = {
      {"24 bits, no colour table", TrueColor2x2(), 2, 2, {kBlue, kWhite, kRed, kGreen}},
      {"4 bits, biClrUsed 5: 20-byte table", FourBitFiveColors(), 5, 1, {kBlack, kRed, kGreen, kBlue, kWhite}},
      {"core header, 1 bit, 3-byte entries", CoreOneBit(), 3, 2, {kBlue, kWhite, kBlue, kWhite, kBlue, kWhite}},
      {"index past a short table is black", EightBitShortTable(), 2, 2, {kBlack, kGrey, kGrey, kRed}},
      {"negative height: rows top-down",
       FileOf(InfoHeader(1, -2, 24) + Table3({kRed}) + std::string(1, '\0') + Table3({kGreen}) + std::string(1, '\0')),
       1, 2, {kRed, kGreen}},
      {"bfSize shorter than the file: the rest is ignored", TrueColor2x2() + "trailing junk", 2, 2,
       {kBlue, kWhite, kRed, kGreen}},
  };
  for (const Case& c : cases) {
    // A new editor per case, so that a box from an earlier case cannot be counted here.
    test::TestEditor t;
    QImage img;
    // Starts at -1 so that a size the call never set fails the comparison.
    int w = -1, h = -1;
    EXPECT_TRUE(LoadBitmapFile(t.ed, WriteTemp(c.file), &img, &w, &h)) << c.what;
    EXPECT_TRUE(t.boxes->shown.empty()) << c.what;
    EXPECT_EQ(w, c.w) << c.what;
    EXPECT_EQ(h, c.h) << c.what;
    ASSERT_EQ(img.size(), QSize(c.w, c.h)) << c.what;
    EXPECT_EQ(img.format(), QImage::Format_RGB32) << c.what;
    EXPECT_EQ(Pixels(img), c.pixels) << c.what;
  }
}

// The bodies end after the header or hold few pixels, since the size must come from the header
// alone. 40000 read as a signed 16-bit number would be -25536, which the first case would catch.
TEST(BitmapFile, SizeOnly) {
  test::TestEditor t;
  struct Case {
    const char* what;
    std::string file;
    int w, h;
  } cases[] = {
      {"core header sizes are unsigned 16-bit", FileOf(CoreHeader(40000, 50000, 24)), 40000, 50000},
      {"info header", FourBitFiveColors(), 5, 1},
      {"pixels are not looked at", FileOf(InfoHeader(300, 200, 32, 0, 3)), 300, 200},
  };
  for (const Case& c : cases) {
    int w = -1, h = -1;
    ReadBitmapSize(t.ed, WriteTemp(c.file), &w, &h);
    EXPECT_EQ(w, c.w) << c.what;
    EXPECT_EQ(h, c.h) << c.what;
  }
  EXPECT_TRUE(t.boxes->shown.empty());
}

// Faults up to the header give the same number from both functions. Faults in depth, compression,
// dimensions, colour table or pixels give 5050 from LoadBitmapFile only. Some cases miss by a
// single byte: a 2 x 2 picture at 24 bits needs 16 bytes of pixels and gets 15, or a file of 70
// bytes claims 71. At 8 bits with biClrUsed 0 the table needs 256 entries of 4 bytes, so 100 bytes
// are too few.
TEST(BitmapFile, OneErrorPerFailingCall) {
  const std::string good = TrueColor2x2();
  const std::string info2x2 = InfoHeader(2, 2, 24);
  const std::string dir = test::TempDir();
  struct Case {
    const char* what;
    std::string path;
    int load;  // message of LoadBitmapFile
    int size;  // message of ReadBitmapSize, 0 for none
  } cases[] = {
      {"missing file", dir + "/none.bmp", 5020, 5020},
      {"a directory", dir, 5020, 5020},
      {"empty file", WriteTemp(""), 5030, 5030},
      {"shorter than the file header", WriteTemp(good.substr(0, 10)), 5030, 5030},
      {"not BM", WriteTemp("BX" + good.substr(2)), 5040, 5040},
      {"bfSize larger than the file", WriteTemp(FileOf(info2x2 + std::string(16, '\0'), 14 + 40 + 16 + 1)), 5030, 5030},
      {"bfSize below 14", WriteTemp(FileOf(info2x2 + std::string(16, '\0'), 13)), 5040, 5040},
      {"bfSize far too large", WriteTemp(FileOf(good.substr(14), 0xFFFFFFFFu)), 5010, 5010},
      {"block too small for a header", WriteTemp(FileOf("\x28\0")), 5040, 5040},
      {"header size past the block", WriteTemp(FileOf(Le32(400) + info2x2.substr(4) + std::string(16, '\0'))), 5040,
       5040},
      {"header size of 8", WriteTemp(FileOf(Le32(8) + info2x2.substr(4) + std::string(16, '\0'))), 5040, 5040},
      {"height of -2^31", WriteTemp(FileOf(InfoHeader(2, INT32_MIN, 24) + std::string(16, '\0'))), 5040, 5040},
      {"run-length compression", WriteTemp(FileOf(InfoHeader(2, 2, 8, 0, 1) + std::string(1024 + 16, '\0'))), 5050, 0},
      {"16 bits", WriteTemp(FileOf(InfoHeader(2, 2, 16) + std::string(16, '\0'))), 5050, 0},
      {"32 bits", WriteTemp(FileOf(InfoHeader(2, 2, 32) + std::string(16, '\0'))), 5050, 0},
      {"0 bits", WriteTemp(FileOf(InfoHeader(2, 2, 0) + std::string(16, '\0'))), 5050, 0},
      {"core 32 bits", WriteTemp(FileOf(CoreHeader(2, 2, 32) + std::string(64, '\0'))), 5050, 0},
      {"width 0", WriteTemp(FileOf(InfoHeader(0, 2, 24) + std::string(16, '\0'))), 5050, 0},
      {"negative width", WriteTemp(FileOf(InfoHeader(-2, 2, 24) + std::string(16, '\0'))), 5050, 0},
      {"height 0", WriteTemp(FileOf(InfoHeader(2, 0, 24) + std::string(16, '\0'))), 5050, 0},
      {"truncated colour table", WriteTemp(FileOf(InfoHeader(2, 2, 8) + std::string(100, '\0'))), 5050, 0},
      {"biClrUsed beyond the block", WriteTemp(FileOf(InfoHeader(2, 2, 8, 0x40000000u) + std::string(100, '\0'))),
       5050, 0},
      {"truncated pixel data", WriteTemp(FileOf(info2x2 + std::string(15, '\0'))), 5050, 0},
      {"width x height overflows", WriteTemp(FileOf(InfoHeader(0x7FFFFFFF, 0x7FFFFFFF, 1) + std::string(64, '\0'))),
       5050, 0},
      {"too large a picture", WriteTemp(FileOf(InfoHeader(32767, 32767, 1) + std::string(8, '\0'))), 5050, 0},
  };
  for (const Case& c : cases) {
    test::TestEditor t;
    // Starts as a real picture, so the null check below proves that a failing call clears it.
    QImage img(1, 1, QImage::Format_RGB32);
    int w = -1, h = -1;
    EXPECT_FALSE(LoadBitmapFile(t.ed, c.path, &img, &w, &h)) << c.what;
    EXPECT_TRUE(img.isNull()) << c.what;
    ASSERT_EQ(t.boxes->shown.size(), 1u) << c.what;
    EXPECT_EQ(t.boxes->shown[0].caption, "Error - " + std::to_string(c.load)) << c.what;
    // A second call shows its own box again.
    LoadBitmapFile(t.ed, c.path, &img, &w, &h);
    EXPECT_EQ(t.boxes->shown.size(), 2u) << c.what;

    // Emptied so that the count below covers ReadBitmapSize alone.
    t.boxes->shown.clear();
    ReadBitmapSize(t.ed, c.path, &w, &h);
    ASSERT_EQ(t.boxes->shown.size(), c.size ? 1u : 0u) << c.what;
    // Without a box there is no first element to look at.
    if (c.size) {
      EXPECT_EQ(t.boxes->shown[0].caption, "Error - " + std::to_string(c.size)) << c.what;
    }
  }
}

TEST(BitmapFile, MessagesAreTheUsersTexts) {
  test::TestEditor t;
  QImage img;
  int w, h;
  LoadBitmapFile(t.ed, test::TempDir() + "/none.bmp", &img, &w, &h);
  // The first 30 of 70 bytes: bfSize then exceeds the file, which is error 5030.
  LoadBitmapFile(t.ed, WriteTemp(TrueColor2x2().substr(0, 30)), &img, &w, &h);
  ASSERT_EQ(t.boxes->shown.size(), 2u);
  EXPECT_EQ(t.boxes->shown[0].text, "Bitmap file not found");
  EXPECT_EQ(t.boxes->shown[1].text, "Not Able to read bitmap File");
}

// The name in capitals must find the file in small letters. Names that lead out of the program
// directory must fail like a missing file, with either kind of slash.
TEST(BitmapFile, ProgramPicturesByName) {
  test::TestEditor t;
  const std::string dir = test::TempDir();
  t.ed.res.szProgramDir = dir + "/";
  std::ofstream(fs::path(dir) / "box.bmp", std::ios::binary) << TrueColor2x2();
  // This file really exists one level up, so an error for it shows that the name was refused and
  // not merely that nothing was there.
  std::ofstream(fs::path(dir).parent_path() / "escape.bmp", std::ios::binary) << TrueColor2x2();

  QImage img;
  int w = 0, h = 0;
  EXPECT_TRUE(LoadProgramBitmap(t.ed, "BOX.BMP", &img, &w, &h));
  EXPECT_EQ(img.size(), QSize(2, 2));
  EXPECT_TRUE(t.boxes->shown.empty());

  for (const char* name : {"missing.bmp", "../escape.bmp", "..\\escape.bmp", ""}) {
    t.boxes->shown.clear();
    EXPECT_FALSE(LoadProgramBitmap(t.ed, name, &img, &w, &h)) << name;
    EXPECT_TRUE(img.isNull());
    ASSERT_EQ(t.boxes->shown.size(), 1u) << name;
    EXPECT_EQ(t.boxes->shown[0].caption, "Error - 5020");
    t.boxes->shown.clear();
    ReadProgramBitmapSize(t.ed, name, &w, &h);
    EXPECT_EQ(t.boxes->shown.size(), 1u) << name;
  }
}

// Files written by ImageMagick in both header forms at every depth read
// with ImageMagick's own sizes and pixels.
TEST(BitmapFile, ReadsWhatImageMagickWrites) {
  ASSERT_TRUE(test::HaveImageMagick()) << "ImageMagick is missing (scripts/bootstrap.sh installs it)";
  const std::string dir = test::TempDir();
  // An odd-sized source with a gradient and a few shapes, so that rows need
  // padding and the palettes are really used.
  QImage src(37, 23, QImage::Format_RGB32);
  // Red and green stay below 256 (at most 252 and 242), while the product for blue is wrapped. A
  // width of 37 needs padding at each depth tested: 111 bytes become 112 at 24 bits, and 37 become
  // 40 at 8 bits.
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) src.setPixel(x, y, qRgb(x * 7, y * 11, (x * y) % 256));
  for (int i = 0; i < 8; ++i) src.setPixel(i * 4, i * 2, qRgb(255, 255, 0));
  const std::string srcPath = dir + "/src.png";
  ASSERT_TRUE(src.save(QString::fromStdString(srcPath)));

  struct Case {
    const char* form;
    const char* options;
    unsigned headerSize, bits;
  } cases[] = {
      {"BMP2", "-type bilevel", 12, 1},       {"BMP2", "-colors 16 -type palette", 12, 4},
      {"BMP2", "-colors 200 -type palette", 12, 8}, {"BMP2", "-type truecolor", 12, 24},
      {"BMP3", "-type bilevel", 40, 1},       {"BMP3", "-colors 5 -type palette", 40, 4},
      {"BMP3", "-colors 200 -type palette", 40, 8}, {"BMP3", "-type truecolor", 40, 24},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string what = std::string(c.form) + " " + c.options;
    const std::string out = dir + "/im" + std::to_string(n++) + ".bmp";
    ASSERT_TRUE(test::RunConvert(test::ShellQuote(srcPath) + " " + c.options + " -compress none " +
                                 test::ShellQuote(std::string(c.form) + ":" + out)))
        << what;
    std::ifstream in(out, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the byte reads below, which go up to offset 28.
    ASSERT_GT(bytes.size(), 30u) << what;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // Checks that ImageMagick wrote the form and depth the case asks for; otherwise a depth could
    // go untested unnoticed. The header size is at offset 14, the bit count at 14 + 10 in the core
    // form and at 14 + 14 in the info form.
    EXPECT_EQ(b[14] | (b[15] << 8), int(c.headerSize)) << what;
    EXPECT_EQ(c.headerSize == 12 ? b[24] : b[28], c.bits) << what;

    // Decoded from the written file, not taken from src, because reducing to a palette changes the
    // colours.
    const QImage expected = test::DecodeWithImageMagick(out);
    ASSERT_FALSE(expected.isNull()) << what;
    test::TestEditor t;
    QImage img;
    int w = 0, h = 0;
    ASSERT_TRUE(LoadBitmapFile(t.ed, out, &img, &w, &h)) << what;
    EXPECT_EQ(QSize(w, h), QSize(37, 23)) << what;
    EXPECT_EQ(Pixels(img), Pixels(expected)) << what;
  }
}

// Damaged copies of valid files: flipped bytes, truncations and edited size
// fields give an error box or a picture of the reported size, never a crash
// or a read outside the file (checked under AddressSanitizer).
TEST(BitmapFile, DamagedFilesNeverCrash) {
  // The last two seeds have full tables: 256 entries of 4 bytes with rows of 7 padded to 8, and 16
  // entries of 3 bytes with 9 half-bytes padded to 8.
  const std::string seeds[] = {
      TrueColor2x2(), FourBitFiveColors(), CoreOneBit(), EightBitShortTable(),
      FileOf(InfoHeader(7, 5, 8) + std::string(1024, '\x11') + std::string(8 * 5, '\x22')),
      FileOf(CoreHeader(9, 3, 4) + std::string(48, '\x33') + std::string(8 * 3, '\x44')),
  };
  // Offsets of the size fields: bfSize, header size, width, height, bits,
  // compression, biClrUsed.
  const int fields[] = {2, 14, 18, 22, 28, 30, 46};
  // Both header sizes and values next to the 16-bit and 32-bit sign and overflow limits, where
  // size arithmetic is most likely to go wrong.
  const std::uint32_t edges[] = {0,          1,          2,          3,          12,         13,         40,
                                 0x7FFF,     0x8000,     0xFFFF,     0x10000,    0x7FFFFFFF, 0x80000000, 0xFFFFFFFF,
                                 0xFFFFFFFE, 0x40000000, 0x3FFFFFFF, 0x00FFFFFF};
  // A fixed seed repeats the same damage on each run, so a failure can be reproduced.
  std::mt19937 rng(20240611);
  const std::string dir = test::TempDir();
  test::TestEditor t;
  for (int iter = 0; iter < 4000; ++iter) {
    std::string f = seeds[rng() % std::size(seeds)];
    const int edits = 1 + int(rng() % 3);
    for (int e = 0; e < edits; ++e) {
      switch (rng() % 4) {
        case 0:  // flip a byte
          // The value is 1 to 255, never 0, so the byte does change.
          f[rng() % f.size()] ^= char(1 + rng() % 255);
          break;
        case 1:  // truncate
          f.resize(rng() % (f.size() + 1));
          // A later edit takes a remainder by f.size(), which must not be 0.
          if (f.empty()) f = "B";
          break;
        case 2: {  // an edge value in a size field
          const int at = fields[rng() % std::size(fields)];
          const std::uint32_t v = rng() % 2 ? edges[rng() % std::size(edges)] : std::uint32_t(rng());
          // An earlier edit may have cut the file before this field, and replace throws when it
          // starts past the end.
          if (f.size() >= std::size_t(at) + 4) f.replace(at, 4, Le32(v));
          break;
        }
        case 3:  // grow
          f += std::string(rng() % 64, char(rng()));
          break;
      }
    }
    QImage img;
    int w = -1, h = -1;
    // Works on bytes in memory, so 5020 for a file not found is not among the errors accepted
    // below.
    const int err = DecodeBitmapBytes(f, &img, &w, &h);
    if (err == 0) {
      ASSERT_FALSE(img.isNull());
      ASSERT_EQ(img.size(), QSize(w, h));
    } else {
      ASSERT_TRUE(err == 5010 || err == 5030 || err == 5040 || err == 5050) << err;
      ASSERT_TRUE(img.isNull());
    }
    // Every 16th case also goes through a file and the message box.
    if (iter % 16 == 0) {
      const std::string path = dir + "/m.bmp";
      std::ofstream(path, std::ios::binary | std::ios::trunc) << f;
      t.boxes->shown.clear();
      QImage fromFile;
      const bool ok = LoadBitmapFile(t.ed, path, &fromFile, &w, &h);
      // Reading through a file must agree with decoding the bytes: the same outcome and picture,
      // or one box with the same number.
      ASSERT_EQ(ok, err == 0);
      ASSERT_EQ(t.boxes->shown.size(), ok ? 0u : 1u);
      if (ok) {
        ASSERT_EQ(fromFile, img);
      } else {
        ASSERT_EQ(t.boxes->shown[0].caption, "Error - " + std::to_string(err));
      }
    }
  }
}

}  // namespace
}  // namespace orv
