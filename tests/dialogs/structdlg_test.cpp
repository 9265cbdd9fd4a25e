// The STRUCT dialog of Edit > Template: the list of templates with its
// preview, saving the area as a template, inserting and deleting one.
#include <gtest/gtest.h>

#include <filesystem>

#include "canvas/editcmds.h"
#include "dialogs/structdlg.h"
#include "editor/commandids.h"
#include "editor/editblock.h"
#include "editor/templateio.h"
#include "support/editfixture.h"
#include "support/files.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// A and B joined, C outside the area joined to A, and a shape S in it.
struct StructDialog : ::testing::Test {
  // A, B and S lie inside kArea while C, at -5760, is far below it, so the connection from A to C
  // crosses the area's edge. The document is marked saved last, or building the drawing would
  // itself count as a change.
  StructDialog() {
    a = f.AddObject({1440, -1440, 1920, -1920});
    b = f.AddObject({2880, -1440, 3360, -1920});
    c = f.AddObject({1440, -5760, 1920, -6240});
    ab = f.Connect(a, b, "ab");
    f.Connect(a, c, "ac");
    s = f.AddShape({1300, -1300, 1400, -1400});
    f.Redraw();
    f.ed().doc.history.MarkSaved();
  }
  // File names are appended directly to this string, so it has to end in a separator.
  std::string Dir() { return f.ed().res.szProgramDir; }
  // A template of A, B and S named `name`, written as Add writes it.
  void SaveTemplate(const std::string& name) {
    // Leaves a copy of the area in the edit block and no group selected, so a test has to select
    // its own area again before opening the dialog.
    f.SelectTwips(kArea);
    CopySelection(f.ed());
    // A failing ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(WriteTemplate(f.ed(), name), 1);
    f.ed().sel.bGroupSelected = 0;
  }
  void Script(std::function<void(DialogSession&)> script) { f.ed().dialogs->Script("STRUCT", std::move(script)); }
  // The cast is unchecked, so this may be used only in a session of the STRUCT dialog, and the
  // reference lasts no longer than its proc.
  static const QImage& Preview(DialogSession& session) { return static_cast<StructProc&>(session.proc()).preview(); }
  static int DarkPixels(const QImage& image) {
    // Counts every pixel that is not white, not just black ones, so 0 means a blank image.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != kWhitePx;
    return n;
  }

  // Encloses A, B and S. Together they measure 2060 by 620, from 1300 to 3360 and from -1300 to
  // -1920, which fits into the 2880 by 1440 of kTarget.
  static constexpr Rect16 kArea{1200, -1200, 3600, -2400};
  static constexpr Rect16 kTarget{4320, -2880, 7200, -4320};
  EditFixture f;
  Handle a, b, c, ab, s;
};

TEST_F(StructDialog, ListsTheTemplatesOfTheProgramDirectory) {
  // Empty files are enough for the list. The extension counts in either case, and a folder
  // carrying it is left out.
  WriteBytes(Dir() + "b.stp", "");
  WriteBytes(Dir() + "A.STP", "");
  WriteBytes(Dir() + "notes.txt", "");
  fs::create_directory(Dir() + "folder.stp");
  f.SelectTwips(kArea);
  Script([](DialogSession& s) {
    EXPECT_EQ(s.proc().Caption(), "Template");
    EXPECT_EQ(s.Items(struct_dialog::kIdList), (std::vector<std::string>{"A.STP", "b.stp"}));
    // With nothing chosen there is no template to delete or insert, so only adding is offered.
    EXPECT_FALSE(s.Enabled(struct_dialog::kIdDelete));
    EXPECT_FALSE(s.Enabled(1));
    EXPECT_TRUE(s.Enabled(struct_dialog::kIdAdd));
    EXPECT_TRUE(s.Enabled(struct_dialog::kIdName));
    s.Click(2);
  });
  EXPECT_EQ(AsStep(f.ed(), [&] { return EditTemplate(f.ed()); }), 2);
  EXPECT_EQ(f.ed().sel.bGroupSelected, 0);
  EXPECT_FALSE(f.ed().doc.Unsaved());
}

