// What a screen reader finds in the main window: menu items named without
// the keys shown beside them, and the diagram on the canvas, one child per
// object, connection and shape, each with its name and text.
#include <QAccessible>
#include <QMenu>

#include "editor/commandids.h"
#include "render/redraw.h"
#include "shellfixture.h"

namespace orv::test {
namespace {

QAccessibleInterface* Interface(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

// Every command item of every menu: its name is its text up to the keys,
// without the mnemonic; the keys are its shortcut; pressing it runs it.
TEST_F(ShellTest, MenuItemsAreNamedWithoutTheirKeys) {
  std::vector<QMenu*> menus;
  for (int i = 0; QMenu* m = w->TopMenu(i); ++i) menus.push_back(m);
  int items = 0;
  for (std::size_t k = 0; k < menus.size(); ++k) {
    QAccessibleInterface* menu = Interface(menus[k]);
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < menu->childCount(); ++i) {
      QAccessibleInterface* item = menu->child(i);
      ASSERT_NE(item, nullptr);
      auto* action = qobject_cast<QAction*>(item->object());
      if (!action) continue;
      if (action->menu()) {
        menus.push_back(action->menu());
        continue;
      }
      if (action->isSeparator() || !action->data().isValid()) continue;
      ++items;
      const QString name = item->text(QAccessible::Name);
      EXPECT_FALSE(name.contains('\t')) << name.toStdString();
      EXPECT_FALSE(name.contains('&')) << name.toStdString();
      EXPECT_EQ(item->role(), QAccessible::MenuItem);
    }
  }
  EXPECT_GE(items, 50);

  struct Named {
    int id;
    const char* name;
    const char* keys;
  } named[] = {
      {kCmdSave, "Save", "F3, Ctrl+S"},
      {kCmdCut, "Cut", "Shift+Del, Ctrl+X"},
      {kCmdOpen, "Open...", "Ctrl+Shift+O"},
      {kCmdNew, "New...", "Ctrl-N"},
      {kCmdRefresh, "Refresh", ""},
  };
  for (const Named& n : named) {
    QAccessibleInterface* item = Interface(w->MenuAction(n.id));
    ASSERT_NE(item, nullptr) << n.id;
    EXPECT_EQ(item->text(QAccessible::Name).toStdString(), n.name);
    EXPECT_EQ(item->text(QAccessible::Accelerator).toStdString(), n.keys);
  }
  // Pressed through the interface, an item runs its command.
  commands.clear();
  QAccessibleInterface* refresh = Interface(w->MenuAction(kCmdRefresh));
  ASSERT_NE(refresh->actionInterface(), nullptr);
  refresh->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(commands, std::vector<int>{kCmdRefresh});
}

// The canvas holds the diagram: objects, then connections, then shapes,
// named and with their texts, where they are on the screen; a change shows.
TEST_F(ShellTest, TheCanvasExposesEveryElementOfTheDiagram) {
  const Handle a = AddObject(ed(), {PixelRect(100, 80, 80, 44), "process.bmp", "Begin", "Start"});
  const Handle b = AddObject(ed(), {PixelRect(100, 300, 80, 44), "process.bmp", "Caf\xE9", ""});
  Connect(ed(), a, b, [](ConnectionRecord& c) { SetFieldText(c.caption, "then"); });
  AddShape(ed(), PixelRect(400, 80, 120, 80), kShapeDiamond);
  RedrawWholePage(ed());
  QAccessibleInterface* canvas = Interface(w->Canvas());
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->text(QAccessible::Name), "Diagram");
  ASSERT_EQ(canvas->childCount(), 4);
  struct Item {
    const char* name;
    QString text;
  } items[] = {
      {"Start", "Begin"},
      {"Object", QString::fromUtf8("Caf\u00E9")},
      {"Connection from Start to Object", "then"},
      {"Diamond", ""},
  };
  for (int i = 0; i < 4; ++i) {
    QAccessibleInterface* child = canvas->child(i);
    ASSERT_NE(child, nullptr) << i;
    EXPECT_EQ(child->text(QAccessible::Name).toStdString(), items[i].name) << i;
    EXPECT_EQ(child->text(QAccessible::Description), items[i].text) << i;
    EXPECT_EQ(child->parent(), canvas);
    EXPECT_EQ(canvas->indexOfChild(child), i);
  }
  // The first object where it shows: 80 x 44 pixels at (100, 80) of the canvas.
  EXPECT_EQ(canvas->child(0)->rect(), QRect(w->Canvas()->mapToGlobal(QPoint(100, 80)), QSize(80, 44)));
  EXPECT_EQ(canvas->childAt(canvas->child(3)->rect().center().x(), canvas->child(3)->rect().center().y()),
            canvas->child(3));
  // Picked, an object says so.
  QTest::mouseClick(w->Canvas(), Qt::LeftButton, {}, QPoint(140, 102));
  EXPECT_TRUE(canvas->child(0)->state().selected);
  EXPECT_FALSE(canvas->child(1)->state().selected);
  // Deleted, it is no longer there.
  Key(QKeyCombination(Qt::Key_Delete));
  EXPECT_EQ(canvas->childCount(), 2);  // the connection went with it
  EXPECT_EQ(canvas->child(0)->text(QAccessible::Name).toStdString(), "Object");
}

}  // namespace
}  // namespace orv::test
