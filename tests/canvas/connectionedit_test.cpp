// The CONNECT dialog (Configure Connection) and its caption dialog CTEXT:
// the controls' rules, OK's checks and what it stores, Cancel, Delete, the
// loop of Add, the default connection, and the routes drawn afterwards.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <filesystem>

#include "app/dumpjson.h"
#include "connections/connectorlib.h"
#include "canvas/connectionedit.h"
#include "dialogs/connectdlg.h"
#include "dialogs/ctextdlg.h"
#include "dialogs/fontdlg.h"
#include "editor/commandids.h"
#include "editor/pagebitmap.h"
#include "platform/dialog.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"
#include "shell/commands.h"
#include "support/diagramfixture.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

using namespace connection_dialog;
// The values are the positions in the dialog's edge lists and also what the record's fromEdge and
// toEdge hold, so one constant serves both to select an edge and to check the stored one.
enum : int { kAuto = 0, kLeft = 1, kTop = 2, kRight = 3, kBottom = 4 };

// Each test queues its script first and then opens the dialog, which runs the script while it is
// up. Scripts for the same dialog are used in the order they were queued. In the scripts, Click(1)
// is OK and Click(2) is Cancel.
class ConnectDialogTest : public ::testing::Test {
 protected:
  // The program directory is a copy, so a test may delete connect.dat from it. Records added
  // straight to the store after MarkSaved do not make the document unsaved, so a later Unsaved()
  // reports what the dialog did.
  ConnectDialogTest() {
    t.ed.res.szProgramDir = ProgramDirCopy();
    t.ed.doc.history.MarkSaved();
    // Two process boxes side by side (80 x 44 pixels), a third below.
    a = AddObject(1440, -1440);
    b = AddObject(4320, -1440);
    // c shares a's left edge and lies below it, so an automatic route from a to c is a straight
    // vertical line.
    c = AddObject(1440, -4320);
  }
  // (x, y) is the top-left corner in twips, with y falling towards the bottom of the page. For a
  // this gives {1440, -1440, 2640, -2100}, which at 15 twips to the pixel is 80 x 44. The casts
  // are needed because braces do not allow narrowing from int to i16.
  Handle AddObject(int x, int y) {
    const Rect16 rect{static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(x + 1200), static_cast<i16>(y - 660)};
    return test::AddObject(t.ed, {rect, "process.bmp"});
  }
  // The new record gets the default style, so the caption font has a defined starting point before
  // the dialog changes it.
  Handle Connect(Handle from, Handle to) {
    return test::Connect(t.ed, from, to, [this](ConnectionRecord& r) { r.style = t.ed.doc.DefaultDef.style; });
  }
  // The dialog as the Connection List opens it after a gesture from `from`
  // to `to` on `connection`.
  void Open(Handle connection, int existing, int pairs) {
    // The ends come from the record itself, so the selection cannot disagree with the connection
    // being edited. They are read before the loop runs, because the dialog may delete the record.
    const ConnectionRecord& r = *t.ed.doc.store.Connection(connection);
    t.ed.sel.hFromObject = r.fromObject;
    t.ed.sel.hToObject = r.toObject;
    t.ed.sel.hSelConnection = connection;
    // `existing` 0 means the gesture has just made the connection, so Cancel deletes it and Delete
    // is disabled; 1 means Cancel keeps it. `pairs` is the number of connections between the two
    // objects; 2 forces a new automatic one to Custom.
    AsStep(t.ed, [&] { return ConnectionDialogLoop(t.ed, 0, existing, pairs); });
  }
  // Must be called before the dialog opens. The default connection's dialog takes its scripts from
  // the same "CONNECT" queue.
  void Script(std::function<void(DialogSession&)> script) { t.ed.dialogs->Script("CONNECT", std::move(script)); }
  // Only for a connection that is still in the store, as the result is dereferenced unchecked.
  // Tests that expect a deletion ask the store and compare with nullptr.
  ConnectionRecord& Conn(Handle h) { return *t.ed.doc.store.Connection(h); }
  std::vector<std::string> Texts() const { return t.boxes->Texts(); }
  TestEditor t;
  Handle a, b, c;
};

