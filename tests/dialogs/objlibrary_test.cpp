// The object library dialogs: Object List (OBJLIST), Configure Object
// (COBJLST) and Configure Object Definition (COBJDEF), with object.dat's
// bytes after them.
#include <gtest/gtest.h>

#include <filesystem>

#include "canvas/objectedit.h"
#include "dialogs/cobjdefdlg.h"
#include "dialogs/cobjlistdlg.h"
#include "dialogs/libraryfixture.h"
#include "dialogs/objlistdlg.h"
#include "editor/commandids.h"
#include "objects/bitmapfile.h"
#include "objects/library.h"
#include "platform/dialog.h"
#include "shell/commands.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// Zeroes the record first, because the tests compare library files byte for byte and the unused
// part of each text field is in them. The default size of 40 by 30 lies within the 5 to 196 that
// the definition dialog accepts, so OK there does not stumble over it.
LibraryEntry Lib(const char* name, const char* bitmap, const char* category, int w = 40, int h = 30) {
  LibraryEntry e = ZeroRecord<LibraryEntry>();
  SetFieldText(e.entryName, name);
  SetFieldText(e.entryBitmap, bitmap);
  SetFieldText(e.entryCategory, category);
  e.entryWidth = static_cast<i16>(w);
  e.entryHeight = static_cast<i16>(h);
  return e;
}

// Each test works on its own copy of the program directory, so it may overwrite or delete
// object.dat without touching another test's files. The document starts as saved, which lets a
// test see whether a choice marks it as changed.
class LibraryDialogTest : public LibraryFixture {
 protected:
  LibraryDialogTest() { t.ed.doc.history.MarkSaved(); }
  // Replaces the whole file and keeps the order given, so a test can hand the dialogs an unsorted
  // list. `dir` must end with a separator, as the name is simply appended.
  void WriteObjects(const std::vector<LibraryEntry>& list) { WriteBytes(dir + "object.dat", LibraryFileBytes(list)); }
  std::string Objects() const { return ReadBytes(dir + "object.dat"); }
};

// --- Object List -------------------------------------------------------------

using ObjectListTest = LibraryDialogTest;

TEST_F(ObjectListTest, ACategoryThatBeginsAnEarlierOneGetsNoItemOfItsOwn) {
  // The same three entries in two orders. A category is skipped when one already listed begins
  // with it: "Flow" after "Flowchart" gets no item, while "Flowchart" after "Flow" does.
  struct Case {
    std::vector<LibraryEntry> entries;
    std::vector<std::string> categories;
  } cases[] = {
      {{Lib("Box", "process.bmp", "Flowchart"), Lib("Arrow", "data.bmp", "Flow"), Lib("Tool", "text.bmp", "Tools")},
       {"Flowchart", "Tools"}},
      {{Lib("Arrow", "data.bmp", "Flow"), Lib("Box", "process.bmp", "Flowchart"), Lib("Tool", "text.bmp", "Tools")},
       {"Flow", "Flowchart", "Tools"}},
  };
  for (const Case& c : cases) {
    WriteObjects(c.entries);
    // The dialog stores the category it shows in the document's defaults, so the previous case's
    // value has to be cleared before the next.
    SetFieldText(t.ed.doc.DefaultDef.category, "");
    t.ed.dialogs->Script("OBJLIST", [&](DialogSession& s) {
      EXPECT_EQ(s.Items(object_list::kIdCategory), c.categories);
      // The first entry's category becomes the current one.
      EXPECT_EQ(s.proc().ListSel(object_list::kIdCategory), 0);
      // Entries are matched by their full category: with "Flow" current, the list holds Arrow but
      // not Box, whose "Flowchart" merely begins the same way.
      EXPECT_EQ(s.Items(object_list::kIdEntries), std::vector<std::string>{FieldText(c.entries[0].entryName)});
      // Choosing a category selects no entry, and OK stays disabled until one is selected.
      EXPECT_FALSE(s.Enabled(1));
      s.Click(2);
    });
    EXPECT_EQ(ChooseObject(t.ed), kChoseNothing);
    // The current category is kept even though the dialog was cancelled.
    EXPECT_EQ(FieldText(t.ed.doc.DefaultDef.category), FieldText(c.entries[0].entryCategory));
  }
}