TEST_F(StructDialog, AddWritesTheAreaWithTheConnectionsInsideIt) {
  f.SelectTwips(kArea);
  Script([](DialogSession& s) {
    s.Type(struct_dialog::kIdName, "flow chart");
    s.Click(struct_dialog::kIdAdd);
    EXPECT_TRUE(s.Ended());
  });
  // Adding closes the dialog with a result of its own, neither the 1 of OK nor the 2 of Cancel.
  EXPECT_EQ(AsStep(f.ed(), [&] { return EditTemplate(f.ed()); }), 702);
  // Cut at the blank; objects keyed by their handles, then the connection
  // between them (not the one to C), then the shape.
  ObjectRecord ra = f.Obj(a), rb = f.Obj(b);
  // The connection record names its ends by handle and is written unchanged, so each object's
  // number has to carry its handle for the two to be matched on reading. Copies are patched here
  // because the objects in the document keep their own numbers.
  ra.number = static_cast<i16>(a);
  rb.number = static_cast<i16>(b);
  const std::string expected = Tag("Object Definition") + Bytes(ra) + Tag("Object Definition") + Bytes(rb) +
                               Tag("Connect Definition") + Bytes(f.Conn(ab)) + Tag("Rect Definiition") +
                               Bytes(f.Shp(s));
  EXPECT_EQ(ReadBytes(Dir() + "flow.stp"), expected);
  EXPECT_EQ(f.host.Count("clipboard"), 1);  // the area went to the clipboard too
  EXPECT_EQ(f.ed().doc.store.Count(ChainKind::Objects), 3);
  EXPECT_EQ(f.ed().sel.bGroupSelected, 0);
  EXPECT_FALSE(f.ed().doc.Unsaved());
}

TEST_F(StructDialog, AddWithoutANameAsksForOneAndStaysOpen) {
  f.SelectTwips(kArea);
  Script([](DialogSession& s) {
    s.Click(struct_dialog::kIdAdd);
    EXPECT_FALSE(s.Ended());
    s.Type(struct_dialog::kIdName, ".hidden");  // nothing before the dot
    s.Click(struct_dialog::kIdAdd);
    EXPECT_FALSE(s.Ended());
    s.Type(struct_dialog::kIdName, "verylongname");
    s.Click(struct_dialog::kIdAdd);
  });
  AsStep(f.ed(), [&] { return EditTemplate(f.ed()); });
  // One box for the empty name and one for the name that is empty before its dot; the third
  // attempt succeeds.
  EXPECT_EQ(f.Messages(), (std::vector<std::string>{"No File Specified", "No File Specified"}));
  // The name is cut to eight characters: "verylongname" becomes "verylong".
  EXPECT_TRUE(fs::exists(Dir() + "verylong.stp"));
  EXPECT_FALSE(fs::exists(Dir() + ".stp"));
}

TEST_F(StructDialog, ChoosingATemplateShowsItsNameAndPreview) {
  SaveTemplate("flow.stp");
  f.SelectTwips(kTarget);
  Script([](DialogSession& s) {
    // Before a choice is made the preview is blank, so the dark pixels counted later come from the
    // chosen template.
    EXPECT_EQ(DarkPixels(Preview(s)), 0);
    s.Select(struct_dialog::kIdList, 0);
    EXPECT_EQ(s.Text(struct_dialog::kIdName), "flow.stp");
    // Choosing an entry turns the dialog from adding to using: name and Add are locked, Delete and
    // OK open up.
    EXPECT_FALSE(s.Enabled(struct_dialog::kIdAdd));
    EXPECT_FALSE(s.Enabled(struct_dialog::kIdName));
    EXPECT_TRUE(s.Enabled(struct_dialog::kIdDelete));
    EXPECT_TRUE(s.Enabled(1));
    EXPECT_GT(DarkPixels(Preview(s)), 0);
    s.Click(2);
  });
  EXPECT_EQ(AsStep(f.ed(), [&] { return EditTemplate(f.ed()); }), 2);
  // The preview reads the template's objects, but none of them may end up in the document.
  EXPECT_EQ(f.ed().doc.store.Count(ChainKind::Objects), 3);
}

