// The OPEN dialog: listing, patterns, naming rules, and the save, open or
// link its mode implies.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "canvas/opendiagram.h"
#include "dialogs/opendlg.h"
#include "dialogs/passworddlg.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "platform/ansi.h"
#include "platform/dialog.h"
#include "platform/pagesurface.h"
#include "shell/filecmds.h"
#include "support/testing.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Scripts drive the file dialog over a temporary directory tree, and the tests check what it
// lists, which name it settles on and what it does with that name. Run takes the mode as a number:
// 0 opens a diagram, 1 saves the current one, and 2 and 3 only choose a link target. It returns 1
// when the dialog was accepted and 2 when it was cancelled. Text with a wildcard moves or filters
// the list and keeps the dialog open, while a plain name is acted on. The last test goes through
// the File commands, which add the question about unsaved changes.
void Touch(const fs::path& p, const std::string& bytes = "") { std::ofstream(p, std::ios::binary) << bytes; }

struct OpenDialogTest : ::testing::Test {
  test::TestEditor t;
  // Refers into t, so t has to be declared before it.
  Editor& ed = t.ed;
  fs::path dir = test::TempDir();

  // The dialog starts in currentDir. The dot names and notes.txt are there to be left out of a
  // listing for *.ov1.
  void SetUp() override {
    ed.files.currentDir = dir.string();
    fs::create_directory(dir / "sub");
    fs::create_directory(dir / "Archive");
    fs::create_directory(dir / ".hidden");
    Touch(dir / "notes.txt");
    Touch(dir / ".secret.ov1");
  }

  // A diagram file with one (text) object named `name` and a frame.
  void MakeDiagram(const fs::path& p, const std::string& name) {
    test::TestEditor maker;
    ObjectRecord o = ZeroRecord<ObjectRecord>();
    o.kind = -1;
    SetFieldText(o.name, name);
    SetFieldText(o.pictureFile, "text.bmp");
    maker.ed.doc.store.AppendNew(o);
    ShapeRecord s = maker.ed.doc.DefaultDef.shape;
    s.rect = {144, -144, 1440, -1440};
    maker.ed.doc.store.AppendNew(s);
    maker.ed.doc.szFileName = p.string();
    ASSERT_EQ(SaveDiagram(maker.ed), 1);
  }

  // The frame's left side on the page bitmap (one tenth of an inch in).
  bool FrameShown() {
    const QImage& img = ed.page->image();
    // Looks at four columns rather than one, so a line that lands a pixel to either side is still
    // found. Row 50 crosses the left side between its ends.
    for (int x = 8; x <= 11; ++x)
      if (img.pixel(x, 50) != qRgb(255, 255, 255)) return true;
    return false;
  }

  std::string FirstObjectName() const {
    const ObjectRecord* o = ed.doc.store.Object(ed.doc.store.hObjectHead);
    return o ? FieldText(o->name) : std::string();
  }

  std::vector<std::string> Texts() const { return t.boxes->Texts(); }

  // The name a Link To run chose.
  std::string chosen;

  int Run(int mode, DialogRunner::ScriptFn script) {
    ed.dialogs->Script("OPEN", std::move(script));
    // The Open form opens the chosen path as File > Open does, the Save
    // form saves under it as Save As does.
    const auto open = [&](const std::string& path) { return OpenDiagramNamed(ed, path, PasswordDialogGate(ed)); };
    const auto save = [&](const std::string& path) { return SaveDiagramUnder(ed, path); };
    const FileDialogMode form = static_cast<FileDialogMode>(mode);
    FileChoice choice = form == FileDialogMode::Save
                            ? RunFileDialog(ed, ed.files, form, save, ed.doc.bNamed == 1 ? ed.doc.szFileName : "")
                            : RunFileDialog(ed, ed.files, form, open);
    chosen = choice.name;
    return choice.result;
  }
};

