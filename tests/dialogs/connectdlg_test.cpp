// The CONNECT dialog (Configure Connection) and its caption dialog CTEXT:
// the controls' rules, OK's checks and what it stores, Cancel, Delete, the
// loop of Add, the default connection, and the routes drawn afterwards.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <filesystem>

#include "app/dumpjson.h"
#include "canvas/redraw.h"
#include "connections/connectorlib.h"
#include "dialogs/connectdlg.h"
#include "editor/commandids.h"
#include "editor/pagebitmap.h"
#include "platform/dialog.h"
#include "platform/pagesurface.h"
#include "shell/commands.h"
#include "support/files.h"
#include "support/diagramfixture.h"
#include "support/testing.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// Control ids of the CONNECT dialog. The scripts also click 1 for OK and 2 for Cancel.
enum : int {
  kDelete = 203, kText = 519, kDirect = 524, kAutomatic = 525, kAdd = 702, kCustom = 1890,
  kFromConnector = 1900, kFromCategory = 1905, kFromPoint = 1910, kFromEdge = 1920,
  kToConnector = 1930, kToPoint = 1940, kToCategory = 1945, kToEdge = 1950,
  kThickness = 1960, kLineStyle = 1970, kColor = 1980, kExtend = 2000, kRound = 2030,
};
// These serve both as row numbers in the edge lists and as the values stored in fromEdge and
// toEdge, so a test can select and compare with the same constant.
enum : int { kAuto = 0, kLeft = 1, kTop = 2, kRight = 3, kBottom = 4 };

// Gives each test an editor with three boxes, a and b side by side and c below a, and no
// connections. A test adds its connections, queues a script for the dialog, and then opens it; the
// script plays the user while the dialog runs.
class ConnectDialogTest : public ::testing::Test {
 protected:
  ConnectDialogTest() {
    t.ed.doc.szProgramDir = ProgramDirCopy();
    // Starting as saved lets a test see whether the dialog marked the document changed: OK sets
    // bSaved to 0, Cancel on the default connection leaves it at 1.
    t.ed.doc.bSaved = 1;
    // Two process boxes side by side (80 x 44 pixels), a third below.
    a = AddObject(1440, -1440);
    b = AddObject(4320, -1440);
    c = AddObject(1440, -4320);
  }
  Handle AddObject(int x, int y) {
    // Page y grows upwards, so the bottom is y - 660. At 15 units a pixel, 1200 by 660 units make
    // 80 by 44 pixels.
    const Rect16 rect{static_cast<i16>(x), static_cast<i16>(y), static_cast<i16>(x + 1200), static_cast<i16>(y - 660)};
    return test::AddObject(t.ed, {rect, "process.bmp"});
  }
  Handle Connect(Handle from, Handle to) {
    // The new record takes the default style, so its caption font starts from the editor's
    // default.
    return test::Connect(t.ed, from, to, [this](ConnectionRecord& r) { r.style = t.ed.DefaultDef.style; });
  }
  // The dialog as the Connection List opens it after a gesture from `from`
  // to `to` on `connection`.
  void Open(Handle connection, int existing, int pairs) {
    // The dialog works on the current selection and on the two objects of the gesture, so these
    // are set from the record before the loop runs. An existing of 0 marks a connection the
    // gesture has just made, which Cancel deletes; pairs is the number of connections between the
    // two objects.
    const ConnectionRecord& r = *t.ed.store.Connection(connection);
    t.ed.input.hFromObject = r.fromObject;
    t.ed.input.hToObject = r.toObject;
    t.ed.sel.hSelConnection = connection;
    ConnectionDialogLoop(t.ed, 0, existing, pairs);
  }
  // Scripts for the same dialog are used up in the order they were queued, one per opening. The
  // Add test relies on this by queueing two before it opens the dialog once.
  void Script(std::function<void(DialogSession&)> script) { t.ed.dialogs->Script("CONNECT", std::move(script)); }
  ConnectionRecord& Conn(Handle h) { return *t.ed.store.Connection(h); }
  std::vector<std::string> Texts() const { return t.boxes->Texts(); }
  TestEditor t;
  Handle a, b, c;
};