TEST_F(ObjectListTest, OkArmsThePictureAndTheNextOpeningSelectsItAgain) {
  // Zeta comes first in the file but second in the sorted list, so a row number taken for a file
  // position would pick the wrong picture.
  WriteObjects({Lib("Zeta", "data.bmp", "Flowchart", 72, 40), Lib("Alpha", "process.bmp", "Flowchart", 64, 44),
                Lib("Words", "text.bmp", "Tools", 50, 20)});
  t.ed.dialogs->Script("OBJLIST", [&](DialogSession& s) {
    EXPECT_EQ(s.Items(object_list::kIdEntries), (std::vector<std::string>{"Alpha", "Zeta"}));
    s.Select(object_list::kIdCategory, 1);  // Tools
    EXPECT_EQ(s.Items(object_list::kIdEntries), std::vector<std::string>{"Words"});
    // Going to Tools and back fills the entry list anew, so the row selected next refers to the
    // Flowchart entries again.
    s.Select(object_list::kIdCategory, 0);
    s.Select(object_list::kIdEntries, 1);
    EXPECT_TRUE(s.Enabled(1));
    s.Click(1);
  });
  EXPECT_EQ(ChooseObject(t.ed), kChosePicture);
  // -1 stands in place of a tool number while a picture is armed; the bitmap and its size say what
  // will be placed.
  EXPECT_EQ(t.ed.sel.nCurrentTool, -1);
  EXPECT_EQ(FieldText(t.ed.sel.szCurrentBitmap), "data.bmp");
  EXPECT_EQ(t.ed.sel.nCurrentWidth, 72);
  EXPECT_EQ(t.ed.sel.nCurrentHeight, 40);
  EXPECT_EQ(t.ed.sel.bPlaceFromList, 1);
  // Choosing a picture marks the document as changed before anything has been placed.
  EXPECT_TRUE(t.ed.doc.Unsaved());
  EXPECT_EQ(FieldText(t.ed.doc.DefaultDef.category), "Flowchart");

  t.ed.dialogs->Script("OBJLIST", [&](DialogSession& s) {
    EXPECT_EQ(s.proc().ListSel(object_list::kIdEntries), 1);  // Zeta, chosen last
    EXPECT_TRUE(s.Enabled(1));
    // Row 0 is Alpha, whose picture is process.bmp. The double click both selects it and ends the
    // dialog, so no click on OK follows.
    s.DoubleClick(object_list::kIdEntries, 0);
  });
  EXPECT_EQ(ChooseObject(t.ed), kChosePicture);
  EXPECT_EQ(FieldText(t.ed.sel.szCurrentBitmap), "process.bmp");
}

TEST_F(ObjectListTest, TheConnectionPictureArmsTheConnectionTool) {
  WriteObjects({Lib("Connection", "connect.bmp", "Tools", 32, 32)});
  t.ed.dialogs->Script("OBJLIST", [](DialogSession& s) {
    s.Select(object_list::kIdEntries, 0);
    s.Click(1);
  });
  EXPECT_EQ(ChooseObject(t.ed), kChoseConnection);
  // This entry arms tool 101 instead of a picture: the place-from-list flag stays 0 and the
  // document stays saved, both unlike the choice of an ordinary picture.
  EXPECT_EQ(t.ed.sel.nCurrentTool, 101);
  EXPECT_EQ(t.ed.sel.bPlaceFromList, 0);
  EXPECT_FALSE(t.ed.doc.Unsaved());
}