// The pattern has to cover the whole name, and letter case is ignored. The dot is an ordinary
// character, so *.* does not match a name without one. A question mark stands for exactly one
// character. In abcabd the star must give up the first b, which is followed by c, and stretch over
// bca before bd fits.
TEST(FilePattern, MatchesLikeDosWildcards) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"chart.ov1", "*.ov1", true},   {"CHART.OV1", "*.ov1", true},  {"chart.ov1.bak", "*.ov1", false},
      {"chart", "*.*", false},        {"a.b", "*.*", true},          {"flow1.ov1", "flow?.ov1", true},
      {"flow12.ov1", "flow?.ov1", false}, {"x", "*", true},          {"abcabd", "a*bd", true},
      {"", "*", true},                {"", "?", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST_F(OpenDialogTest, OpensWithPatternSelectedAndListsFilesThenDirectories) {
  Touch(dir / "b.ov1");
  Touch(dir / "A.OV1");
  std::vector<std::string> items;
  std::string shownDir, name, caption;
  int result = Run(0, [&](DialogSession& s) {
    items = s.Items(kOpenList);
    shownDir = s.Text(kOpenDirectory);
    name = s.Text(kOpenName);
    caption = s.proc().Caption();
    EXPECT_EQ(s.proc().FocusId(), kOpenName);
    s.Click(kIdCancel);
  });
  EXPECT_EQ(result, 2);
  // A.OV1 is listed although the pattern is in lower case. Directories are listed whatever the
  // pattern, in brackets and after the files, with the parent first.
  EXPECT_EQ(items, (std::vector<std::string>{"A.OV1", "b.ov1", "[..]", "[Archive]", "[sub]"}));
  EXPECT_EQ(shownDir, dir.string());
  EXPECT_EQ(name, "*.ov1");
  EXPECT_EQ(caption, "Open");

  const char* captions[] = {"Open", "Save", "Link To", "Link To"};
  // Pairs with captions by position. Modes 3 and 2 share the Link To caption.
  const int modes[] = {0, 1, 3, 2};
  for (int i = 0; i < 4; ++i) {
    Run(modes[i], [&](DialogSession& s) { caption = s.proc().Caption(); });
    EXPECT_EQ(caption, captions[i]);
  }
}

TEST_F(OpenDialogTest, PatternWithDirectoryMovesTheListAndIsKept) {
  Touch(dir / "sub" / "inner.ov1");
  Touch(dir / "sub" / "inner.txt");
  Touch(dir / "top.ov1");
  std::vector<std::string> items;
  std::string name, shownDir;
  Run(0, [&](DialogSession& s) {
    // Choosing a directory entry offers it with the pattern.
    s.Select(kOpenList, 3);  // [sub]
    // The directory is put in front of the pattern in use, so pressing OK at this point would
    // enter it.
    EXPECT_EQ(s.Text(kOpenName), "sub/*.ov1");
    s.Type(kOpenName, "sub/*.txt");
    s.Click(kIdOk);
    // OK on a pattern changes directory and refilters. It does not finish the dialog.
    EXPECT_FALSE(s.Ended());
    items = s.Items(kOpenList);
    name = s.Text(kOpenName);
    shownDir = s.Text(kOpenDirectory);
    s.Click(kIdCancel);
  });
  EXPECT_EQ(items, (std::vector<std::string>{"inner.txt", "[..]"}));
  // The directory part has been used up by the move, so only the pattern stays in the name field.
  EXPECT_EQ(name, "*.txt");
  EXPECT_EQ(shownDir, (dir / "sub").string());

  // The next opening starts there, with that pattern; a double click on
  // [..] goes back up.
  Run(0, [&](DialogSession& s) {
    EXPECT_EQ(s.Text(kOpenDirectory), (dir / "sub").string());
    EXPECT_EQ(s.Text(kOpenName), "*.txt");
    s.Type(kOpenName, "*.ov1");
    s.Click(kIdOk);
    EXPECT_EQ(s.Items(kOpenList), (std::vector<std::string>{"inner.ov1", "[..]"}));
    // Row 1 is the parent entry, after the one file that matches.
    s.DoubleClick(kOpenList, 1);
    EXPECT_FALSE(s.Ended());
    items = s.Items(kOpenList);
    s.Click(kIdCancel);
  });
  EXPECT_EQ(items, (std::vector<std::string>{"top.ov1", "[..]", "[Archive]", "[sub]"}));
  // The directory change survives although both runs ended in Cancel.
  EXPECT_EQ(ed.files.currentDir, dir.string());

  // An absolute directory part; a directory that does not exist.
  Run(0, [&](DialogSession& s) {
    s.Type(kOpenName, (dir / "sub").string() + "/*.ov1");
    s.Click(kIdOk);
    EXPECT_EQ(s.Text(kOpenDirectory), (dir / "sub").string());
    s.Type(kOpenName, "nowhere/*.ov1");
    s.Click(kIdOk);
    EXPECT_FALSE(s.Ended());
    // A failed move leaves the list where it was, in sub, after showing the message.
    EXPECT_EQ(s.Text(kOpenDirectory), (dir / "sub").string());
    s.Click(kIdCancel);
  });
  EXPECT_EQ(Texts(), std::vector<std::string>{"File not found"});
}

TEST_F(OpenDialogTest, OpenModeAppendsExtensionAndKeepsNameOnFailure) {
  // The two files differ in their object's name, which tells the later checks which one was
  // loaded.
  MakeDiagram(dir / "chart.ov1", "from chart");
  MakeDiagram(dir / "chart.v2", "from v2");
  // The page bitmap has to exist before the open, and has to be blank, for the frame found later
  // to prove a redraw.
  ASSERT_TRUE(CreatePageBitmap(ed));
  ASSERT_FALSE(FrameShown());

  EXPECT_EQ(Run(0, [](DialogSession& s) { s.Type(kOpenName, "chart"); s.Click(kIdOk); }), 1);
  EXPECT_EQ(FirstObjectName(), "from chart");
  EXPECT_EQ(ed.doc.szFileName, (dir / "chart.ov1").string());
  EXPECT_TRUE(FrameShown());  // the whole page was redrawn

  // A name with an extension is used as typed; a list entry by double click.
  EXPECT_EQ(Run(0, [](DialogSession& s) { s.Type(kOpenName, "chart.v2"); s.Click(kIdOk); }), 1);
  EXPECT_EQ(FirstObjectName(), "from v2");
  // Row 0 is chart.ov1, since chart.v2 does not match the *.ov1 pattern.
  EXPECT_EQ(Run(0, [](DialogSession& s) { s.DoubleClick(kOpenList, 0); }), 1);
  EXPECT_EQ(FirstObjectName(), "from chart");

  // A file that does not open: the dialog closes, the name stays.
  Touch(dir / "notes.txt", "plain text, not a diagram");
  ed.doc.szFileName = (dir / "chart.ov1").string();
  // The result is 1 even though the load failed: it says that the dialog was accepted, not that a
  // diagram was opened. The diagram already loaded is kept along with its name.
  EXPECT_EQ(Run(0, [](DialogSession& s) { s.Type(kOpenName, "notes.txt"); s.Click(kIdOk); }), 1);
  EXPECT_EQ(ed.doc.szFileName, (dir / "chart.ov1").string());
  EXPECT_EQ(Texts(), std::vector<std::string>{"Invalid file format"});
  EXPECT_EQ(FirstObjectName(), "from chart");

  // An empty name.
  t.boxes->shown.clear();
  Run(0, [](DialogSession& s) {
    s.Type(kOpenName, "");
    s.Click(kIdOk);
    EXPECT_FALSE(s.Ended());
    s.Click(kIdCancel);
  });
  EXPECT_EQ(Texts(), std::vector<std::string>{"No File Specified"});
  // The caption carries the message's number, here 5110.
  EXPECT_EQ(t.boxes->shown[0].caption, "Error - 5110");
}

TEST_F(OpenDialogTest, SaveModeAsksBeforeOverwritingAnotherFile) {
  // Three bytes, so a size of 3 after the refused save shows that the file was not touched.
  Touch(dir / "taken.ov1", "old");
  ed.doc.szFileName = (dir / "mine.ov1").string();

  // No keeps the dialog open and the file; then another name.
  t.boxes->Answer(IDNO);
  EXPECT_EQ(Run(1, [](DialogSession& s) {
    s.Type(kOpenName, "taken");
    s.Click(kIdOk);
    EXPECT_FALSE(s.Ended());
    s.Type(kOpenName, "fresh");
    s.Click(kIdOk);
  }), 1);
  // One question only: typing fresh names a file that does not exist yet, so nothing is asked for
  // it.
  EXPECT_EQ(Texts(), std::vector<std::string>{"File already exists. Do you want to overwrite it?"});
  EXPECT_EQ(t.boxes->shown[0].caption, "Prompt - 5297");
  EXPECT_EQ(fs::file_size(dir / "taken.ov1"), 3u);
  // The size of this empty diagram when saved. The overwrite at the end must give the same size,
  // with nothing of the old file left over.
  EXPECT_EQ(fs::file_size(dir / "fresh.ov1"), 1259u);
  // A successful save takes over the new name, which is why saving as fresh.ov1 next counts as the
  // diagram's own file.
  EXPECT_EQ(ed.doc.szFileName, (dir / "fresh.ov1").string());
  EXPECT_EQ(ed.doc.bNamed, 1);

  // Saving under the diagram's own name never asks.
  t.boxes->shown.clear();
  EXPECT_EQ(Run(1, [](DialogSession& s) { s.Type(kOpenName, "fresh.ov1"); s.Click(kIdOk); }), 1);
  EXPECT_TRUE(t.boxes->shown.empty());

  // Yes overwrites.
  t.boxes->Answer(IDYES);
  EXPECT_EQ(Run(1, [](DialogSession& s) { s.Type(kOpenName, "taken.ov1"); s.Click(kIdOk); }), 1);
  EXPECT_EQ(fs::file_size(dir / "taken.ov1"), 1259u);
}

TEST_F(OpenDialogTest, SaveThatFailsKeepsTheDialogOpen) {
  ed.doc.szFileName = "Untitled";
  ed.doc.history.ForgetSaved();
  bool stayedOpen = false;
  int result = Run(1, [&](DialogSession& s) {
    s.Type(kOpenName, "missing/x.ov1");
    s.Click(kIdOk);
    stayedOpen = !s.Ended();
    s.Click(kIdCancel);
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Unable to write to file"});
  EXPECT_EQ(ed.doc.szFileName, "Untitled");
  EXPECT_TRUE(ed.doc.Unsaved());
  EXPECT_EQ(ed.doc.bNamed, 0);
}

TEST_F(OpenDialogTest, LinkToModeOnlyNamesTheFile) {
  ed.doc.szFileName = "Untitled";
  EXPECT_EQ(Run(3, [](DialogSession& s) { s.Type(kOpenName, "other"); s.Click(kIdOk); }), 1);
  // The extension is added as in the other modes, but the name comes back without the directory.
  EXPECT_EQ(chosen, "other.ov1");
  EXPECT_EQ(ed.doc.szFileName, "Untitled");
  EXPECT_FALSE(fs::exists(dir / "other.ov1"));
  EXPECT_TRUE(t.boxes->shown.empty());
}

TEST_F(OpenDialogTest, FileCommands) {
  MakeDiagram(dir / "a.ov1", "A");
  // Open with unsaved changes: No discards them.
  ed.doc.history.ForgetSaved();
  t.boxes->Answer(IDNO);
  ed.dialogs->Script("OPEN", [](DialogSession& s) { s.Type(kOpenName, "a"); s.Click(kIdOk); });
  EXPECT_EQ(CommandOpen(ed), 1);
  EXPECT_EQ(FirstObjectName(), "A");

  // Save of a named diagram writes without asking; Save As asks.
  ed.doc.history.ForgetSaved();
  EXPECT_EQ(CommandSave(ed), 1);
  EXPECT_FALSE(ed.doc.Unsaved());
  EXPECT_EQ(ed.dialogs->ran, std::vector<std::string>{"OPEN"});
  ed.dialogs->Script("OPEN", [](DialogSession& s) { s.Type(kOpenName, "b"); s.Click(kIdOk); });
  EXPECT_EQ(CommandSaveAs(ed), 1);
  EXPECT_TRUE(fs::exists(dir / "b.ov1"));

  // Open with unsaved changes whose save is cancelled: nothing is opened.
  ed.doc.history.ForgetSaved();
  ed.doc.bNamed = 0;
  t.boxes->Answer(IDYES);
  ed.dialogs->Script("OPEN", [](DialogSession& s) { s.Click(kIdCancel); });
  EXPECT_EQ(CommandOpen(ed), 0);
  EXPECT_EQ(ed.dialogs->ran.size(), 3u);  // only the Save dialog ran
  EXPECT_TRUE(ed.doc.Unsaved());
}

// Names copied from old disks (Windows-1252 bytes, not UTF-8): a diagram
// of such a name is listed, opens, shows in the title with the byte
// escaped, and saves back to the same name; its picture of such a name is
// found and drawn.
TEST_F(OpenDialogTest, NamesThatAreNotUtf8OpenAndSaveToTheSameBytes) {
  const std::string diagram = "Pl\xE4n \x80.ov1", picture = "caf\xE9.bmp";
  fs::copy_file(std::string(ORVAN_PROGRAM_DIR) + "/process.bmp", dir / picture);
  {
    test::TestEditor maker;
    ObjectRecord o = maker.ed.doc.DefaultDef.object;
    o.kind = -1;
    SetFieldText(o.name, "old disk");
    SetFieldText(o.pictureFile, picture);
    o.pictureRect = o.extentRect = Rect16{0, 0, 1200, -660};
    maker.ed.doc.store.AppendNew(o);
    maker.ed.doc.szFileName = (dir / diagram).string();
    ASSERT_EQ(SaveDiagram(maker.ed), 1);
  }
  ed.res.szProgramDir = dir.string() + "/";
  ASSERT_TRUE(CreatePageBitmap(ed));
  std::vector<std::string> items;
  EXPECT_EQ(Run(0, [&](DialogSession& s) {
              items = s.Items(kOpenList);
              s.DoubleClick(kOpenList, 0);
            }),
            1);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0], diagram);
  EXPECT_EQ(ed.doc.szFileName, (dir / diagram).string());
  EXPECT_EQ(FirstObjectName(), "old disk");
  EXPECT_TRUE(Texts().empty()) << Texts().front();  // the picture was found
  EXPECT_EQ(ed.page->image().pixel(0, 0), qRgb(0, 0, 0));  // and drawn: its black frame
  EXPECT_TRUE(PathToQString(ed.doc.title).endsWith("/Pl\\xE4n \\x80.ov1")) << PathToQString(ed.doc.title).toStdString();

  ed.doc.history.ForgetSaved();
  ASSERT_EQ(SaveDiagram(ed), 1);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".ov1" || e.path().extension() == ".OV1") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".secret.ov1", diagram}));
}

}  // namespace
}  // namespace orv