TEST_F(ConnectDialogTest, ANewAutomaticConnectionOpensWithItsListsAndAutoEdges) {
  Handle h = Connect(a, b);
  Script([&](DialogSession& s) {
    EXPECT_EQ(s.proc().Caption(), "Configure Connection");
    EXPECT_TRUE(s.Checked(kIdAutomatic));
    EXPECT_FALSE(s.Checked(kIdCustom));
    EXPECT_FALSE(s.Checked(kIdDirect));
    EXPECT_EQ(s.Items(kIdFromEdge), (std::vector<std::string>{"Auto", "Left", "Top", "Right", "Bottom"}));
    EXPECT_EQ(s.Items(kIdLineStyle), (std::vector<std::string>{"Solid", "Dot", "Dash", "Dash Dot", "Dash Dot Dot"}));
    EXPECT_EQ(s.Items(kIdThickness), (std::vector<std::string>{"Thin", "Medium", "Thick"}));
    EXPECT_EQ(s.Items(kIdColor), (std::vector<std::string>{"Black", "Red", "Blue", "Green", "Gray"}));
    // The points run from 0 to 10, so the preselected 5 is the middle of the edge.
    EXPECT_EQ(s.proc().ListCount(kIdToPoint), 11);
    EXPECT_EQ(s.Text(kIdFromPoint), "5");
    EXPECT_EQ(s.Text(kIdFromEdge), "Auto");
    EXPECT_FALSE(s.Enabled(kIdFromEdge));
    EXPECT_FALSE(s.Enabled(kIdToEdge));
    EXPECT_FALSE(s.Enabled(kIdExtend));
    EXPECT_FALSE(s.Enabled(kIdAdd));
    EXPECT_FALSE(s.Enabled(kIdDelete));  // the gesture made it
    EXPECT_EQ(s.Text(kIdExtend), "40");
    EXPECT_EQ(s.Text(kIdRound), "0");
    // The categories of connect.dat in order of first appearance; none is
    // chosen, and the connector lists offer only "None".
    EXPECT_EQ(s.Items(kIdFromCategory), (std::vector<std::string>{"Arrows", "Symbols"}));
    EXPECT_EQ(s.proc().ListSel(kIdFromCategory), -1);
    EXPECT_EQ(s.Items(kIdToConnector), std::vector<std::string>{"None"});
    EXPECT_EQ(s.Text(kIdToConnector), "None");
    s.Click(1);
  });
  Open(h, 0, 1);
  EXPECT_EQ(Conn(h).routing, kRoutingAutomatic);
  EXPECT_EQ(Conn(h).extend, 40);  // an automatic connection keeps its Extend
  // OK marks the document unsaved even though the script changed no control.
  EXPECT_TRUE(t.ed.doc.Unsaved());
}

TEST_F(ConnectDialogTest, CustomPreselectsTopAndBottomAndTheDefaultExtendAutomaticWritesZero) {
  t.ed.doc.DefaultDef.connection.extend = 55;
  Handle h = Connect(a, b);
  // 40 differs from both the default's 55 and the 0 that Automatic writes, so the Extend text
  // shows which source was used.
  Conn(h).extend = 40;
  Script([&](DialogSession& s) {
    s.Click(kIdCustom);
    EXPECT_TRUE(s.Enabled(kIdFromEdge));
    EXPECT_TRUE(s.Enabled(kIdAdd));
    EXPECT_EQ(s.Text(kIdFromEdge), "Top");
    EXPECT_EQ(s.Text(kIdToEdge), "Bottom");
    EXPECT_EQ(s.Text(kIdExtend), "55");
    s.Click(kIdAutomatic);
    EXPECT_EQ(s.Text(kIdExtend), "0");
    EXPECT_EQ(s.Text(kIdFromEdge), "Auto");
    s.Click(1);  // 0 is not range-checked for an automatic connection
  });
  Open(h, 0, 1);
  EXPECT_TRUE(t.boxes->shown.empty());
  EXPECT_EQ(Conn(h).routing, kRoutingAutomatic);
  EXPECT_EQ(Conn(h).extend, 0);
  EXPECT_EQ(Conn(h).fromEdge, kAuto);
}