TEST_F(ObjectListTest, AMissingLibraryShowsItsMessageAndAnEmptyList) {
  fs::remove(dir + "object.dat");
  t.ed.dialogs->Script("OBJLIST", [](DialogSession& s) {
    EXPECT_EQ(s.proc().ListCount(object_list::kIdEntries), 0);
    EXPECT_EQ(s.proc().ListCount(object_list::kIdCategory), 0);
    s.Click(1);  // disabled: nothing happens
    EXPECT_FALSE(s.Ended());
  });
  // Opens the dialog through the menu command. The missing file is reported in a message and does
  // not keep the dialog from opening.
  Command(t.ed, kCmdObjects);
  EXPECT_EQ(Texts(), std::vector<std::string>{"OBJECT.DAT not found"});
  // With nothing chosen, the current tool is the one the editor started with.
  EXPECT_EQ(t.ed.sel.nCurrentTool, 0);
}

// --- Configure Object ----------------------------------------------------

using ConfigureObjectTest = LibraryDialogTest;

TEST_F(ConfigureObjectTest, AddingAPictureNamesItAfterTheFileAndWritesTheSortedList) {
  // A readable picture whose name has two dots, to show where the entry name is cut off.
  fs::copy_file(dir + "process.bmp", dir + "a.b.bmp");
  int w = 0, h = 0;
  // The copy has the same bytes as process.bmp, so this size is the one expected in the definition
  // dialog. Reading it avoids fixed numbers that would depend on the picture.
  ReadBitmapSize(t.ed, dir + "process.bmp", &w, &h);
  WriteObjects({Lib("Zeta", "data.bmp", "Flowchart"), Lib("Box", "process.bmp", "Flowchart")});
  t.ed.dialogs->Script("COBJLST", [&](DialogSession& s) {
    EXPECT_EQ(s.proc().Caption(), "Configure Object");
    EXPECT_EQ(s.Items(library_list::kIdEntries), (std::vector<std::string>{"Box", "Zeta"}));
    auto files = s.Items(library_list::kIdFiles);
    EXPECT_NE(std::find(files.begin(), files.end(), "a.b.bmp"), files.end());
    // The file list holds pictures only, although object.dat lies in the same directory.
    EXPECT_EQ(std::find(files.begin(), files.end(), "object.dat"), files.end());
    // Each button waits for a selection in its own list: Add needs a file, Edit and Delete need an
    // entry.
    EXPECT_FALSE(s.Enabled(library_list::kIdAdd));
    EXPECT_FALSE(s.Enabled(library_list::kIdEdit));
    EXPECT_FALSE(s.Enabled(library_list::kIdDelete));
    s.Select(library_list::kIdFiles, FileIndex(s, "a.b.bmp"));
    EXPECT_TRUE(s.Enabled(library_list::kIdAdd));
    // Queued inside the running script and before the click on Add, since that click opens the
    // definition dialog and returns only after it has closed.
    t.ed.dialogs->Script("COBJDEF", [&](DialogSession& d) {
      EXPECT_EQ(d.Text(entry_definition::kIdName), "A");
      EXPECT_EQ(d.Text(entry_definition::kIdBitmap), "a.b.bmp");
      EXPECT_EQ(d.Text(entry_definition::kIdWidth), std::to_string(w));
      EXPECT_EQ(d.Text(entry_definition::kIdHeight), std::to_string(h));
      d.Type(entry_definition::kIdCategory, "Mine");
      d.Click(1);
    });
    s.Click(library_list::kIdAdd);
    // The new entry is put in its sorted place at once and becomes the selected one, without
    // waiting for OK.
    EXPECT_EQ(s.Items(library_list::kIdEntries), (std::vector<std::string>{"A", "Box", "Zeta"}));
    EXPECT_EQ(s.proc().ListSel(library_list::kIdEntries), 0);
    s.Click(1);
  });
  EXPECT_EQ(ConfigureObjects(t.ed), 1);
  // Holds what the definition dialog was given: the proposed name, the category typed there and
  // the size of the picture.
  LibraryEntry added = Lib("A", "a.b.bmp", "Mine", w, h);
  // The file was written as Zeta, Box and comes back as A, Box, Zeta: OK saves the sorted order
  // and not the order in which the entries were read or added.
  EXPECT_EQ(Objects(), LibraryFileBytes({added, Lib("Box", "process.bmp", "Flowchart"),
                                         Lib("Zeta", "data.bmp", "Flowchart")}));
}

