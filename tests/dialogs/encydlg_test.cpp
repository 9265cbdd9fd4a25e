// The ENCY dialog (refer list): loading and saving ency.dat, Add, Delete,
// applying an entry to one object (from the Object dialog) or to the
// objects of an area (Edit > Refer).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "canvas/objectedit.h"
#include "dialogs/encydlg.h"
#include "dialogs/objectdlg.h"
#include "editor/commandids.h"
#include "editor/menustate.h"
#include "editor/pagebitmap.h"
#include "objects/referlist.h"
#include "platform/dialog.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "shell/commands.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

using namespace ency_dialog;

// Drives the refer list with scripted input and then compares ency.dat byte for byte with the
// expected records. A script or message box answer is queued first and used when the dialog or box
// opens, so it must be set before the call that leads there. The list is reached in three ways:
// through the fixture's Refer for a single object, through the Object dialog, which works on a
// copy until OK, and through the group command for an area.
ObjectRecord Entry(const char* name, const char* text, const char* picture, Rect16 rect) {
  ObjectRecord o = ZeroRecord<ObjectRecord>();
  o.kind = -1;
  SetFieldText(o.name, name);
  SetFieldText(o.text, text);
  SetFieldText(o.pictureFile, picture);
  SetFieldText(o.linkFile, "ref.ov1");
  o.pictureRect = rect;
  o.extentRect = rect;
  // Size, alignment and line count differ from the default style, so a test can see whether they
  // leaked into an object that should keep its own.
  o.style.pointSize = 99;
  o.style.hAlign = 330;
  o.style.lineCount = 7;
  SetFieldText(o.style.font.lfFaceName, "Entry Face");
  o.style.font.lfHeight = 333;
  o.style.font.lfWeight = 700;
  o.style.font.lfItalic = 1;
  return o;
}

// Gives each test one selected object named "Mine" and an ency.dat with two entries. The entries
// are stored out of order on purpose: sorted, entries[1] comes before entries[0], which is the
// order in the expected files below.
class ReferTest : public ::testing::Test {
 protected:
  ReferTest() {
    // Comes before WriteEncy, which builds its path from this directory.
    t.ed.res.szProgramDir = ProgramDirCopy();
    // "stop" sorts after "Big" without regard to case.
    entries = {Entry("stop", "End", "terminat.bmp", {0, 0, 1000, -400}),
               Entry("Big", "", "decision.bmp", {0, 0, 2000, -1000})};
    WriteEncy(entries);
    ObjectRecord o = ZeroRecord<ObjectRecord>();
    o.kind = -1;
    SetFieldText(o.name, "Mine");
    SetFieldText(o.text, "my text");
    SetFieldText(o.pictureFile, "process.bmp");
    o.pictureRect = {1000, -1000, 2000, -1600};  // centre (1500, -1300)
    // Not centred on the picture: the middle is (1500, -1350), 50 lower, so the tests can tell the
    // two rectangles' centres apart.
    o.extentRect = {900, -900, 2100, -1800};
    o.style = t.ed.doc.DefaultDef.style;
    object = t.ed.doc.store.AppendNew(o);
    t.ed.sel.hSelObject = object;
  }
  // Joins the parts without a separator, so szProgramDir must end in one.
  std::string EncyPath() const { return t.ed.res.szProgramDir + "ency.dat"; }
  void WriteEncy(const std::vector<ObjectRecord>& list) { WriteBytes(EncyPath(), ReferFileBytes(list)); }
  void Script(std::function<void(DialogSession&)> script) { t.ed.dialogs->Script("ENCY", std::move(script)); }
  // Looks the record up by its handle at each call, so a test sees the contents as they are at
  // that moment.
  ObjectRecord& Obj() { return *t.ed.doc.store.Object(object); }
  // The single form for the object as it is in the diagram, its list
  // written back afterwards.
  ReferChoice Refer(std::string_view key) {
    const ReferChoice choice = AskReferEntry(t.ed, key, Obj());
    KeepReferList(t.ed, choice);
    return choice;
  }
  // The refer list from the Object dialog (Refer, then OK): `ency` runs it.
  int ReferThenOk(std::function<void(DialogSession&)> ency) {
    // The inner script is queued just before the click that opens the list. It is moved out of
    // `ency`, so this outer script can run only once. Capturing by reference works because
    // EditObject finishes the dialog before this function returns.
    t.ed.dialogs->Script("OBJECT", [&](DialogSession& s) {
      Script(std::move(ency));
      s.Click(object_dialog::kIdRefer);
      s.Click(1);
    });
    return EditObject(t.ed, object);
  }
  TestEditor t;
  std::vector<ObjectRecord> entries;
  Handle object;
};