// Each case starts from a valid Custom setting and spoils one control, so exactly one check can
// fail. The numbers lie outside the limits: 15 and 401 against 20 to 400, and 25 against 0 to 20.
TEST_F(ConnectDialogTest, OkChecksEdgesExtendRoundAndSelfConnectionsInOrder) {
  struct Case {
    std::function<void(DialogSession&)> set;
    const char* caption;
    const char* text;
    // The control that must have the focus after the refusal; 0 skips that check.
    int focus;
  } cases[] = {
      {[](DialogSession& s) { s.Select(kIdFromEdge, kAuto); }, "Error - 5292", "From Edge cannot be automatically routed.", 0},
      {[](DialogSession& s) { s.Select(kIdToEdge, kAuto); }, "Error - 5293", "To Edge cannot be automatically routed", 0},
      {[](DialogSession& s) { s.Type(kIdExtend, "15"); }, "Error", "Value out of range ( 20 to 400 expected )", kIdExtend},
      {[](DialogSession& s) { s.Type(kIdExtend, "401"); }, "Error", "Value out of range ( 20 to 400 expected )", kIdExtend},
      {[](DialogSession& s) { s.Type(kIdRound, "25"); }, "Error", "Value out of range ( 0 to 20 expected )", kIdRound},
  };
  for (const Case& k : cases) {
    // Boxes pile up over the rounds, so they are cleared for the count of one below to belong to
    // this case.
    t.boxes->shown.clear();
    Handle h = Connect(a, b);
    Script([&](DialogSession& s) {
      s.Click(kIdCustom);
      // Has to follow the click on Custom, which enables the edge lists and fills in edges and
      // Extend; done earlier, the spoiled value would be overwritten.
      k.set(s);
      s.Click(1);
      EXPECT_FALSE(s.Ended()) << k.text;
      if (k.focus) {
        EXPECT_EQ(s.proc().FocusId(), k.focus);
      }
      s.Click(2);
    });
    Open(h, 0, 1);
    ASSERT_EQ(t.boxes->shown.size(), 1u) << k.text;
    EXPECT_EQ(t.boxes->shown[0].caption, k.caption);
    EXPECT_EQ(t.boxes->shown[0].text, k.text);
    EXPECT_EQ(t.ed.doc.store.Connection(h), nullptr);  // Cancel deletes what the gesture made
  }
}

