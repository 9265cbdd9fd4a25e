// The FONT dialog: faces and sizes from the font table, the style boxes,
// placement, line breaking, OK's checks, Cancel, and its forms.
#include <gtest/gtest.h>

#include <cstring>

#include "canvas/fontedit.h"
#include "diagram/definitions.h"
#include "dialogs/fontdlg.h"
#include "dialogs/pagedlg.h"
#include "editor/commandids.h"
#include "platform/dialog.h"
#include "shell/commands.h"
#include "shell/filecmds.h"
#include "support/testing.h"

namespace orv::test {
namespace {

using namespace font_dialog;

// A small font table: "Beta" before "Alpha" in the table, so that the
// sorted face list and the table order differ.
LogFont TableFont(const char* face, int size) {
  // Starts from zero bytes, so that the rest of the face name and the unset fields are known. The
  // tests compare whole fonts with memcmp.
  LogFont lf = ZeroRecord<LogFont>();
  // Gives each size a height of its own that cannot be mistaken for the size: 6 becomes 127, 24
  // becomes 487. A test can thus tell that the dialog took the table's font and did not compute
  // one.
  lf.lfHeight = static_cast<i16>(20 * size + 7);
  lf.lfWeight = 400;
  lf.lfPitchAndFamily = 0x22;
  SetFieldText(lf.lfFaceName, face);
  return lf;
}

// Appends a face and keeps the sizes in the order given. sizes[k] and fonts[k] belong together, so
// both must be filled with the same index.
void AddFace(FontTable& t, const char* name, std::initializer_list<int> sizes) {
  FontTable::Face& f = t.faces[t.faceCount++];
  SetFieldText(f.name, name);
  int k = 0;
  for (int s : sizes) {
    f.sizes[k] = static_cast<i16>(s);
    f.fonts[k] = TableFont(name, s);
    ++k;
  }
}

class FontDialogTest : public ::testing::Test {
 protected:
  // The table has to be filled before StartTextStyle reads it. The document is marked as saved
  // last, so that Unsaved() later tells only what the test itself changed.
  FontDialogTest() {
    // Replaces the editor's own table with an empty one, so that AddFace counts from zero and Beta
    // becomes the first face.
    t.ed.res.fonts = FontTable{};
    AddFace(t.ed.res.fonts, "Beta", {36, 6, 12});
    AddFace(t.ed.res.fonts, "Alpha", {8, 10, 24});
    style = StartTextStyle(t.ed.res.fonts);  // Beta 36
    t.ed.doc.history.MarkSaved();
  }
  void Script(std::function<void(DialogSession&)> script) { t.ed.dialogs->Script("FONT", std::move(script)); }
  // Builds the font directly and does not look it up, so a test can ask for a face or a size that
  // the table lacks, such as "Gamma" or Alpha 11. The other fields come from the fixture's current
  // style.
  TextStyle Styled(const char* face, int size) {
    TextStyle s = style;
    s.font = TableFont(face, size);
    s.pointSize = static_cast<i16>(size);
    return s;
  }
  TestEditor t;
  TextStyle style;
};

TEST_F(FontDialogTest, OpensOnTheStyleWithFacesAndSizesSorted) {
  style = Styled("Alpha", 10);
  style.font.lfItalic = 1;
  style.font.lfWeight = 700;
  // The placement fields hold the id of the chosen button itself, so the same constants serve for
  // the style and for the checks on the dialog.
  style.hAlign = kIdRight;
  style.vAlign = kIdTop;
  style.autoBreak = 1;
  style.lineCount = 3;
  Script([&](DialogSession& s) {
    EXPECT_EQ(s.proc().Caption(), "Object Font Definition");
    EXPECT_EQ(s.Items(kIdFaces), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(s.proc().ListSel(kIdFaces), 0);
    // Sizes are padded to two characters. Sorted as text, " 8" then comes before "10"; without the
    // space it would come after "24".
    EXPECT_EQ(s.Items(kIdSizes), (std::vector<std::string>{" 8", "10", "24"}));
    EXPECT_EQ(s.proc().ListSel(kIdSizes), 1);
    EXPECT_TRUE(s.Checked(kIdItalic));
    EXPECT_TRUE(s.Checked(kIdBold));
    EXPECT_FALSE(s.Checked(kIdUnderline));
    EXPECT_TRUE(s.Checked(kIdRight));
    EXPECT_FALSE(s.Checked(kIdCenter));
    EXPECT_TRUE(s.Checked(kIdTop));
    EXPECT_TRUE(s.Checked(kIdAutoBreak));
    EXPECT_EQ(s.Text(kIdLines), "3");
    // The two fields exclude each other: automatic breaking uses the number of lines, and breaking
    // by hand uses the delimiter.
    EXPECT_TRUE(s.Enabled(kIdLines));
    EXPECT_FALSE(s.Enabled(kIdDelimiter));
    s.Click(1);
  });
  TextStyle edited = style;
  EXPECT_EQ(EditTextStyle(t.ed, edited, kFontObject), 1);
  EXPECT_EQ(std::memcmp(&edited, &style, sizeof style), 0);  // OK without changes keeps every byte
  // OK marks the document as changed even when the style is the same byte for byte.
  EXPECT_TRUE(t.ed.doc.Unsaved());
}

TEST_F(FontDialogTest, EachFormHasItsCaption) {
  const std::pair<int, const char*> forms[] = {
      {kFontObject, "Object Font Definition"},   {kFontConnection, "Connector Font Definition"},
      {kFontTitle, "Title Font Definition"},     {kFontDefault, "Default Font Definition"},
      {kFontGroup, "Group Font Definition"},
  };
  for (const auto& [kind, caption] : forms) {
    std::string seen;
    // Presses no button, as only the caption is of interest; the result of EditTextStyle is
    // ignored for the same reason.
    Script([&](DialogSession& s) { seen = s.proc().Caption(); });
    EditTextStyle(t.ed, style, kind);
    EXPECT_EQ(seen, caption) << kind;
  }
  // Any other form shows nothing.
  EXPECT_EQ(EditTextStyle(t.ed, style, 5), 0);
  // No script is queued for form 5, so a dialog opened for it would have been recorded here.
  EXPECT_TRUE(t.ed.dialogs->unscripted.empty());
}

TEST_F(FontDialogTest, AFaceNotInTheTableIsTheDefaultFont) {
  style = Styled("Gamma", 12);
  style.font.lfItalic = 1;
  Script([&](DialogSession& s) {
    // Without a matching face nothing is selected, the size list is empty and the style boxes are
    // disabled. OK is still accepted in this state, unlike a known face without a size.
    EXPECT_EQ(s.proc().ListSel(kIdFaces), -1);
    EXPECT_EQ(s.proc().ListCount(kIdSizes), 0);
    EXPECT_FALSE(s.Enabled(kIdBold));
    EXPECT_FALSE(s.Enabled(kIdItalic));
    EXPECT_FALSE(s.Enabled(kIdUnderline));
    s.Click(1);
  });
  ASSERT_EQ(EditTextStyle(t.ed, style, kFontObject), 1);
  // OK replaces the unknown font as a whole: face, height and size are cleared, and the italic set
  // above is lost with them.
  EXPECT_EQ(FieldText(style.font.lfFaceName), "");
  EXPECT_EQ(style.font.lfHeight, 0);
  EXPECT_EQ(style.pointSize, 0);
  EXPECT_EQ(style.font.lfItalic, 0);
  EXPECT_EQ(style.font.lfWeight, 400);
  // 30 is the exact length of the expected beginning; the rest of the description is not checked
  // here.
  EXPECT_EQ(DescribeTextStyle(style).substr(0, 30), "Font = Default, Size = Default");
}

TEST_F(FontDialogTest, ChoosingAFaceSelectsItsFirstSortedSizeAndOkTakesTheTableFont) {
  style = Styled("Alpha", 24);
  Script([&](DialogSession& s) {
    // Row 1 of the sorted list is Beta, although Beta is entry 0 of the table. Using the row as a
    // table index would give Alpha.
    s.Select(kIdFaces, 1);  // Beta: 36, 6, 12 in the table
    EXPECT_EQ(s.Items(kIdSizes), (std::vector<std::string>{" 6", "12", "36"}));
    EXPECT_EQ(s.proc().ListSel(kIdSizes), 0);
    EXPECT_TRUE(s.Enabled(kIdBold));
    s.Click(kIdUnderline);
    s.Click(1);
  });
  ASSERT_EQ(EditTextStyle(t.ed, style, kFontObject), 1);
  // The expected font is the table's entry for size 6, with height 127, plus the one style bit
  // clicked. The old height of 487 from Alpha 24 must not survive.
  LogFont expected = TableFont("Beta", 6);
  expected.lfUnderline = 1;
  EXPECT_EQ(std::memcmp(&style.font, &expected, sizeof expected), 0);
  EXPECT_EQ(style.pointSize, 6);
}

TEST_F(FontDialogTest, ASizeTheFaceDoesNotOfferMustBeChosenBeforeOk) {
  style = Styled("Alpha", 11);
  Script([&](DialogSession& s) {
    EXPECT_EQ(s.proc().ListSel(kIdFaces), 0);
    // Alpha offers 8, 10 and 24. For 11 the dialog selects no neighbouring size but leaves the
    // choice to the user.
    EXPECT_EQ(s.proc().ListSel(kIdSizes), -1);
    s.Click(1);
    EXPECT_FALSE(s.Ended());
    s.Select(kIdSizes, 2);
    s.Click(1);
    EXPECT_TRUE(s.Ended());
  });
  ASSERT_EQ(EditTextStyle(t.ed, style, kFontObject), 1);
  // One box for two clicks on OK: the second passed once a size was selected.
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].caption, "Error - 5130");
  EXPECT_EQ(t.boxes->shown[0].text, "No Size Selected");
  EXPECT_EQ(style.pointSize, 24);
  EXPECT_EQ(style.font.lfHeight, TableFont("Alpha", 24).lfHeight);
}

TEST_F(FontDialogTest, SwitchingLineBreakingOffAndOnResetsTheLinesAndEmptiesTheDelimiter) {
  style.autoBreak = 0;
  // A count stored while breaking is off is neither shown nor restored: the field reads 0, and
  // switching on gives 1 and not 4.
  style.lineCount = 4;
  SetFieldText(style.delimiter, ";");
  Script([&](DialogSession& s) {
    EXPECT_FALSE(s.Checked(kIdAutoBreak));
    EXPECT_EQ(s.Text(kIdLines), "0");  // off: no line count
    EXPECT_FALSE(s.Enabled(kIdLines));
    EXPECT_EQ(s.Text(kIdDelimiter), ";");
    s.Click(kIdAutoBreak);  // on
    EXPECT_TRUE(s.Checked(kIdAutoBreak));
    EXPECT_EQ(s.Text(kIdLines), "1");
    EXPECT_EQ(s.Text(kIdDelimiter), "");
    EXPECT_FALSE(s.Enabled(kIdDelimiter));
    s.Click(kIdAutoBreak);  // off
    EXPECT_FALSE(s.Checked(kIdAutoBreak));
    EXPECT_EQ(s.Text(kIdLines), "0");
    EXPECT_TRUE(s.Enabled(kIdDelimiter));
    // This delimiter is lost by the next click, since switching automatic breaking on empties the
    // field.
    s.Type(kIdDelimiter, "/");
    s.Click(kIdAutoBreak);  // on again
    EXPECT_EQ(s.Text(kIdLines), "1");
    EXPECT_EQ(s.Text(kIdDelimiter), "");
    s.Click(1);
  });
  ASSERT_EQ(EditTextStyle(t.ed, style, kFontObject), 1);
  EXPECT_EQ(style.autoBreak, 1);
  EXPECT_EQ(style.lineCount, 1);
  EXPECT_EQ(style.delimiter[0], '\0');
}

TEST_F(FontDialogTest, DelimitedTextTakesItsDelimiterAndLineCount) {
  style.autoBreak = 1;
  Script([&](DialogSession& s) {
    s.Click(kIdAutoBreak);  // off
    s.Type(kIdDelimiter, "|");
    s.Click(1);
  });
  ASSERT_EQ(EditTextStyle(t.ed, style, kFontObject), 1);
  EXPECT_EQ(style.autoBreak, 0);
  EXPECT_EQ(FieldText(style.delimiter), "|");
  // Switching off set the line count to 0, and OK stores that together with the delimiter.
  EXPECT_EQ(style.lineCount, 0);
}

TEST_F(FontDialogTest, TheNumberOfLinesIsCheckedBeforeOk) {
  struct Case {
    const char* typed;
    const char* caption;
    const char* text;
  } cases[] = {
      {"x", "Error - 8000", "Invalid Format - Numeric expected"},
      // Breaking lines automatically needs at least one line.
      {"0", "Error", "Value out of range ( 1 to 9 expected )"},
      {"", "Error", "Value out of range ( 1 to 9 expected )"},
  };
  for (const Case& c : cases) {
    t.boxes->shown.clear();
    TextStyle s0 = style;
    s0.autoBreak = 1;
    s0.lineCount = 2;
    // Taken after the fields are set, so that the memcmp below shows whether a refused OK wrote
    // anything into the style.
    const TextStyle before = s0;
    Script([&](DialogSession& s) {
      s.Type(kIdLines, c.typed);
      s.Click(1);
      EXPECT_FALSE(s.Ended()) << c.typed;
      // The refused field gets the focus back, ready for the correction.
      EXPECT_EQ(s.proc().FocusId(), kIdLines) << c.typed;
      // The refusal leaves the dialog open, so Cancel has to end it.
      s.Click(2);
    });
    EXPECT_EQ(EditTextStyle(t.ed, s0, kFontObject), 0);
    ASSERT_EQ(t.boxes->shown.size(), 1u) << c.typed;
    EXPECT_EQ(t.boxes->shown[0].caption, c.caption);
    EXPECT_EQ(t.boxes->shown[0].text, c.text);
    EXPECT_EQ(std::memcmp(&s0, &before, sizeof before), 0) << c.typed;
  }
}

TEST_F(FontDialogTest, CancelLeavesTheStyleAsItWas) {
  style = Styled("Alpha", 8);
  const TextStyle before = style;
  Script([&](DialogSession& s) {
    // Touches the font, the style boxes, both placements, the show box and line breaking, so that
    // a value written before OK would show up in the comparison.
    s.Select(kIdFaces, 1);
    s.Click(kIdBold);
    s.Click(kIdItalic);
    s.Click(kIdLeft);
    s.Click(kIdBottom);
    s.Click(kIdShow);
    s.Click(kIdAutoBreak);
    s.Click(2);
  });
  EXPECT_EQ(EditTextStyle(t.ed, style, kFontObject), 0);
  EXPECT_EQ(std::memcmp(&style, &before, sizeof before), 0);
  // Cancel leaves the document saved, whereas OK marks it as changed even without an edit.
  EXPECT_FALSE(t.ed.doc.Unsaved());
}

TEST_F(FontDialogTest, StyleBoxesPlacementAndShowAreStored) {
  style = Styled("Alpha", 8);
  Script([&](DialogSession& s) {
    s.Click(kIdBold);
    s.Click(kIdItalic);
    s.Click(kIdUnderline);
    s.Click(kIdItalic);  // and off again
    // The placement buttons form a group: choosing left clears centre without a click on it.
    s.Click(kIdLeft);
    s.Click(kIdBottom);
    EXPECT_TRUE(s.Checked(kIdLeft));
    EXPECT_FALSE(s.Checked(kIdCenter));
    s.Click(kIdShow);
    EXPECT_FALSE(s.Checked(kIdShow));
    s.Click(1);
  });
  ASSERT_EQ(EditTextStyle(t.ed, style, kFontObject), 1);
  // Bold has no flag of its own. It is stored as the weight, 700 when checked and 400 otherwise.
  EXPECT_EQ(style.font.lfWeight, 700);
  EXPECT_EQ(style.font.lfItalic, 0);
  EXPECT_EQ(style.font.lfUnderline, 1);
  EXPECT_EQ(style.hAlign, kIdLeft);
  EXPECT_EQ(style.vAlign, kIdBottom);
  EXPECT_EQ(style.show, 0);
}

TEST_F(FontDialogTest, DoubleClickingAFaceOrASizeActsAsOk) {
  for (int list : {kIdFaces, kIdSizes}) {
    TextStyle s0 = Styled("Alpha", 8);
    Script([&](DialogSession& s) {
      // Row 1 of the faces is Beta, which brings its first sorted size, 6. Row 2 of the sizes is
      // 24, with the face still Alpha.
      s.DoubleClick(list, list == kIdFaces ? 1 : 2);
      EXPECT_TRUE(s.Ended());
    });
    ASSERT_EQ(EditTextStyle(t.ed, s0, kFontObject), 1) << list;
    EXPECT_EQ(FieldText(s0.font.lfFaceName), list == kIdFaces ? "Beta" : "Alpha");
    EXPECT_EQ(s0.pointSize, list == kIdFaces ? 6 : 24);
  }
}

TEST_F(FontDialogTest, FontDefaultEditsTheDefaultTextStyle) {
  t.ed.doc.DefaultDef.style = Styled("Alpha", 8);
  Script([&](DialogSession& s) {
    EXPECT_EQ(s.proc().Caption(), "Default Font Definition");
    s.Select(kIdSizes, 1);
    // This id is the left button's, as the check of hAlign at the end shows.
    s.Click(kIdCenter - 10);
    s.Click(1);
  });
  // Goes through the menu command instead of calling EditTextStyle, so the link from the command
  // to the default style is tested too.
  Command(t.ed, kCmdFontDefault);
  EXPECT_EQ(t.ed.doc.DefaultDef.style.pointSize, 10);
  EXPECT_EQ(t.ed.doc.DefaultDef.style.hAlign, kIdLeft);
}

TEST_F(FontDialogTest, PageDialogFontButtonEditsThePageTextStyle) {
  t.ed.doc.PageDef.style = Styled("Alpha", 8);
  t.ed.dialogs->Script("PAGE", [&](DialogSession& s) {
    // The script for the inner dialog must be queued before the click on the font button, because
    // that click runs the whole FONT dialog before it returns.
    Script([&](DialogSession& f) {
      EXPECT_EQ(f.proc().Caption(), "Title Font Definition");
      f.Select(kIdSizes, 2);
      f.Click(1);
    });
    s.Click(page_dialog::kIdFont);
    // The dialog shows the style chosen; the page takes it at OK.
    EXPECT_NE(s.Text(page_dialog::kIdStyle).find("Size = 24"), std::string::npos);
    // The inner OK changes only the copy held by the page dialog; the document still has size 8 at
    // this point.
    EXPECT_EQ(t.ed.doc.PageDef.style.pointSize, 8);
    s.Click(1);
  });
  CommandPage(t.ed, kPageFormSetup);
  EXPECT_EQ(t.ed.doc.PageDef.style.pointSize, 24);

  // Cancel of the page dialog puts the old style back.
  t.ed.dialogs->Script("PAGE", [&](DialogSession& s) {
    // Row 0 is size 8. The font dialog is closed with OK, so it is the page dialog's Cancel alone
    // that must discard the choice and keep 24.
    Script([&](DialogSession& f) {
      f.Select(kIdSizes, 0);
      f.Click(1);
    });
    s.Click(page_dialog::kIdFont);
    s.Click(2);
  });
  CommandPage(t.ed, kPageFormSetup);
  EXPECT_EQ(t.ed.doc.PageDef.style.pointSize, 24);
}

}  // namespace
}  // namespace orv::test
