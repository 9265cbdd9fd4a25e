// Editing an object through the OBJECT dialog: fields, OK and Cancel, the
// Font, Def.Link, Link, Default and Delete buttons, text objects, and
// following a link.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "diagram/definitions.h"
#include <QImage>

#include "canvas/objectedit.h"
#include "dialogs/fontdlg.h"
#include "dialogs/objectdlg.h"
#include "dialogs/opendlg.h"
#include "editor/diagramio.h"
#include "editor/pagebitmap.h"
#include "platform/dialog.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "support/diagramfixture.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

using namespace object_dialog;

// Drives EditObject and FollowLink with scripted dialogs and checks the stored object record, the
// selection, the message boxes and the page. A test registers its OBJECT script first, then calls
// EditObject through AsStep, which runs the script. Scripts for the nested FONT and OPEN dialogs
// are registered inside the OBJECT script, just before the click that opens them. The scripts
// capture the test's locals by reference, so they must run before the test body ends. Each test
// starts with one object, added after the history is marked saved.
class ObjectDialogTest : public ::testing::Test {
 protected:
  ObjectDialogTest() {
    t.ed.doc.history.MarkSaved();
    object = AddObject("process.bmp", "Step", "Do it", 1440, -1440);
  }
  Handle AddObject(const char* picture, const char* name, const char* text, int x, int y) {
    // Coordinates are twips with y running negative down the page, so the bottom is y - 660. The
    // fixture's object at 1440, -1440 gets right 2520 and bottom -2100. The sums are ints, so the
    // casts are needed inside the braces and x + 1080 must still fit an i16.
    const Rect16 rect{static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(x + 1080), static_cast<i16>(y - 660)};
    // The initializer takes the text before the name, the reverse of this helper's own parameters.
    return test::AddObject(t.ed, {rect, picture, text, name});
  }
  Handle Connect(Handle from, Handle to) { return test::Connect(t.ed, from, to); }
  // Dereferences the lookup, so the handle must be live. Tests that expect an object to be gone
  // ask the store itself and compare with nullptr.
  ObjectRecord& Obj(Handle h) { return *t.ed.doc.store.Object(h); }
  void Script(std::function<void(DialogSession&)> script) { t.ed.dialogs->Script("OBJECT", std::move(script)); }
  std::vector<std::string> Texts() const { return t.boxes->Texts(); }
  TestEditor t;
  Handle object;
};

TEST_F(ObjectDialogTest, OpensWithTheObjectsFieldsAndOkStoresNameAndText) {
  Script([&](DialogSession& s) {
    EXPECT_EQ(s.proc().Caption(), "Object Definition");
    EXPECT_EQ(s.Text(kIdName), "Step");
    EXPECT_EQ(s.Text(kIdText), "Do it");
    // Compared with the formatter's own output, so this test does not fix the wording of the style
    // line.
    EXPECT_EQ(s.Text(kIdStyle), DescribeTextStyle(Obj(object).style));
    EXPECT_EQ(s.Text(kIdLinkLine), "Link to = None");
    // The new object has no link file, so there is nothing to follow yet, while Def.Link stays
    // available to set one.
    EXPECT_FALSE(s.Enabled(kIdLink));
    EXPECT_TRUE(s.Enabled(kIdRefer));
    EXPECT_TRUE(s.Enabled(kIdDefLink));
    // Typed texts are cut to what the record holds.
    s.Type(kIdName, "A name too long for it");
    s.Type(kIdText, std::string(200, 't'));
    s.Click(1);
  });
  EXPECT_EQ(AsStep(t.ed, [&] { return EditObject(t.ed, object); }), kObjectOk);
  // 14 of the 22 typed characters remain, and 149 of the 200 in the text below.
  EXPECT_EQ(FieldText(Obj(object).name), "A name too lon");
  EXPECT_EQ(FieldText(Obj(object).text), std::string(149, 't'));
  EXPECT_TRUE(t.ed.doc.Unsaved());
  EXPECT_EQ(t.ed.sel.hSelObject, object);
  EXPECT_EQ(t.ed.sel.nCurrentTool, 0);
}

