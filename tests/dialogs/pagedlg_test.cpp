// The PAGE dialog in its New and Setup forms.
#include <gtest/gtest.h>

#include <cstring>

#include "diagram/definitions.h"
#include "dialogs/pagedlg.h"
#include "platform/dialog.h"
#include "shell/filecmds.h"
#include "support/diagramfixture.h"
#include "support/testing.h"

namespace orv::test {
namespace {

// These tests run the page dialog without a user. Each one queues a script that stands in for the
// user, then issues the command that opens the dialog, and finally checks the page definition and
// the document. The script has to be queued before the command, because the command runs it while
// the dialog is up. Clicking 1 accepts the dialog and clicking 2 cancels it, and where a test
// checks the command's result, it is that same number.
class PageDialogTest : public ::testing::Test {
 protected:
  // Starting from a saved state means a later Unsaved() check does not pick up changes left over
  // from building the editor.
  PageDialogTest() { t.ed.doc.history.MarkSaved(); }
  void Script(std::function<void(DialogSession&)> script) { t.ed.dialogs->Script("PAGE", std::move(script)); }
  // This is a reference to the live definition, so a script can watch it change while the dialog
  // is open. A test that needs the earlier values must take a copy.
  PageDefinition& Page() { return t.ed.doc.PageDef; }
  Handle AddObject() { return test::AddObject(t.ed, {}); }
  TestEditor t;
};

TEST_F(PageDialogTest, SetupFormDisablesLayoutAndPaperAndKeepsTheSize) {
  Page().width = 10;
  Page().height = 16;
  Page().layout = 0;
  Script([&](DialogSession& s) {
    EXPECT_FALSE(s.Enabled(page_dialog::kIdTall));
    EXPECT_FALSE(s.Enabled(page_dialog::kIdWide));
    EXPECT_FALSE(s.Enabled(page_dialog::kIdPaper));
    EXPECT_TRUE(s.Checked(page_dialog::kIdTall));
    // The page is smaller than its sheet: 10 by 16 whole inches selects the 11x17 entry.
    EXPECT_EQ(s.proc().ListSel(page_dialog::kIdPaper), 2);  // 11x17
    EXPECT_EQ(s.proc().Caption(), "Page Definition");
    EXPECT_EQ(s.Items(page_dialog::kIdPaper), (std::vector<std::string>{"Letter 8.5x11", "Legal 8.5x14", "11x17",
                                                                         "A4 210x297", "A3 297x420"}));
    s.Type(page_dialog::kIdText, "A page text");
    s.Click(1);
  });
  Handle h = AddObject();
  EXPECT_EQ(AsStep(t.ed, [&] { return CommandPage(t.ed, kPageFormSetup); }), 1);
  EXPECT_EQ(Page().width, 10);
  EXPECT_EQ(Page().height, 16);
  EXPECT_EQ(FieldText(Page().text), "A page text");
  EXPECT_TRUE(t.ed.doc.Unsaved());
  EXPECT_NE(t.ed.doc.store.Object(h), nullptr);  // Setup keeps the diagram
}

TEST_F(PageDialogTest, APageMatchingNoPaperKeepsItsSizeInSetup) {
  Page().width = 9;
  Page().height = 12;
  Script([&](DialogSession& s) {
    // -1 means no entry is selected, as 9 by 12 fits none of the five papers. Accepting must then
    // leave the size alone instead of taking one from the list.
    EXPECT_EQ(s.proc().ListSel(page_dialog::kIdPaper), -1);
    s.Click(1);
  });
  AsStep(t.ed, [&] { return CommandPage(t.ed, kPageFormSetup); });
  EXPECT_EQ(Page().width, 9);
  EXPECT_EQ(Page().height, 12);
}

TEST_F(PageDialogTest, WideLegalInTheNewFormIsThirteenByEight) {
  Script([&](DialogSession& s) {
    EXPECT_TRUE(s.Enabled(page_dialog::kIdTall));
    EXPECT_TRUE(s.Enabled(page_dialog::kIdPaper));
    s.Click(page_dialog::kIdWide);
    EXPECT_TRUE(s.Checked(page_dialog::kIdWide));
    EXPECT_FALSE(s.Checked(page_dialog::kIdTall));
    s.Select(page_dialog::kIdPaper, 1);
    s.Click(1);
  });
  EXPECT_EQ(AsStep(t.ed, [&] { return CommandPage(t.ed, kPageFormNew); }), 1);
  // Tall legal is 8 by 13, so the wide layout chosen before the paper swaps the sides.
  EXPECT_EQ(Page().width, 13);
  EXPECT_EQ(Page().height, 8);
  EXPECT_EQ(Page().layout, 1);
}

// A4 and A3 as the whole-inch pages that fit those sheets, in either
// orientation; the Setup form shows the entry of such a page.
TEST_F(PageDialogTest, A4AndA3InEitherOrientation) {
  struct Case {
    int paper, layoutButton;
    i16 width, height;
  } cases[] = {
      {3, page_dialog::kIdTall, 7, 11},
      {3, page_dialog::kIdWide, 11, 7},
      {4, page_dialog::kIdTall, 11, 16},
      {4, page_dialog::kIdWide, 16, 11},
  };
  // All cases share one editor, so each pass sets both layout and paper and does not depend on
  // what the previous pass left.
  for (const Case& c : cases) {
    Script([&](DialogSession& s) {
      s.Click(c.layoutButton);
      s.Select(page_dialog::kIdPaper, c.paper);
      s.Click(1);
    });
    ASSERT_EQ(CommandPage(t.ed, kPageFormNew), 1);
    EXPECT_EQ(Page().width, c.width);
    EXPECT_EQ(Page().height, c.height);
    // -2 is neither a list index nor the -1 of an empty selection, so a script that never ran
    // cannot pass the check.
    int shown = -2;
    Script([&](DialogSession& s) {
      shown = s.proc().ListSel(page_dialog::kIdPaper);
      s.Click(1);
    });
    ASSERT_EQ(CommandPage(t.ed, kPageFormSetup), 1);
    EXPECT_EQ(shown, c.paper);
    EXPECT_EQ(Page().width, c.width);
    EXPECT_EQ(Page().height, c.height);
  }
}

TEST_F(PageDialogTest, TallAfterWideGoesBackToTallLetter) {
  Script([&](DialogSession& s) {
    s.Click(page_dialog::kIdWide);
    s.Click(page_dialog::kIdTall);
    // The size is checked inside the script because clicks change the page at once, while the
    // cancel below would put the old values back.
    EXPECT_EQ(Page().width, 8);
    EXPECT_EQ(Page().height, 10);
    EXPECT_EQ(Page().layout, 0);
    s.Click(2);
  });
  AsStep(t.ed, [&] { return CommandPage(t.ed, kPageFormNew); });
}

TEST_F(PageDialogTest, CancelPutsTheWholePageDefinitionBack) {
  SetFieldText(Page().text, "kept");
  EncodePassword(Page(), "SECRET");
  Page().style.pointSize = 14;
  Page().width = 9;
  Page().height = 9;
  // A copy by value, since the dialog edits the live definition. The byte comparison at the end
  // then also covers the encoded password and the style.
  const PageDefinition before = Page();
  Script([&](DialogSession& s) {
    s.Type(page_dialog::kIdText, "changed");
    s.Click(page_dialog::kIdWide);
    s.Select(page_dialog::kIdPaper, 2);
    s.Type(page_dialog::kIdPassword, "other");
    s.Click(2);
  });
  EXPECT_EQ(AsStep(t.ed, [&] { return CommandPage(t.ed, kPageFormNew); }), 2);
  EXPECT_EQ(std::memcmp(&Page(), &before, sizeof before), 0);
}

TEST_F(PageDialogTest, OkInSetupResetsTheScrollPosition) {
  t.ed.view.nScrollX = 30;
  t.ed.view.nScrollY = 50;
  // Nothing is edited here, so accepting alone is enough to reset the scroll position.
  Script([&](DialogSession& s) { s.Click(1); });
  AsStep(t.ed, [&] { return CommandPage(t.ed, kPageFormSetup); });
  EXPECT_EQ(t.ed.view.nScrollX, 0);
  EXPECT_EQ(t.ed.view.nScrollY, 0);
}

TEST_F(PageDialogTest, NewStartsAnEmptyUntitledModifiedDiagram) {
  AddObject();
  t.ed.doc.bNamed = 1;
  t.ed.doc.szFileName = "/tmp/old.ov1";
  SetFieldText(Page().text, "old text");
  Script([&](DialogSession& s) {
    EXPECT_EQ(s.Text(page_dialog::kIdText), "");  // New resets the page first
    s.Click(1);
  });
  EXPECT_EQ(CommandNew(t.ed), 1);
  EXPECT_EQ(t.ed.doc.store.hObjectHead, 0);
  EXPECT_EQ(t.ed.doc.szFileName, "Untitled");
  EXPECT_EQ(t.ed.doc.bNamed, 0);
  EXPECT_TRUE(t.ed.doc.Unsaved());
  // The last nine characters are the slash plus the eight of "Untitled"; the directory before them
  // is left unchecked.
  EXPECT_EQ(t.ed.doc.title.substr(t.ed.doc.title.size() - 9), "/Untitled");
}

TEST_F(PageDialogTest, CancelledNewKeepsTheDiagramAndThePageStyle) {
  Handle h = AddObject();
  Page().style.pointSize = 99;
  // New resets the page before the dialog opens, so cancelling has to restore the style as well as
  // keep the objects.
  const TextStyle before = Page().style;
  Script([&](DialogSession& s) { s.Click(2); });
  CommandNew(t.ed);
  EXPECT_NE(t.ed.doc.store.Object(h), nullptr);
  EXPECT_EQ(std::memcmp(&Page().style, &before, sizeof(TextStyle)), 0);
}

TEST_F(PageDialogTest, PasswordIsStoredInUpperCaseAndCutToNineCharacters) {
  struct Case {
    const char* typed;
    bool has;
    const char* stored;
  };
  // Ten typed letters lose the last one, so "abcdefghij" is stored as "ABCDEFGHI". An empty entry
  // removes the password.
  const Case cases[] = {{"secret", true, "SECRET"}, {"abcdefghij", true, "ABCDEFGHI"}, {"", false, ""}};
  for (const Case& c : cases) {
    // Each pass begins with a password set, so the empty case proves a removal and not just that
    // none was there.
    EncodePassword(Page(), "OLD");
    Script([&](DialogSession& s) {
      EXPECT_EQ(s.Text(page_dialog::kIdPassword), "OLD");
      s.Type(page_dialog::kIdPassword, c.typed);
      s.Click(1);
    });
    AsStep(t.ed, [&] { return CommandPage(t.ed, kPageFormSetup); });
    EXPECT_EQ(HasPassword(Page()), c.has) << c.typed;
    EXPECT_EQ(DecodePassword(Page()), c.stored) << c.typed;
  }
}

TEST_F(PageDialogTest, PageTextIsLimitedTo149Characters) {
  Script([&](DialogSession& s) {
    s.Type(page_dialog::kIdText, std::string(200, 'p'));
    s.Click(1);
  });
  AsStep(t.ed, [&] { return CommandPage(t.ed, kPageFormSetup); });
  EXPECT_EQ(FieldText(Page().text), std::string(149, 'p'));
}

TEST_F(PageDialogTest, ShowsTheStyleSummaryOfThePageText) {
  Script([&](DialogSession& s) {
    // The expected text comes from the same style through DescribeTextStyle, so this holds
    // whatever the default style is.
    EXPECT_EQ(s.Text(page_dialog::kIdStyle), DescribeTextStyle(Page().style));
    s.Click(2);
  });
  AsStep(t.ed, [&] { return CommandPage(t.ed, kPageFormSetup); });
}

}  // namespace
}  // namespace orv::test