TEST_F(StructDialog, OkInsertsTheTemplateIntoTheAreaAsAPaste) {
  SaveTemplate("flow.stp");
  // SaveTemplate left its copy in the edit block; emptying it makes sure that what is inserted was
  // read from the file.
  EmptyEditBlock(f.ed().editBlock);
  for (int round = 0; round < 2; ++round) {
    f.SelectTwips(round == 0 ? kTarget : Rect16{8640, -1440, 11000, -2880});
    Script([round](DialogSession& s) {
      if (round == 0) {
        s.Select(struct_dialog::kIdList, 0);
        s.Click(1);
      } else {
        s.DoubleClick(struct_dialog::kIdList, 0);  // acts as OK
      }
    });
    EXPECT_EQ(AsStep(f.ed(), [&] { return EditTemplate(f.ed()); }), 1);
  }
  const std::vector<Handle> objects = f.ed().doc.store.Handles(ChainKind::Objects);
  const std::vector<Handle> connections = f.ed().doc.store.Handles(ChainKind::Connections);
  // The fixture's three objects and two connections, plus two objects and one connection for each
  // of the two rounds.
  ASSERT_EQ(objects.size(), 7u);
  ASSERT_EQ(connections.size(), 4u);
  // The shape's top and A's left make the corner that goes to the area's.
  EXPECT_EQ(f.Obj(objects[3]).pictureRect, (Rect16{4460, -3020, 4940, -3500}));
  // A keeps its distance of 140 from the area's corner in both rounds, 4320 + 140 = 4460 and 8640
  // + 140 = 8780, just as it lies 140 from the shape's corner at 1300.
  EXPECT_EQ(f.Obj(objects[5]).pictureRect, (Rect16{8780, -1580, 9260, -2060}));
  // The inserted connections must join the new objects of their own round, not the originals whose
  // handles the file holds.
  EXPECT_EQ(f.Conn(connections[2]).fromObject, objects[3]);
  EXPECT_EQ(f.Conn(connections[2]).toObject, objects[4]);
  EXPECT_EQ(f.Conn(connections[3]).fromObject, objects[5]);
  EXPECT_EQ(f.Conn(connections[3]).toObject, objects[6]);
  EXPECT_EQ(f.ed().doc.store.Count(ChainKind::Shapes), 3);
  // The centre of the first inserted A, read from the page to show that the insertion was also
  // drawn.
  EXPECT_EQ(f.PagePx(4700, -3260), kBlackPx);
  EXPECT_TRUE(f.ed().doc.Unsaved());
  EXPECT_EQ(f.ed().sel.bGroupSelected, 0);
}

TEST_F(StructDialog, ATemplateLargerThanTheAreaIsNotInserted) {
  SaveTemplate("flow.stp");
  // Only 680 wide, where the template needs 2060.
  f.SelectTwips({4320, -2880, 5000, -3500});
  Script([](DialogSession& s) {
    s.Select(struct_dialog::kIdList, 0);
    s.Click(1);
  });
  AsStep(f.ed(), [&] { return EditTemplate(f.ed()); });
  EXPECT_EQ(f.Messages(), std::vector<std::string>{"Edit Block is too small to paste all objects"});
  EXPECT_EQ(f.ed().doc.store.Count(ChainKind::Objects), 3);
}

TEST_F(StructDialog, ATemplateGoneBeforeOkInsertsNothing) {
  SaveTemplate("flow.stp");
  f.SelectTwips(kTarget);
  Script([this](DialogSession& s) {
    s.Select(struct_dialog::kIdList, 0);
    // The file goes after it was listed and previewed, so OK has to read it again and cope with
    // its absence.
    fs::remove(Dir() + "flow.stp");
    s.Click(1);
  });
  AsStep(f.ed(), [&] { return EditTemplate(f.ed()); });
  EXPECT_EQ(f.Messages(), std::vector<std::string>{"Unable to read file"});
  EXPECT_EQ(f.ed().doc.store.Count(ChainKind::Objects), 3);
  // SaveTemplate had filled the edit block, so a failed read leaves it empty rather than holding
  // the earlier copy, which could otherwise be pasted by mistake.
  EXPECT_TRUE(f.ed().editBlock.objects.empty());
}

TEST_F(StructDialog, DeleteRemovesTheFileAndItsEntry) {
  SaveTemplate("flow.stp");
  SaveTemplate("keep.stp");
  f.SelectTwips(kTarget);
  Script([](DialogSession& s) {
    s.Select(struct_dialog::kIdList, 0);
    ASSERT_EQ(s.Text(struct_dialog::kIdName), "flow.stp");
    s.Click(struct_dialog::kIdDelete);
    // The list is updated while the dialog stays open, and the name and preview of the deleted
    // entry go with it.
    EXPECT_EQ(s.Items(struct_dialog::kIdList), std::vector<std::string>{"keep.stp"});
    EXPECT_EQ(s.Text(struct_dialog::kIdName), "");
    EXPECT_EQ(DarkPixels(Preview(s)), 0);
    EXPECT_TRUE(s.Enabled(struct_dialog::kIdDelete));
    EXPECT_TRUE(s.Enabled(1));
    s.Click(2);
  });
  AsStep(f.ed(), [&] { return EditTemplate(f.ed()); });
  EXPECT_FALSE(fs::exists(Dir() + "flow.stp"));
  EXPECT_TRUE(fs::exists(Dir() + "keep.stp"));
  EXPECT_TRUE(f.Messages().empty());
}

