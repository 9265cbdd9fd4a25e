// The dialog layer: a template becomes controls addressed by id, the
// procedure sees the notifications a user causes, and scripts play the user.
#include <gtest/gtest.h>

#include <random>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <vector>

#include "dialogs/aboutdlg.h"
#include "platform/ansi.h"
#include "platform/dialog.h"
#include "support/files.h"
#include "support/testing.h"

namespace orv {
namespace {

const DialogTemplate& SampleTemplate() {
  static const DialogTemplate tpl{"SAMPLE",
                                  "Sample",
                                  300,
                                  260,
                                  {
                                      {10, ControlKind::Static, "Name", 10, 10, 60, 20},
                                      {11, ControlKind::Edit, "", 80, 10, 120, 22, kUpperCase},
                                      {20, ControlKind::CheckBox, "&Bold", 10, 40, 80, 20},
                                      {30, ControlKind::Radio, "Left", 10, 70, 60, 20, kGroup},
                                      {31, ControlKind::Radio, "Center", 80, 70, 60, 20},
                                      {32, ControlKind::Radio, "Right", 150, 70, 60, 20},
                                      {40, ControlKind::Radio, "Top", 10, 95, 60, 20, kGroup},
                                      {41, ControlKind::Radio, "Bottom", 80, 95, 60, 20},
                                      {50, ControlKind::ListBox, "", 10, 120, 120, 80, kSorted},
                                      {60, ControlKind::ComboList, "", 140, 120, 120, 24, kSorted},
                                      {70, ControlKind::Button, "&Apply", 10, 220, 60, 26, kDisabled},
                                      {1, ControlKind::DefButton, "OK", 140, 220, 60, 26},
                                      {2, ControlKind::Button, "Cancel", 210, 220, 60, 26},
                                  }};
  return tpl;
}

struct Event {
  int id, code;
  bool operator==(const Event&) const = default;
};

class SampleProc : public DialogProc {
 public:
  std::vector<Event> events;
  std::string nameAtOk;
  void Init() override {
    LimitText(11, 5);
    SetItemText(11, "init");  // programmatic: no notification
    ListAdd(50, "pear", 3);
    ListAdd(50, "Apple", 1);
    ListAdd(50, "banana", 2);
    ListAdd(60, "Zeta", 26);
    ListAdd(60, "alpha", 1);
    CheckRadio(30, 32, 31);
    Check(40, true);
    ListSetSel(50, 0);
  }
  void Command(int id, int code) override {
    events.push_back({id, code});
    if (id == 20) Enable(70, IsChecked(20));
    if (id == kIdOk) nameAtOk = ItemText(11);
    DialogProc::Command(id, code);
  }
};

TEST(Dialog, ScriptPlaysTheUserThroughControlIds) {
  test::TestEditor t;
  SampleProc proc;
  bool ran = false;
  t.ed.dialogs->Script("SAMPLE", [&](DialogSession& s) {
    ran = true;
    EXPECT_EQ(s.Text(11), "init");
    EXPECT_EQ(s.Items(50), (std::vector<std::string>{"Apple", "banana", "pear"}));
    EXPECT_EQ(proc.ListData(50, 2), 3);
    EXPECT_EQ(s.Items(60), (std::vector<std::string>{"alpha", "Zeta"}));
    EXPECT_EQ(proc.ListSel(60), -1);  // no selection until one is made
    EXPECT_EQ(proc.ListSel(50), 0);
    EXPECT_TRUE(s.Checked(31));
    EXPECT_FALSE(s.Checked(30));
    EXPECT_TRUE(s.Checked(40));  // a second radio group
    EXPECT_FALSE(s.Enabled(70));
    EXPECT_TRUE(proc.events.empty());  // the program's own changes notify nothing

    s.Click(70);  // disabled: nothing happens
    s.Click(20);
    EXPECT_TRUE(s.Checked(20));
    EXPECT_TRUE(s.Enabled(70));
    s.Click(32);
    EXPECT_TRUE(s.Checked(32));
    EXPECT_FALSE(s.Checked(31));
    EXPECT_TRUE(s.Checked(40));
    s.Type(11, "abcdefgh");  // limited to 5, upper-cased
    EXPECT_EQ(s.Text(11), "ABCDE");
    s.Select(50, 2);
    EXPECT_EQ(proc.ListText(50, proc.ListSel(50)), "pear");
    s.Select(60, 1);
    EXPECT_EQ(proc.ListData(60, proc.ListSel(60)), 26);
    EXPECT_EQ(proc.ListFindPrefix(50, "BAN"), 1);
    EXPECT_EQ(proc.ListFindExact(50, "apple"), 0);
    EXPECT_EQ(proc.ListFindPrefix(50, "x"), -1);
    s.Click(kIdOk);
    EXPECT_TRUE(s.Ended());
  });
  int result = t.ed.dialogs->Run(proc, SampleTemplate());
  EXPECT_TRUE(ran);
  EXPECT_EQ(result, kIdOk);
  EXPECT_EQ(proc.nameAtOk, "ABCDE");
  const std::vector<Event> expect = {{20, BN_CLICKED}, {32, BN_CLICKED},    {11, EN_CHANGE},
                                     {50, LBN_SELCHANGE}, {60, CBN_SELCHANGE}, {1, BN_CLICKED}};
  EXPECT_EQ(proc.events, expect);
  EXPECT_EQ(t.ed.dialogs->ran, std::vector<std::string>{"SAMPLE"});
}

TEST(Dialog, ScriptThatLeavesTheDialogOpenCancelsIt) {
  test::TestEditor t;
  SampleProc proc;
  t.ed.dialogs->Script("SAMPLE", [](DialogSession&) {});
  EXPECT_EQ(t.ed.dialogs->Run(proc, SampleTemplate()), kIdCancel);
  // Without a script a test run records the dialog and cancels it.
  SampleProc again;
  EXPECT_EQ(t.ed.dialogs->Run(again, SampleTemplate()), kIdCancel);
  EXPECT_EQ(t.ed.dialogs->unscripted, std::vector<std::string>{"SAMPLE"});
}

TEST(Dialog, ListItemDataAndDeletion) {
  test::TestEditor t;
  SampleProc proc;
  t.ed.dialogs->Script("SAMPLE", [&](DialogSession& s) {
    proc.ListSetData(50, 0, 99);
    EXPECT_EQ(proc.ListData(50, 0), 99);
    proc.ListDelete(50, 0);
    EXPECT_EQ(s.Items(50), (std::vector<std::string>{"banana", "pear"}));
    proc.ListClear(50);
    EXPECT_EQ(proc.ListCount(50), 0);
    EXPECT_EQ(proc.ListSel(50), -1);
    s.DoubleClick(60, 0);
  });
  t.ed.dialogs->Run(proc, SampleTemplate());
  ASSERT_EQ(proc.events.size(), 2u);
  EXPECT_EQ(proc.events[0], (Event{60, CBN_SELCHANGE}));
  EXPECT_EQ(proc.events[1], (Event{60, CBN_DBLCLK}));
}

TEST(Dialog, AboutShowsItsControlsAndClosesWithOk) {
  test::TestEditor t;
  std::string text;
  t.ed.dialogs->Script("ABOUT", [&](DialogSession& s) {
    text = s.Text(1880);
    EXPECT_TRUE(s.Enabled(100));
    s.Click(1);
  });
  EXPECT_EQ(ShowAbout(t.ed), kIdOk);
  EXPECT_NE(text.find("Orvanta"), std::string::npos);
  t.ed.dialogs->Script("ABOUT", [&](DialogSession& s) { s.Click(2); });
  EXPECT_EQ(ShowAbout(t.ed), kIdCancel);
}

// The About box names the licence of LICENSE and its copyright line.
TEST(Dialog, AboutNamesTheLicenceOfTheTree) {
  const std::string licence = test::ReadBytes(ORVAN_SOURCE_DIR "/LICENSE");
  const std::string title = licence.substr(0, licence.find('\n'));
  const std::size_t at = licence.find("Copyright (c)");
  ASSERT_NE(at, std::string::npos);
  const std::string copyright = licence.substr(at, licence.find('\n', at) - at);
  test::TestEditor t;
  std::string text;
  t.ed.dialogs->Script("ABOUT", [&](DialogSession& s) {
    text = s.Text(kAboutLicence);
    s.Click(1);
  });
  ShowAbout(t.ed);
  EXPECT_EQ(text, copyright + "\n" + title);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The real modal path: the dialog is shown and a click on its OK widget
// reaches the procedure.
TEST(Dialog, RealWindowRunsModallyUntilOk) {
  test::TestEditor t;
  t.ed.dialogs->scriptedOnly = false;
  SampleProc proc;
  QTimer::singleShot(0, [] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
      if (b->property("orvId").toInt() == 20) continue;
      if (b->property("orvId").toInt() == kIdOk) b->click();
    }
  });
  EXPECT_EQ(t.ed.dialogs->Run(proc, SampleTemplate()), kIdOk);
  EXPECT_EQ(proc.events, (std::vector<Event>{{kIdOk, BN_CLICKED}}));
}

// A modeless dialog is up from Open to Close, in front of the others, and
// takes the user's input only when its caller pumps.
TEST(Dialog, ModelessWindowTakesInputAtPump) {
  test::TestEditor t;
  t.ed.dialogs->scriptedOnly = false;
  SampleProc proc;
  t.ed.dialogs->Open(proc, SampleTemplate());
  QWidget* w = QApplication::activeModalWidget();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(proc.ItemText(11), "init");
  QPushButton* cancel = nullptr;
  for (QPushButton* b : w->findChildren<QPushButton*>())
    if (b->property("orvId").toInt() == kIdCancel) cancel = b;
  ASSERT_NE(cancel, nullptr);
  QTimer::singleShot(0, cancel, &QPushButton::click);
  EXPECT_TRUE(proc.events.empty());  // nothing arrives between pumps
  t.ed.dialogs->Pump(proc);
  EXPECT_EQ(proc.events, (std::vector<Event>{{kIdCancel, BN_CLICKED}}));
  t.ed.dialogs->Close(proc);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(proc.ItemText(11), "");  // the controls are gone
}

// A script queued for a modeless dialog plays its user at every pump.
TEST(Dialog, ModelessScriptRunsAtEveryPump) {
  test::TestEditor t;
  SampleProc proc;
  int runs = 0;
  t.ed.dialogs->Script("SAMPLE", [&runs](DialogSession& s) {
    if (++runs == 2) s.Click(20);
  });
  t.ed.dialogs->Open(proc, SampleTemplate());
  EXPECT_EQ(runs, 0);
  t.ed.dialogs->Pump(proc);
  t.ed.dialogs->Pump(proc);
  t.ed.dialogs->Pump(proc);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(proc.events, (std::vector<Event>{{20, BN_CLICKED}}));
  t.ed.dialogs->Close(proc);
  t.ed.dialogs->Pump(proc);  // closed: nothing runs
  EXPECT_EQ(runs, 3);
  EXPECT_TRUE(t.ed.dialogs->unscripted.empty());
}

// Controls hold record text in Windows-1252, or file paths in the local
// 8-bit encoding when marked kPathText; both round-trip byte for byte.
TEST(Dialog, TextsAreWindows1252AndPathsLocal8Bit) {
  static const DialogTemplate tpl{"TEXTS",
                                  "Texts",
                                  300,
                                  120,
                                  {
                                      {11, ControlKind::Edit, "", 10, 10, 200, 22},
                                      {12, ControlKind::Edit, "", 10, 40, 200, 22, kPathText},
                                      {13, ControlKind::ListBox, "", 10, 70, 200, 40},
                                      {1, ControlKind::DefButton, "OK", 220, 10, 60, 26},
                                  }};
  struct Proc : DialogProc {
    void Init() override {
      SetItemText(11, "\x80\xE9\x81\x8D\x8F\x90\x9D");
      SetItemText(12, "/tmp/caf\xC3\xA9");
      ListAdd(13, "na\xEFve \x80");
    }
  } proc;
  test::TestEditor t;
  std::string record, path, typed, item;
  QString shown;
  t.ed.dialogs->Script("TEXTS", [&](DialogSession& s) {
    record = s.Text(11);
    path = s.Text(12);
    item = s.proc().ListText(13, 0);
    shown = s.proc().ItemText(11) == record ? QString() : QString("differs");
    s.Type(11, "\x80 5");
    typed = s.Text(11);
    s.Click(1);
  });
  EXPECT_EQ(t.ed.dialogs->Run(proc, tpl), kIdOk);
  EXPECT_EQ(record, "\x80\xE9\x81\x8D\x8F\x90\x9D");
  EXPECT_EQ(path, "/tmp/caf\xC3\xA9");
  EXPECT_EQ(item, "na\xEFve \x80");
  EXPECT_EQ(typed, "\x80 5");
  EXPECT_TRUE(shown.isEmpty());
  // And the Unicode the controls show.
  EXPECT_EQ(AnsiToQString("\x80\xE9"), QString::fromUtf8("\u20AC\u00E9"));
  EXPECT_EQ(QStringToAnsi(QString::fromUtf8("\u20AC\u00E9\u0081")), "\x80\xE9\x81");
  EXPECT_EQ(QStringToAnsi(QString::fromUtf8("\u4E2D")), "?");
  EXPECT_EQ(PathToQString("/tmp/caf\xC3\xA9"), QString::fromUtf8("/tmp/caf\u00E9"));
}


// Paths are bytes: their text shows UTF-8 as it is and every other byte (a
// name from an old disk in Windows-1252, a control character) as \xHH, and
// goes back to exactly the bytes it came from.
TEST(PathText, ShowsUndecodableBytesEscapedAndGivesBackEveryByte) {
  struct Case {
    std::string bytes;
    QString shown;
  };
  const Case cases[] = {
      {"/tmp/caf\xC3\xA9.ov1", QString::fromUtf8("/tmp/caf\u00E9.ov1")},
      {"/tmp/caf\xE9.ov1", "/tmp/caf\\xE9.ov1"},                   // Windows-1252 e acute
      {"/old/\x80\x9F\xFF.bmp", "/old/\\x80\\x9F\\xFF.bmp"},
      {"tab\there\nline", "tab\\x09here\\x0Aline"},
      {"a\\xE9", "a\\x5CxE9"},                                      // a backslash that would read as an escape
      {"a\\x", "a\\x"},                                             // one that would not
      {"C:\\ORVAN\\x1", "C:\\ORVAN\\x1"},
      {"\xC0\xAF", "\\xC0\\xAF"},                                  // an overlong '/'
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                         // a surrogate
      {"\xF0\x9F\x98\x80", QString::fromUtf8("\U0001F600")},
      {"\xE2\x82", "\\xE2\\x82"},                                  // a cut sequence
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathToQString(c.bytes), c.shown) << c.bytes;
    EXPECT_EQ(QStringToPath(PathToQString(c.bytes)), c.bytes) << c.bytes;
  }
  // Typed escapes, in either case, are the bytes.
  EXPECT_EQ(QStringToPath("caf\\xe9"), "caf\xE9");
  EXPECT_EQ(QStringToPath(QString::fromUtf8("caf\u00E9")), "caf\xC3\xA9");
  // Any bytes at all.
  std::mt19937 random(33);
  for (int i = 0; i < 2000; ++i) {
    std::string bytes(random() % 24, '\0');
    for (char& b : bytes) b = static_cast<char>(random() % 4 == 0 ? "\\x9Ac"[random() % 5] : random() % 256);
    ASSERT_EQ(QStringToPath(PathToQString(bytes)), bytes);
  }
}