TEST_F(ReferTest, TheKeySelectsItsEntry) {
  Script([&](DialogSession& s) {
    EXPECT_EQ(s.proc().Caption(), "Refer List - stop");
    // Name and text are joined by a tab; an entry with no text, like Big, shows its name alone.
    EXPECT_EQ(s.Items(kIdList), (std::vector<std::string>{"Big", "stop\tEnd"}));
    EXPECT_EQ(s.proc().ListSel(kIdList), 1);
    // Add is off because the key already has an entry.
    EXPECT_FALSE(s.Enabled(kIdAdd));
    EXPECT_TRUE(s.Enabled(1));
    EXPECT_TRUE(s.Enabled(kIdDelete));
    s.Click(2);
  });
  // Button 2 is Cancel and button 1 is OK throughout these scripts.
  EXPECT_EQ(Refer("stop").result, kIdCancel);
  // Closing writes the list back in list order.
  EXPECT_EQ(ReadBytes(EncyPath()), ReferFileBytes({entries[1], entries[0]}));
}

// Add needs a key that is not empty and has no entry yet. OK and Delete need a selected entry, and
// neither key selects one.
TEST_F(ReferTest, AnUnknownKeyOffersAddAndAnEmptyOneDoesNot) {
  for (const char* key : {"new", ""}) {
    Script([&](DialogSession& s) {
      EXPECT_EQ(s.proc().Caption(), std::string("Refer List - ") + (*key ? key : "Untitled"));
      EXPECT_EQ(s.proc().ListSel(kIdList), -1);
      EXPECT_EQ(s.Enabled(kIdAdd), *key != 0) << key;
      EXPECT_FALSE(s.Enabled(1));
      EXPECT_FALSE(s.Enabled(kIdDelete));
      s.Click(2);
    });
    Refer(key);
  }
}

TEST_F(ReferTest, AddStoresTheObjectUnderItsNameInSortedPlace) {
  Script([&](DialogSession& s) {
    s.Click(kIdAdd);
    // Add closes the dialog by itself, so no further click is needed.
    EXPECT_TRUE(s.Ended());
  });
  EXPECT_EQ(Refer("Mine").result, kIdAdd);
  // Without regard to case, "Mine" falls between Big and stop. The entry is the complete object
  // record, not just its name and text.
  EXPECT_EQ(ReadBytes(EncyPath()), ReferFileBytes({entries[1], Obj(), entries[0]}));
}

TEST_F(ReferTest, DeleteThenCancelStillRemovesTheEntry) {
  Script([&](DialogSession& s) {
    EXPECT_FALSE(s.Enabled(kIdDelete));  // nothing selected
    // The key "x" matches nothing, so an entry has to be selected before Delete works.
    s.Select(kIdList, 0);
    s.Click(kIdDelete);
    EXPECT_EQ(s.Items(kIdList), std::vector<std::string>{"stop\tEnd"});
    // Deleting also drops the selection, which turns OK off again.
    EXPECT_FALSE(s.Enabled(1));
    s.Click(2);
  });
  Refer("x");
  EXPECT_TRUE(t.boxes->shown.empty());
  // Cancel gives up the choice of an entry, not the changes made to the list.
  EXPECT_EQ(ReadBytes(EncyPath()), ReferFileBytes({entries[0]}));
}

TEST_F(ReferTest, WithoutEncyDatTheListIsEmptyAndClosingCreatesIt) {
  fs::remove(EncyPath());
  Script([&](DialogSession& s) {
    EXPECT_EQ(s.proc().ListCount(kIdList), 0);
    s.Click(kIdAdd);
  });
  Refer("Mine");
  // The single message comes from loading; the write that follows creates the file without one.
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].caption, "Error - 5060");
  EXPECT_EQ(t.boxes->shown[0].text, "Unable to load ENCY.DAT");
  EXPECT_EQ(ReadBytes(EncyPath()), ReferFileBytes({Obj()}));
}