// Beside a program directory the editor does not write, Delete removes the
// user's copy only: an installed template of the same name shows again,
// and one that is installed alone stays, with the message.
TEST_F(StructDialog, BesideAReadOnlyInstallationDeleteRemovesOnlyTheUsersCopy) {
  SaveTemplate("flow.stp");
  // Kept to prove at the end that the installed file still has the same bytes.
  const std::string installed = ReadBytes(Dir() + "flow.stp");
  const std::string user = TempDir() + "/orvanta/";
  // From here on templates are saved to the user's directory, while those in the program directory
  // are still listed.
  f.ed().res.szUserDir = user;
  // One more object inside the area makes the user's copy differ from the installed one; with
  // equal bytes the test could not tell which of them was left.
  f.AddObject({2100, -2000, 2400, -2300});
  f.Redraw();
  SaveTemplate("flow.stp");
  ASSERT_NE(ReadBytes(user + "flow.stp"), installed);
  f.SelectTwips(kTarget);
  Script([](DialogSession& s) {
    // The name exists in both directories but is listed once.
    ASSERT_EQ(s.Items(struct_dialog::kIdList), std::vector<std::string>{"flow.stp"});
    s.Select(struct_dialog::kIdList, 0);
    s.Click(struct_dialog::kIdDelete);
    EXPECT_EQ(s.Items(struct_dialog::kIdList), std::vector<std::string>{"flow.stp"});
    EXPECT_EQ(s.Text(struct_dialog::kIdName), "flow.stp");
    EXPECT_GT(DarkPixels(Preview(s)), 0) << "the installed template's preview";
    // Now only the installed template is left, so this second Delete fails with the one message
    // checked below and its entry stays.
    s.Click(struct_dialog::kIdDelete);
    EXPECT_EQ(s.Items(struct_dialog::kIdList), std::vector<std::string>{"flow.stp"});
    s.Click(2);
  });
  AsStep(f.ed(), [&] { return EditTemplate(f.ed()); });
  EXPECT_FALSE(fs::exists(user + "flow.stp"));
  EXPECT_EQ(ReadBytes(Dir() + "flow.stp"), installed);
  EXPECT_EQ(f.Messages(), std::vector<std::string>{"Unable to write to file"});
}

TEST_F(StructDialog, PreviewDrawsAtHalfSizeFromItsCornerAndLeavesTheDiagramAlone) {
  SaveTemplate("flow.stp");
  // The name, the view mode and the object chain are compared afterwards, since reading and
  // drawing a template must not pass through the open document's state.
  f.ed().doc.szFileName = "/some/diagram.ov1";
  const Handle head = f.ed().doc.store.Head(ChainKind::Objects);
  QImage image(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
  ASSERT_TRUE(DrawTemplatePreview(f.ed().res, f.ed().doc.DefaultDef, f.ed().doc.PageDef, "flow.stp", image));
  // The shape's top and A's left are put 500 twips (17 pixels at 50 %)
  // from the corner; A is 480 twips (16 pixels) square and B 48 pixels
  // further right.
  EXPECT_EQ(image.pixel(5, 5), kWhitePx);
  // Adding 8, half of A's 16 pixels, aims at the middle of the object, so a rounding difference of
  // a pixel or two does not matter. B is 1440 twips further right, 48 pixels at 30 twips each.
  EXPECT_EQ(image.pixel(19 + 8, 21 + 8), kBlackPx);
  EXPECT_EQ(image.pixel(19 + 48 + 8, 21 + 8), kBlackPx);
  // Between A and B but 40 pixels lower, where the template has nothing to draw.
  EXPECT_EQ(image.pixel(19 + 24 + 8, 21 + 8 + 40), kWhitePx);
  EXPECT_EQ(f.ed().doc.szFileName, "/some/diagram.ov1");
  EXPECT_EQ(f.ed().view.nViewMode, 0);
  EXPECT_EQ(f.ed().doc.store.Head(ChainKind::Objects), head);
  EXPECT_EQ(f.ed().doc.store.Count(ChainKind::Objects), 3);

  // The same image still holds the first preview, so the blank result shows that a failed read
  // clears the old picture.
  EXPECT_FALSE(DrawTemplatePreview(f.ed().res, f.ed().doc.DefaultDef, f.ed().doc.PageDef, "missing.stp", image));
  EXPECT_EQ(f.Messages(), std::vector<std::string>{"File not found"});
  EXPECT_EQ(DarkPixels(image), 0);
}

}  // namespace
}  // namespace orv::test