TEST_F(ConnectDialogTest, ANewAutomaticConnectionOpensWithItsListsAndAutoEdges) {
  Handle h = Connect(a, b);
  Script([&](DialogSession& s) {
    EXPECT_EQ(s.proc().Caption(), "Configure Connection");
    EXPECT_TRUE(s.Checked(kAutomatic));
    EXPECT_FALSE(s.Checked(kCustom));
    EXPECT_FALSE(s.Checked(kDirect));
    EXPECT_EQ(s.Items(kFromEdge), (std::vector<std::string>{"Auto", "Left", "Top", "Right", "Bottom"}));
    EXPECT_EQ(s.Items(kLineStyle), (std::vector<std::string>{"Solid", "Dot", "Dash", "Dash Dot", "Dash Dot Dot"}));
    EXPECT_EQ(s.Items(kThickness), (std::vector<std::string>{"Thin", "Medium", "Thick"}));
    EXPECT_EQ(s.Items(kColor), (std::vector<std::string>{"Black", "Red", "Blue", "Green", "Gray"}));
    // Eleven rows stand for the points 0 to 10 along an edge; a new connection starts at 5, the
    // middle.
    EXPECT_EQ(s.proc().ListCount(kToPoint), 11);
    EXPECT_EQ(s.Text(kFromPoint), "5");
    EXPECT_EQ(s.Text(kFromEdge), "Auto");
    // While the routing is automatic the edges and the extend are not the user's to choose, so
    // those controls stay disabled.
    EXPECT_FALSE(s.Enabled(kFromEdge));
    EXPECT_FALSE(s.Enabled(kToEdge));
    EXPECT_FALSE(s.Enabled(kExtend));
    EXPECT_FALSE(s.Enabled(kAdd));
    EXPECT_FALSE(s.Enabled(kDelete));  // the gesture made it
    EXPECT_EQ(s.Text(kExtend), "40");
    EXPECT_EQ(s.Text(kRound), "0");
    // The categories of connect.dat in order of first appearance; none is
    // chosen, and the connector lists offer only "None".
    EXPECT_EQ(s.Items(kFromCategory), (std::vector<std::string>{"Arrows", "Symbols"}));
    EXPECT_EQ(s.proc().ListSel(kFromCategory), -1);
    EXPECT_EQ(s.Items(kToConnector), std::vector<std::string>{"None"});
    EXPECT_EQ(s.Text(kToConnector), "None");
    s.Click(1);
  });
  Open(h, 0, 1);
  EXPECT_EQ(Conn(h).routing, kRoutingAutomatic);
  EXPECT_EQ(Conn(h).extend, 40);  // an automatic connection keeps its Extend
  EXPECT_EQ(t.ed.doc.bSaved, 0);
}

TEST_F(ConnectDialogTest, CustomPreselectsTopAndBottomAndTheDefaultExtendAutomaticWritesZero) {
  // The default's 55 differs from the record's 40, so the text shown after the click on Custom
  // tells which of the two was used.
  t.ed.DefaultDef.connection.extend = 55;
  Handle h = Connect(a, b);
  Conn(h).extend = 40;
  Script([&](DialogSession& s) {
    s.Click(kCustom);
    EXPECT_TRUE(s.Enabled(kFromEdge));
    EXPECT_TRUE(s.Enabled(kAdd));
    EXPECT_EQ(s.Text(kFromEdge), "Top");
    EXPECT_EQ(s.Text(kToEdge), "Bottom");
    EXPECT_EQ(s.Text(kExtend), "55");
    // Going back to automatic puts 0 in Extend and Auto in the edges. OK then stores that 0,
    // whereas a connection that was never switched keeps its 40.
    s.Click(kAutomatic);
    EXPECT_EQ(s.Text(kExtend), "0");
    EXPECT_EQ(s.Text(kFromEdge), "Auto");
    s.Click(1);  // 0 is not range-checked for an automatic connection
  });
  Open(h, 0, 1);
  EXPECT_TRUE(t.boxes->shown.empty());
  EXPECT_EQ(Conn(h).routing, kRoutingAutomatic);
  EXPECT_EQ(Conn(h).extend, 0);
  EXPECT_EQ(Conn(h).fromEdge, kAuto);
}