TEST_F(ReferTest, AnEncyDatThatCannotBeReadIsNotOverwritten) {
  fs::remove(EncyPath());
  // A directory under the file's name makes both reading and writing fail, hence the two messages.
  fs::create_directory(EncyPath());
  Script([&](DialogSession& s) { s.Click(kIdAdd); });
  Refer("Mine");
  EXPECT_EQ(t.boxes->Texts(), (std::vector<std::string>{"Unable to load ENCY.DAT", "ENCY.DAT not found"}));
  EXPECT_TRUE(fs::is_directory(EncyPath()));
}

// An ency.dat too large to read: its read message, then, for the change
// that could not be kept, not "not found" (it is there) but that the
// change was not written; its entries stay.
TEST_F(ReferTest, AnEncyDatTooLargeToReadKeepsItsEntries) {
  // One entry more than the list can hold.
  const std::string big = ReferFileBytes(std::vector<ObjectRecord>(kMaxListItems + 1, Obj()));
  WriteBytes(EncyPath(), big);
  Script([&](DialogSession& s) { s.Click(kIdAdd); });
  Refer("Mine");
  EXPECT_EQ(t.boxes->Texts(), (std::vector<std::string>{"Unable to load ENCY.DAT",
                                                         "Unable to load ENCY.DAT: the changes to the list were not written"}));
  EXPECT_EQ(ReadBytes(EncyPath()), big);
}

TEST_F(ReferTest, AFailedWriteShowsItsMessageAndKeepsTheOldFile) {
  const std::string old = ReadBytes(EncyPath());
  {
    // The new list has three records, whose 64-byte styles alone exceed 100 bytes, so the write
    // must fail. The inner block lifts the limit before the checks run.
    FileSizeLimit limit(100);
    Script([&](DialogSession& s) { s.Click(kIdAdd); });
    Refer("Mine");
  }
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].caption, "Error - 5080");
  EXPECT_EQ(t.boxes->shown[0].text, "ENCY.DAT not found");
  // The old entries must survive whole, so a failed write may not leave a shortened file.
  EXPECT_EQ(ReadBytes(EncyPath()), old);
}

TEST_F(ReferTest, ShapeOnlyKeepsNameTextLinkAndStyleAndCentresTheLargerPicture) {
  const ObjectRecord before = Obj();
  // Yes takes the picture alone; No, used in the next test, takes the other fields too.
  t.boxes->Answer(IDYES);
  EXPECT_EQ(ReferThenOk([&](DialogSession& s) {
    s.Select(kIdList, 0);  // Big: 2000 x 1000
    s.Click(1);
  }), kObjectOk);
  ASSERT_EQ(t.boxes->shown.size(), 1u);
  EXPECT_EQ(t.boxes->shown[0].caption, "Prompt - 9000");
  EXPECT_EQ(t.boxes->shown[0].text, "Refer object shape only ?");
  // The new size is laid around the old centre (1500, -1300): 1500 - 1000 = 500 to 2500 across,
  // and -1300 + 500 = -800 to -1800 down.
  EXPECT_EQ(Obj().pictureRect, (Rect16{500, -800, 2500, -1800}));
  // The extent takes the same 2000 x 1000 size but keeps its own centre at -1350, so it runs from
  // -850 to -1850.
  EXPECT_EQ(Obj().extentRect, (Rect16{500, -850, 2500, -1850}));
  EXPECT_EQ(FieldText(Obj().pictureFile), "decision.bmp");
  EXPECT_EQ(FieldText(Obj().name), "Mine");
  EXPECT_EQ(FieldText(Obj().text), "my text");
  // The object had no link and the entry has ref.ov1, so an empty field shows that the entry's
  // link was not taken.
  EXPECT_EQ(Obj().linkFile[0], '\0');
  EXPECT_EQ(std::memcmp(&Obj().style, &before.style, sizeof before.style), 0);
}

