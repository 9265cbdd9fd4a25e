/*
 * Presents the marked menu actions and the elements of the diagram to screen readers through Qt's
 * accessibility interfaces. Once installed, the factory is asked by Qt for an interface to an
 * object and answers for those actions and for the canvas. The canvas interface makes its children
 * on demand, keyed by kind and handle, and they look their record up in the editor's store at each
 * question, so answers follow the present diagram. After a change to the diagram, an event tells
 * clients to read the children again.
 */
#include "shell/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <map>
#include <utility>
#include <vector>

#include "canvas/canvasdc.h"
#include "diagram/records.h"
#include "diagram/rects.h"
#include "editor/editor.h"
#include "editor/status.h"
#include "platform/ansi.h"
#include "shell/canvaswindow.h"

namespace orv {

namespace {

// A menu item: its text up to the tab is its name, what follows the tab
// its keys.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit MenuItemAccessible(QAction* action) : action_(action) {}

  // The action must still exist and sit in a menu; otherwise there is neither a parent nor a place
  // on the screen to report.
  bool isValid() const override { return action_ && Menu(); }
  QObject* object() const override { return action_; }
  QWindow* window() const override {
    QMenu* m = Menu();
    return m ? m->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Menu()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::MenuItem; }

  // For "&Save && Close", a tab and "Ctrl+S", the name is "Save & Close" and the accelerator
  // "Ctrl+S". Without a tab the whole text is the name and the accelerator is empty.
  QString text(QAccessible::Text t) const override {
    if (!action_) return {};
    const QString all = action_->text();
    const qsizetype tab = all.indexOf(QLatin1Char('\t'));
    if (t == QAccessible::Name) {
      QString name = tab < 0 ? all : all.left(tab);
      // "&&" is an ampersand; a single "&" marks the mnemonic.
      name.replace(QLatin1String("&&"), QString(QChar(0xE000)));
      // Doubled ampersands are hidden behind a placeholder by now, so this takes out only the
      // mnemonic marks; the next line brings the literal ones back.
      name.remove(QLatin1Char('&'));
      name.replace(QChar(0xE000), QLatin1Char('&'));
      return name;
    }
    if (t == QAccessible::Accelerator) return tab < 0 ? QString() : all.mid(tab + 1);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    QMenu* m = Menu();
    if (!m || !action_) return {};
    // actionGeometry answers in the menu's own coordinates, while accessibility clients expect
    // screen coordinates, hence the mapping of the corner.
    const QRect r = m->actionGeometry(action_);
    return QRect(m->mapToGlobal(r.topLeft()), r.size());
  }

  QAccessible::State state() const override {
    QAccessible::State s;
    QMenu* m = Menu();
    if (!action_ || !m) return s;
    if (!m->isVisible() || !action_->isVisible()) s.invisible = true;
    if (m->activeAction() == action_) s.focused = true;
    if (!action_->isEnabled()) s.disabled = true;
    if (action_->isCheckable()) s.checkable = true;
    if (action_->isChecked()) s.checked = true;
    return s;
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    // The cast must come before the conversion to void*: with two base classes the action part
    // lies at another address than the object itself, and the caller turns the bare pointer
    // straight back into the action interface.
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    // Compared with pressAction() rather than a literal, because Qt translates that name;
    // actionNames() hands out the same string.
    if (action_ && name == pressAction() && action_->isEnabled()) action_->trigger();
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    if (name != pressAction()) return {};
    const QString keys = text(QAccessible::Accelerator);
    // Several shortcuts after the tab are parted by a comma and a space: "Ctrl+Z, Alt+Backspace"
    // gives two bindings.
    return keys.isEmpty() ? QStringList() : keys.split(QStringLiteral(", "));
  }

 private:
  // The first menu among the objects the action was added to stands for its place; an action in
  // several menus is reported in that one alone.
  QMenu* Menu() const {
    if (!action_) return nullptr;
    for (QObject* o : action_->associatedObjects())
      if (auto* m = qobject_cast<QMenu*>(o)) return m;
    return nullptr;
  }
  // Becomes null when the action is destroyed, which a client's interface may outlive; the methods
  // therefore test it first.
  QPointer<QAction> action_;
};

// One element of the diagram on the canvas.
enum class ItemKind { Object, Connection, Shape };

// Holds a handle rather than a record pointer, so it can outlive changes in the store. It has no
// QObject behind it, which is why the canvas interface has to register and delete it by id.
class DiagramItemAccessible : public QAccessibleInterface {
 public:
  DiagramItemAccessible(CanvasWindow* canvas, ItemKind kind, Handle h) : canvas_(canvas), kind_(kind), h_(h) {}

  bool isValid() const override { return canvas_ && Record() != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return canvas_ ? canvas_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(canvas_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::Graphic; }
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text t) const override {
    // This check covers the lookups below: it has found the record of this kind and handle, so
    // they are dereferenced without another test. The ends of a connection are other records and
    // are tested on their own.
    if (!isValid()) return {};
    const Store& store = std::as_const(canvas_->editor().doc.store);
    switch (kind_) {
      case ItemKind::Object: {
        const ObjectRecord* o = store.Object(h_);
        if (t == QAccessible::Name) return ObjectName(*o);
        if (t == QAccessible::Description) return AnsiToQString(FieldText(o->text));
        break;
      }
      case ItemKind::Connection: {
        const ConnectionRecord* c = store.Connection(h_);
        if (t == QAccessible::Name) {
          const ObjectRecord* from = store.Object(c->fromObject);
          const ObjectRecord* to = store.Object(c->toObject);
          return QStringLiteral("Connection from %1 to %2")
              .arg(from ? ObjectName(*from) : QStringLiteral("nothing"), to ? ObjectName(*to) : QStringLiteral("nothing"));
        }
        if (t == QAccessible::Description) return AnsiToQString(FieldText(c->caption));
        break;
      }
      case ItemKind::Shape: {
        const ShapeRecord* s = store.Shape(h_);
        if (t == QAccessible::Name) return QString::fromStdString(ShapeKindName(s->shapeKind));
        break;
      }
    }
    return {};
  }