// The keyboard in a real dialog window: a modeless one, shown and active,
// driven with key and mouse events.
const DialogTemplate& KeysTemplate() {
  static const DialogTemplate tpl{"KEYS",
                                  "Keys",
                                  320,
                                  260,
                                  {
                                      {10, ControlKind::Edit, "", 10, 10, 200, 22},
                                      {12, ControlKind::Edit, "", 10, 40, 200, 60, kMultiLine},
                                      {30, ControlKind::Radio, "Left", 10, 110, 60, 20, kGroup},
                                      {31, ControlKind::Radio, "Center", 80, 110, 60, 20},
                                      {32, ControlKind::Radio, "Right", 150, 110, 60, 20},
                                      {50, ControlKind::ListBox, "", 10, 140, 200, 80},
                                      {1, ControlKind::DefButton, "OK", 220, 10, 60, 26},
                                      {2, ControlKind::Button, "Cancel", 220, 40, 60, 26},
                                  }};
  return tpl;
}

class KeysProc : public DialogProc {
 public:
  std::vector<Event> events;
  void Init() override {
    SetItemText(10, "A");
    SetItemText(12, "B");
    CheckRadio(30, 32, 32);
    for (const char* item : {"one", "two", "three"}) ListAdd(50, item);
    Focus(10);
  }
  void Command(int id, int code) override { events.push_back({id, code}); }
};

class RealKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    t.ed.dialogs->scriptedOnly = false;
    t.ed.dialogs->Open(proc, KeysTemplate());
    window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void TearDown() override { t.ed.dialogs->Close(proc); }
  QWidget* Control(int id) {
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->property("orvId").toInt() == id) return w;
    return nullptr;
  }
  void Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

  test::TestEditor t;
  KeysProc proc;
  QWidget* window = nullptr;
};

// Tab into an edit field selects its whole text: typing replaces it.
TEST_F(RealKeys, TabIntoAFieldSelectsItsText) {
  ASSERT_EQ(proc.FocusId(), 10);
  Tab();
  ASSERT_EQ(proc.FocusId(), 12);
  QTest::keyClicks(QApplication::focusWidget(), "Beta");
  EXPECT_EQ(proc.ItemText(12), "Beta");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(proc.FocusId(), 10);
  QTest::keyClicks(QApplication::focusWidget(), "Alpha");
  EXPECT_EQ(proc.ItemText(10), "Alpha");
}

// Tab into a radio group lands on its checked button, also after the
// procedure checked another one, and leaves the group with the next Tab.
TEST_F(RealKeys, TabIntoARadioGroupLandsOnTheCheckedButton) {
  proc.Focus(12);
  Tab();
  EXPECT_EQ(proc.FocusId(), 32);
  Tab();
  EXPECT_EQ(proc.FocusId(), 50);
  proc.CheckRadio(30, 32, 31);
  proc.Focus(12);
  Tab();
  EXPECT_EQ(proc.FocusId(), 31);
  // An arrow key moves within the group and checks.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  EXPECT_TRUE(proc.IsChecked(30));
  proc.Focus(12);
  Tab();
  EXPECT_EQ(proc.FocusId(), 30);
}

