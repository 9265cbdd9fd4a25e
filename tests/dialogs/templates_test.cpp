// Every dialog template the editor shows, built as the real window: its
// texts fit their controls, and Alt+letter keys either act on the button of
// that mnemonic (or, when several share it, move the focus among them) or
// change nothing: no Alt+letter types into a field or moves a list to an
// item of its letter.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "dialogs/aboutdlg.h"
#include "dialogs/cctrdefdlg.h"
#include "dialogs/cobjdefdlg.h"
#include "dialogs/cobjlistdlg.h"
#include "dialogs/connectdlg.h"
#include "dialogs/connectlistdlg.h"
#include "dialogs/connectordlg.h"
#include "dialogs/ctextdlg.h"
#include "dialogs/encydlg.h"
#include "dialogs/fontdlg.h"
#include "dialogs/objectdlg.h"
#include "dialogs/objlistdlg.h"
#include "dialogs/opendlg.h"
#include "dialogs/pagedlg.h"
#include "dialogs/passworddlg.h"
#include "dialogs/printdlg.h"
#include "dialogs/shapedlg.h"
#include "dialogs/sizingdlg.h"
#include "dialogs/structdlg.h"
#include "dialogs/toolboxselectdlg.h"
#include "platform/ansi.h"
#include "platform/dialog.h"
#include "support/testing.h"

namespace orv {
namespace {

// The template's controls with nothing behind them: what the keys do to the
// controls alone. Every field holds a text and every list items of many
// first letters, so that a letter typed or searched would show.
class Recorder : public DialogProc {
 public:
  explicit Recorder(const DialogTemplate& tpl) : tpl_(tpl) {}
  void Init() override {
    for (const ControlDef& c : tpl_.controls) {
      if (c.id <= 0) continue;
      switch (c.kind) {
        case ControlKind::Edit:
        case ControlKind::ComboEdit: SetItemText(c.id, "x"); break;
        default: break;
      }
      if (c.kind == ControlKind::ListBox || c.kind == ControlKind::ComboList || c.kind == ControlKind::ComboEdit) {
        for (char l = 'a'; l <= 'z'; ++l) ListAdd(c.id, std::string(1, l) + "item");
        ListSetSel(c.id, 0);
      }
    }
  }
  void Command(int id, int code) override {
    if (code == BN_CLICKED) clicked.push_back(id);
  }
  std::vector<int> clicked;

 private:
  const DialogTemplate& tpl_;
};

bool IsButton(ControlKind k) {
  return k == ControlKind::Button || k == ControlKind::DefButton || k == ControlKind::CheckBox ||
         k == ControlKind::Radio;
}

bool IsField(ControlKind k) {
  return k == ControlKind::Edit || k == ControlKind::ComboEdit || k == ControlKind::ComboList ||
         k == ControlKind::ListBox;
}

struct Named {
  const char* name;
  const DialogTemplate& (*tpl)();
};

void PrintTo(const Named& n, std::ostream* os) { *os << n.name; }

const Named kTemplates[] = {
    {"About", AboutTemplate},
    {"Abort", AbortTemplate},
    {"ConfigureObject", ConfigureObjectTemplate},
    {"ConnectList", ConnectListTemplate},
    {"Connect", ConnectTemplate},
    {"ConnectionText", ConnectionTextTemplate},
    {"ConnectorDefinition", ConnectorDefinitionTemplate},
    {"ConnectorList", ConnectorListTemplate},
    {"Ency", EncyTemplate},
    {"Font", FontTemplate},
    {"ObjectDefinition", ObjectDefinitionTemplate},
    {"ObjectList", ObjectListTemplate},
    {"Object", ObjectTemplate},
    {"Open", OpenTemplate},
    {"Page", PageTemplate},
    {"Password", PasswordTemplate},
    {"Print", PrintTemplate},
    {"Shape", ShapeTemplate},
    {"Sizing", SizingTemplate},
    {"Struct", StructTemplate},
    {"ToolboxSelect", ToolboxSelectTemplate},
};

class Templates : public ::testing::TestWithParam<Named> {};

TEST_P(Templates, AltLettersActOnTheirButtonOrChangeNoField) {
  const DialogTemplate& tpl = GetParam().tpl();
  test::TestEditor t;
  t.ed.dialogs->scriptedOnly = false;
  Recorder proc(tpl);
  t.ed.dialogs->Open(proc, tpl);
  QWidget* window = QApplication::activeModalWidget();
  ASSERT_NE(window, nullptr);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));

