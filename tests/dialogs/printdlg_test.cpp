// The PRINT dialog's rules and the progress dialog, with printing stubbed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/printdlg.h"
#include "output/print.h"
#include "editor/editor.h"
#include "platform/dialog.h"
#include "support/testing.h"

namespace orv {
namespace {

// Plays the print dialog through a scripted session, then checks its result, the boxes it showed
// and the copy count kept in the page definition; two counters stand in for the print and setup
// callbacks. The script is registered before the dialog opens and runs inside that call, so
// whatever it captures is ready once Run returns. The progress dialog has no such single run: its
// script gets a turn from Continue, until a turn cancels the copy.
struct PrintDialogTest : ::testing::Test {
  test::TestEditor t;
  int copiesPrinted = 0, setups = 0;

  int Run(std::function<void(DialogSession&)> script) {
    t.ed.dialogs->Script("PRINT", std::move(script));
    return PrintDialog(t.ed, [this] { ++copiesPrinted; }, [this] { ++setups; });
  }
  std::vector<std::string> Boxes() const { return t.boxes->Captions(); }
};

TEST_F(PrintDialogTest, ShowsTheCopiesAndPrintsThatManyOnOk) {
  t.ed.doc.PageDef.copies = 4;
  std::string shown;
  EXPECT_EQ(Run([&](DialogSession& s) {
              shown = s.Text(kPrintCopies);
              s.Type(kPrintCopies, "123");  // two characters at most
              EXPECT_EQ(s.Text(kPrintCopies), "12");
              s.Click(kIdOk);
            }),
            1);
  EXPECT_EQ(shown, "4");
  // The print callback runs once per copy, so the accepted 12 means twelve calls, and it also
  // replaces the 4 in the page definition.
  EXPECT_EQ(copiesPrinted, 12);
  EXPECT_EQ(t.ed.doc.PageDef.copies, 12);
}

// The copies text must be numeric (8000, the dialog stays); a count of 0
// or less prints nothing and is kept.
TEST_F(PrintDialogTest, CopiesMustBeNumeric) {
  // A leading minus is accepted and an empty text counts as 0, while a trailing minus, a plus sign
  // or a leading blank is refused.
  const struct {
    const char* typed;
    int copies;
  } cases[] = {{"0", 0}, {"-3", -3}, {"", 0}, {"2", 2}};
  for (const auto& c : cases) {
    // One fixture serves all the rounds, so without this reset the copies and boxes of earlier
    // rounds would add up.
    copiesPrinted = 0;
    t.boxes->shown.clear();
    EXPECT_EQ(Run([&](DialogSession& s) {
                for (const char* bad : {"x", "1-", "+1", " 1"}) {
                  s.Type(kPrintCopies, bad);
                  s.Click(kIdOk);
                  EXPECT_FALSE(s.Ended()) << bad;
                }
                s.Type(kPrintCopies, c.typed);
                s.Click(kIdOk);
              }),
              1);
    // One box for each of the four refused texts; the accepted one adds none.
    EXPECT_EQ(Boxes(), std::vector<std::string>(4, "Error - 8000")) << c.typed;
    EXPECT_EQ(t.ed.doc.PageDef.copies, c.copies) << c.typed;
    EXPECT_EQ(copiesPrinted, std::max(c.copies, 0)) << c.typed;
  }
}

TEST_F(PrintDialogTest, SetupKeepsTheDialogAndCancelPrintsNothing) {
  t.ed.doc.PageDef.copies = 3;
  EXPECT_EQ(Run([&](DialogSession& s) {
              s.Click(kPrintSetup);
              s.Click(kPrintSetup);
              EXPECT_FALSE(s.Ended());
              s.Type(kPrintCopies, "7");
              s.Click(kIdCancel);
            }),
            2);
  EXPECT_EQ(setups, 2);
  EXPECT_EQ(copiesPrinted, 0);
  EXPECT_EQ(t.ed.doc.PageDef.copies, 3);
}

TEST(PrintProgress, ShowsTheFileAndCancelStopsTheCopy) {
  test::TestEditor t;
  t.ed.doc.szFileName = "/tmp/caf\xC3\xA9.ov1";  // a path: local 8-bit, not Windows-1252
  int pumps = 0;
  std::string file;
  t.ed.dialogs->Script("abort", [&](DialogSession& s) {
    file = s.Text(kPrintFileName);
    // The first turn lets the copy go on and the second cancels it, which is why the first
    // Continue returns true and the next one false.
    if (++pumps == 2) s.Click(kIdCancel);
  });
  PrintProgress progress(*t.ed.dialogs, t.ed.doc.szFileName);
  progress.SetLine("Diagram - Object 1 . . . . .");
  EXPECT_TRUE(progress.Continue());
  EXPECT_FALSE(progress.Continue());
  EXPECT_TRUE(progress.Aborted());
  EXPECT_FALSE(progress.Continue());
  EXPECT_EQ(pumps, 2);  // an aborted copy asks no more
  EXPECT_EQ(file, t.ed.doc.szFileName);
}

}  // namespace
}  // namespace orv
