// The toolbar text box in the real main window: what it writes back into a
// picked object when a menu, a dialog, a message box or another window
// takes the focus for a while, and the editor's keys while it has the focus.
#include <QClipboard>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <utility>

#include "diagram/definitions.h"
#include "dialogs/objectdlg.h"
#include "dialogs/opendlg.h"
#include "dialogs/passworddlg.h"
#include "editor/commandids.h"
#include "editor/diagramio.h"
#include "editor/editblock.h"
#include "editor/menustate.h"
#include "editor/status.h"
#include "platform/msgbox.h"
#include "render/redraw.h"
#include "shell/shellstate.h"
#include "shellfixture.h"
#include "support/files.h"

namespace orv::test {
namespace {

// Canvas points (pixels at 100 %) of the two objects' centres.
const QPoint kA{140, 100};
const QPoint kB{140, 260};
const QPoint kEmpty{500, 500};

// Waits for a modal window to show, then lets `act` play the user on it.
void WhenModalShows(std::function<void(QWidget*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    act(modal);
  });
  poll->start();
}

// The control `id` of a dialog built from a template.
template <typename W>
W* Control(QWidget* dialog, int id) {
  for (W* c : dialog->findChildren<W*>())
    if (c->property("orvId").toInt() == id) return c;
  ADD_FAILURE() << "no control " << id;
  return nullptr;
}

class TextBoxTest : public ShellTest {
 public:
  using ShellTest::commands;
  using ShellTest::ed;
  using ShellTest::Key;
  MainWindow* W() { return w.get(); }