TEST_F(ObjectDialogTest, CancelAfterFontAndDefLinkPutsTheWholeRecordBack) {
  // A copy by value, since Obj returns a reference into the store and would follow later changes.
  const ObjectRecord before = Obj(object);
  Script([&](DialogSession& s) {
    // Must be registered before the click on Font: that click returns only once FONT has closed,
    // as the style line read right after it already shows the new alignment.
    t.ed.dialogs->Script("FONT", [](DialogSession& f) {
      f.Click(font_dialog::kIdItalic);  // italic
      f.Click(font_dialog::kIdLeft);  // left
      f.Click(1);
    });
    s.Click(kIdFont);
    EXPECT_NE(s.Text(kIdStyle).find("Left aligned"), std::string::npos);
    t.ed.dialogs->Script("OPEN", [](DialogSession& o) {
      o.Type(kOpenName, "next");
      o.Click(1);
    });
    s.Click(kIdDefLink);
    // The name was typed as "next"; the extension is added for the user.
    EXPECT_EQ(s.Text(kIdLinkLine), "Link to = next.ov1");
    // The dialog works on a copy: the diagram's record is untouched.
    EXPECT_EQ(std::memcmp(&Obj(object), &before, sizeof before), 0);
    s.Type(kIdName, "changed");
    s.Click(2);
  });
  EXPECT_EQ(AsStep(t.ed, [&] { return EditObject(t.ed, object); }), kObjectCancel);
  // Comparing the whole record also catches a change in a field the script never touched.
  EXPECT_EQ(std::memcmp(&Obj(object), &before, sizeof before), 0);
}

TEST_F(ObjectDialogTest, FontAndDefLinkReachTheObjectOnlyAtOk) {
  const ObjectRecord before = Obj(object);
  Script([&](DialogSession& s) {
    t.ed.dialogs->Script("FONT", [](DialogSession& f) {
      f.Click(font_dialog::kIdLeft);
      f.Click(1);
    });
    s.Click(kIdFont);
    t.ed.dialogs->Script("OPEN", [](DialogSession& o) {
      o.Type(kOpenName, "next");
      o.Click(1);
    });
    s.Click(kIdDefLink);
    // Both nested dialogs have been accepted with their own OK by now, yet the stored record must
    // still be the old one until OBJECT itself is accepted.
    EXPECT_EQ(std::memcmp(&Obj(object), &before, sizeof before), 0);
    s.Click(1);
  });
  EXPECT_EQ(AsStep(t.ed, [&] { return EditObject(t.ed, object); }), kObjectOk);
  // 310 is the value hAlign holds after Left was clicked in FONT.
  EXPECT_EQ(Obj(object).style.hAlign, 310);
  EXPECT_EQ(FieldText(Obj(object).linkFile), "next.ov1");
}

TEST_F(ObjectDialogTest, DefLinkSetsTheLinkAndEnablesLink) {
  // Gives the diagram a name of its own, so the check at the end can tell that choosing a link
  // target did not replace it.
  t.ed.doc.szFileName = "/somewhere/current.ov1";
  Script([&](DialogSession& s) {
    EXPECT_FALSE(s.Enabled(kIdLink));
    t.ed.dialogs->Script("OPEN", [&](DialogSession& o) {
      EXPECT_EQ(o.proc().Caption(), "Link To");
      // The folder is dropped: a link stores only the file name, here 9 characters long.
      o.Type(kOpenName, "sub/Other.ov1");
      o.Click(1);
    });
    s.Click(kIdDefLink);
    EXPECT_TRUE(s.Enabled(kIdLink));
    EXPECT_EQ(s.Text(kIdLinkLine), "Link to = Other.ov1");
    // A name that does not fit the link's 12 characters is refused.
    t.ed.dialogs->Script("OPEN", [](DialogSession& o) {
      // 13 characters even before an extension, one over the limit. The earlier link must survive
      // the refusal.
      o.Type(kOpenName, "averylongname");
      o.Click(1);
    });
    s.Click(kIdDefLink);
    EXPECT_EQ(s.Text(kIdLinkLine), "Link to = Other.ov1");
    s.Click(1);
  });
  AsStep(t.ed, [&] { return EditObject(t.ed, object); });
  EXPECT_EQ(FieldText(Obj(object).linkFile), "Other.ov1");
  EXPECT_EQ(t.ed.doc.szFileName, "/somewhere/current.ov1");  // nothing opened or saved
  // Exactly one box: the accepted name raised none and the refused one raised the error. The
  // assert also guards the indexing below.
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].caption, "Error");
  EXPECT_EQ(t.boxes->shown[0].text, "A link holds a file name of at most 12 characters");
}

