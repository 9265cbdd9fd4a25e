// The connector library dialogs: Configure Connector (CONNECTOR) and
// Configure Connector Definition (CCTRDEF), with connect.dat's bytes
// after them.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "connections/connectorlib.h"
#include "dialogs/cctrdefdlg.h"
#include "dialogs/connectordlg.h"
#include "dialogs/libraryfixture.h"
#include "editor/commandids.h"
#include "platform/dialog.h"
#include "shell/commands.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// Starts from a zeroed record so that the bytes after each text are zero too. The tests compare
// whole files, where stray bytes would show. One size fills both width and height because the
// definition dialog demands that they be equal.
ConnectorEntry Ctr(const char* name, const char* bitmap, int size, const char* category) {
  ConnectorEntry e = ZeroRecord<ConnectorEntry>();
  SetFieldText(e.name, name);
  SetFieldText(e.bitmapFile, bitmap);
  e.width = e.height = static_cast<i16>(size);
  SetFieldText(e.category, category);
  return e;
}

// Reads and writes connect.dat as raw bytes in the fixture's directory, so a test can set up a
// library, run the dialogs and compare the complete file with the expected entries.
class ConnectorLibraryTest : public LibraryFixture {
 protected:
  std::string Library() const { return ReadBytes(dir + "connect.dat"); }
  void WriteLibrary(const std::vector<ConnectorEntry>& list) { WriteBytes(dir + "connect.dat", ConnectorFileBytes(list)); }
};

TEST_F(ConnectorLibraryTest, AddingA32PixelPictureNeedsItsSizeBroughtTo30) {
  // Two pixels over the limit of 30, so the size the dialog proposes is one it will not accept.
  QImage big(32, 32, QImage::Format_RGB32);
  big.fill(Qt::black);
  ASSERT_TRUE(big.save(QString::fromStdString(dir + "tip.bmp"), "BMP"));
  // Written out of order on purpose: the list shows the entries sorted by name, and OK writes them
  // back in that order.
  WriteLibrary({Ctr("Zed", "dot.bmp", 12, "Symbols"), Ctr("Arrow", "arrow.bmp", 12, "Arrows")});
  t.ed.dialogs->Script("CONNECTOR", [&](DialogSession& s) {
    EXPECT_EQ(s.proc().Caption(), "Configure Connector");
    EXPECT_EQ(s.Items(library_list::kIdEntries), (std::vector<std::string>{"Arrow", "Zed"}));
    EXPECT_FALSE(s.Enabled(library_list::kIdAdd));
    EXPECT_FALSE(s.Enabled(library_list::kIdEdit));
    EXPECT_FALSE(s.Enabled(library_list::kIdDelete));
    // Add needs a chosen picture file; until then it is disabled, as are Edit and Delete without a
    // chosen entry.
    s.Select(library_list::kIdFiles, FileIndex(s, "tip.bmp"));
    t.ed.dialogs->Script("CCTRDEF", [&](DialogSession& d) {
      EXPECT_EQ(d.proc().Caption(), "Configure Connector Definition");
      // The name is proposed from the file name, without its extension and with a capital:
      // "tip.bmp" gives "Tip". The size is that of the picture.
      EXPECT_EQ(d.Text(entry_definition::kIdName), "Tip");
      EXPECT_EQ(d.Text(entry_definition::kIdBitmap), "tip.bmp");
      EXPECT_EQ(d.Text(entry_definition::kIdWidth), "32");
      EXPECT_EQ(d.Text(entry_definition::kIdHeight), "32");
      EXPECT_EQ(d.Text(entry_definition::kIdCategory), "");
      // Refused because 32 is above 30. The dialog stays open, so the size can be corrected in the
      // same session.
      d.Click(1);
      EXPECT_FALSE(d.Ended());
      d.Type(entry_definition::kIdWidth, "30");
      d.Type(entry_definition::kIdHeight, "30");
      d.Type(entry_definition::kIdCategory, "Tips");
      d.Click(1);
    });
    s.Click(library_list::kIdAdd);
    EXPECT_EQ(s.Items(library_list::kIdEntries), (std::vector<std::string>{"Arrow", "Tip", "Zed"}));
    // "Tip" sorts between "Arrow" and "Zed", and the selection follows the new entry to row 1.
    EXPECT_EQ(s.proc().ListSel(library_list::kIdEntries), 1);
    s.Click(1);
  });
  EXPECT_EQ(ConfigureConnectors(t.ed), 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Value out of range ( 5 to 30 expected )"});
  EXPECT_EQ(Library(), ConnectorFileBytes({Ctr("Arrow", "arrow.bmp", 12, "Arrows"), Ctr("Tip", "tip.bmp", 30, "Tips"),
                                           Ctr("Zed", "dot.bmp", 12, "Symbols")}));
}

TEST_F(ConnectorLibraryTest, SizesMustBeNumbersFrom5To30AndEqual) {
  struct Case {
    const char* width;
    const char* height;
    const char* message;
    // The size field that must get the focus after a refusal; 0 means it is not checked.
    int focus;
  } cases[] = {
      {"10", "12", "Horizontal and Vertical size must be equal", 0},
      {"4", "4", "Value out of range ( 5 to 30 expected )", 1410},
      {"10", "31", "Value out of range ( 5 to 30 expected )", 1420},
      {"1a", "10", "Invalid Format - Numeric expected", 1410},
      {"10", "-", nullptr, 0},  // a lone minus is 0: out of range
      {"12", "12", nullptr, 0},
  };
  for (const Case& c : cases) {
    t.boxes->shown.clear();
    ConnectorEntry e = Ctr("Old", "arrow.bmp", 12, "Old category");
    t.ed.dialogs->Script("CCTRDEF", [&](DialogSession& s) {
      EXPECT_EQ(s.proc().FocusId(), entry_definition::kIdName);
      // Both texts are longer than their fields: the name is cut to 20 characters and the category
      // to 19.
      s.Type(entry_definition::kIdName, "A new name of twenty-five");
      s.Type(entry_definition::kIdCategory, "Category twenty chars");
      s.Type(entry_definition::kIdWidth, c.width);
      s.Type(entry_definition::kIdHeight, c.height);
      s.Click(1);
      if (c.focus) {
        EXPECT_EQ(s.proc().FocusId(), c.focus) << c.width << " " << c.height;
      }
      // Closes the dialog when OK was refused. In the "12", "12" row OK has already ended it with
      // 1, and the result stays 1.
      s.Click(2);
    });
    const int result = EditConnectorEntry(t.ed, e);
    EXPECT_EQ(FieldText(e.name), "A new name of twenty");  // stored even when a size is refused
    EXPECT_EQ(FieldText(e.category), "Category twenty cha");
    // The lone minus has no message in its row, so it is handled before the test on c.message;
    // otherwise it would count as an accepted size.
    if (std::string(c.height) == "-") {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(Texts(), std::vector<std::string>{"Value out of range ( 5 to 30 expected )"});
    } else if (c.message) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
      // A refused size is not stored: even with a valid width of 10 beside a height of 31, the
      // entry keeps its 12.
      EXPECT_EQ(e.width, 12);
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_TRUE(t.boxes->shown.empty());
    }
  }
}

