// Start values, the New reset, passwords, paper sizes and the style summary.
#include <gtest/gtest.h>

#include <cstring>

#include "diagram/definitions.h"
#include "objects/fonttable.h"

namespace orv {
namespace {

// Pins start values and byte layout of the definition records, so a field that moves fails even
// where access by name would still work. Word and Str read raw bytes at fixed offsets. HelvTen
// turns a one-face font table into a known start style, which the tests hand to
// StartDefaultDefinition, StartPageDefinition and ResetPageForNew and then look for in the result.
// The font table tests at the end build from the fonts installed on the machine, so they need
// DejaVu Sans there.
u16 Word(const void* base, std::size_t at) {
  const u8* b = static_cast<const u8*>(base);
  // Low byte first: bytes 0x0D, 0x02 give 13 + 512 = 525. Joining single bytes also works at odd
  // offsets such as 83, where a u16 pointer would be misaligned.
  return static_cast<u16>(b[at] | (b[at + 1] << 8));
}
// Reads up to the first zero byte, so a comparison says nothing about what follows the terminator
// in the field.
std::string Str(const void* base, std::size_t at) { return reinterpret_cast<const char*>(base) + at; }

// Two sizes are listed but one font is filled in: the start style takes entry 0, and a result of
// 12 would show that another entry was picked.
TextStyle HelvTen() {
  FontTable t;
  t.faceCount = 1;
  std::strcpy(t.faces[0].name, "Helv");
  t.faces[0].sizes[0] = 10;
  t.faces[0].sizes[1] = 12;
  // Starting from zeros settles the fields not set here, such as lfItalic and lfUnderline, which
  // DescribeTextStyle turns into words.
  LogFont lf = ZeroRecord<LogFont>();
  lf.lfHeight = 229;
  lf.lfWeight = 400;
  std::strcpy(lf.lfFaceName, "Helv");
  t.faces[0].fonts[0] = lf;
  return StartTextStyle(t);
}

TEST(Definitions, StartStyleTakesFirstFaceAndSize) {
  TextStyle s = HelvTen();
  EXPECT_EQ(FieldText(s.font.lfFaceName), "Helv");
  EXPECT_EQ(s.font.lfHeight, 229);
  EXPECT_EQ(s.pointSize, 10);
  // DescribeTextStyle words 320 as "Center Aligned" and the 370 below as "at center".
  EXPECT_EQ(s.hAlign, 320);
  EXPECT_EQ(s.vAlign, 370);
  EXPECT_EQ(s.lineCount, 1);
  EXPECT_EQ(s.show, 1);
  EXPECT_EQ(s.autoBreak, 1);
  EXPECT_EQ(s.delimiter[0], 0);
}

// With no face to copy, name and height stay zero, but the weight must still be 400, the value
// that is not reported as bold.
TEST(Definitions, EmptyFontTableGivesDefaultFont) {
  TextStyle s = StartTextStyle(FontTable{});
  EXPECT_EQ(s.font.lfFaceName[0], 0);
  EXPECT_EQ(s.font.lfHeight, 0);
  EXPECT_EQ(s.font.lfWeight, 400);
  EXPECT_EQ(s.pointSize, 0);
  // rfind with start position 0 can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(DescribeTextStyle(s).rfind("Font = Default, Size = Default", 0), 0u);
}

TEST(Definitions, DefaultDefinitionStartBytes) {
  TextStyle style = HelvTen();
  DefaultDefinition d = StartDefaultDefinition(style);
  const u8* b = RecordBytes(d);
  struct W {
    std::size_t at;
    u16 value;
  };
  // Offsets count bytes from the start of the record, which has no padding: words sit at odd
  // places. The words from 741 to 751 lie inside the text style that starts at 691, so 741 = 691 +
  // 50 is its point size of 10. That style ends at 755, and the one at 609 ends at 673, where the
  // next listed word begins.
  const W words[] = {{12, 525}, {14, 0},    {16, 0},    {18, 0},    {20, 5},    {22, 0},    {58, 0},
                     {60, 0},   {83, 5},    {85, 0},    {121, 0},   {123, 0},   {146, 40},  {148, 0},
                     {150, 0},  {383, 0},   {385, 0xFFFF}, {565, 0}, {673, 8},  {675, 2},   {677, 0},
                     {679, 0},  {681, 0},   {683, 0},   {685, 0},   {687, 0},   {689, 0},   {741, 10},
                     {743, 320}, {745, 370}, {747, 1},  {749, 1},   {751, 1},   {757, 1800}, {759, 1170},
                     {761, 1140}, {763, 1220}, {765, 1190}, {767, 1100}, {769, 0}, {771, 1120}};
  for (const W& w : words) EXPECT_EQ(Word(b, w.at), w.value) << "offset " << w.at;
  EXPECT_EQ(Str(b, 24), "None");
  EXPECT_EQ(Str(b, 45), "None");
  EXPECT_EQ(Str(b, 87), "None");
  EXPECT_EQ(Str(b, 108), "None");
  EXPECT_EQ(Str(b, 387), "");
  EXPECT_EQ(Str(b, 402), "Text");
  EXPECT_EQ(Str(b, 552), "");
  EXPECT_EQ(Str(b, 580), "text.bmp");
  EXPECT_EQ(b[753], 0);
  EXPECT_EQ(Str(b, 781), "");
  EXPECT_EQ(std::memcmp(b + 609, &style, 64), 0);  // default object's style
  EXPECT_EQ(std::memcmp(b + 691, &style, 64), 0);  // default text style
  // Every byte not listed is zero, e.g. the connection's handles and boxes.
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(b[i], 0) << i;
  for (std::size_t i = 152; i < 319; ++i) EXPECT_EQ(b[i], 0) << i;
}

TEST(Definitions, PageDefinitionStartBytes) {
  TextStyle style = HelvTen();
  PageDefinition p = StartPageDefinition(style);
  const u8* b = RecordBytes(p);
  // Six bytes take in the terminator after the five characters of the version.
  EXPECT_EQ(std::memcmp(b, "V1.00\0", 6), 0);
  EXPECT_EQ(b[6], 0);
  EXPECT_EQ(b[156], 0);
  // The three words from here are width 8, height 10 and one copy, the same paper as choice 0 in
  // tall layout.
  EXPECT_EQ(Word(b, 157), 8);
  EXPECT_EQ(Word(b, 159), 10);
  EXPECT_EQ(Word(b, 161), 1);
  for (std::size_t i = 163; i < 331; ++i) EXPECT_EQ(b[i], 0) << i;
  EXPECT_EQ(std::memcmp(b + 331, &style, 64), 0);
  // 395 = 331 + 64 is the first byte after the style. The word 0xFFFF here is the end mark of an
  // empty password, which is why HasPassword is false below.
  EXPECT_EQ(b[395], 0xFF);
  EXPECT_EQ(b[396], 0xFF);
  EXPECT_FALSE(HasPassword(p));
}

// Kept and reset fields are told apart by values that differ from the start: copies stay 3 rather
// than going back to 1, while the width returns from 16 to 8. Height is 10 before and after, so it
// cannot show which of the two happened.
TEST(Definitions, ResetPageForNewKeepsVersionCopiesRectAndPassword) {
  TextStyle style = HelvTen();
  PageDefinition p = StartPageDefinition(style);
  SetFieldText(p.text, "Title");
  p.layout = 1;
  p.width = 16;
  p.height = 10;
  p.copies = 3;
  p.textRect = {1, 2, 3, 4};
  EncodePassword(p, "ABC");
  // Moves the alignment off 320, so the last check proves that the style was replaced by the one
  // passed in.
  p.style.hAlign = 310;
  ResetPageForNew(p, style);
  EXPECT_EQ(FieldText(p.text), "");
  EXPECT_EQ(p.layout, 0);
  EXPECT_EQ(p.width, 8);
  EXPECT_EQ(p.height, 10);
  EXPECT_EQ(p.copies, 3);
  EXPECT_EQ(p.textRect, (Rect16{1, 2, 3, 4}));
  EXPECT_EQ(DecodePassword(p), "ABC");
  EXPECT_EQ(p.style.hAlign, 320);
}

TEST(Definitions, PasswordRules) {
  PageDefinition p = ZeroRecord<PageDefinition>();
  EncodePassword(p, "ABCDEFGHIJ");  // 10 typed, 9 kept
  EXPECT_EQ(DecodePassword(p), "ABCDEFGHI");
  EXPECT_EQ(p.password[0], 'A');
  EXPECT_EQ(p.password[8], 'I');
  // The end mark follows the last kept letter, here in word 9 after nine letters in words 0 to 8.
  // An empty password has it in word 0.
  EXPECT_EQ(p.password[9], 0xFFFF);
  EXPECT_TRUE(HasPassword(p));
  EncodePassword(p, "");
  EXPECT_EQ(p.password[0], 0xFFFF);
  EXPECT_FALSE(HasPassword(p));
  EXPECT_EQ(DecodePassword(p), "");
  // A file without a terminator decodes at most 10 words.
  for (int i = 0; i < 11; ++i) p.password[i] = 'X';
  // All eleven words hold X, so the length of ten comes from the decoder's own limit and not from
  // an end mark.
  EXPECT_EQ(DecodePassword(p), "XXXXXXXXXX");
}

// Removing or shortening a password leaves nothing of the old one in the
// page (and so in the file).
TEST(Definitions, APasswordLeavesNothingOfTheOneBefore) {
  PageDefinition p = ZeroRecord<PageDefinition>();
  EncodePassword(p, "ABCDEFGHI");
  EncodePassword(p, "");
  // The ten words not listed are zero, so the comparison also demands zeros behind the end mark.
  const u16 none[11] = {0xFFFF};
  EXPECT_EQ(std::memcmp(p.password, none, sizeof none), 0);
  EncodePassword(p, "ABCDEFGHI");
  EncodePassword(p, "XY");
  const u16 xy[11] = {'X', 'Y', 0xFFFF};
  EXPECT_EQ(std::memcmp(p.password, xy, sizeof xy), 0);
}

// Layout 1 swaps the sides of the same choice, and PaperChoiceOf must lead back to the index:
// choice 2 gives 10 x 16 or 16 x 10, and both read as 2.
TEST(Definitions, PaperChoices) {
  struct Case {
    int index, layout;
    i16 w, h;
  };
  const Case cases[] = {{0, 0, 8, 10}, {0, 1, 10, 8}, {1, 0, 8, 13}, {1, 1, 13, 8}, {2, 0, 10, 16},
                        {2, 1, 16, 10}, {3, 0, 7, 11},  {3, 1, 11, 7},  {4, 0, 11, 16}, {4, 1, 16, 11}};
  for (const Case& c : cases) {
    PageDefinition p = ZeroRecord<PageDefinition>();
    p.layout = static_cast<u8>(c.layout);
    ApplyPaperChoice(p, c.index, c.layout);
    EXPECT_EQ(p.width, c.w);
    EXPECT_EQ(p.height, c.h);
    EXPECT_EQ(PaperChoiceOf(p), c.index);
  }
  PageDefinition p = ZeroRecord<PageDefinition>();
  p.width = 7;
  p.height = 9;
  // Index -1 stands for no choice and leaves the size alone. 7 x 9 is no listed paper, so reading
  // it back gives -1 too.
  ApplyPaperChoice(p, -1, 0);
  EXPECT_EQ(p.width, 7);
  EXPECT_EQ(PaperChoiceOf(p), -1);

  // The entry matches the size in either orientation, whatever the layout
  // byte says: a 10 x 8 page with layout 0 (Tall) is Letter.
  const struct {
    u8 layout;
    i16 w, h;
    int index;
  } either[] = {{0, 10, 8, 0}, {1, 8, 10, 0}, {0, 13, 8, 1}, {1, 10, 16, 2}, {7, 16, 10, 2}, {0, 8, 8, -1}};
  // Layout 7 shows that even an odd byte value has no say, and 8 x 8 that both sides must fit the
  // same entry.
  for (const auto& c : either) {
    p.layout = c.layout;
    p.width = c.w;
    p.height = c.h;
    EXPECT_EQ(PaperChoiceOf(p), c.index) << c.w << " x " << c.h << " layout " << int(c.layout);
  }
}

TEST(Definitions, DescribeTextStyle) {
  TextStyle s = HelvTen();
  // A numeric size is followed by two spaces, the word Default by one; the comparison is exact, so
  // this spacing counts.
  EXPECT_EQ(DescribeTextStyle(s),
            "Font = Helv, Size = 10  ,Center Aligned at center ,Auto Line Break ,Line=1");
  // Turns on the optional parts. Clearing autoBreak replaces "Auto Line Break" with the delimiter
  // text, and clearing show adds the last part.
  s.font.lfWeight = 700;
  s.font.lfItalic = 1;
  s.font.lfUnderline = 1;
  s.hAlign = 310;
  s.vAlign = 360;
  s.autoBreak = 0;
  s.delimiter[0] = ';';
  s.lineCount = 3;
  s.show = 0;
  EXPECT_EQ(DescribeTextStyle(s),
            "Font = Helv, Size = 10  ,Bold ,Italic ,Underline ,Left aligned on top ,Delimited by ; ,Line=3 "
            ",Non-Display");
  // Size 0 hides the face as well: lfFaceName still holds Helv, yet the text says "Font =
  // Default".
  s.pointSize = 0;  // whatever the face holds
  s.hAlign = 0;     // reads as Right
  s.vAlign = 0;     // reads as Bottom
  // With autoBreak still 0 the delimiter part stays, with nothing between its two spaces.
  s.delimiter[0] = 0;
  s.font.lfWeight = 400;
  s.font.lfItalic = s.font.lfUnderline = 0;
  s.show = 1;
  EXPECT_EQ(DescribeTextStyle(s),
            "Font = Default, Size = Default ,Right Aligned on bottom ,Delimited by  ,Line=3");
}

TEST(FontTableBuild, SystemFacesWithScalableSizes) {
  FontTable t;
  BuildFontTable(t);
  // Stops here on an empty table, since the loop below would then check nothing.
  ASSERT_GT(t.faceCount, 0) << "fonts-dejavu-core must be installed";
  EXPECT_LE(t.faceCount, FontTable::kMaxFaces);
  bool dejavu = false;
  for (int i = 0; i < t.faceCount; ++i) {
    const auto& f = t.faces[i];
    EXPECT_LT(std::strlen(f.name), 20u);
    // Compares with the faces before it, which covers all pairs and so rules out duplicates.
    for (int j = 0; j < i; ++j) EXPECT_STRNE(t.faces[j].name, f.name);
    if (std::string(f.name) == "DejaVu Sans") {
      dejavu = true;
      // Eleven sizes and a 0 that ends the list.
      const i16 expect[] = {6, 8, 10, 12, 14, 18, 20, 24, 30, 36, 48, 0};
      for (int k = 0; k < 12; ++k) EXPECT_EQ(f.sizes[k], expect[k]);
      // lfHeight = 20 x size + internal leading - 10, the leading being the
      // same for every size of the face.
      int leading = f.fonts[0].lfHeight - (20 * 6 - 10);
      EXPECT_GT(leading, 0);
      // Stops before the twelfth entry, the end mark. With a leading of 39, for example, size 10
      // would give 200 + 39 - 10 = 229.
      for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(f.fonts[k].lfHeight, 20 * f.sizes[k] + leading - 10);
        EXPECT_EQ(f.fonts[k].lfWidth, 0);
        EXPECT_EQ(FieldText(f.fonts[k].lfFaceName), "DejaVu Sans");
      }
    }
  }
  // The detailed checks run only for this face, so without this line they could be skipped
  // unnoticed.
  EXPECT_TRUE(dejavu);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Faces are offered by their plain names, the desktop's sans-serif face
// first, so new texts start in a plain face.
TEST(FontTableBuild, PlainNamesWithTheSansSerifFaceFirst) {
  FontTable t;
  BuildFontTable(t);
  ASSERT_GT(t.faceCount, 0);
  EXPECT_STREQ(t.faces[0].name, "DejaVu Sans");
  for (int i = 0; i < t.faceCount; ++i) EXPECT_EQ(std::strchr(t.faces[i].name, '['), nullptr) << t.faces[i].name;
  TextStyle s = StartTextStyle(t);
  EXPECT_EQ(FieldText(s.font.lfFaceName), "DejaVu Sans");
  // The start style takes the first size of the face, and the list begins at 6.
  EXPECT_EQ(s.pointSize, 6);
}

}  // namespace
}  // namespace orv