TEST_F(ConnectDialogTest, OkChecksEdgesExtendRoundAndSelfConnectionsInOrder) {
  struct Case {
    std::function<void(DialogSession&)> set;
    const char* caption;
    const char* text;
    // The control that must hold the focus after the refusal; 0 means the focus is not checked.
    int focus;
  } cases[] = {
      {[](DialogSession& s) { s.Select(kFromEdge, kAuto); }, "Error - 5292", "From Edge cannot be automatically routed.", 0},
      {[](DialogSession& s) { s.Select(kToEdge, kAuto); }, "Error - 5293", "To Edge cannot be automatically routed", 0},
      {[](DialogSession& s) { s.Type(kExtend, "15"); }, "Error", "Value out of range ( 20 to 400 expected )", kExtend},
      {[](DialogSession& s) { s.Type(kExtend, "401"); }, "Error", "Value out of range ( 20 to 400 expected )", kExtend},
      {[](DialogSession& s) { s.Type(kRound, "25"); }, "Error", "Value out of range ( 0 to 20 expected )", kRound},
  };
  for (const Case& k : cases) {
    t.boxes->shown.clear();
    Handle h = Connect(a, b);
    Script([&](DialogSession& s) {
      // Custom comes first because it enables the controls and fills in valid values. The one
      // change made by k.set is then the only reason OK can refuse.
      s.Click(kCustom);
      k.set(s);
      s.Click(1);
      // A refused OK leaves the dialog open, so the script has to leave through Cancel.
      EXPECT_FALSE(s.Ended()) << k.text;
      if (k.focus) {
        EXPECT_EQ(s.proc().FocusId(), k.focus);
      }
      s.Click(2);
    });
    Open(h, 0, 1);
    // Exactly one box: OK stops at the first check that fails.
    ASSERT_EQ(t.boxes->shown.size(), 1u) << k.text;
    EXPECT_EQ(t.boxes->shown[0].caption, k.caption);
    EXPECT_EQ(t.boxes->shown[0].text, k.text);
    EXPECT_EQ(t.ed.store.Connection(h), nullptr);  // Cancel deletes what the gesture made
  }
}