// Deleting the selected item of a list leaves no item selected, on the
// screen as for the procedure; a click then selects an item and says so.
TEST_F(RealKeys, DeletingTheSelectedItemLeavesNoSelection) {
  auto* list = qobject_cast<QListWidget*>(Control(50));
  ASSERT_NE(list, nullptr);
  proc.ListSetSel(50, 1);
  proc.ListDelete(50, 1);
  EXPECT_EQ(proc.ListSel(50), -1);
  EXPECT_TRUE(list->selectedItems().isEmpty());
  EXPECT_EQ(list->currentRow(), -1);
  proc.events.clear();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(proc.ListSel(50), 1);
  EXPECT_EQ(proc.ListText(50, 1), "three");
  std::vector<Event> changes;
  for (const Event& e : proc.events)
    if (e.code == LBN_SELCHANGE) changes.push_back(e);
  EXPECT_EQ(changes, (std::vector<Event>{{50, LBN_SELCHANGE}}));
  // Deleting an item that is not selected keeps the selection.
  proc.ListDelete(50, 0);
  EXPECT_EQ(proc.ListSel(50), 0);
  EXPECT_EQ(proc.ListText(50, 0), "three");
}

// Record text is Windows-1252: a character outside it, typed or pasted
// into a text entry, does not appear, the characters with it do, and the
// runner is told the first refusal of each entry. A path takes anything.
const DialogTemplate& EntriesTemplate() {
  static const DialogTemplate tpl{"ENTRIES",
                                  "Entries",
                                  320,
                                  220,
                                  {
                                      {10, ControlKind::Edit, "", 10, 10, 200, 22},
                                      {12, ControlKind::Edit, "", 10, 40, 200, 60, kMultiLine},
                                      {14, ControlKind::ComboEdit, "", 10, 110, 200, 26},
                                      {16, ControlKind::Edit, "", 10, 145, 200, 22, kPathText},
                                      {1, ControlKind::DefButton, "OK", 220, 10, 60, 26},
                                  }};
  return tpl;
}