TEST_F(ReferTest, AllFieldsTakeTheEntrysTextAndFontButKeepTheLayoutOfTheStyle) {
  const ObjectRecord before = Obj();
  t.boxes->Answer(IDNO);
  // A double click selects the entry and accepts it in one step.
  EXPECT_EQ(ReferThenOk([&](DialogSession& s) { s.DoubleClick(kIdList, 1); }), kObjectOk);  // stop
  const ObjectRecord& o = Obj();
  EXPECT_EQ(FieldText(o.name), "stop");
  EXPECT_EQ(FieldText(o.text), "End");
  EXPECT_EQ(FieldText(o.linkFile), "ref.ov1");
  EXPECT_EQ(FieldText(o.style.font.lfFaceName), "Entry Face");
  EXPECT_EQ(o.style.font.lfHeight, 333);
  EXPECT_EQ(o.style.font.lfWeight, 700);
  EXPECT_EQ(o.style.font.lfItalic, 1);
  // The entry holds 99, 330 and 7 for these three, so equality with the old values shows that they
  // were left out.
  EXPECT_EQ(o.style.pointSize, before.style.pointSize);
  EXPECT_EQ(o.style.hAlign, before.style.hAlign);
  EXPECT_EQ(o.style.lineCount, before.style.lineCount);
  // The entry is 1000 x 400, so around -1300 it reaches from -1100 to -1500.
  EXPECT_EQ(o.pictureRect, (Rect16{1000, -1100, 2000, -1500}));
}

TEST_F(ReferTest, ReferFromTheObjectDialogStoresTheFieldsFirstAndRefreshesThem) {
  t.boxes->Answer(IDNO);
  t.ed.dialogs->Script("OBJECT", [&](DialogSession& s) {
    s.Type(object_dialog::kIdName, "stop");
    s.Type(object_dialog::kIdText, "typed");
    Script([&](DialogSession& e) {
      EXPECT_EQ(e.proc().Caption(), "Refer List - stop");
      EXPECT_EQ(FieldText(Obj().text), "my text");  // the diagram keeps it until OK
      // No selection is needed: the typed name "stop" is the key and has already selected its
      // entry.
      e.Click(1);
    });
    s.Click(object_dialog::kIdRefer);
    EXPECT_EQ(s.Text(object_dialog::kIdText), "End");
    EXPECT_EQ(s.Text(object_dialog::kIdLinkLine), "Link to = ref.ov1");
    // The entry brought a link file, so the link button must now be usable.
    EXPECT_TRUE(s.Enabled(object_dialog::kIdLink));
    s.Click(1);
  });
  EXPECT_EQ(EditObject(t.ed, object), kObjectOk);
  EXPECT_EQ(FieldText(Obj().text), "End");
  EXPECT_EQ(FieldText(Obj().pictureFile), "terminat.bmp");
}

// From the Object dialog the list works on the dialog's copy of the object:
// Add stores it with the name and text as typed, a chosen entry shows in
// the fields, and Cancel leaves the diagram's record as it was.
TEST_F(ReferTest, FromTheObjectDialogAddTakesTheTypedFieldsAndCancelKeepsTheRecord) {
  const ObjectRecord before = Obj();
  t.boxes->Answer(IDNO);
  t.ed.dialogs->Script("OBJECT", [&](DialogSession& s) {
    s.Type(object_dialog::kIdName, "Typed");
    s.Type(object_dialog::kIdText, "typed text");
    // Serves the first visit to the list. The second script is queued only after that visit is
    // over, so the two cannot be mixed up.
    Script([&](DialogSession& e) { e.Click(kIdAdd); });
    s.Click(object_dialog::kIdRefer);
    Script([&](DialogSession& e) {
      EXPECT_EQ(e.Items(kIdList), (std::vector<std::string>{"Big", "stop\tEnd", "Typed\ttyped text"}));
      // The key is now "Typed", which has its own entry, so stop has to be picked by hand.
      e.Select(kIdList, 1);
      e.Click(1);
    });
    s.Click(object_dialog::kIdRefer);
    EXPECT_EQ(s.Text(object_dialog::kIdName), "stop");
    EXPECT_EQ(s.Text(object_dialog::kIdText), "End");
    // The fields already show the entry, while the record in the store must still be untouched.
    EXPECT_EQ(std::memcmp(&Obj(), &before, sizeof before), 0);
    s.Click(2);
  });
  EXPECT_EQ(EditObject(t.ed, object), kObjectCancel);
  EXPECT_EQ(std::memcmp(&Obj(), &before, sizeof before), 0);
  ObjectRecord added = before;
  SetFieldText(added.name, "Typed");
  SetFieldText(added.text, "typed text");
  // Cancel undoes the object's changes but not the Add, whose entry sorts after stop and has the
  // record's other fields.
  EXPECT_EQ(ReadBytes(EncyPath()), ReferFileBytes({entries[1], entries[0], added}));
}