TEST_F(ConfigureObjectTest, NewEntriesTakeTheFileNameBeforeTheFirstDotCapitalised) {
  EXPECT_EQ(FieldText(NewLibraryEntry("disk.bmp", 1, 2).entryName), "Disk");
  // The cut is at the first dot and not at the extension: "a.b.bmp" gives "a", then "A".
  EXPECT_EQ(FieldText(NewLibraryEntry("a.b.bmp", 1, 2).entryName), "A");
  EXPECT_EQ(FieldText(NewLibraryEntry("longername12.bmp", 1, 2).entryName), "Longername12");
  EXPECT_EQ(FieldText(NewLibraryEntry("x.bmp", 1, 2).entryCategory), "");
}

TEST_F(ConfigureObjectTest, APictureThatCannotBeReadIsNotAdded) {
  // Starts with the two letters of a bitmap file but has no valid header after them, so the file
  // is listed and fails only when its size is read.
  WriteBytes(dir + "bad.bmp", "BM not really a bitmap");
  const std::string old = Objects();
  t.ed.dialogs->Script("COBJLST", [&](DialogSession& s) {
    const int bad = FileIndex(s, "bad.bmp");
    const int before = s.proc().ListCount(library_list::kIdEntries);
    s.Select(library_list::kIdFiles, bad);
    s.Click(library_list::kIdAdd);
    // The failed read ends the addition before an entry is made, so the count stays as it was.
    EXPECT_EQ(s.proc().ListCount(library_list::kIdEntries), before);
    s.Click(2);
  });
  ConfigureObjects(t.ed);
  // Without this check the loop below would pass when no box was shown at all.
  ASSERT_FALSE(t.boxes->shown.empty());
  // Only the beginning of the caption is compared, which leaves the error number and the number of
  // boxes open.
  for (const BoxRequest& b : t.boxes->shown) EXPECT_EQ(b.caption.substr(0, 8), "Error - ");
  EXPECT_TRUE(t.ed.dialogs->unscripted.empty());  // no definition dialog
  EXPECT_EQ(Objects(), old);
}

TEST_F(ConfigureObjectTest, ResetThenCancelLeavesTheFileAndResetThenOkWritesTheFactoryList) {
  WriteObjects({Lib("Only", "data.bmp", "Mine")});
  // The bytes before the dialog, to be compared after Cancel.
  const std::string mine = Objects();
  t.ed.dialogs->Script("COBJLST", [](DialogSession& s) {
    // Reset replaces only the list inside the dialog. The file is written at OK, which is why
    // Cancel can still bring the old list back.
    s.Click(object_library::kIdReset);
    EXPECT_GT(s.proc().ListCount(library_list::kIdEntries), 1);
    s.Click(2);
  });
  EXPECT_EQ(ConfigureObjects(t.ed), 0);
  EXPECT_EQ(Objects(), mine);

  t.ed.dialogs->Script("COBJLST", [](DialogSession& s) {
    // An entry is selected first so that Edit is enabled; only then do the checks after Reset show
    // that it clears the selection and disables both buttons.
    s.Select(library_list::kIdEntries, 0);
    EXPECT_TRUE(s.Enabled(library_list::kIdEdit));
    s.Click(object_library::kIdReset);
    EXPECT_FALSE(s.Enabled(library_list::kIdEdit));
    EXPECT_FALSE(s.Enabled(library_list::kIdDelete));
    s.Click(1);
  });
  EXPECT_EQ(ConfigureObjects(t.ed), 1);
  // The factory entries, sorted by name.
  std::vector<LibraryEntry> factory = ParseLibraryBytes(ReadBytes(dir + "objdef.dat"));
  // The result is compared byte for byte, so the expected list needs the dialog's order exactly:
  // case is ignored, and the stable sort keeps entries with equal names in file order.
  std::stable_sort(factory.begin(), factory.end(), [](const LibraryEntry& a, const LibraryEntry& b) {
    return QString::fromLatin1(a.entryName).compare(QString::fromLatin1(b.entryName), Qt::CaseInsensitive) < 0;
  });
  EXPECT_EQ(Objects(), LibraryFileBytes(factory));
}