TEST_F(ObjectDialogTest, DefaultThenCancelKeepsTheDefaultAndRestoresTheObject) {
  const ObjectRecord before = Obj(object);
  Script([&](DialogSession& s) {
    s.Type(kIdName, "Model");
    s.Type(kIdText, "Model text");
    s.Click(kIdDefault);
    // Default stores the definition but leaves the dialog open, so Cancel can still follow.
    EXPECT_FALSE(s.Ended());
    s.Click(2);
  });
  AsStep(t.ed, [&] { return EditObject(t.ed, object); });
  EXPECT_EQ(FieldText(t.ed.doc.DefaultDef.object.name), "Model");
  EXPECT_EQ(FieldText(t.ed.doc.DefaultDef.object.text), "Model text");
  // The script typed neither the picture nor its rectangle, so these show that the default takes
  // over the rest of the object as well.
  EXPECT_EQ(FieldText(t.ed.doc.DefaultDef.object.pictureFile), "process.bmp");
  EXPECT_EQ(t.ed.doc.DefaultDef.object.pictureRect, before.pictureRect);
  EXPECT_EQ(std::memcmp(&Obj(object), &before, sizeof before), 0);
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].caption, "Warning");
  EXPECT_EQ(t.boxes->shown[0].text, "Current Object definition is set as default");
  EXPECT_EQ(t.boxes->shown[0].style, unsigned(MB_OKCANCEL));
}

TEST_F(ObjectDialogTest, ATextObjectCannotReferOrLink) {
  Handle text = AddObject("text.bmp", "Text", "Text", 4000, -4000);
  // With a link present, a disabled Link button must come from this being a text object and not
  // from an empty link field.
  SetFieldText(Obj(text).linkFile, "x.ov1");
  Script([&](DialogSession& s) {
    EXPECT_FALSE(s.Enabled(kIdRefer));
    EXPECT_FALSE(s.Enabled(kIdLink));
    EXPECT_FALSE(s.Enabled(kIdDefLink));
    EXPECT_TRUE(s.Enabled(kIdFont));
    EXPECT_TRUE(s.Enabled(kIdDelete));
    s.Click(2);
  });
  AsStep(t.ed, [&] { return EditObject(t.ed, text); });
}

TEST_F(ObjectDialogTest, DeleteRemovesTheObjectWithItsConnections) {
  Handle other = AddObject("data.bmp", "Other", "", 5000, -1440);
  Handle third = AddObject("data.bmp", "Third", "", 5000, -4000);
  Connect(object, other);
  Connect(other, object);
  // A connection from the object to itself matches at both ends and must still be removed cleanly,
  // along with the outgoing and incoming ones above.
  Connect(object, object);
  Handle kept = Connect(other, third);
  // Set so that the check for 0 below proves the deletion clears the marker as well as the
  // selection.
  t.ed.sel.hMarkerObject = object;
  Script([&](DialogSession& s) { s.Click(kIdDelete); });
  EXPECT_EQ(AsStep(t.ed, [&] { return EditObject(t.ed, object); }), kObjectDeleted);
  EXPECT_EQ(t.ed.doc.store.Object(object), nullptr);
  EXPECT_EQ(t.ed.doc.store.Handles(ChainKind::Objects), (std::vector<Handle>{other, third}));
  EXPECT_EQ(t.ed.doc.store.Handles(ChainKind::Connections), std::vector<Handle>{kept});
  EXPECT_EQ(t.ed.sel.hSelObject, 0);
  EXPECT_EQ(t.ed.sel.hMarkerObject, 0);
  EXPECT_TRUE(t.ed.doc.Unsaved());
}