struct EntryCase {
  const char* name;
  int id;
  bool paste;         // pasted from the clipboard, else typed key by key
  const char* utf8;   // what the user gives
  const char* stored; // the control's text as the program reads it
  char32_t refused;   // the refusal told (0: none)
};

class Entries : public ::testing::TestWithParam<EntryCase> {
 protected:
  void SetUp() override {
    t.ed.dialogs->scriptedOnly = false;
    t.ed.dialogs->onRefusedCharacter = [this](char32_t c) { told.push_back(c); };
    t.ed.dialogs->Open(proc, EntriesTemplate());
    window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void TearDown() override { t.ed.dialogs->Close(proc); }
  QWidget* Field(int id) {
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->property("orvId").toInt() == id) return w;
    return nullptr;
  }
  // Gives `text` to the field as keys carrying their characters, or as a
  // paste.
  void Give(int id, const QString& text, bool paste) {
    QWidget* field = Field(id);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QWidget* target = QApplication::focusWidget();
    if (paste) {
      QApplication::clipboard()->setText(text);
      QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
      return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
      const qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, n));
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text.mid(i, n));
      QApplication::sendEvent(target, &press);
      QApplication::sendEvent(target, &release);
      i += n - 1;
    }
  }

  test::TestEditor t;
  DialogProc proc;
  QWidget* window = nullptr;
  std::vector<char32_t> told;
};