TEST_F(ConnectorLibraryTest, EditResortsDeleteRemovesAndEqualNamesAreAllKept) {
  WriteLibrary({Ctr("Dot", "dot.bmp", 12, "Symbols"), Ctr("Bar", "bar.bmp", 12, "Symbols"),
                Ctr("Bar", "arrow.bmp", 12, "Arrows")});
  t.ed.dialogs->Script("CONNECTOR", [&](DialogSession& s) {
    EXPECT_EQ(s.Items(library_list::kIdEntries), (std::vector<std::string>{"Bar", "Bar", "Dot"}));
    t.ed.dialogs->Script("CCTRDEF", [](DialogSession& d) {
      d.Type(entry_definition::kIdName, "Arrow");
      d.Click(1);
    });
    // Renaming moves the entry from row 2 to row 0, and the selection goes with it.
    s.DoubleClick(library_list::kIdEntries, 2);  // Dot -> Arrow
    EXPECT_EQ(s.Items(library_list::kIdEntries), (std::vector<std::string>{"Arrow", "Bar", "Bar"}));
    EXPECT_EQ(s.proc().ListSel(library_list::kIdEntries), 0);
    // The two Bars keep their order from the file, so row 2 is the one with arrow.bmp. The file
    // check at the end shows that the other Bar survived, so deletion goes by row and not by name.
    s.Select(library_list::kIdEntries, 2);
    s.Click(library_list::kIdDelete);
    // Nothing is selected after a deletion, so neither button has an entry to act on.
    EXPECT_FALSE(s.Enabled(library_list::kIdDelete));
    EXPECT_FALSE(s.Enabled(library_list::kIdEdit));
    s.Click(1);
  });
  ConfigureConnectors(t.ed);
  EXPECT_EQ(Library(), ConnectorFileBytes({Ctr("Arrow", "dot.bmp", 12, "Symbols"), Ctr("Bar", "bar.bmp", 12, "Symbols")}));
}

