// The OPEN dialog in its Export form: the "*.bmp" list, the naming rules
// and the overwrite question, with the writer stubbed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/opendlg.h"
#include "editor/editor.h"
#include "editor/messages.h"
#include "platform/dialog.h"
#include "support/testing.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The temporary stream is closed at the end of the statement, so the file is on disk when Touch
// returns. Only the name matters to these tests: the writer is a stub and nothing reads the
// content back.
void Touch(const fs::path& p) { std::ofstream(p, std::ios::binary) << "old"; }

// gtest builds a new fixture for each test, so `written` starts empty. The stub writer in Run is
// what fills it there, which makes an empty vector the proof that the dialog never got as far as
// writing.
struct ExportDialogTest : ::testing::Test {
  test::TestEditor t;
  fs::path dir = test::TempDir();
  std::vector<std::string> written;

  void SetUp() override {
    // The dialog lists this directory and resolves typed names against it; the tests expect the
    // writer to receive dir / name, not the bare name.
    t.ed.files.currentDir = dir.string();
    fs::create_directory(dir / "pictures.d");
    Touch(dir / "old.bmp");
    Touch(dir / "chart.png");
    Touch(dir / "diagram.ov1");
  }
  // The script has to be queued before the dialog is opened, since ExportFileDialog returns only
  // when the dialog is over. The result is 1 after OK and 2 after Cancel.
  int Run(std::function<void(DialogSession&)> script) {
    t.ed.dialogs->Script("OPEN", std::move(script));
    return ExportFileDialog(t.ed, t.ed.files, [this](const std::string& path) {
      written.push_back(path);
      return true;
    });
  }
  std::vector<std::string> Boxes() const { return t.boxes->Captions(); }
};

TEST_F(ExportDialogTest, OpensOnTheBitmapsWithItsOwnCaptionAndPattern) {
  std::vector<std::string> items;
  std::string name, caption;
  EXPECT_EQ(Run([&](DialogSession& s) {
              items = s.Items(kOpenList);
              name = s.Text(kOpenName);
              caption = s.proc().Caption();
              // A directory entry becomes its path and the bitmap pattern.
              s.Select(kOpenList, 2);
              EXPECT_EQ(s.Text(kOpenName), "pictures.d/*.bmp");
              s.Click(kIdCancel);
            }),
            2);
  // The pattern filters files only: chart.png and diagram.ov1 are left out, while the directories
  // are listed in brackets after the files.
  EXPECT_EQ(items, (std::vector<std::string>{"old.bmp", "[..]", "[pictures.d]"}));
  EXPECT_EQ(name, "*.bmp");
  EXPECT_EQ(caption, "Export");
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(t.ed.files.pattern, "*.ov1");  // the Open form's pattern is not touched
}

TEST_F(ExportDialogTest, WildcardListsAgainAndEmptyNameShows5110) {
  EXPECT_EQ(Run([&](DialogSession& s) {
              // A name with a wildcard is taken as a new pattern: OK fills the list again and
              // leaves the dialog open. It raises no message, as the single box checked at the end
              // shows.
              s.Type(kOpenName, "*.png");
              s.Click(kIdOk);
              EXPECT_FALSE(s.Ended());
              EXPECT_EQ(s.Items(kOpenList), (std::vector<std::string>{"chart.png", "[..]", "[pictures.d]"}));
              s.Type(kOpenName, "");
              s.Click(kIdOk);
              EXPECT_FALSE(s.Ended());
              s.Click(kIdCancel);
            }),
            2);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Error - 5110"});
  EXPECT_EQ(t.ed.files.pattern, "*.ov1");
  EXPECT_TRUE(written.empty());
}