  std::map<int, QWidget*> widgets;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (const int id = w->property("orvId").toInt(); id > 0) widgets[id] = w;
  // The enabled buttons of each mnemonic letter.
  std::map<QChar, std::vector<int>> mnemonics;
  std::vector<int> fields;
  for (const ControlDef& c : tpl.controls) {
    if (c.id <= 0 || !widgets.count(c.id) || !widgets[c.id]->isEnabled() || (c.style & kHidden)) continue;
    if (IsField(c.kind)) fields.push_back(c.id);
    const QKeySequence m = QKeySequence::mnemonic(AnsiToQString(c.text));
    if (IsButton(c.kind) && !m.isEmpty())
      mnemonics[QChar(m[0].key()).toLower()].push_back(c.id);
  }
  auto state = [&] {
    std::vector<std::string> out;
    for (int id : fields) out.push_back(proc.ItemText(id) + "/" + std::to_string(proc.ListSel(id)));
    return out;
  };
  const std::vector<std::string> before = state();
  // From each field, and from the dialog itself when it has none.
  std::vector<QWidget*> starts;
  for (int id : fields) starts.push_back(widgets[id]);
  if (starts.empty()) starts.push_back(window);

  for (QWidget* start : starts) {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      // A button's letter acts the same from every field: tried from the
      // first.
      if (start != starts.front() && mnemonics[QChar(letter)].size() == 1) continue;
      SCOPED_TRACE(testing::Message() << "Alt+" << letter << " from " << start->property("orvId").toInt());
      start->setFocus();
      QApplication::processEvents();
      proc.clicked.clear();
      QWidget* focusBefore = QApplication::focusWidget();
      QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(Qt::Key_A + (letter - 'a')),
                      Qt::AltModifier);
      QApplication::processEvents();
      EXPECT_EQ(state(), before);
      const std::vector<int>& buttons = mnemonics[QChar(letter)];
      if (buttons.size() == 1) {
        // Pressed at once, clicked when the press ends.
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(widgets[buttons[0]])->isDown());
        for (int i = 0; i < 50 && proc.clicked.empty(); ++i) QTest::qWait(10);
        EXPECT_EQ(proc.clicked, std::vector<int>{buttons[0]});
      } else if (buttons.size() > 1) {
        const int focused = QApplication::focusWidget() ? QApplication::focusWidget()->property("orvId").toInt() : 0;
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), focused), buttons.end()) << "focus on " << focused;
        EXPECT_TRUE(proc.clicked.empty());
      } else {
        EXPECT_EQ(QApplication::focusWidget(), focusBefore);
        EXPECT_TRUE(proc.clicked.empty());
      }
    }
  }
  t.ed.dialogs->Close(proc);
}

// No text is cut: a label on one line, a check box and a radio button take
// the width their text and mark need, a push button its text with a margin.
TEST_P(Templates, TextsFitTheirControls) {
  const DialogTemplate& tpl = GetParam().tpl();
  test::TestEditor t;
  t.ed.dialogs->scriptedOnly = false;
  DialogProc proc;
  t.ed.dialogs->Open(proc, tpl);
  QWidget* window = QApplication::activeModalWidget();
  ASSERT_NE(window, nullptr);
  for (QWidget* w : window->findChildren<QWidget*>()) {
    const int id = w->property("orvId").toInt();
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
      const int needed = qobject_cast<QPushButton*>(w)
                             ? w->fontMetrics().horizontalAdvance(QString(b->text()).remove('&')) + 8
                             : w->sizeHint().width();
      EXPECT_LE(needed, w->width()) << id << " \"" << b->text().toStdString() << "\"";
    } else if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && !l->text().isEmpty()) {
      EXPECT_LE(l->sizeHint().width(), w->width()) << id << " \"" << l->text().toStdString() << "\"";
    }
  }
  t.ed.dialogs->Close(proc);
}

INSTANTIATE_TEST_SUITE_P(EveryTemplate, Templates, ::testing::ValuesIn(kTemplates),
                         [](const ::testing::TestParamInfo<Named>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace orv