  QRect rect() const override {
    if (!isValid()) return {};
    Editor& ed = canvas_->editor();
    const Store& store = std::as_const(ed.doc.store);
    Rect16 twips{};
    switch (kind_) {
      // An object covers its picture and its extent together, so a hit on either finds it.
      case ItemKind::Object: twips = UniteRects(store.Object(h_)->pictureRect, store.Object(h_)->extentRect); break;
      case ItemKind::Connection: twips = store.Connection(h_)->drawnBox; break;
      case ItemKind::Shape: twips = store.Shape(h_)->rect; break;
    }
    // From twips to the canvas's device units, then to the screen. The size is the plain
    // difference of the edges: left 10 and right 50 make a width of 40.
    const Rect16 d = DeviceRectOf(ed, twips);
    return QRect(canvas_->mapToGlobal(QPoint(d.left, d.top)), QSize(d.right - d.left, d.bottom - d.top));
  }

  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) return s;
    const Editor& ed = canvas_->editor();
    // The editor's selection is compared for objects and shapes only, so a connection reports
    // neither selectable nor selected.
    s.selectable = kind_ != ItemKind::Connection;
    s.selected = (kind_ == ItemKind::Object && ed.sel.hSelObject == h_) ||
                 (kind_ == ItemKind::Shape && ed.sel.hSelShape == h_);
    return s;
  }

 private:
  // An object's name, or its kind when it has none.
  static QString ObjectName(const ObjectRecord& o) {
    const std::string name = FieldText(o.name);
    return name.empty() ? QStringLiteral("Object") : AnsiToQString(name);
  }
  const void* Record() const {
    if (!canvas_) return nullptr;
    const Store& store = std::as_const(canvas_->editor().doc.store);
    switch (kind_) {
      case ItemKind::Object: return store.Object(h_);
      case ItemKind::Connection: return store.Connection(h_);
      case ItemKind::Shape: return store.Shape(h_);
    }
    return nullptr;
  }

  QPointer<CanvasWindow> canvas_;
  ItemKind kind_;
  Handle h_;
};

// The canvas: a child per object, connection and shape, in the order they
// are drawn in.
class CanvasAccessible : public QAccessibleWidget {
 public:
  explicit CanvasAccessible(CanvasWindow* canvas) : QAccessibleWidget(canvas, QAccessible::Canvas) {}
  ~CanvasAccessible() override {
    // Registering handed the items to Qt's cache, so they are deleted there by id instead of
    // through pointers.
    for (const auto& [key, id] : items_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return static_cast<int>(Items().size()); }

  // Positions shift as elements come and go, but the key stays with its element: a known key
  // returns the interface made earlier, a new one is created and registered. indexOfChild()
  // compares pointers and relies on this.
  QAccessibleInterface* child(int index) const override {
    const std::vector<Key> items = Items();
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    const Key key = items[static_cast<std::size_t>(index)];
    auto it = items_.find(key);
    if (it != items_.end()) return QAccessible::accessibleInterface(it->second);
    auto* item = new DiagramItemAccessible(Canvas(), key.first, key.second);
    items_[key] = QAccessible::registerAccessibleInterface(item);
    return item;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    const int n = childCount();
    for (int i = 0; i < n; ++i)
      if (this->child(i) == child) return i;
    return -1;
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    // x and y are screen coordinates, like the rectangles the items report.
    const int n = childCount();
    for (int i = n - 1; i >= 0; --i)
      if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
    return nullptr;
  }

 private:
  using Key = std::pair<ItemKind, Handle>;
  CanvasWindow* Canvas() const { return static_cast<CanvasWindow*>(widget()); }
  // Read afresh from the store at each call. The order sets the child index: with two objects, one
  // connection and one shape, index 2 is the connection and 3 the shape.
  std::vector<Key> Items() const {
    std::vector<Key> out;
    const Store& store = std::as_const(Canvas()->editor().doc.store);
    for (Handle h : store.Handles(ChainKind::Objects)) out.emplace_back(ItemKind::Object, h);
    for (Handle h : store.Handles(ChainKind::Connections)) out.emplace_back(ItemKind::Connection, h);
    for (Handle h : store.Handles(ChainKind::Shapes)) out.emplace_back(ItemKind::Shape, h);
    return out;
  }
  // Mutable because Qt asks for children through const methods, which fill it on first use.
  mutable std::map<Key, QAccessible::Id> items_;
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String("QAction") && object && object->property("orvMenuItem").toBool())
    return new MenuItemAccessible(static_cast<QAction*>(object));
  // The canvas window has no meta-object of its own: Qt asks for it as a
  // QWidget.
  if (auto* canvas = dynamic_cast<CanvasWindow*>(object); canvas && className == QLatin1String("QWidget"))
    return new CanvasAccessible(canvas);
  // Null leaves the object to Qt's other factories.
  return nullptr;
}

}  // namespace

// Should run before Qt is first asked about the canvas, since Qt keeps the interface it has once
// made for an object.
void InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}

// Call it when the store already holds the new state, as clients may read the children in answer.
// With no client active nothing is sent.
void DiagramChangedForAccessibility(CanvasWindow* canvas) {
  if (!canvas || !QAccessible::isActive()) return;
  QAccessibleEvent event(canvas, QAccessible::ObjectReorder);
  QAccessible::updateAccessibility(&event);
}

}  // namespace orv
