// Screen readers name a dialog's entry fields, lists and combo boxes by
// their labels (a list without one by the dialog's caption), in the real
// windows built from the templates.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <string>

#include "dialogs/connectdlg.h"
#include "dialogs/connectlistdlg.h"
#include "dialogs/ctextdlg.h"
#include "dialogs/encydlg.h"
#include "dialogs/fontdlg.h"
#include "dialogs/objectdlg.h"
#include "dialogs/objlistdlg.h"
#include "dialogs/opendlg.h"
#include "dialogs/pagedlg.h"
#include "dialogs/printdlg.h"
#include "diagram/definitions.h"
#include "platform/dialog.h"
#include "support/testing.h"

namespace orv {
namespace {

QWidget* Control(QWidget* dialog, int id) {
  for (QWidget* w : dialog->findChildren<QWidget*>())
    if (w->property("orvId").toInt() == id) return w;
  return nullptr;
}

// The name a screen reader reads for the control: its accessible name, or
// for a combo box (which Qt names by its current text on this system) the
// label it is labelled by.
QString AccessibleName(QWidget* w) {
  QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
  if (!i) return {};
  if (i->role() == QAccessible::ComboBox) {
    const auto labels = i->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
  }
  return i->text(QAccessible::Name);
}

TEST(AccessibleNames, ControlsAreNamedByTheirLabels) {
  struct Case {
    const DialogTemplate& tpl;
    int id;
    const char* name;
  } cases[] = {
      {OpenTemplate(), 440, "File Specification"},
      {OpenTemplate(), 420, "File"},
      {FontTemplate(), 301, "Typeface"},
      {FontTemplate(), 302, "Size"},
      {FontTemplate(), 390, "Delimiter"},
      {ConnectTemplate(), 1970, "Style"},
      {ConnectTemplate(), 1960, "Thickness"},
      {ConnectTemplate(), 1980, "Color"},
      {ObjectListTemplate(), 1990, "Category"},
      {ObjectListTemplate(), 801, "Object List"},  // no label: the caption
      {EncyTemplate(), 701, "Refer List"},
      {PageTemplate(), 900, "Text"},
      {PageTemplate(), 1700, "Password"},
      {ObjectTemplate(), 201, "Name"},
      {ObjectTemplate(), 202, "Text"},
      {ConnectionTextTemplate(), 202, "Text"},
      {PrintTemplate(), 1050, "Copies"},
  };
  for (const Case& c : cases) {
    test::TestEditor t;
    t.ed.dialogs->scriptedOnly = false;
    DialogProc proc;
    t.ed.dialogs->Open(proc, c.tpl);
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr) << c.tpl.name;
    QWidget* w = Control(dialog, c.id);
    ASSERT_NE(w, nullptr) << c.tpl.name << " " << c.id;
    std::string expected = c.name;
    if (std::string(c.name) == "Object List" || std::string(c.name) == "Refer List") expected = c.tpl.caption;
    EXPECT_EQ(AccessibleName(w).toStdString(), expected) << c.tpl.name << " " << c.id;
    t.ed.dialogs->Close(proc);
  }
}

// A label is the buddy of what it names (its mnemonic reaches it); the
// paper list of the PAGE dialog, which has no label of its own, takes the
// one that starts its row.
TEST(AccessibleNames, LabelsAreBuddiesAndThePaperListTakesItsRowsLabel) {
  test::TestEditor t;
  t.ed.dialogs->scriptedOnly = false;
  DialogProc proc;
  t.ed.dialogs->Open(proc, FontTemplate());
  QWidget* dialog = QApplication::activeModalWidget();
  ASSERT_NE(dialog, nullptr);
  QLabel* typeface = nullptr;
  for (QLabel* l : dialog->findChildren<QLabel*>())
    if (l->text() == "Typeface:") typeface = l;
  ASSERT_NE(typeface, nullptr);
  EXPECT_EQ(typeface->buddy(), Control(dialog, 301));
  t.ed.dialogs->Close(proc);

  QString paper;
  QTimer::singleShot(0, [&] {
    QWidget* page = QApplication::activeModalWidget();
    if (!page) return;
    paper = AccessibleName(Control(page, page_dialog::kIdPaper));
    page->close();
  });
  PageDefinition result;
  AskPage(t.ed, kPageFormNew, t.ed.doc.PageDef, t.ed.doc.DefaultDef.style, &result);
  EXPECT_EQ(paper, "Layout");
}

}  // namespace
}  // namespace orv