TEST_F(ConnectDialogTest, OkStoresEverySetting) {
  Handle h = Connect(a, b);
  // The expected entries are looked up by name in the same connect.dat the dialog reads. They
  // start zeroed, so a name missing from the file leaves a blank entry that fails the comparison
  // below.
  ConnectorEntry arrow = ZeroRecord<ConnectorEntry>(), dot = ZeroRecord<ConnectorEntry>();
  for (const ConnectorEntry& e : ParseConnectorBytes(ReadBytes(t.ed.res.szProgramDir + "connect.dat"))) {
    if (FieldText(e.name) == "Open Arrow") arrow = e;
    if (FieldText(e.name) == "Dot") dot = e;
  }
  Script([&](DialogSession& s) {
    s.Click(kIdCustom);
    s.Select(kIdFromEdge, kRight);
    s.Select(kIdToEdge, kLeft);
    s.Select(kIdFromPoint, 2);
    s.Select(kIdToPoint, 10);
    s.Select(kIdToCategory, 0);  // Arrows
    EXPECT_EQ(s.Items(kIdToConnector),
              (std::vector<std::string>{"None", "Arrow", "Hollow Arrow", "Large Arrow", "Open Arrow"}));
    EXPECT_EQ(s.Text(kIdToConnector), "None");
    // "None" takes position 0, so 4 is the fourth connector of the category, "Open Arrow". In the
    // same way 3 is "Dot" in the Symbols list.
    s.Select(kIdToConnector, 4);
    s.Select(kIdFromCategory, 1);  // Symbols
    EXPECT_EQ(s.Items(kIdFromConnector), (std::vector<std::string>{"None", "Bar", "Diamond", "Dot"}));
    s.Select(kIdFromConnector, 3);
    s.Select(kIdLineStyle, 3);
    s.Select(kIdThickness, 2);
    s.Select(kIdColor, 4);
    s.Type(kIdExtend, "120");
    s.Type(kIdRound, "7");
    s.Click(kIdDirect);
    s.Click(1);
  });
  Open(h, 0, 1);
  const ConnectionRecord& r = Conn(h);
  EXPECT_EQ(r.routing, kRoutingCustom);
  EXPECT_EQ(r.fromEdge, kRight);
  EXPECT_EQ(r.toEdge, kLeft);
  EXPECT_EQ(r.fromPoint, 2);
  EXPECT_EQ(r.toPoint, 10);
  // The whole entry is compared, not only its name: OK copies the connector's full record from the
  // file into the connection.
  EXPECT_EQ(std::memcmp(&r.toConnector, &arrow, sizeof arrow), 0);
  EXPECT_EQ(std::memcmp(&r.fromConnector, &dot, sizeof dot), 0);
  EXPECT_EQ(r.lineStyle, 3);
  EXPECT_EQ(r.thickness, 2);
  EXPECT_EQ(r.color, 4);
  EXPECT_EQ(r.extend, 120);
  EXPECT_EQ(r.rounding, 7);
  EXPECT_EQ(r.direct, 1);

  // Opening it again shows what it holds.
  Script([&](DialogSession& s) {
    EXPECT_TRUE(s.Checked(kIdCustom));
    EXPECT_TRUE(s.Checked(kIdDirect));
    EXPECT_EQ(s.Text(kIdFromCategory), "Symbols");
    EXPECT_EQ(s.Text(kIdFromConnector), "Dot");
    EXPECT_EQ(s.Text(kIdToCategory), "Arrows");
    EXPECT_EQ(s.Text(kIdToConnector), "Open Arrow");
    EXPECT_EQ(s.Text(kIdFromEdge), "Right");
    EXPECT_EQ(s.Text(kIdToEdge), "Left");
    EXPECT_EQ(s.Text(kIdColor), "Gray");
    EXPECT_EQ(s.Text(kIdExtend), "120");
    EXPECT_TRUE(s.Enabled(kIdDelete));
    s.Click(2);
  });
  // Opened as existing this time, which enables Delete and lets Cancel leave the stored record
  // alone.
  Open(h, 1, 1);
}

TEST_F(ConnectDialogTest, CancelOnAnExistingConnectionRestoresEveryFieldAlsoAfterAFailedOk) {
  Handle h = Connect(a, b);
  // A caption makes the comparison cover text as well as the settings the script touches.
  SetFieldText(Conn(h).caption, "kept");
  const ConnectionRecord before = Conn(h);
  Script([&](DialogSession& s) {
    s.Click(kIdCustom);
    s.Select(kIdColor, 1);
    s.Select(kIdFromPoint, 0);
    // 99 is above the limit of 20, so OK fails only at the rounding, after the earlier fields have
    // been taken.
    s.Type(kIdRound, "99");
    s.Click(1);  // takes the points, edges, pen and extend, then refuses the round
    EXPECT_FALSE(s.Ended());
    // The dialog works on a copy: nothing reaches the store before OK.
    EXPECT_EQ(std::memcmp(&Conn(h), &before, sizeof before), 0);
    s.Click(2);
  });
  Open(h, 1, 1);
  EXPECT_EQ(std::memcmp(&Conn(h), &before, sizeof before), 0);
}

TEST_F(ConnectDialogTest, TheSecondAutomaticConnectionOfAPairOpensAsCustomBottomToTop) {
  Connect(a, b);
  // The second connection runs the opposite way; it still belongs to the same pair.
  Handle second = Connect(b, a);
  Script([&](DialogSession& s) {
    EXPECT_TRUE(s.Checked(kIdCustom));
    EXPECT_FALSE(s.Enabled(kIdAutomatic));
    EXPECT_EQ(s.Text(kIdFromEdge), "Bottom");
    EXPECT_EQ(s.Text(kIdToEdge), "Top");
    EXPECT_TRUE(s.Enabled(kIdDelete));  // enabled before the flag was cleared
    s.Click(2);
  });
  Open(second, 1, 2);
  // The existing flag was cleared, so Cancel deleted it.
  EXPECT_EQ(t.ed.doc.store.Connection(second), nullptr);
}