TEST_F(ConnectDialogTest, OkStoresEverySetting) {
  Handle h = Connect(a, b);
  ConnectorEntry arrow = ZeroRecord<ConnectorEntry>(), dot = ZeroRecord<ConnectorEntry>();
  // The expected entries are taken from the same connect.dat the dialog reads, so the stored
  // connectors can be compared byte for byte below.
  for (const ConnectorEntry& e : ParseConnectorBytes(ReadBytes(t.ed.doc.szProgramDir + "connect.dat"))) {
    if (FieldText(e.name) == "Open Arrow") arrow = e;
    if (FieldText(e.name) == "Dot") dot = e;
  }
  Script([&](DialogSession& s) {
    s.Click(kCustom);
    s.Select(kFromEdge, kRight);
    s.Select(kToEdge, kLeft);
    s.Select(kFromPoint, 2);
    s.Select(kToPoint, 10);
    // The category has to be chosen before the connector, because choosing it refills the
    // connector list.
    s.Select(kToCategory, 0);  // Arrows
    EXPECT_EQ(s.Items(kToConnector),
              (std::vector<std::string>{"None", "Arrow", "Hollow Arrow", "Large Arrow", "Open Arrow"}));
    EXPECT_EQ(s.Text(kToConnector), "None");
    // Row 0 is "None", so row 4 is "Open Arrow", the fourth connector of the category.
    s.Select(kToConnector, 4);
    s.Select(kFromCategory, 1);  // Symbols
    EXPECT_EQ(s.Items(kFromConnector), (std::vector<std::string>{"None", "Bar", "Diamond", "Dot"}));
    s.Select(kFromConnector, 3);
    s.Select(kLineStyle, 3);
    s.Select(kThickness, 2);
    s.Select(kColor, 4);
    s.Type(kExtend, "120");
    s.Type(kRound, "7");
    // Direct is a separate check on top of the routing: the record ends up Custom with direct set
    // to 1.
    s.Click(kDirect);
    s.Click(1);
  });
  Open(h, 0, 1);
  const ConnectionRecord& r = Conn(h);
  EXPECT_EQ(r.routing, kRoutingCustom);
  EXPECT_EQ(r.fromEdge, kRight);
  EXPECT_EQ(r.toEdge, kLeft);
  EXPECT_EQ(r.fromPoint, 2);
  EXPECT_EQ(r.toPoint, 10);
  // The whole library entry is copied into the record, not just its name, so a connection does not
  // depend on a later look-up by name.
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
    // On opening, the category is found from the stored connector: "Dot" brings back "Symbols" and
    // "Open Arrow" brings back "Arrows".
    EXPECT_TRUE(s.Checked(kCustom));
    EXPECT_TRUE(s.Checked(kDirect));
    EXPECT_EQ(s.Text(kFromCategory), "Symbols");
    EXPECT_EQ(s.Text(kFromConnector), "Dot");
    EXPECT_EQ(s.Text(kToCategory), "Arrows");
    EXPECT_EQ(s.Text(kToConnector), "Open Arrow");
    EXPECT_EQ(s.Text(kFromEdge), "Right");
    EXPECT_EQ(s.Text(kToEdge), "Left");
    EXPECT_EQ(s.Text(kColor), "Gray");
    EXPECT_EQ(s.Text(kExtend), "120");
    EXPECT_TRUE(s.Enabled(kDelete));
    s.Click(2);
  });
  Open(h, 1, 1);
}

TEST_F(ConnectDialogTest, CancelOnAnExistingConnectionRestoresEveryFieldAlsoAfterAFailedOk) {
  Handle h = Connect(a, b);
  SetFieldText(Conn(h).caption, "kept");
  // A copy of the whole record, not a reference: the dialog writes into the stored one.
  const ConnectionRecord before = Conn(h);
  Script([&](DialogSession& s) {
    s.Click(kCustom);
    s.Select(kColor, 1);
    s.Select(kFromPoint, 0);
    s.Type(kRound, "99");
    s.Click(1);  // stores the points, edges, pen and extend, then refuses the round
    EXPECT_FALSE(s.Ended());
    // OK writes field by field as it checks, so the color is already in the record when the
    // rounding of 99 is refused. Cancel therefore has to put back the record as it was on opening;
    // merely not storing would leave these changes behind.
    EXPECT_EQ(Conn(h).color, 1);
    s.Click(2);
  });
  Open(h, 1, 1);
  EXPECT_EQ(std::memcmp(&Conn(h), &before, sizeof before), 0);
}