// ".bmp" is added only to a name without any dot; other names are kept as
// typed (their extension chooses the format).
TEST_F(ExportDialogTest, NamesWithoutADotGetBmp) {
  // A dot anywhere in the typed text counts, not just one in the last part: "pictures.d/page" gets
  // no extension because of the dot in its directory.
  const struct {
    const char* typed;
    const char* written;
  } cases[] = {
      {"page", "page.bmp"},
      {"page.PNG", "page.PNG"},
      {"page.pdf", "page.pdf"},
      {"pictures.d/page", "pictures.d/page"},
      {"page.", "page."},
  };
  for (const auto& c : cases) {
    // The vector belongs to the fixture and not to the case, so the path of the previous case must
    // go first.
    written.clear();
    EXPECT_EQ(Run([&](DialogSession& s) {
                s.Type(kOpenName, c.typed);
                // With the index -1 the typed name stays as it is, and the double click ends the
                // dialog as OK would.
                s.DoubleClick(kOpenList, -1);
              }),
              1)
        << c.typed;
    EXPECT_EQ(written, std::vector<std::string>{(dir / c.written).string()}) << c.typed;
  }
  // None of the resulting names exists in the directory, and the stub creates no file, so no case
  // can raise the overwrite question for a later one.
  EXPECT_TRUE(t.boxes->shown.empty());
}

TEST_F(ExportDialogTest, ExistingFileIsReplacedOnlyAfterYes) {
  // Answers are used up in the order they are queued: No for the first OK, Yes for the second.
  t.boxes->Answer(IDNO);
  t.boxes->Answer(IDYES);
  EXPECT_EQ(Run([&](DialogSession& s) {
              // The extension is added before the check for an existing file: there is no "old",
              // but "old" becomes "old.bmp", which SetUp created.
              s.Type(kOpenName, "old");
              s.Click(kIdOk);
              EXPECT_FALSE(s.Ended());
              EXPECT_TRUE(written.empty());
              // The earlier No is not remembered. The same name raises the question again, hence
              // two equal captions below.
              s.Click(kIdOk);
            }),
            1);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Prompt - 5297", "Prompt - 5297"}));
  EXPECT_EQ(written, std::vector<std::string>{(dir / "old.bmp").string()});
}

// The resolution field: 96 at first, checked as a number from 72 to 1200
// (the dialog stays on a wrong one), handed to the writer and kept for the
// next export.
TEST_F(ExportDialogTest, TheResolutionIsCheckedHandedOnAndKept) {
  std::vector<int> dpis;
  // Like Run, but with the writer that also takes the resolution, so that the path and the number
  // can be checked side by side.
  auto run = [&](std::function<void(DialogSession&)> script) {
    t.ed.dialogs->Script("OPEN", std::move(script));
    return ExportFileDialog(t.ed, t.ed.files, std::function<bool(const std::string&, int)>([&](const std::string& path, int dpi) {
                              written.push_back(path);
                              dpis.push_back(dpi);
                              return true;
                            }));
  };
  std::string first;
  EXPECT_EQ(run([&](DialogSession& s) {
              first = s.Text(kExportResolution);
              s.Type(kOpenName, "hires.png");
              // 71 and 1201 lie just outside the range of 72 to 1200, and "3x0" is no number. Each
              // refusal shows one box and leaves the dialog open for the next try.
              for (const char* wrong : {"3x0", "71", "1201", ""}) {
                s.Type(kExportResolution, wrong);
                s.Click(kIdOk);
                EXPECT_FALSE(s.Ended()) << wrong;
              }
              s.Type(kExportResolution, "300");
              s.Click(kIdOk);
            }),
            1);
  EXPECT_EQ(first, "96");
  // 8000 for what is no number, the range (8001, with its bounds) for the rest.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error - 8000", "Error", "Error", "Error"}));
  // An assertion that stops the test, because the next lines index into the vector.
  ASSERT_EQ(t.boxes->Texts().size(), 4u);
  EXPECT_NE(t.boxes->Texts()[1].find("72"), std::string::npos) << t.boxes->Texts()[1];
  EXPECT_NE(t.boxes->Texts()[1].find("1200"), std::string::npos) << t.boxes->Texts()[1];
  // A single path for five clicks on OK: the refused values never reached the writer.
  EXPECT_EQ(written, std::vector<std::string>{(dir / "hires.png").string()});
  EXPECT_EQ(dpis, std::vector<int>{300});
  std::string again;
  // A second dialog in the same editor. Nothing types a resolution here, so the value read comes
  // from the first export.
  EXPECT_EQ(run([&](DialogSession& s) {
              again = s.Text(kExportResolution);
              s.Click(kIdCancel);
            }),
            2);
  EXPECT_EQ(again, "300");
}

}  // namespace
}  // namespace orv