TEST_F(ConnectDialogTest, ANewSelfConnectionIsCustomAndNeedsTwoEdges) {
  Handle self = Connect(a, a);
  Script([&](DialogSession& s) {
    EXPECT_TRUE(s.Checked(kIdCustom));
    EXPECT_FALSE(s.Enabled(kIdAutomatic));
    EXPECT_EQ(s.Text(kIdFromEdge), "Top");
    EXPECT_EQ(s.Text(kIdToEdge), "Bottom");
    // Top is already the From Edge, so OK must refuse. Changing To Edge to Left makes the two
    // differ, and the next OK goes through without a second message.
    s.Select(kIdToEdge, kTop);
    s.Click(1);
    EXPECT_FALSE(s.Ended());
    s.Select(kIdToEdge, kLeft);
    s.Click(1);
  });
  Open(self, 0, 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{"From Edge cannot equal to To Edge for Self Connection"});
  EXPECT_EQ(Conn(self).fromEdge, kTop);
  EXPECT_EQ(Conn(self).toEdge, kLeft);

  // Cancel on a new one deletes it.
  Handle another = Connect(b, b);
  Script([](DialogSession& s) { s.Click(2); });
  Open(another, 0, 1);
  EXPECT_EQ(t.ed.doc.store.Connection(another), nullptr);
}

TEST_F(ConnectDialogTest, AddOpensTheDialogAgainOnANewConnectionOfThePair) {
  Handle first = Connect(a, b);
  int opened = 0;
  Script([&](DialogSession& s) {
    ++opened;
    s.Click(kIdCustom);
    s.Select(kIdFromEdge, kRight);
    s.Select(kIdToEdge, kLeft);
    // Add also closes the dialog and stores its settings, as OK does: the first connection keeps
    // Right as its From Edge. The script therefore needs no click on OK.
    s.Click(kIdAdd);
  });
  Script([&](DialogSession& s) {
    ++opened;
    // Pair count 2: the new automatic connection becomes Custom.
    EXPECT_TRUE(s.Checked(kIdCustom));
    EXPECT_FALSE(s.Enabled(kIdAutomatic));
    // The new connection is appended to the chain and becomes the selected one, which is why it is
    // all[1] below.
    EXPECT_EQ(t.ed.sel.hSelConnection, t.ed.doc.store.hConnectionTail);
    s.Click(1);
  });
  Open(first, 0, 1);
  EXPECT_EQ(opened, 2);
  std::vector<Handle> all = t.ed.doc.store.Handles(ChainKind::Connections);
  ASSERT_EQ(all.size(), 2u);
  const ConnectionRecord& added = Conn(all[1]);
  EXPECT_EQ(added.fromObject, a);
  EXPECT_EQ(added.toObject, b);
  // The second script changed no edge, so these are the Bottom and Top that a second connection of
  // a pair is given.
  EXPECT_EQ(added.fromEdge, kBottom);
  EXPECT_EQ(added.toEdge, kTop);
  EXPECT_EQ(Conn(first).fromEdge, kRight);
}

TEST_F(ConnectDialogTest, DeleteRemovesTheConnection) {
  Handle keep = Connect(b, c);
  Handle h = Connect(a, b);
  Script([](DialogSession& s) { s.Click(kIdDelete); });
  // EditConnection takes only the handle, without the existing flag and pair count that Open
  // passes. `keep` shows that no other connection goes.
  EXPECT_EQ(AsStep(t.ed, [&] { return EditConnection(t.ed, h); }), kConnectionDeleted);
  EXPECT_EQ(t.ed.doc.store.Handles(ChainKind::Connections), std::vector<Handle>{keep});
  // The selection must not hold the handle of a deleted record.
  EXPECT_EQ(t.ed.sel.hSelConnection, 0);
}