// An entry applied from the Object dialog is drawn in full and the old
// picture and text are erased: after OK the page shows what a whole redraw
// of the diagram shows.
TEST_F(ReferTest, AnEntryAppliedFromTheObjectDialogIsDrawnInFull) {
  ASSERT_TRUE(CreatePageBitmap(t.ed));
  RedrawPage(t.ed, true);
  // A copy with its own pixels, which later drawing on the page cannot change.
  const QImage before = t.ed.page->image().copy();
  t.boxes->Answer(IDYES);
  EXPECT_EQ(ReferThenOk([&](DialogSession& s) {
    s.Select(kIdList, 1);  // stop: a smaller picture, the text moves up
    s.Click(1);
  }), kObjectOk);
  const QImage partial = t.ed.page->image().copy();
  // Guards the comparison below, which would prove little if the page had not changed at all.
  EXPECT_NE(partial, before);
  RedrawPage(t.ed, true);
  EXPECT_EQ(partial, t.ed.page->image());
}

TEST_F(ReferTest, GroupReferAppliesToTheObjectsOfTheAreaAndDropsIt) {
  ObjectRecord far = Obj();
  // Just pictureRect was moved; extentRect is still the first object's. The object must therefore
  // be judged outside by its picture, which starts at 6000 / 15 = 400 px.
  far.pictureRect = {6000, -6000, 7000, -6600};
  Handle outside = t.ed.doc.store.AppendNew(far);
  // The area covers the first object only: 1000..2000 twips are 66..133 px.
  t.ed.sel.rcSelection = {60, 60, 140, 120};
  t.ed.sel.bGroupSelected = 1;
  // Clears the unsaved state, so that the last check can be put down to the command alone.
  t.ed.doc.history.MarkSaved();
  t.boxes->Answer(IDYES);
  Script([&](DialogSession& s) {
    EXPECT_EQ(s.proc().Caption(), "Refer List - Group");
    s.Select(kIdList, 1);
    s.Click(1);
  });
  Command(t.ed, kCmdRefer);
  EXPECT_EQ(t.boxes->shown.size(), 1u);  // asked once
  EXPECT_EQ(FieldText(Obj().pictureFile), "terminat.bmp");
  EXPECT_EQ(FieldText(t.ed.doc.store.Object(outside)->pictureFile), "process.bmp");
  EXPECT_EQ(t.ed.sel.bGroupSelected, 0);
  EXPECT_EQ(t.ed.sel.rcSelection, Rect16{});
  // With the area dropped, the command has nothing to work on.
  EXPECT_TRUE(IsMenuItemGrayed(t.ed, kCmdRefer));
  EXPECT_TRUE(t.ed.doc.Unsaved());
}

TEST_F(ReferTest, GroupCancelDropsTheAreaAndChangesNothing) {
  const ObjectRecord before = Obj();
  // Covers the object, so an entry applied by mistake would show in the comparison below.
  t.ed.sel.rcSelection = {0, 0, 500, 500};
  t.ed.sel.bGroupSelected = 1;
  t.ed.doc.history.MarkSaved();
  Script([&](DialogSession& s) {
    s.Click(kIdAdd);  // the group form has no Add
    EXPECT_FALSE(s.Ended());
    // Selecting an entry must not apply it; that takes OK.
    s.Select(kIdList, 1);
    s.Click(2);
  });
  EXPECT_EQ(ReferGroup(t.ed), 0);
  EXPECT_EQ(std::memcmp(&Obj(), &before, sizeof before), 0);
  EXPECT_EQ(t.ed.sel.bGroupSelected, 0);
  EXPECT_EQ(t.ed.sel.rcSelection, Rect16{});
  EXPECT_FALSE(t.ed.doc.Unsaved());
}

}  // namespace
}  // namespace orv::test