TEST_F(ConnectDialogTest, TheSecondAutomaticConnectionOfAPairOpensAsCustomBottomToTop) {
  Connect(a, b);
  // The second connection runs from b to a. Direction does not matter for the pair, which is
  // opened with a count of 2.
  Handle second = Connect(b, a);
  Script([&](DialogSession& s) {
    EXPECT_TRUE(s.Checked(kCustom));
    // Only one automatic connection is allowed between two objects, so the second is switched to
    // Custom and cannot be switched back. Its edges start at Bottom and Top, the reverse of what a
    // click on Custom preselects.
    EXPECT_FALSE(s.Enabled(kAutomatic));
    EXPECT_EQ(s.Text(kFromEdge), "Bottom");
    EXPECT_EQ(s.Text(kToEdge), "Top");
    EXPECT_TRUE(s.Enabled(kDelete));  // enabled before the flag was cleared
    s.Click(2);
  });
  Open(second, 1, 2);
  // The existing flag was cleared, so Cancel deleted it.
  EXPECT_EQ(t.ed.store.Connection(second), nullptr);
}

TEST_F(ConnectDialogTest, ANewSelfConnectionIsCustomAndNeedsTwoEdges) {
  // Both ends are the same object, so automatic routing is not offered even though the pair count
  // is 1.
  Handle self = Connect(a, a);
  Script([&](DialogSession& s) {
    EXPECT_TRUE(s.Checked(kCustom));
    EXPECT_FALSE(s.Enabled(kAutomatic));
    EXPECT_EQ(s.Text(kFromEdge), "Top");
    EXPECT_EQ(s.Text(kToEdge), "Bottom");
    // Top to Top is refused because a self connection must leave and enter by different edges. Top
    // to Left is then accepted in the same session.
    s.Select(kToEdge, kTop);
    s.Click(1);
    EXPECT_FALSE(s.Ended());
    s.Select(kToEdge, kLeft);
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
  EXPECT_EQ(t.ed.store.Connection(another), nullptr);
}

TEST_F(ConnectDialogTest, AddOpensTheDialogAgainOnANewConnectionOfThePair) {
  Handle first = Connect(a, b);
  int opened = 0;
  Script([&](DialogSession& s) {
    ++opened;
    s.Click(kCustom);
    s.Select(kFromEdge, kRight);
    s.Select(kToEdge, kLeft);
    // Add first stores this dialog's settings as OK does, which the Right edge of the first
    // connection shows at the end, and then the loop opens the dialog on a new record.
    s.Click(kAdd);
  });
  Script([&](DialogSession& s) {
    ++opened;
    // Pair count 2: the new automatic connection becomes Custom.
    EXPECT_TRUE(s.Checked(kCustom));
    EXPECT_FALSE(s.Enabled(kAutomatic));
    // The new record is appended to the chain and selected before the dialog opens on it.
    EXPECT_EQ(t.ed.sel.hSelConnection, t.ed.store.hConnectionTail);
    s.Click(1);
  });
  Open(first, 0, 1);
  EXPECT_EQ(opened, 2);
  std::vector<Handle> all = t.ed.store.Handles(ChainKind::Connections);
  ASSERT_EQ(all.size(), 2u);
  const ConnectionRecord& added = Conn(all[1]);
  EXPECT_EQ(added.fromObject, a);
  EXPECT_EQ(added.toObject, b);
  // These edges come from the switch to Custom for a second connection; the script only clicked
  // OK.
  EXPECT_EQ(added.fromEdge, kBottom);
  EXPECT_EQ(added.toEdge, kTop);
  EXPECT_EQ(Conn(first).fromEdge, kRight);
}

TEST_F(ConnectDialogTest, DeleteRemovesTheConnection) {
  Handle keep = Connect(b, c);
  Handle h = Connect(a, b);
  Script([](DialogSession& s) { s.Click(kDelete); });
  // EditConnection opens the dialog for a connection already in the store, so no gesture has to be
  // set up. Its result tells how the dialog was left.
  EXPECT_EQ(EditConnection(t.ed, h), kConnectionDeleted);
  EXPECT_EQ(t.ed.store.Handles(ChainKind::Connections), std::vector<Handle>{keep});
  EXPECT_EQ(t.ed.sel.hSelConnection, 0);
}

TEST_F(ConnectDialogTest, AfterOkTheConnectionIsRoutedAgainAsTheDumpShows) {
  ASSERT_TRUE(CreatePageBitmap(t.ed));
  Handle h = Connect(a, c);  // a above c
  RedrawPage(t.ed, true);
  DrawnRoutes before;
  ASSERT_TRUE(DrawRoutes(t.ed, &before));
  // The name joins the edges used, from first: the automatic route from a down to c leaves by the
  // Bottom and enters by the Top.
  EXPECT_EQ(before[h].name, "BT");

  // The pixel checks below read this bitmap, so the page is drawn before the connection is edited.
  ASSERT_TRUE(CreatePageBitmap(t.ed));
  RedrawPage(t.ed, true);
  // The automatic route runs down from the middle of a's bottom.
  const int oldX = (1440 + 600) / 15, oldY = 200;
  // The line's x is 2040 / 15 = 136. Row 200 lies in the gap between a's bottom at 2100 / 15 = 140
  // and c's top at 4320 / 15 = 288, so a black pixel here can only be the route.
  ASSERT_EQ(t.ed.page->image().pixel(oldX, oldY), qRgb(0, 0, 0));
  Script([](DialogSession& s) {
    s.Click(kCustom);
    s.Select(kFromEdge, kRight);
    s.Select(kToEdge, kRight);
    s.Type(kExtend, "30");
    s.Click(1);
  });
  EXPECT_EQ(EditConnection(t.ed, h), kConnectionOk);
  EXPECT_EQ(t.ed.doc.bSaved, 0);
  // The page shows the new route: its leg out of the right side of a.
  const QImage& page = t.ed.page->image();
  // y is the middle of a's right side, 1770 / 15 = 118. x is ten pixels beyond that side, 2640 /
  // 15 + 10 = 186, where the new leg runs.
  const int y = (1440 + 330) / 15, x = (1440 + 1200) / 15 + 10;
  EXPECT_EQ(page.pixel(x, y), qRgb(0, 0, 0));
  EXPECT_EQ(page.pixel(oldX, oldY), qRgb(255, 255, 255));  // the old route is gone

  DrawnRoutes after;
  ASSERT_TRUE(DrawRoutes(t.ed, &after));
  EXPECT_EQ(after[h].name, "RR");
  ASSERT_FALSE(after[h].points.empty());
  // The route starts in the middle of a's right side: from point 5 of 10, half the height of 660
  // is 330 below the top at -1440.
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
    s.Click(kCustom);
    // Left to Left would give a quite different route, so one that is unchanged afterwards shows
    // that the edits were dropped.
    s.Select(kFromEdge, kLeft);
    s.Select(kToEdge, kLeft);
    s.Click(2);
  });
  EXPECT_EQ(EditConnection(t.ed, h), kConnectionCancel);
  ASSERT_TRUE(DrawRoutes(t.ed, &after));
  EXPECT_EQ(after[h].name, before[h].name);
  EXPECT_EQ(after[h].points, before[h].points);
}