  void SetUp() override {
    // No block left on the clipboard by a test before.
    QApplication::clipboard()->clear();
    ShellTest::SetUp();
    a = AddObject(kA, "A");
    b = AddObject(kB, "B");
    RedrawWholePage(ed());
    ed().doc.szFileName = TempDir() + "/two.ov1";
    ed().doc.bNamed = 1;
    ed().doc.history.MarkSaved();
  }
  Handle AddObject(QPoint centre, const char* text) {
    return test::AddObject(ed(), {PixelRect(centre.x() - 40, centre.y() - 22, 80, 44), "process.bmp", text});
  }
  void Click(QPoint p) {
    QTest::mouseClick(w->Canvas(), Qt::LeftButton, {}, p);
    QApplication::processEvents();
  }
  void DoubleClick(QPoint p) {
    QTest::mouseClick(w->Canvas(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(w->Canvas(), Qt::LeftButton, {}, p);
    QApplication::processEvents();
  }
  QLineEdit* Box() { return w->TextBoxWidget(); }
  // Types over the box's text as a user would.
  void Type(const QString& s) {
    Box()->selectAll();
    QTest::keyClicks(Box(), s);
  }
  std::string Text(Handle h) { return FieldText(std::as_const(ed().doc.store).Object(h)->text); }
  // The texts of the objects in the file F3 writes.
  std::vector<std::string> SavedTexts() {
    Key(QKeyCombination(Qt::Key_F3));
    TestEditor other;
    other.ed.doc.szFileName = ed().doc.szFileName;
    EXPECT_EQ(OpenDiagram(other.ed, PasswordDialogGate(other.ed)), 1);
    std::vector<std::string> texts;
    for (Handle h : other.ed.doc.store.Handles(ChainKind::Objects))
      texts.push_back(FieldText(std::as_const(other.ed.doc.store).Object(h)->text));
    return texts;
  }

  Handle a = 0, b = 0;
};

TEST_F(TextBoxTest, ClickingAnObjectShowsItsTextInTheFocusedBox) {
  Click(kA);
  EXPECT_EQ(ed().sel.hSelObject, a);
  EXPECT_TRUE(Box()->isEnabled());
  EXPECT_TRUE(Box()->hasFocus());
  EXPECT_EQ(Box()->text(), "A");
}

// Something takes the focus for a while with object A picked; the user then
// picks B and saves. `typed`: what the user typed into the box first.
struct Interruption {
  const char* name;
  const char* typed;  // nullptr: nothing
  std::function<void(TextBoxTest&)> run;
  const char* savedA;
};

void PrintTo(const Interruption& c, std::ostream* os) { *os << c.name; }

class TextBoxInterrupted : public TextBoxTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(TextBoxInterrupted, KeepsTheObjectsTextOrWhatWasTyped) {
  const Interruption& c = GetParam();
  Click(kA);
  ASSERT_EQ(Box()->text(), "A");
  if (c.typed) Type(c.typed);
  c.run(*this);
  Click(kB);
  EXPECT_EQ(Box()->text(), "B");
  Click(kEmpty);
  EXPECT_EQ(Text(a), c.savedA);
  EXPECT_EQ(Text(b), "B");
  EXPECT_EQ(SavedTexts(), (std::vector<std::string>{c.savedA, "B"}));
}

void OpenAndCloseTheEditMenu(TextBoxTest& t) {
  QMenu* edit = t.W()->TopMenu(1);
  edit->popup(t.W()->mapToGlobal(QPoint(40, 20)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
  QTest::keyClick(edit, Qt::Key_Escape);
  QApplication::processEvents();
  ASSERT_FALSE(edit->isVisible());
}

void OpenAndCloseTheEditMenuByKeys(TextBoxTest& t) {
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
  QApplication::processEvents();
  ASSERT_TRUE(t.W()->TopMenu(1)->isVisible());
  QTest::keyClick(t.W()->TopMenu(1), Qt::Key_Escape);
  QApplication::processEvents();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QApplication::processEvents();
  ASSERT_FALSE(t.W()->TopMenu(1)->isVisible());
}

// The window manager gives the focus back to the main window when a dialog
// or box it showed closes.
void Reactivate(TextBoxTest& t) {
  t.W()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(t.W()));
  QApplication::processEvents();
}

void DeactivateAndReactivate(TextBoxTest& t) {
  QWidget other;
  other.resize(200, 100);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  other.close();
  Reactivate(t);
}

// The real Object Definition dialog on A, its Text field set to `text`,
// closed with `button`.
void ObjectDefinition(TextBoxTest& t, const char* text, int button) {
  t.ed().dialogs->scriptedOnly = false;
  WhenModalShows([text, button](QWidget* dialog) {
    // The Text field: typed over, as a user does.
    if (QWidget* field = Control<QWidget>(dialog, 202)) {
      field->setFocus();
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(field, text);
    }
    if (QAbstractButton* b = Control<QAbstractButton>(dialog, button)) b->click();
  });
  t.DoubleClick(kA);
  ASSERT_EQ(t.ed().dialogs->ran.back(), "OBJECT");
  Reactivate(t);
}

// A real message box: Exit asks whether to save, Cancel keeps the editor.
void MessageBoxCancelled(TextBoxTest& t) {
  t.ed().res.SetBoxes(std::make_shared<QtBoxPresenter>(t.W()));
  t.ed().doc.history.ForgetSaved();
  WhenModalShows([](QWidget* box) {
    auto* mb = qobject_cast<QMessageBox*>(box);
    ASSERT_NE(mb, nullptr);
    mb->button(QMessageBox::Cancel)->click();
  });
  t.W()->MenuAction(kCmdExit)->trigger();
  Reactivate(t);
  EXPECT_FALSE(Shell(t.ed()).exitRequested);
}

const Interruption kInterruptions[] = {
    {"MenuOpenedAndClosed", nullptr, OpenAndCloseTheEditMenu, "A"},
    {"MenuOpenedAndClosedAfterTyping", "Typed", OpenAndCloseTheEditMenu, "Typed"},
    {"MenuOpenedAndClosedByKeys", nullptr, OpenAndCloseTheEditMenuByKeys, "A"},
    {"ObjectDefinitionOk", nullptr, [](TextBoxTest& t) { ObjectDefinition(t, "Alpha", kIdOk); }, "Alpha"},
    {"ObjectDefinitionCancel", nullptr, [](TextBoxTest& t) { ObjectDefinition(t, "Alpha", kIdCancel); }, "A"},
    {"MessageBox", nullptr, MessageBoxCancelled, "A"},
    {"MessageBoxAfterTyping", "Typed", MessageBoxCancelled, "Typed"},
    {"WindowDeactivatedAndReactivated", nullptr, DeactivateAndReactivate, "A"},
    {"WindowDeactivatedAfterTyping", "Typed", DeactivateAndReactivate, "Typed"},
};

INSTANTIATE_TEST_SUITE_P(Focus, TextBoxInterrupted, ::testing::ValuesIn(kInterruptions),
                         [](const ::testing::TestParamInfo<Interruption>& i) { return std::string(i.param.name); });

// A picked object dragged to a new place: the box shows and keeps its text,
// and the next command (F3 saving) writes nothing into it; the focus that
// left the box emptied it for the eye only.
TEST_F(TextBoxTest, ADraggedObjectKeepsItsTextThroughTheNextCommand) {
  QTest::mousePress(w->Canvas(), Qt::LeftButton, {}, kA);
  for (int step = 1; step <= 4; ++step) {
    QMouseEvent move(QEvent::MouseMove, QPointF(kA + QPoint(60 * step, 10 * step)),
                     w->Canvas()->mapToGlobal(QPointF(kA + QPoint(60 * step, 10 * step))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->Canvas(), &move);
  }
  QTest::mouseRelease(w->Canvas(), Qt::LeftButton, {}, kA + QPoint(240, 40));
  QApplication::processEvents();
  ASSERT_NE(std::as_const(ed().doc.store).Object(a)->pictureRect, PixelRect(kA.x() - 40, kA.y() - 22, 80, 44));
  EXPECT_EQ(Text(a), "A");
  EXPECT_EQ(SavedTexts(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Text(a), "A");
}

TEST_F(TextBoxTest, ADialogRenameShowsInTheBoxAndSurvivesTheNextPick) {
  Click(kA);
  ObjectDefinition(*this, "Alpha", kIdOk);
  EXPECT_EQ(Box()->text(), "Alpha");
  Click(kB);
  EXPECT_EQ(Text(a), "Alpha");
}

TEST_F(TextBoxTest, TypedTextGoesOnlyToTheObjectItWasFilledWith) {
  Click(kA);
  Type("Typed");
  // The selection moves on without the box losing the focus: Tab clicks the
  // canvas at its origin, where nothing lies.
  QTest::keyClick(Box(), Qt::Key_Tab);
  EXPECT_EQ(Text(a), "Typed");
  EXPECT_EQ(ed().sel.hSelObject, 0);
  EXPECT_EQ(Text(b), "B");
}

// The editor's keys with an object or a shape picked and the box focused:
// what each does to the diagram.
struct KeyCase {
  const char* name;
  QKeyCombination key;
  bool shape;  // a shape picked, else object A
  std::function<void(TextBoxTest&)> check;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class PickedKeys : public TextBoxTest, public ::testing::WithParamInterface<KeyCase> {
 protected:
  Handle AddShapeAround(QPoint centre) {
    return test::AddShape(ed(), PixelRect(centre.x() - 60, centre.y() - 40, 120, 80), kShapeRectangle);
  }
};

int Count(Editor& ed, ChainKind k) { return ed.doc.store.Count(k); }

TEST_P(PickedKeys, ReachTheEditorsCommands) {
  const KeyCase& c = GetParam();
  if (c.shape) {
    AddShapeAround(QPoint(500, 400));
    RedrawWholePage(ed());
    Click(QPoint(500 - 59, 400));  // on the frame's area, no object there
    ASSERT_NE(ed().sel.hSelShape, 0);
  } else {
    Click(kA);
    ASSERT_EQ(ed().sel.hSelObject, a);
  }
  ASSERT_TRUE(Box()->hasFocus());
  QTest::keyClick(Box(), c.key.key(), c.key.keyboardModifiers());
  QApplication::processEvents();
  c.check(*this);
}

const KeyCase kKeys[] = {
    {"ObjectDelete", QKeyCombination(Qt::Key_Delete), false,
     [](TextBoxTest& t) {
       EXPECT_EQ(Count(t.ed(), ChainKind::Objects), 1);
       EXPECT_TRUE(t.ed().editBlock.objects.empty());
     }},
    {"ObjectShiftDelete", Qt::SHIFT | Qt::Key_Delete, false,
     [](TextBoxTest& t) {
       EXPECT_EQ(Count(t.ed(), ChainKind::Objects), 1);
       ASSERT_EQ(t.ed().editBlock.objects.size(), 1u);
       EXPECT_EQ(FieldText(t.ed().editBlock.objects[0].text), "A");
     }},
    {"ObjectCtrlInsert", Qt::CTRL | Qt::Key_Insert, false,
     [](TextBoxTest& t) {
       EXPECT_EQ(Count(t.ed(), ChainKind::Objects), 2);
       EXPECT_EQ(t.ed().editBlock.objects.size(), 1u);
     }},
    {"ObjectShiftInsert", Qt::SHIFT | Qt::Key_Insert, false,
     [](TextBoxTest& t) {
       // Copy first, then Shift+Insert on the box pastes a third object.
       EXPECT_EQ(Count(t.ed(), ChainKind::Objects), 2);  // an empty block pastes nothing
       t.Click(kA);
       QTest::keyClick(t.Box(), Qt::Key_Insert, Qt::ControlModifier);
       t.Click(kA);
       QTest::keyClick(t.Box(), Qt::Key_Insert, Qt::ShiftModifier);
       EXPECT_EQ(Count(t.ed(), ChainKind::Objects), 3);
     }},
    {"ObjectCtrlZ", Qt::CTRL | Qt::Key_Z, false,
     [](TextBoxTest& t) {
       // The editor's Undo: the text typed and written is taken back.
       EXPECT_EQ(t.Text(t.a), "A");
       t.Click(kA);
       t.Type("Typed");
       QTest::keyClick(t.Box(), Qt::Key_Z, Qt::ControlModifier);
       EXPECT_EQ(t.Text(t.a), "A");
       EXPECT_EQ(t.ed().sel.hSelObject, 0);
       EXPECT_FALSE(t.Box()->isEnabled());
     }},
    {"ObjectCtrlY", Qt::CTRL | Qt::Key_Y, false,
     [](TextBoxTest& t) {
       t.Click(kA);
       t.Type("Typed");
       t.Click(kEmpty);
       ASSERT_EQ(t.Text(t.a), "Typed");
       t.Key(Qt::CTRL | Qt::Key_Z);
       ASSERT_EQ(t.Text(t.a), "A");
       t.Click(kA);
       QTest::keyClick(t.Box(), Qt::Key_Y, Qt::ControlModifier);
       EXPECT_EQ(t.Text(t.a), "Typed");
     }},
    {"ShapeDelete", QKeyCombination(Qt::Key_Delete), true,
     [](TextBoxTest& t) { EXPECT_EQ(Count(t.ed(), ChainKind::Shapes), 0); }},
    {"ShapeShiftDelete", Qt::SHIFT | Qt::Key_Delete, true,
     [](TextBoxTest& t) {
       EXPECT_EQ(Count(t.ed(), ChainKind::Shapes), 0);
       EXPECT_EQ(t.ed().editBlock.shapes.size(), 1u);
     }},
    {"ShapeCtrlInsert", Qt::CTRL | Qt::Key_Insert, true,
     [](TextBoxTest& t) {
       EXPECT_EQ(Count(t.ed(), ChainKind::Shapes), 1);
       EXPECT_EQ(t.ed().editBlock.shapes.size(), 1u);
     }},
    {"ShapeShiftInsert", Qt::SHIFT | Qt::Key_Insert, true,
     [](TextBoxTest& t) {
       t.Click(QPoint(500 - 59, 400));
       QTest::keyClick(t.Box(), Qt::Key_Insert, Qt::ControlModifier);
       t.Click(QPoint(500 - 59, 400));
       QTest::keyClick(t.Box(), Qt::Key_Insert, Qt::ShiftModifier);
       EXPECT_EQ(Count(t.ed(), ChainKind::Shapes), 2);
     }},
    {"ShapeCtrlZ", Qt::CTRL | Qt::Key_Z, true,
     [](TextBoxTest& t) {
       // Undo of the shape's deletion brings it back.
       t.Click(QPoint(500 - 59, 400));
       QTest::keyClick(t.Box(), Qt::Key_Delete);
       ASSERT_EQ(Count(t.ed(), ChainKind::Shapes), 0);
       t.Click(kA);
       QTest::keyClick(t.Box(), Qt::Key_Z, Qt::ControlModifier);
       EXPECT_EQ(Count(t.ed(), ChainKind::Shapes), 1);
     }},
    {"ShapeCtrlY", Qt::CTRL | Qt::Key_Y, true,
     [](TextBoxTest& t) {
       t.Click(QPoint(500 - 59, 400));
       QTest::keyClick(t.Box(), Qt::Key_Delete);
       t.Key(Qt::CTRL | Qt::Key_Z);
       ASSERT_EQ(Count(t.ed(), ChainKind::Shapes), 1);
       t.Click(QPoint(500 - 59, 400));
       QTest::keyClick(t.Box(), Qt::Key_Y, Qt::ControlModifier);
       EXPECT_EQ(Count(t.ed(), ChainKind::Shapes), 0);
     }},
    // The desktop's standard keys do what the table's keys beside them do.
    {"ObjectCtrlC", Qt::CTRL | Qt::Key_C, false,
     [](TextBoxTest& t) {
       EXPECT_EQ(Count(t.ed(), ChainKind::Objects), 2);
       ASSERT_EQ(t.ed().editBlock.objects.size(), 1u);
       EXPECT_EQ(FieldText(t.ed().editBlock.objects[0].text), "A");
     }},
    {"ObjectCtrlX", Qt::CTRL | Qt::Key_X, false,
     [](TextBoxTest& t) {
       EXPECT_EQ(Count(t.ed(), ChainKind::Objects), 1);
       ASSERT_EQ(t.ed().editBlock.objects.size(), 1u);
       EXPECT_EQ(FieldText(t.ed().editBlock.objects[0].text), "A");
     }},
    {"ObjectCtrlV", Qt::CTRL | Qt::Key_V, false,
     [](TextBoxTest& t) {
       EXPECT_EQ(Count(t.ed(), ChainKind::Objects), 2);  // an empty block pastes nothing
       t.Click(kA);
       QTest::keyClick(t.Box(), Qt::Key_C, Qt::ControlModifier);
       t.Click(kA);
       QTest::keyClick(t.Box(), Qt::Key_V, Qt::ControlModifier);
       EXPECT_EQ(Count(t.ed(), ChainKind::Objects), 3);
     }},
    {"ObjectCtrlP", Qt::CTRL | Qt::Key_P, false,
     [](TextBoxTest& t) {
       EXPECT_EQ(t.commands, std::vector<int>{kCmdPrint});
       EXPECT_EQ(t.ed().dialogs->ran.back(), "PRINT");
     }},
    {"ObjectCtrlShiftS", Qt::CTRL | Qt::SHIFT | Qt::Key_S, false,
     [](TextBoxTest& t) {
       EXPECT_EQ(t.commands, std::vector<int>{kCmdSaveAs});
       EXPECT_EQ(t.ed().dialogs->ran.back(), "OPEN");
     }},
    {"ObjectCtrlShiftO", Qt::CTRL | Qt::SHIFT | Qt::Key_O, false,
     [](TextBoxTest& t) {
       EXPECT_EQ(t.commands, std::vector<int>{kCmdOpen});
       EXPECT_EQ(t.ed().dialogs->ran.back(), "OPEN");
     }},
    {"ObjectCtrlQ", Qt::CTRL | Qt::Key_Q, false,
     [](TextBoxTest& t) {
       // The diagram is saved: Exit ends the window without a question.
       EXPECT_EQ(t.commands, std::vector<int>{kCmdExit});
       EXPECT_FALSE(t.W()->isVisible());
     }},
    {"ShapeCtrlC", Qt::CTRL | Qt::Key_C, true,
     [](TextBoxTest& t) {
       EXPECT_EQ(Count(t.ed(), ChainKind::Shapes), 1);
       EXPECT_EQ(t.ed().editBlock.shapes.size(), 1u);
     }},
    {"ShapeCtrlX", Qt::CTRL | Qt::Key_X, true,
     [](TextBoxTest& t) {
       EXPECT_EQ(Count(t.ed(), ChainKind::Shapes), 0);
       EXPECT_EQ(t.ed().editBlock.shapes.size(), 1u);
     }},
    {"ShapeCtrlV", Qt::CTRL | Qt::Key_V, true,
     [](TextBoxTest& t) {
       t.Click(QPoint(500 - 59, 400));
       QTest::keyClick(t.Box(), Qt::Key_C, Qt::ControlModifier);
       t.Click(QPoint(500 - 59, 400));
       QTest::keyClick(t.Box(), Qt::Key_V, Qt::ControlModifier);
       EXPECT_EQ(Count(t.ed(), ChainKind::Shapes), 2);
     }},
};

INSTANTIATE_TEST_SUITE_P(Picked, PickedKeys, ::testing::ValuesIn(kKeys),
                         [](const ::testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

// What was typed into the box is written into its object by the next
// command and by the focus leaving the box: F3 saves it, Copy copies it,
// a toolbar button acts on it, a click on the canvas keeps it.
struct CommitCase {
  const char* name;
  std::function<void(TextBoxTest&)> act;
};

void PrintTo(const CommitCase& c, std::ostream* os) { *os << c.name; }

class TextBoxCommits : public TextBoxTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(TextBoxCommits, WhatWasTyped) {
  Click(kA);
  Type("Typed");
  GetParam().act(*this);
  QApplication::processEvents();
  EXPECT_EQ(Text(a), "Typed");
}

const CommitCase kCommits[] = {
    {"OnF3",
     [](TextBoxTest& t) {
       QTest::keyClick(t.Box(), Qt::Key_F3);
       EXPECT_FALSE(t.ed().doc.Unsaved());
       TestEditor saved;
       saved.ed.doc.szFileName = t.ed().doc.szFileName;
       ASSERT_EQ(OpenDiagram(saved.ed, PasswordDialogGate(saved.ed)), 1);
       EXPECT_EQ(FieldText(std::as_const(saved.ed.doc.store).Object(saved.ed.doc.store.Handles(ChainKind::Objects)[0])->text),
                 "Typed");
     }},
    {"OnCopy",
     [](TextBoxTest& t) {
       QTest::keyClick(t.Box(), Qt::Key_Insert, Qt::ControlModifier);
       ASSERT_EQ(t.ed().editBlock.objects.size(), 1u);
       EXPECT_EQ(FieldText(t.ed().editBlock.objects[0].text), "Typed");
     }},
    {"OnAToolbarClick", [](TextBoxTest& t) { QTest::mouseClick(t.W()->Button(kCmdUseDefaultShape), Qt::LeftButton); }},
    {"OnLosingTheFocus", [](TextBoxTest& t) { t.Click(kEmpty); }},
};

INSTANTIATE_TEST_SUITE_P(Commit, TextBoxCommits, ::testing::ValuesIn(kCommits),
                         [](const ::testing::TestParamInfo<CommitCase>& i) { return std::string(i.param.name); });

// The ways the selected object goes while the box shows its text: the box
// is then emptied and disabled, and keys typed at it change no object, in
// the diagram left or in the one opened.
struct ObjectGone {
  const char* name;
  std::function<void(TextBoxTest&)> run;
  bool opened;  // the diagram other.ov1 is open afterwards
};

void PrintTo(const ObjectGone& c, std::ostream* os) { *os << c.name; }

class TextBoxObjectGone : public TextBoxTest, public ::testing::WithParamInterface<ObjectGone> {};

// The diagram A links to, beside the one open.
std::string OtherDiagram(TextBoxTest& t) {
  const std::string& open = t.ed().doc.szFileName;
  return open.substr(0, open.rfind('/')) + "/other.ov1";
}

// The real Object Definition dialog on A, closed with `button`.
void ObjectDefinitionButton(TextBoxTest& t, int button) {
  t.ed().dialogs->scriptedOnly = false;
  WhenModalShows([button](QWidget* dialog) {
    if (QAbstractButton* b = Control<QAbstractButton>(dialog, button)) b->click();
  });
  t.DoubleClick(kA);
  ASSERT_EQ(t.ed().dialogs->ran.back(), "OBJECT");
  Reactivate(t);
}

TEST_P(TextBoxObjectGone, EmptiesAndDisablesTheBox) {
  const ObjectGone& c = GetParam();
  // The other diagram has its object under the same handle as A.
  {
    TestEditor other;
    test::AddObject(other.ed, {PixelRect(kA.x() - 40, kA.y() - 22, 80, 44), "process.bmp", "Other"});
    other.ed.doc.szFileName = OtherDiagram(*this);
    ASSERT_EQ(SaveDiagram(other.ed), 1);
  }
  SetFieldText(ed().doc.store.Object(a)->linkFile, "other.ov1");
  Click(kA);
  ASSERT_TRUE(Box()->isEnabled());
  ASSERT_EQ(Box()->text(), "A");
  c.run(*this);
  QApplication::processEvents();
  EXPECT_FALSE(Box()->isEnabled());
  EXPECT_TRUE(Box()->text().isEmpty());
  EXPECT_EQ(ed().sel.hSelObject, 0);
  EXPECT_TRUE(IsMenuItemGrayed(ed(), kCmdCut));
  QTest::keyClicks(Box(), "typed");
  QTest::keyClick(Box(), Qt::Key_Tab);
  Click(kEmpty);
  ASSERT_EQ(ed().doc.szFileName.ends_with("other.ov1"), c.opened) << ::testing::PrintToString(t.boxes->Texts());
  for (Handle h : ed().doc.store.Handles(ChainKind::Objects))
    EXPECT_NE(FieldText(std::as_const(ed().doc.store).Object(h)->text), "typed");
  if (c.opened) {
    EXPECT_EQ(Text(ed().doc.store.Handles(ChainKind::Objects).front()), "Other");
  }
}

const ObjectGone kGone[] = {
    {"DeletedInItsDialog", [](TextBoxTest& t) { ObjectDefinitionButton(t, object_dialog::kIdDelete); }, false},
    {"LinkFollowedFromItsDialog", [](TextBoxTest& t) { ObjectDefinitionButton(t, object_dialog::kIdLink); }, true},
    {"FileOpen",
     [](TextBoxTest& t) {
       t.ed().dialogs->Script("OPEN", [name = OtherDiagram(t)](DialogSession& s) {
         s.Type(kOpenName, name);
         s.Click(kIdOk);
       });
       t.W()->MenuAction(kCmdOpen)->trigger();
     },
     true},
    {"FileNew",
     [](TextBoxTest& t) {
       t.ed().dialogs->Script("PAGE", [](DialogSession& s) { s.Click(kIdOk); });
       t.Key(Qt::CTRL | Qt::Key_N);
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Selection, TextBoxObjectGone, ::testing::ValuesIn(kGone),
                         [](const ::testing::TestParamInfo<ObjectGone>& i) { return std::string(i.param.name); });

// Closing the window with a text typed and not yet written asks about the
// unsaved change instead of dropping it.
TEST_F(TextBoxTest, ClosingTheWindowWritesTheTypedTextFirst) {
  Click(kA);
  Type("Typed");
  t.boxes->Answer(IDCANCEL);
  w->close();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(t.boxes->Texts(), std::vector<std::string>{"File has not been saved. Save file before proceed ?"});
  EXPECT_EQ(Text(a), "Typed");
}

// Text selected in the box is the box's own for Ctrl+C, Ctrl+X and Ctrl+V:
// they copy, cut and paste the text, and the diagram stays as it is.
TEST_F(TextBoxTest, StandardKeysOnSelectedTextEditTheText) {
  Click(kA);
  Type("Typed");
  Box()->setSelection(0, 2);
  QTest::keyClick(Box(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "Ty");
  Box()->setSelection(2, 3);
  QTest::keyClick(Box(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Box()->text(), "Ty");
  Box()->setSelection(0, 1);
  QTest::keyClick(Box(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Box()->text(), "pedy");
  EXPECT_TRUE(ed().editBlock.objects.empty());
  EXPECT_EQ(Count(ed(), ChainKind::Objects), 2);
  Click(kEmpty);
  EXPECT_EQ(Text(a), "pedy");
}

// The box takes only what a diagram stores (Windows-1252): a character
// outside it, typed or pasted, does not appear and the status bar says why;
// the file holds exactly the characters that could be stored.
struct BoxEntryCase {
  const char* name;
  bool paste;          // pasted over the box's text, else typed key by key
  const char* utf8;    // what the user gives
  const char* saved;   // the object's text in the saved file
  const char* status;  // the status bar after it (nullptr: not a refusal)
};

class BoxEntries : public TextBoxTest, public ::testing::WithParamInterface<BoxEntryCase> {};

TEST_P(BoxEntries, HoldOnlyWhatTheFileCanStore) {
  const BoxEntryCase& c = GetParam();
  Click(kA);
  const QString text = QString::fromUtf8(c.utf8);
  Box()->selectAll();
  if (c.paste) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(Box(), Qt::Key_V, Qt::ControlModifier);
  } else {
    QTest::keyClick(Box(), Qt::Key_Backspace);
    for (qsizetype i = 0; i < text.size(); ++i) {
      const qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, n));
      QApplication::sendEvent(Box(), &press);
      i += n - 1;
    }
  }
  if (c.status)
    EXPECT_EQ(Status(), c.status);
  else
    EXPECT_EQ(Status().find("cannot be stored"), std::string::npos) << Status();
  Click(kEmpty);
  EXPECT_EQ(SavedTexts(), (std::vector<std::string>{c.saved, "B"}));
  // Byte for byte: the first object's text field in the file.
  const std::string bytes = ReadBytes(ed().doc.szFileName);
  ASSERT_GT(bytes.size(), 1259u + 20 + 169);
  EXPECT_EQ(std::string(bytes.c_str() + 1259 + 20 + 19), c.saved);
}

const BoxEntryCase kBoxEntryCases[] = {
    {"Typed", false, "Caf\u00E9 \u2192 \u65E5\u672C", "Caf\xE9  ", "The character U+2192 cannot be stored in a diagram"},
    {"Pasted", true, "Caf\u00E9 \u2192 \u65E5\u672C", "Caf\xE9  ", "The character U+2192 cannot be stored in a diagram"},
    {"TypedOutsideTheBasicPlane", false, "\U0001F600 \u20AC5", " \x80" "5", "The character U+1F600 cannot be stored in a diagram"},
    {"PastedStorable", true, "\u201Cna\u00EFve\u201D \u2013 \u0153", "\x93na\xEFve\x94 \x96 \x9C", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Refusals, BoxEntries, ::testing::ValuesIn(kBoxEntryCases),
                         [](const ::testing::TestParamInfo<BoxEntryCase>& i) { return std::string(i.param.name); });

// Told once per object's text: a second refusal leaves the status bar as it
// is; the next object picked tells again.
TEST_F(TextBoxTest, ARefusalIsToldOncePerObject) {
  Click(kA);
  Box()->insert(QString::fromUtf8("\u2192"));
  EXPECT_EQ(Status(), "The character U+2192 cannot be stored in a diagram");
  ShowStatusSummary(ed());
  const std::string summary = Status();
  Box()->insert(QString::fromUtf8("\u2190"));
  EXPECT_EQ(Status(), summary);
  Click(kB);
  Box()->insert(QString::fromUtf8("\u2190"));
  EXPECT_EQ(Status(), "The character U+2190 cannot be stored in a diagram");
}

TEST_F(TextBoxTest, UndoAndRedoHaveMnemonicsNoOtherEditItemUses) {
  std::map<QChar, int> seen;
  for (QAction* item : w->TopMenu(1)->actions()) {
    const QString text = item->text();
    const int amp = text.indexOf('&');
    if (amp < 0 || amp + 1 >= text.size()) continue;
    ++seen[text[amp + 1].toLower()];
  }
  for (int id : {kCmdUndo, kCmdRedo, kCmdCut}) {
    const QString text = w->MenuAction(id)->text();
    EXPECT_EQ(seen[text[text.indexOf('&') + 1].toLower()], 1) << text.toStdString();
  }
}

// The Edit menu's letters, typed in the open menu: those of the original
// items keep their items (s the Space menu, f moves between Refer and Font,
// c runs Clear), and Undo and Redo answer to letters of their own.
TEST_F(TextBoxTest, EditMenuLettersReachTheirItems) {
  QMenu* edit = W()->TopMenu(1);
  auto open = [&] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    QApplication::processEvents();
    ASSERT_TRUE(edit->isVisible());
  };
  auto type = [&](char letter) {
    QTest::keyClick(QApplication::activePopupWidget(), static_cast<Qt::Key>(Qt::Key_A + (letter - 'a')));
    QApplication::processEvents();
  };
  auto close = [&] {
    while (QWidget* popup = QApplication::activePopupWidget()) {
      QTest::keyClick(popup, Qt::Key_Escape);
      QApplication::processEvents();
    }
  };
  Click(kA);
  open();
  type('s');
  QMenu* space = nullptr;
  for (QAction* item : edit->actions())
    if (item->menu() && item->text() == "&Space") space = item->menu();
  ASSERT_NE(space, nullptr);
  EXPECT_TRUE(space->isVisible());
  close();

  open();
  type('f');
  EXPECT_EQ(edit->activeAction(), W()->MenuAction(kCmdRefer));
  type('f');
  EXPECT_EQ(edit->activeAction(), W()->MenuAction(kCmdGroupFont));
  close();
  EXPECT_TRUE(commands.empty());

  open();
  type('c');
  EXPECT_EQ(commands, std::vector<int>{kCmdClear});
  EXPECT_EQ(Count(ed(), ChainKind::Objects), 1);
  open();
  type('n');
  EXPECT_EQ(commands.back(), kCmdUndo);
  EXPECT_EQ(Count(ed(), ChainKind::Objects), 2);
  open();
  type('d');
  EXPECT_EQ(commands.back(), kCmdRedo);
  EXPECT_EQ(Count(ed(), ChainKind::Objects), 1);
}

}  // namespace
}  // namespace orv::test