TEST_F(ConfigureObjectTest, EditRenamesAndResortsDeleteRemoves) {
  WriteObjects({Lib("Alpha", "data.bmp", ""), Lib("Beta", "process.bmp", ""), Lib("Gamma", "delay.bmp", "")});
  t.ed.dialogs->Script("COBJLST", [&](DialogSession& s) {
    // Changes the name alone. The picture must stay with the entry, as the final file shows with
    // Zulu and data.bmp.
    t.ed.dialogs->Script("COBJDEF", [](DialogSession& d) {
      d.Type(entry_definition::kIdName, "Zulu");
      d.Click(1);
    });
    s.DoubleClick(library_list::kIdEntries, 0);  // Alpha -> Zulu
    EXPECT_EQ(s.Items(library_list::kIdEntries), (std::vector<std::string>{"Beta", "Gamma", "Zulu"}));
    // The selection follows the entry to its new row: it was at 0 as Alpha and is at 2 as Zulu.
    EXPECT_EQ(s.proc().ListSel(library_list::kIdEntries), 2);
    s.Select(library_list::kIdEntries, 0);
    // Row 0 is Beta by now, because Alpha was renamed and sorted to the end.
    s.Click(library_list::kIdDelete);
    EXPECT_EQ(s.Items(library_list::kIdEntries), (std::vector<std::string>{"Gamma", "Zulu"}));
    // Deleting leaves no entry selected, so a second click on Delete cannot remove the neighbour
    // that moved up.
    EXPECT_FALSE(s.Enabled(library_list::kIdDelete));
    s.Click(1);
  });
  EXPECT_EQ(ConfigureObjects(t.ed), 1);
  EXPECT_EQ(Objects(), LibraryFileBytes({Lib("Gamma", "delay.bmp", ""), Lib("Zulu", "data.bmp", "")}));
}

TEST_F(ConfigureObjectTest, AFailedWriteKeepsTheOldFileAndTheDialogOpen) {
  const std::string old = Objects();
  // Set inside the script and checked after the dialog, since only the script can see whether OK
  // left the dialog open.
  bool stayed = false;
  {
    // Makes the write of the list fail. The limit lives only as long as this block, and the checks
    // that follow run without it.
    FileSizeLimit limit(60);
    t.ed.dialogs->Script("COBJLST", [&](DialogSession& s) {
      s.Click(1);
      stayed = !s.Ended();
      // The failed OK did not end the dialog, so the script has to cancel it; the result is
      // therefore 0.
      s.Click(2);
    });
    EXPECT_EQ(ConfigureObjects(t.ed), 0);
  }
  EXPECT_TRUE(stayed);
  EXPECT_EQ(Texts(), std::vector<std::string>{"OBJECT.DAT not found"});
  // The old bytes are complete, so a write that breaks off does not leave a shortened library
  // behind.
  EXPECT_EQ(Objects(), old);
}