TEST_F(ConnectDialogTest, TheDefaultConnectionHasItsOwnCaptionAndCancelPutsItBack) {
  // Copied by value, since the dialog edits DefaultDef.connection itself.
  const ConnectionRecord before = t.ed.DefaultDef.connection;
  Script([&](DialogSession& s) {
    EXPECT_EQ(s.proc().Caption(), "Default Connection Definition");
    s.Click(kCustom);
    s.Select(kColor, 2);
    s.Click(2);
  });
  Command(t.ed, kCmdConnectionDefault);
  EXPECT_EQ(std::memcmp(&t.ed.DefaultDef.connection, &before, sizeof before), 0);
  // A cancelled edit must not mark the document as changed.
  EXPECT_EQ(t.ed.doc.bSaved, 1);

  Script([&](DialogSession& s) {
    s.Click(kCustom);
    s.Select(kFromEdge, kRight);
    s.Select(kToEdge, kLeft);
    s.Select(kColor, 2);
    // Neither button does anything for the default connection, which has no pair of objects and no
    // caption of its own. The dialog stays open, and the empty unscripted list below shows that no
    // caption dialog was opened.
    s.Click(kAdd);  // no Add on the default connection
    s.Click(kText);
    EXPECT_FALSE(s.Ended());
    s.Click(1);
  });
  EXPECT_EQ(ConnectionDefault(t.ed), 1);
  EXPECT_TRUE(t.ed.dialogs->unscripted.empty());
  EXPECT_EQ(t.ed.DefaultDef.connection.routing, kRoutingCustom);
  EXPECT_EQ(t.ed.DefaultDef.connection.color, 2);
  EXPECT_EQ(t.ed.DefaultDef.connection.fromEdge, kRight);
  EXPECT_EQ(t.ed.doc.bSaved, 0);
  // The default connection lives in DefaultDef, so editing it puts no record in the store.
  EXPECT_EQ(t.ed.store.Count(ChainKind::Connections), 0);
}