TEST_F(ConnectDialogTest, AfterOkTheConnectionIsRoutedAgainAsTheDumpShows) {
  ASSERT_TRUE(CreatePageBitmap(t.ed));
  Handle h = Connect(a, c);  // a above c
  RedrawPage(t.ed, true);
  DrawnRoutes before;
  ASSERT_TRUE(DrawRoutes(t.ed, &before));
  // The name gives the two edges: out of a's bottom, into c's top.
  EXPECT_EQ(before[h].name, "BT");

  ASSERT_TRUE(CreatePageBitmap(t.ed));
  RedrawPage(t.ed, true);
  // The automatic route runs down from the middle of a's bottom.
  const int oldX = (1440 + 600) / 15, oldY = 200;
  // Without this the white pixel expected there afterwards would prove nothing.
  ASSERT_EQ(t.ed.page->image().pixel(oldX, oldY), qRgb(0, 0, 0));
  Script([](DialogSession& s) {
    s.Click(kIdCustom);
    s.Select(kIdFromEdge, kRight);
    s.Select(kIdToEdge, kRight);
    s.Type(kIdExtend, "30");
    s.Click(1);
  });
  // No redraw is called after this, so the pixels below show that EditConnection repaints the page
  // itself.
  EXPECT_EQ(AsStep(t.ed, [&] { return EditConnection(t.ed, h); }), kConnectionOk);
  EXPECT_TRUE(t.ed.doc.Unsaved());
  // The page shows the new route: its leg out of the right side of a.
  const QImage& page = t.ed.page->image();
  // The leg starts at the middle of a's right side: y = 1770 / 15 = 118, and x = 176 + 10 = 186,
  // ten pixels outside the box.
  const int y = (1440 + 330) / 15, x = (1440 + 1200) / 15 + 10;
  EXPECT_EQ(page.pixel(x, y), qRgb(0, 0, 0));
  EXPECT_EQ(page.pixel(oldX, oldY), qRgb(255, 255, 255));  // the old route is gone

  DrawnRoutes after;
  ASSERT_TRUE(DrawRoutes(t.ed, &after));
  EXPECT_EQ(after[h].name, "RR");
  ASSERT_FALSE(after[h].points.empty());
  // Route points are in twips: point 5 of 10 lies halfway down the 660 high side, at -1440 - 330 =
  // -1770.
  EXPECT_EQ(after[h].points.front().first, 1440 + 1200);
  EXPECT_EQ(after[h].points.front().second, -1440 - 330);
  const std::string json = DiagramJson(t.ed, &after);
  EXPECT_NE(json.find("\"RR\""), std::string::npos);
}

TEST_F(ConnectDialogTest, CancelLeavesTheRouteAsItWas) {
  Handle h = Connect(a, c);
  DrawnRoutes before, after;
  ASSERT_TRUE(DrawRoutes(t.ed, &before));
  Script([](DialogSession& s) {
    s.Click(kIdCustom);
    // Left to Left would give another route than the automatic one, so a setting that slipped
    // through Cancel would change the name or the points.
    s.Select(kIdFromEdge, kLeft);
    s.Select(kIdToEdge, kLeft);
    s.Click(2);
  });
  EXPECT_EQ(AsStep(t.ed, [&] { return EditConnection(t.ed, h); }), kConnectionCancel);
  ASSERT_TRUE(DrawRoutes(t.ed, &after));
  EXPECT_EQ(after[h].name, before[h].name);
  EXPECT_EQ(after[h].points, before[h].points);
}