TEST_F(ObjectDialogTest, DeletedObjectIsErasedFromThePage) {
  ASSERT_TRUE(CreatePageBitmap(t.ed));
  // The fixture only put the object in the store; it has to be drawn before its removal from the
  // page can be seen.
  RedrawPage(t.ed, true);
  // The process picture's frame line at the object's left edge (1 inch).
  auto shown = [&] {
    // At 15 twips a pixel the left edge, 1440, falls on column 96, and the object spans rows 96 to
    // 140. The scanned columns 95 to 99 and rows 100 to 129 therefore hold part of that edge.
    const QImage& img = t.ed.page->image();
    for (int y = 100; y < 130; ++y)
      for (int x = 95; x < 100; ++x)
        if (img.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
  };
  // Without this, a picture that was never drawn would pass the final check.
  ASSERT_TRUE(shown());
  Script([&](DialogSession& s) { s.Click(kIdDelete); });
  AsStep(t.ed, [&] { return EditObject(t.ed, object); });
  EXPECT_FALSE(shown());
}

TEST_F(ObjectDialogTest, LinkFollowsTheLinkAndAMissingFileKeepsTheDiagram) {
  const std::string dir = TempDir();
  t.ed.doc.szFileName = dir + "/here.ov1";
  ASSERT_EQ(SaveDiagram(t.ed), 1);
  SetFieldText(Obj(object).linkFile, "missing.ov1");
  // Makes the diagram count as unsaved, which brings up the save question answered next.
  t.ed.doc.history.ForgetSaved();
  t.boxes->Answer(IDNO);  // do not save first
  Script([&](DialogSession& s) {
    EXPECT_TRUE(s.Enabled(kIdLink));
    s.Click(kIdLink);
  });
  // The result says the link was followed even though the file turned out to be missing; the boxes
  // tell the two cases apart.
  EXPECT_EQ(AsStep(t.ed, [&] { return EditObject(t.ed, object); }), kObjectFollowed);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"File has not been saved. Save file before proceed ?",
                                               "File not found"}));
  EXPECT_EQ(t.ed.doc.szFileName, dir + "/here.ov1");
  ASSERT_NE(t.ed.doc.store.Object(object), nullptr);

  // An existing file opens.
  test::TestEditor maker;
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  SetFieldText(o.name, "there");
  SetFieldText(o.pictureFile, "text.bmp");
  maker.ed.doc.store.AppendNew(o);
  maker.ed.doc.szFileName = dir + "/There.ov1";
  ASSERT_EQ(SaveDiagram(maker.ed), 1);
  // The link differs from the file on disk in case. It must still be found, and the diagram then
  // takes the spelling on disk, There.ov1.
  SetFieldText(Obj(object).linkFile, "there.ov1");
  // Marked saved so that no question comes up, which lets the test expect no boxes at all.
  t.ed.doc.history.MarkSaved();
  t.boxes->shown.clear();
  EXPECT_EQ(FollowLink(t.ed, object), 1);
  EXPECT_TRUE(t.boxes->shown.empty());
  EXPECT_EQ(t.ed.doc.szFileName, dir + "/There.ov1");
  // Read through the head of the chain, because the store now holds the loaded diagram and the old
  // handle belonged to the previous one.
  EXPECT_EQ(FieldText(t.ed.doc.store.Object(t.ed.doc.store.hObjectHead)->name), "there");
}

TEST_F(ObjectDialogTest, FollowLinkWithoutALinkDoesNothing) {
  // An unsaved diagram would bring up the save question if a link were followed; no box shows that
  // the empty link is noticed first.
  t.ed.doc.history.ForgetSaved();
  EXPECT_EQ(FollowLink(t.ed, object), 0);
  EXPECT_TRUE(t.boxes->shown.empty());
  // A handle that names no object gives 0, just like an object without a link.
  EXPECT_EQ(FollowLink(t.ed, 999), 0);
}

}  // namespace
}  // namespace orv::test