// A library file that is there but could not be read (here: more entries
// than a list can show) says why when the dialog opens, and OK does not
// write the short list over it, which would lose every entry it holds;
// Reset then OK (the user's choice of the factory list) replaces it.
TEST_F(ConfigureObjectTest, AFileThatCouldNotBeReadIsNotOverwritten) {
  // One entry more than a list can show is enough for the file to be refused as a whole.
  const std::string big = LibraryFileBytes(std::vector<LibraryEntry>(kMaxListItems + 1, Lib("Many", "data.bmp", "")));
  WriteBytes(dir + "object.dat", big);
  t.ed.dialogs->Script("COBJLST", [&](DialogSession& s) {
    // No part of the file is shown, not even the entries that would fit.
    EXPECT_EQ(s.proc().ListCount(library_list::kIdEntries), 0);
    // Adds one entry to the empty list, so that OK has something to write. Written out, this list
    // of one would replace all the entries in the file.
    s.Select(library_list::kIdFiles, FileIndex(s, "process.bmp"));
    t.ed.dialogs->Script("COBJDEF", [](DialogSession& d) { d.Click(1); });
    s.Click(library_list::kIdAdd);
    s.Click(1);
    EXPECT_FALSE(s.Ended());
    s.Click(2);
  });
  EXPECT_EQ(ConfigureObjects(t.ed), 0);
  // The first message comes when the dialog opens, the second when OK refuses to write.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Unable to read OBJECT.DAT: it holds more than 32767 entries",
                                               "Unable to read OBJECT.DAT: the list was not written, so that its "
                                               "entries are kept"}));
  EXPECT_EQ(Objects(), big);

  // Opens the dialog anew on the same oversized file. Reset gives it a list that does not come
  // from the failed read, and with that OK writes again.
  t.ed.dialogs->Script("COBJLST", [](DialogSession& s) {
    s.Click(object_library::kIdReset);
    s.Click(1);
  });
  EXPECT_EQ(ConfigureObjects(t.ed), 1);
  // Compares the number of entries only; order and bytes of the factory list are checked by the
  // Reset test above.
  EXPECT_EQ(ParseLibraryBytes(Objects()).size(), ParseLibraryBytes(ReadBytes(dir + "objdef.dat")).size());
}

// --- Configure Object Definition -----------------------------------------

using ObjectDefinitionTest = LibraryDialogTest;

TEST_F(ObjectDefinitionTest, SizesMustBeNumbersFrom5To196) {
  // `focus` is the control that must have the focus after a refusal, 1410 for the width and 1420
  // for the height. The last case uses both ends of the range, 5 and 196, which are accepted.
  struct Case {
    const char* width;
    const char* height;
    const char* message;  // nullptr: accepted
    int focus;
  } cases[] = {
      {"abc", "30", "Invalid Format - Numeric expected", 1410},
      {"4", "30", "Value out of range ( 5 to 196 expected )", 1410},
      {"50", "197", "Value out of range ( 5 to 196 expected )", 1420},
      {"50", "", "Value out of range ( 5 to 196 expected )", 1420},
      {"5", "196", nullptr, 0},
  };
  for (const Case& c : cases) {
    t.boxes->shown.clear();
    // Built anew for each case, because even a refused OK changes the name and category of the
    // entry.
    LibraryEntry e = Lib("Old", "data.bmp", "Cat", 10, 10);
    t.ed.dialogs->Script("COBJDEF", [&](DialogSession& s) {
      EXPECT_EQ(s.proc().FocusId(), entry_definition::kIdName);
      // Thirteen characters are typed and the last is dropped, so the entry ends up as "New name
      // her".
      s.Type(entry_definition::kIdName, "New name here");  // 12 characters kept
      s.Type(entry_definition::kIdCategory, "New category");
      s.Type(entry_definition::kIdWidth, c.width);
      s.Type(entry_definition::kIdHeight, c.height);
      s.Click(1);
      // The dialog ends at OK exactly when the case has no message.
      EXPECT_EQ(s.Ended(), c.message == nullptr) << c.width << " " << c.height;
      if (c.message) {
        EXPECT_EQ(s.proc().FocusId(), c.focus);
        s.Click(2);
      }
    });
    const int result = EditLibraryEntry(t.ed, e);
    // The name and category are stored even when the sizes are refused.
    EXPECT_EQ(FieldText(e.entryName), "New name her");
    EXPECT_EQ(FieldText(e.entryCategory), "New category");
    if (c.message) {
      // A result of 0 does not mean that the entry is untouched: the name and category typed are
      // already in it. A caller that needs the old values must keep a copy.
      EXPECT_EQ(result, 0);
      EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
      // The old width stays even in the cases where 50 was typed and only the height was wrong:
      // the width is not stored until both sizes have passed.
      EXPECT_EQ(e.entryWidth, 10);
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(e.entryWidth, 5);
      EXPECT_EQ(e.entryHeight, 196);
    }
  }
}

}  // namespace
}  // namespace orv::test