TEST_P(Entries, KeepWhatWindows1252Holds) {
  const EntryCase& c = GetParam();
  Give(c.id, QString::fromUtf8(c.utf8), c.paste);
  EXPECT_EQ(proc.ItemText(c.id), c.stored);
  EXPECT_EQ(told, c.refused ? std::vector<char32_t>{c.refused} : std::vector<char32_t>{});
}

const EntryCase kEntryCases[] = {
    {"LineTyped", 10, false, "Caf\u00E9 \u2192 \u65E5\u672C", "Caf\xE9  ", 0x2192},
    {"LinePasted", 10, true, "Caf\u00E9 \u2192 \u65E5\u672C", "Caf\xE9  ", 0x2192},
    {"ParagraphTyped", 12, false, "\u20AC5 \u2013 \U0001F600ok", "\x80" "5 \x96 ok", 0x1F600},
    {"ParagraphPasted", 12, true, "\u20AC5 \u2013 \U0001F600ok", "\x80" "5 \x96 ok", 0x1F600},
    {"ComboTyped", 14, false, "\u0100\u00FF1", "\xFF" "1", 0x100},
    {"ComboPasted", 14, true, "\u0100\u00FF1", "\xFF" "1", 0x100},
    {"StorableOnly", 10, true, "na\u00EFve \u201Cquoted\u201D", "na\xEFve \x93quoted\x94", 0},
    {"PathTakesAnything", 16, true, "/tmp/\u65E5\u672C", "/tmp/\xE6\x97\xA5\xE6\x9C\xAC", 0},
};

INSTANTIATE_TEST_SUITE_P(Refusals, Entries, ::testing::ValuesIn(kEntryCases),
                         [](const ::testing::TestParamInfo<EntryCase>& i) { return std::string(i.param.name); });

// Each entry tells its first refusal once, however many follow.
TEST_F(Entries, EachEntryTellsItsFirstRefusalOnce) {
  Give(10, QString::fromUtf8("\u2192a\u2190"), false);
  Give(10, QString::fromUtf8("\u2191"), true);
  Give(12, QString::fromUtf8("b\u2193"), false);
  EXPECT_EQ(told, (std::vector<char32_t>{0x2192, 0x2193}));
  EXPECT_EQ(proc.ItemText(10), "a");
  EXPECT_EQ(proc.ItemText(12), "b");
}

}  // namespace
}  // namespace orv