TEST_F(ConnectDialogTest, TheDefaultConnectionHasItsOwnCaptionAndCancelPutsItBack) {
  const ConnectionRecord before = t.ed.doc.DefaultDef.connection;
  Script([&](DialogSession& s) {
    EXPECT_EQ(s.proc().Caption(), "Default Connection Definition");
    s.Click(kIdCustom);
    s.Select(kIdColor, 2);
    s.Click(2);
  });
  // Run through the menu command here; the second round calls ConnectionDefault directly to see
  // its result, 1 for OK.
  Command(t.ed, kCmdConnectionDefault);
  EXPECT_EQ(std::memcmp(&t.ed.doc.DefaultDef.connection, &before, sizeof before), 0);
  EXPECT_FALSE(t.ed.doc.Unsaved());

  Script([&](DialogSession& s) {
    s.Click(kIdCustom);
    s.Select(kIdFromEdge, kRight);
    s.Select(kIdToEdge, kLeft);
    s.Select(kIdColor, 2);
    s.Click(kIdAdd);  // no Add on the default connection
    // The Text button opens no caption dialog here either. No CTEXT script is queued, so an
    // opening would show up in `unscripted` below.
    s.Click(kIdText);
    EXPECT_FALSE(s.Ended());
    s.Click(1);
  });
  EXPECT_EQ(AsStep(t.ed, [&] { return ConnectionDefault(t.ed); }), 1);
  EXPECT_TRUE(t.ed.dialogs->unscripted.empty());
  EXPECT_EQ(t.ed.doc.DefaultDef.connection.routing, kRoutingCustom);
  EXPECT_EQ(t.ed.doc.DefaultDef.connection.color, 2);
  EXPECT_EQ(t.ed.doc.DefaultDef.connection.fromEdge, kRight);
  EXPECT_TRUE(t.ed.doc.Unsaved());
  // The default is not a connection of the diagram, and Add must not have made one.
  EXPECT_EQ(t.ed.doc.store.Count(ChainKind::Connections), 0);
}

TEST_F(ConnectDialogTest, WithoutConnectDatTheConnectorListsOfferOnlyNone) {
  fs::remove(t.ed.res.szProgramDir + "connect.dat");
  Handle h = Connect(a, b);
  Script([](DialogSession& s) {
    EXPECT_EQ(s.Items(kIdFromConnector), std::vector<std::string>{"None"});
    EXPECT_EQ(s.proc().ListCount(kIdFromCategory), 0);
    s.Click(1);
  });
  Open(h, 0, 1);
  // One opening of the dialog gives the message twice.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"CONNECT.DAT not Found", "CONNECT.DAT not Found"}));
  EXPECT_EQ(FieldText(Conn(h).toConnector.name), "None");
}

TEST_F(ConnectDialogTest, TheCaptionDialogStoresTheTextAndItsFont) {
  Handle h = Connect(a, b);
  Script([&](DialogSession& s) {
    // A click that opens a dialog runs it to its end before returning, so the inner script has to
    // be queued just before the click. The FONT scripts are nested for the same reason.
    t.ed.dialogs->Script("CTEXT", [&](DialogSession& x) {
      EXPECT_EQ(x.proc().Caption(), "Connection Text");
      EXPECT_EQ(x.Text(caption_dialog::kIdCaption), "");
      t.ed.dialogs->Script("FONT", [](DialogSession& f) {
        EXPECT_EQ(f.proc().Caption(), "Connector Font Definition");
        f.Click(font_dialog::kIdBold);  // bold
        f.Click(1);
      });
      x.Click(caption_dialog::kIdFont);
      EXPECT_NE(x.Text(caption_dialog::kIdStyle).find(",Bold"), std::string::npos);
      x.Type(caption_dialog::kIdCaption, std::string(160, 'c'));
      x.Click(1);
    });
    s.Click(kIdText);
    // Cancel in the caption dialog keeps a font chosen there.
    t.ed.dialogs->Script("CTEXT", [&](DialogSession& x) {
      t.ed.dialogs->Script("FONT", [](DialogSession& f) {
        f.Click(font_dialog::kIdItalic);  // italic
        f.Click(1);
      });
      x.Click(caption_dialog::kIdFont);
      x.Type(caption_dialog::kIdCaption, "not stored");
      x.Click(2);
    });
    s.Click(kIdText);
    // Caption and font reach the record only with this OK.
    s.Click(1);
  });
  Open(h, 0, 1);
  // The 160 typed characters are cut to 149, and the cancelled "not stored" has not replaced them.
  EXPECT_EQ(FieldText(Conn(h).caption), std::string(149, 'c'));
  // 700 is the Windows weight for bold. It comes from the first font dialog and survives the
  // second, whose italic was kept although the caption dialog was cancelled.
  EXPECT_EQ(Conn(h).style.font.lfWeight, 700);
  EXPECT_EQ(Conn(h).style.font.lfItalic, 1);
}

}  // namespace
}  // namespace orv::test