TEST_F(ConnectorLibraryTest, CancelLeavesTheFileAndAShortLastRecordIsWrittenBackWhole) {
  // "Stub" is four bytes of a record cut short. It is still read as an entry, with the rest of its
  // fields empty.
  std::string bytes = ConnectorFileBytes({Ctr("Arrow", "arrow.bmp", 12, "Arrows")}) + "Stub";
  WriteBytes(dir + "connect.dat", bytes);
  t.ed.dialogs->Script("CONNECTOR", [](DialogSession& s) {
    EXPECT_EQ(s.Items(library_list::kIdEntries), (std::vector<std::string>{"Arrow", "Stub"}));
    s.Select(library_list::kIdEntries, 0);
    s.Click(library_list::kIdDelete);
    s.Click(2);
  });
  Command(t.ed, kCmdConnectorList);
  // Cancel drops the deletion and does not write at all, so even the short record stays short.
  EXPECT_EQ(Library(), bytes);

  t.ed.dialogs->Script("CONNECTOR", [](DialogSession& s) { s.Click(1); });
  ConfigureConnectors(t.ed);
  // OK without any change still rewrites the file, filling the short record up with zeros to its
  // full length.
  ConnectorEntry stub = ZeroRecord<ConnectorEntry>();
  SetFieldText(stub.name, "Stub");
  EXPECT_EQ(Library(), ConnectorFileBytes({Ctr("Arrow", "arrow.bmp", 12, "Arrows"), stub}));
}

TEST_F(ConnectorLibraryTest, WithoutConnectDatTheListStartsEmptyAndOkCreatesIt) {
  fs::remove(dir + "connect.dat");
  t.ed.dialogs->Script("CONNECTOR", [&](DialogSession& s) {
    EXPECT_EQ(s.proc().ListCount(library_list::kIdEntries), 0);
    s.Select(library_list::kIdFiles, FileIndex(s, "dot.bmp"));
    // The proposed values are accepted as they stand: a size of 12 is in range, and an empty
    // category is allowed.
    t.ed.dialogs->Script("CCTRDEF", [](DialogSession& d) { d.Click(1); });
    s.Click(library_list::kIdAdd);
    s.Click(1);
  });
  EXPECT_EQ(ConfigureConnectors(t.ed), 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{"CONNECT.DAT not Found"});
  EXPECT_EQ(Library(), ConnectorFileBytes({Ctr("Dot", "dot.bmp", 12, "")}));
}

TEST_F(ConnectorLibraryTest, AFailedWriteKeepsTheOldFileAndTheDialogOpen) {
  const std::string old = Library();
  bool stayed = false;
  {
    // Makes the write fail while the dialog runs. The inner block ends the limit before the checks
    // below.
    FileSizeLimit limit(100);
    t.ed.dialogs->Script("CONNECTOR", [&](DialogSession& s) {
      s.Click(1);
      // Noted inside the script, as the session can only be asked while the dialog runs. The
      // Cancel that follows is needed to close it.
      stayed = !s.Ended();
      s.Click(2);
    });
    EXPECT_EQ(ConfigureConnectors(t.ed), 0);
  }
  EXPECT_TRUE(stayed);
  // A failed write is reported with the same text as a file that cannot be found.
  EXPECT_EQ(Texts(), std::vector<std::string>{"CONNECT.DAT not Found"});
  EXPECT_EQ(Library(), old);
}

TEST_F(ConnectorLibraryTest, APictureThatCannotBeReadIsNotAdded) {
  // Begins like a bitmap file but has no valid header after the first two letters.
  WriteBytes(dir + "bad.bmp", "BM broken");
  t.ed.dialogs->Script("CONNECTOR", [&](DialogSession& s) {
    const int before = s.proc().ListCount(library_list::kIdEntries);
    s.Select(library_list::kIdFiles, FileIndex(s, "bad.bmp"));
    s.Click(library_list::kIdAdd);
    EXPECT_EQ(s.proc().ListCount(library_list::kIdEntries), before);
    s.Click(2);
  });
  ConfigureConnectors(t.ed);
  EXPECT_FALSE(t.boxes->shown.empty());
  // No definition dialog was opened: it has no script here, so an opening would have been listed.
  // The picture is refused with a message before that step.
  EXPECT_TRUE(t.ed.dialogs->unscripted.empty());
}

}  // namespace
}  // namespace orv::test