TEST_F(ConnectDialogTest, WithoutConnectDatTheConnectorListsOfferOnlyNone) {
  fs::remove(t.ed.doc.szProgramDir + "connect.dat");
  Handle h = Connect(a, b);
  Script([](DialogSession& s) {
    EXPECT_EQ(s.Items(kFromConnector), std::vector<std::string>{"None"});
    EXPECT_EQ(s.proc().ListCount(kFromCategory), 0);
    s.Click(1);
  });
  Open(h, 0, 1);
  // One opening reports the missing file twice, yet the dialog still works and OK is accepted.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"CONNECT.DAT not Found", "CONNECT.DAT not Found"}));
  // "None" is stored as an entry with that name, not as an empty one.
  EXPECT_EQ(FieldText(Conn(h).toConnector.name), "None");
}

TEST_F(ConnectDialogTest, TheCaptionDialogStoresTheTextAndItsFont) {
  Handle h = Connect(a, b);
  Script([&](DialogSession& s) {
    // The inner script must be queued before the click that opens its dialog, because that click
    // returns only after the inner dialog has closed. The font dialog one level deeper follows the
    // same rule.
    t.ed.dialogs->Script("CTEXT", [&](DialogSession& x) {
      EXPECT_EQ(x.proc().Caption(), "Connection Text");
      EXPECT_EQ(x.Text(202), "");
      t.ed.dialogs->Script("FONT", [](DialogSession& f) {
        EXPECT_EQ(f.proc().Caption(), "Connector Font Definition");
        f.Click(305);  // bold
        f.Click(1);
      });
      x.Click(204);
      // The sample text of the caption dialog is refreshed as soon as the font dialog closes with
      // OK.
      EXPECT_NE(x.Text(207).find(",Bold"), std::string::npos);
      // Longer than the caption can hold: 160 characters go in and 149 are kept.
      x.Type(202, std::string(160, 'c'));
      x.Click(1);
    });
    s.Click(kText);
    // Cancel in the caption dialog keeps a font chosen there.
    t.ed.dialogs->Script("CTEXT", [&](DialogSession& x) {
      t.ed.dialogs->Script("FONT", [](DialogSession& f) {
        f.Click(303);  // italic
        f.Click(1);
      });
      x.Click(204);
      x.Type(202, "not stored");
      x.Click(2);
    });
    s.Click(kText);
    s.Click(1);
  });
  Open(h, 0, 1);
  // The text comes from the first caption dialog, since the second was cancelled. The font has
  // bold from the first and italic from the second, as the font dialog's OK stores at once.
  EXPECT_EQ(FieldText(Conn(h).caption), std::string(149, 'c'));
  EXPECT_EQ(Conn(h).style.font.lfWeight, 700);
  EXPECT_EQ(Conn(h).style.font.lfItalic, 1);
}

}  // namespace
}  // namespace orv::test
