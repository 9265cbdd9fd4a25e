/*
 * Builds Qt dialogs from control templates and lets a dialog procedure work with them by control
 * id. The runner creates a window, points the procedure's window_ at it and calls Init; then a
 * queued script plays the user, or Qt's event loop takes real input. Widget signals pass through
 * DialogWindow::Notify to Command, and End sets the result and closes a visible window. The
 * procedure's item functions look the control up by id, act on whatever widget kind they find, and
 * do nothing or return a neutral value without a window or control. Changes made by the program
 * mostly run with the quiet flag set, so they do not come back as notifications.
 */
#include "platform/dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QAbstractSpinBox>
#include <QTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QPushButton>
#include <QRadioButton>
#include <QFrame>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/ansi.h"
#include "platform/ansientry.h"

namespace orv {

namespace {

// Control texts are record text (Windows-1252), or file paths in the local
// 8-bit encoding for controls marked kPathText.
QString ToQ(std::string_view s, unsigned style = 0) {
  return (style & kPathText) ? PathToQString(s) : AnsiToQString(s);
}
// Takes the style of the control the text came from, so that a path goes back through the path
// conversion and not through Windows-1252.
std::string FromQ(const QString& s, unsigned style = 0) {
  return (style & kPathText) ? QStringToPath(s) : QStringToAnsi(s);
}

// Case-insensitive order of sorted lists and combo boxes.
int CompareNoCase(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }

// A multi-line edit holding one paragraph: Enter goes to the dialog (its
// default button), line breaks typed or pasted become blanks, and the text
// is kept within its limit.
class ParagraphEdit : public QPlainTextEdit {
 public:
  explicit ParagraphEdit(QWidget* parent) : QPlainTextEdit(parent) {
    // Tab moves on to the next control instead of being typed into the text.
    setTabChangesFocus(true);
    // Connected here, before DialogWindow adds its own handler, because Qt calls handlers in the
    // order of connection: the text is already clean when EN_CHANGE reaches the procedure.
    QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] { Tidy(); });
  }
  // Counted in QString units; 32767 is also the default limit of a QLineEdit.
  int maxLength = 32767;
  // Refuses what Windows-1252 cannot hold, telling the first refusal.
  RefusedCharacter refused;
  QString text() const { return toPlainText(); }
  // The explicit Tidy keeps the rules even while signals are blocked and textChanged does not
  // arrive. Otherwise it is a second pass, which returns early when there is nothing to change.
  void setText(const QString& t) {
    setPlainText(t);
    Tidy();
  }

 protected:
  // Reached with Tab, the field selects its whole text, as a line edit does,
  // so that typing replaces it.
  void focusInEvent(QFocusEvent* e) override {
    QPlainTextEdit::focusInEvent(e);
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason ||
        e->reason() == Qt::ShortcutFocusReason)
      selectAll();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      // An ignored key event goes on to the parent widget, where DialogWindow::keyPressEvent turns
      // Enter into a click of the default button.
      e->ignore();
      return;
    }
    QPlainTextEdit::keyPressEvent(e);
  }

 private:
  // Cleans a copy of the text and writes it back only if it differs. With maxLength 5, "ab\ncdef"
  // becomes "ab cdef" and then "ab cd", and a cursor at 7 is moved to 5.
  void Tidy() {
    QString t = toPlainText();
    QString clean = t;
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    clean.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    int pos = textCursor().position();
    char32_t refusedChar = 0;
    clean = KeepAnsiCharacters(clean, &pos, &refusedChar);
    // told_ is never reset, so a field reports one refusal in its lifetime. It is set before the
    // call, so that a callback which leads back here does not report again.
    if (refusedChar != 0 && refused && !told_) {
      told_ = true;
      refused(refusedChar);
    }
    if (clean.size() > maxLength) clean.truncate(maxLength);
    // Most edits end here. Rewriting the text each time would lose the undo history and the cursor
    // position.
    if (clean == t) return;
    pos = std::min<int>(pos, static_cast<int>(clean.size()));
    // Without the block, setPlainText would emit textChanged and enter Tidy again. The signal
    // being handled now still reaches the remaining handlers, so the procedure hears of the edit
    // once.
    QSignalBlocker block(this);
    setPlainText(clean);
    QTextCursor c = textCursor();
    // setPlainText puts the cursor at the start. The position was limited to the new length above,
    // as the cut may have removed the place where it stood.
    c.setPosition(pos);
    setTextCursor(c);
  }

  bool told_ = false;
};

// Drops the key presses of Alt+letter (and Alt+Shift+letter) that reach a
// field: a shortcut that matched took its key before. Ctrl+Alt is AltGr on
// some keyboards and types as usual.
class AltLetterFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Installed on the application, so it sees the events of every object and leaves early for all
  // but key presses to widgets. Returning true swallows the key; false lets it through.
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !obj->isWidgetType()) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    const Qt::KeyboardModifiers mods = k->modifiers();
    if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier))) return false;
    const QString text = k->text();
    // Keys without printable text pass, so Alt+Down still opens a combo box.
    if (text.isEmpty() || !text.front().isPrint()) return false;
    // Only widgets that would take the letter as input, or search by it as item views do, lose the
    // key.
    return qobject_cast<QLineEdit*>(obj) || qobject_cast<QPlainTextEdit*>(obj) || qobject_cast<QTextEdit*>(obj) ||
           qobject_cast<QAbstractSpinBox*>(obj) || qobject_cast<QComboBox*>(obj) ||
           qobject_cast<QAbstractItemView*>(obj);
  }
};

}  // namespace

// Prefers a modal dialog that is still open; otherwise takes the top-level window holding `owner`.
// `owner` must have been made from a QWidget pointer, since the cast from void* checks nothing.
void ActivateWindowBelow(void* owner) {
  QWidget* below = QApplication::activeModalWidget();
  if (!below && owner) below = static_cast<QWidget*>(owner)->window();
  if (below && below->isVisible()) below->activateWindow();
}

void KeepAltLettersFromFields() {
  // The filter belongs to the application and dies with it. The QPointer then turns null, so a
  // later application gets a new filter, while repeated calls under the same one install nothing
  // more.
  static QPointer<AltLetterFilter> filter;
  if (filter || !qApp) return;
  filter = new AltLetterFilter(qApp);
  qApp->installEventFilter(filter);
}

// The Qt window of one running dialog: the widgets made from the template,
// keyed by control id, and the wiring of their signals to the procedure.
class DialogWindow : public QDialog {
 public:
  // Keeps a reference to the procedure, which must therefore outlive the window. Nothing is shown
  // here: the runner first calls Init and then decides whether the window appears.
  DialogWindow(DialogProc& proc, const DialogTemplate& tpl, QWidget* parent, RefusedCharacter refused)
      : QDialog(parent), proc_(proc), refused_(std::move(refused)) {
    KeepAltLettersFromFields();
    setWindowTitle(ToQ(tpl.caption));
    setFixedSize(tpl.w, tpl.h);
    setModal(true);
    // Carried from one Build call to the next, so that a radio button can join the group opened by
    // an earlier one.
    QButtonGroup* group = nullptr;
    for (const ControlDef& c : tpl.controls) Build(c, group);
    NameByLabels(tpl);
    // Waits until all controls exist, since only then is each group complete. The connection also
    // follows changes made by the program, because `quiet` holds back only Notify.
    for (QButtonGroup* g : findChildren<QButtonGroup*>()) {
      TabStopOnChecked(g);
      QObject::connect(g, &QButtonGroup::buttonToggled, this, [this, g] { TabStopOnChecked(g); });
    }
  }

  struct Control {
    // Points at the template's own entry, not at a copy, so it is valid only as long as the
    // template's control list.
    const ControlDef* def = nullptr;
    ControlKind kind = ControlKind::Static;
    unsigned style = 0;
    QWidget* widget = nullptr;
    // Set for radio buttons only; Check and Click need it to change the state of the group.
    QButtonGroup* group = nullptr;
  };

  // Gives null for an id that was not registered. The pointer stays good for the life of the
  // window, since map entries do not move and none is removed.
  Control* Find(int id) {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
  }
  const Control* Find(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
  }

  // Notifications caused by the program's own changes are not delivered,
  // as with the list and check messages the procedures rely on.
  bool quiet = false;
  // Control that last took the focus, was given it by Focus or was typed into by a script; 0
  // before that. FocusId falls back on it.
  int lastFocus = 0;

  // Every notification from a widget or a script passes here. Once the procedure has ended, none
  // gets through, so focus changes while the window closes do not run it again.
  void Notify(int id, int code) {
    if (quiet || proc_.Ended()) return;
    proc_.Command(id, code);
  }

  // The map is ordered by id, so among several default buttons the lowest id wins. Without one,
  // Enter counts as kIdOk, whether or not such a control exists.
  int DefaultButton() const {
    for (const auto& [id, c] : controls_)
      if (c.kind == ControlKind::DefButton) return id;
    return kIdOk;
  }

 protected:
  // QDialog calls this for Escape and for the window's close button. It only tells the procedure,
  // and the window stays open until End is called.
  void reject() override { Notify(kIdCancel, BN_CLICKED); }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      Notify(DefaultButton(), BN_CLICKED);
      return;
    }
    QDialog::keyPressEvent(e);
  }
  // Finds the control through the id that Build stored on the widget; an object without that
  // property reads as 0 and is passed over. lastFocus is set before the notification, and also
  // while quiet, so FocusId is right inside the handler.
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
      int id = obj->property("orvId").toInt();
      if (id != 0) {
        if (e->type() == QEvent::FocusIn) {
          lastFocus = id;
          Notify(id, EN_SETFOCUS);
        } else {
          Notify(id, EN_KILLFOCUS);
        }
      }
    }
    return QDialog::eventFilter(obj, e);
  }

 private:
  // Tab reaches a radio group at its checked button (the first when none
  // is checked); the arrow keys move within the group.
  static void TabStopOnChecked(QButtonGroup* g) {
    const QList<QAbstractButton*> buttons = g->buttons();
    if (buttons.isEmpty()) return;
    QAbstractButton* stop = g->checkedButton() ? g->checkedButton() : buttons.front();
    for (QAbstractButton* b : buttons) {
      const Qt::FocusPolicy p = b->focusPolicy();
      // Only the Tab bit changes, so a click can still focus every button. When the second of
      // three becomes checked, the first loses its Tab stop and the second gains one.
      b->setFocusPolicy(b == stop ? Qt::FocusPolicy(p | Qt::TabFocus) : Qt::FocusPolicy(p & ~Qt::TabFocus));
    }
  }

  // Makes the widget for one template entry, connects it to Notify, then applies position and
  // state and registers it. `group` is in and out: a radio button may replace it with a new group.
  void Build(const ControlDef& c, QButtonGroup*& group) {
    QWidget* w = nullptr;
    Control ctl;
    ctl.def = &c;
    ctl.kind = c.kind;
    ctl.style = c.style;
    const int id = c.id;
    switch (c.kind) {
      case ControlKind::Static:
      case ControlKind::CenterStatic: {
        auto* l = new QLabel(ToQ(c.text, c.style), this);
        l->setAlignment(c.kind == ControlKind::CenterStatic ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        // Only labels taller than 24 wrap; lower ones stay on a single line.
        l->setWordWrap(c.h > 24);
        w = l;
        break;
      }
      case ControlKind::Edit: {
        if (c.style & kMultiLine) {
          auto* e = new ParagraphEdit(this);
          // Set before the text, so that a character refused in the template's own text is
          // reported too.
          if (!(c.style & kPathText)) e->refused = refused_;
          e->setText(ToQ(c.text, c.style));
          if (c.style & kReadOnly) e->setReadOnly(true);
          // QPlainTextEdit has no signal for user edits alone, so program changes arrive here as
          // well and rely on `quiet`. Connected after the first text is set, which therefore sends
          // no EN_CHANGE.
          QObject::connect(e, &QPlainTextEdit::textChanged, this, [this, id] { Notify(id, EN_CHANGE); });
          e->installEventFilter(this);
          w = e;
          break;
        }
        auto* e = new QLineEdit(ToQ(c.text, c.style), this);
        if (!(c.style & kPathText)) KeepAnsiEntry(e, refused_);
        if (c.style & kPassword) e->setEchoMode(QLineEdit::Password);
        if (c.style & kReadOnly) e->setReadOnly(true);
        if (c.style & kUpperCase) {
          // Must be connected before the EN_CHANGE handler below, so that the procedure reads the
          // upper-case text. setText does not emit textEdited, so this does not call itself, but
          // it moves the cursor to the end, hence the saved position.
          QObject::connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
            QString up = t.toUpper();
            if (up != t) {
              int pos = e->cursorPosition();
              e->setText(up);
              e->setCursorPosition(pos);
            }
          });
        }
        // textEdited comes from the user's edits only, not from setText.
        QObject::connect(e, &QLineEdit::textEdited, this, [this, id](const QString&) { Notify(id, EN_CHANGE); });
        e->installEventFilter(this);
        w = e;
        break;
      }
      case ControlKind::Button:
      case ControlKind::DefButton: {
        auto* b = new QPushButton(ToQ(c.text, c.style), this);
        // Otherwise QDialog would make whichever push button has the focus the default one, and
        // Enter would no longer belong to the DefButton control.
        b->setAutoDefault(false);
        b->setDefault(c.kind == ControlKind::DefButton);
        QObject::connect(b, &QPushButton::clicked, this, [this, id] { Notify(id, BN_CLICKED); });
        w = b;
        break;
      }
      case ControlKind::PictureButton: {
        auto* b = new QPushButton(this);
        b->setAutoDefault(false);
        b->setFlat(true);
        QObject::connect(b, &QPushButton::clicked, this, [this, id] { Notify(id, BN_CLICKED); });
        w = b;
        break;
      }
      case ControlKind::CheckBox: {
        auto* b = new QCheckBox(ToQ(c.text, c.style), this);
        // `clicked` comes after the box has toggled, so IsChecked already gives the new state in
        // the handler. setChecked does not emit it.
        QObject::connect(b, &QCheckBox::clicked, this, [this, id] { Notify(id, BN_CLICKED); });
        w = b;
        break;
      }
      case ControlKind::Radio: {
        auto* b = new QRadioButton(ToQ(c.text, c.style), this);
        // The button group keeps the group exclusive; auto-exclusive lets the
        // arrow keys move between its buttons, which are no Tab stops.
        b->setAutoExclusive(true);
        // A radio button marked kGroup starts a new group; the others join the latest one, even
        // with other controls between. A (kGroup), B, C (kGroup), D give the groups A, B and C, D.
        if (!group || (c.style & kGroup)) {
          group = new QButtonGroup(this);
          group->setExclusive(true);
        }
        group->addButton(b);
        ctl.group = group;
        QObject::connect(b, &QRadioButton::clicked, this, [this, id] { Notify(id, BN_CLICKED); });
        w = b;
        break;
      }
      case ControlKind::GroupBox: {
        auto* g = new QGroupBox(ToQ(c.text, c.style), this);
        w = g;
        break;
      }
      case ControlKind::Frame: {
        auto* f = new QFrame(this);
        f->setFrameShape(QFrame::Box);
        f->setFrameShadow(QFrame::Sunken);
        w = f;
        break;
      }
      case ControlKind::ListBox: {
        auto* l = new QListWidget(this);
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        // Qt emits this for selections made by the program too, so the list functions change the
        // selection inside Quietly.
        QObject::connect(l, &QListWidget::itemSelectionChanged, this, [this, id] { Notify(id, LBN_SELCHANGE); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, this,
                         [this, id](QListWidgetItem*) { Notify(id, LBN_DBLCLK); });
        l->installEventFilter(this);
        w = l;
        break;
      }
      case ControlKind::ComboList:
      case ControlKind::ComboEdit: {
        auto* cb = new QComboBox(this);
        cb->setEditable(c.kind == ControlKind::ComboEdit);
        // Enter in the edit part must not add the typed text to the list.
        cb->setInsertPolicy(QComboBox::NoInsert);
        // `activated` comes only when the user picks an entry, also when it is the one already
        // selected; setCurrentIndex does not emit it.
        QObject::connect(cb, &QComboBox::activated, this, [this, id](int) { Notify(id, CBN_SELCHANGE); });
        // Only an editable combo box has a line edit; for the other kind this is null.
        if (cb->lineEdit()) {
          if (!(c.style & kPathText)) KeepAnsiEntry(cb->lineEdit(), refused_);
          QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, this,
                           [this, id](const QString&) { Notify(id, EN_CHANGE); });
        }
        w = cb;
        break;
      }
      case ControlKind::Picture: {
        auto* l = new QLabel(this);
        l->setAlignment(Qt::AlignCenter);
        w = l;
        break;
      }
    }
    w->setGeometry(c.x, c.y, c.w, c.h);
    // The way back from a widget to its control id, read by eventFilter and FocusId.
    w->setProperty("orvId", id);
    if (c.style & kDisabled) w->setEnabled(false);
    if (c.style & kHidden) w->setVisible(false);
    // Put below its siblings, so that it neither covers the controls inside it nor takes their
    // clicks.
    if (c.kind == ControlKind::GroupBox || c.kind == ControlKind::Frame) w->lower();
    ctl.widget = w;
    // Controls with id 0 or -1 cannot be looked up, so any number of them may share these ids. Of
    // two controls with the same other id, the later one is found. All of them still enter built_,
    // where labels are matched by position.
    if (id != 0 && id != -1) controls_[id] = ctl;
    built_.emplace_back(&c, w);
  }

  // Entry fields, lists and combo boxes are named for screen readers by
  // their labels: the label just before one in the template, beside it or
  // right above it, or for a list or combo box the label that starts its
  // row. The label becomes its buddy (a combo box is named by that
  // relation, a field or list also by its accessible name); a list or
  // combo box without a label is named by the dialog's caption.
  void NameByLabels(const DialogTemplate& tpl) {
    auto isLabel = [](const ControlDef* p) {
      return (p->kind == ControlKind::Static || p->kind == ControlKind::CenterStatic) && !p->text.empty();
    };
    // True when the two overlap vertically; touching edges do not count. A label at y 10 with
    // height 14 and a field at y 12 with height 20 share a row, as 10 < 32 and 12 < 24.
    auto sameRow = [](const ControlDef* p, const ControlDef* c) { return p->y < c->y + c->h && c->y < p->y + p->h; };
    for (std::size_t i = 0; i < built_.size(); ++i) {
      const auto [c, w] = built_[i];
      const bool list = c->kind == ControlKind::ListBox || c->kind == ControlKind::ComboList ||
                        c->kind == ControlKind::ComboEdit;
      if (!list && c->kind != ControlKind::Edit) continue;
      QLabel* label = nullptr;
      if (i > 0) {
        const auto [p, pw] = built_[i - 1];
        // Beside means ending left of the control, with up to 4 of overlap allowed. Above means
        // ending at most 12 over its top or 2 below it, with some common width: a label ending at
        // 24 serves a field at 30, but not one at 40.
        const bool beside = sameRow(p, c) && p->x + p->w <= c->x + 4;
        const bool above = p->y + p->h <= c->y + 2 && c->y - (p->y + p->h) <= 12 && p->x < c->x + c->w &&
                           c->x < p->x + p->w;
        if (isLabel(p) && (beside || above)) label = qobject_cast<QLabel*>(pw);
      }
      // Walks back through the template while the controls stay in the same row and takes the
      // nearest label to the left. In label, edit, combo box, the combo box passes over the edit
      // and gets the label. `k--` compares before it decrements, so the walk ends properly at the
      // first control.
      for (std::size_t k = i; list && !label && k-- > 0 && sameRow(built_[k].first, c);)
        if (isLabel(built_[k].first) && built_[k].first->x < c->x) label = qobject_cast<QLabel*>(built_[k].second);
      QString name;
      if (label) {
        // With a buddy set, the Alt shortcut in the label moves the focus to this control.
        label->setBuddy(w);
        name = label->text();
        // Drops the shortcut mark and the trailing punctuation, so "&Name: " is read out as
        // "Name".
        name.remove(QLatin1Char('&'));
        while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char(' '))) name.chop(1);
      } else if (list) {
        name = ToQ(tpl.caption);
      }
      if (!name.isEmpty()) w->setAccessibleName(name);
    }
  }

  // Not owned; signals call into it for as long as the window lives.
  DialogProc& proc_;
  RefusedCharacter refused_;
  std::map<int, Control> controls_;
  std::vector<std::pair<const ControlDef*, QWidget*>> built_;  // every control, in template order
};

namespace {

// Runs `fn` with notifications held back.
template <typename F>
void Quietly(DialogWindow* w, F&& fn) {
  // The former value is put back, not false, so a nested call does not end the quiet of the outer
  // one. A `return` inside `fn` leaves only `fn`, and the flag is still restored.
  bool was = w->quiet;
  w->quiet = true;
  fn();
  w->quiet = was;
}

// Expects `items` in order already and places equal texts after the existing ones: "apple" added
// to "Apple", "berry" gets index 1.
int SortedInsertIndex(const QStringList& items, const QString& text) {
  int i = 0;
  while (i < items.size() && CompareNoCase(items[i], text) <= 0) ++i;
  return i;
}

// Copies the texts of a list or combo box. Any other widget gives an empty list, so counts and
// searches on it find nothing.
QStringList ListItems(QWidget* w) {
  QStringList out;
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  }
  return out;
}

}  // namespace

DialogProc::~DialogProc() = default;

// Default handling: OK and Cancel close the dialog with their own id as the result. An override
// that handles these ids itself has to call End, or the dialog stays open.
void DialogProc::Command(int id, int /*notification*/) {
  if (id == kIdOk || id == kIdCancel) End(id);
}

// Tries the widget kinds in turn; ParagraphEdit needs dynamic_cast because it has no Q_OBJECT for
// qobject_cast to go by. A list box gives the text of its current item, or nothing without one.
std::string DialogProc::ItemText(int id, int maxChars) const {
  if (!window_) return {};
  const auto* c = window_->Find(id);
  if (!c) return {};
  QString text;
  QWidget* w = c->widget;
  if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
  else if (auto* pe = dynamic_cast<ParagraphEdit*>(w)) text = pe->text();
  else if (auto* cb = qobject_cast<QComboBox*>(w)) text = cb->currentText();
  else if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
  else if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
  else if (auto* lw = qobject_cast<QListWidget*>(w)) text = lw->currentItem() ? lw->currentItem()->text() : QString();
  std::string s = FromQ(text, c->style);
  // A negative limit means none. The limit counts bytes of the converted text: 5 turns "Johnson"
  // into "Johns".
  if (maxChars >= 0 && static_cast<int>(s.size()) > maxChars) s.resize(static_cast<std::size_t>(maxChars));
  return s;
}

void DialogProc::SetItemText(int id, std::string_view text) {
  if (!window_) return;
  auto* c = window_->Find(id);
  if (!c) return;
  QString t = ToQ(text, c->style);
  Quietly(window_, [&] {
    QWidget* w = c->widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
    else if (auto* pe = dynamic_cast<ParagraphEdit*>(w)) pe->setText(t);
    else if (auto* cb = qobject_cast<QComboBox*>(w)) {
      // An editable combo box takes any text. The other kind selects the entry that equals it
      // apart from case; without one, findText gives -1 and the selection is cleared.
      if (cb->isEditable()) cb->setEditText(t);
      else cb->setCurrentIndex(cb->findText(t, Qt::MatchFixedString));
    } else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
  });
}

void DialogProc::LimitText(int id, int maxChars) {
  if (!window_) return;
  if (auto* c = window_->Find(id)) {
    if (auto* e = qobject_cast<QLineEdit*>(c->widget)) e->setMaxLength(maxChars);
    else if (auto* pe = dynamic_cast<ParagraphEdit*>(c->widget)) {
      pe->maxLength = maxChars;
      // Setting the text again runs Tidy, which cuts what is already there to the new limit.
      // QLineEdit does this by itself in setMaxLength.
      pe->setText(pe->text());
    } else if (auto* cb = qobject_cast<QComboBox*>(c->widget); cb && cb->lineEdit()) cb->lineEdit()->setMaxLength(maxChars);
  }
}

void DialogProc::SelectAllText(int id) {
  if (!window_) return;
  if (auto* c = window_->Find(id)) {
    if (auto* e = qobject_cast<QLineEdit*>(c->widget)) e->selectAll();
    else if (auto* pe = dynamic_cast<ParagraphEdit*>(c->widget)) pe->selectAll();
    else if (auto* cb = qobject_cast<QComboBox*>(c->widget); cb && cb->lineEdit()) cb->lineEdit()->selectAll();
  }
}

void DialogProc::SetCaption(std::string_view caption) {
  if (window_) window_->setWindowTitle(ToQ(caption));
}

std::string DialogProc::Caption() const { return window_ ? FromQ(window_->windowTitle()) : std::string(); }

void DialogProc::SetItemImage(int id, const QImage& image) {
  if (!window_) return;
  auto* c = window_->Find(id);
  if (!c) return;
  QPixmap pm = QPixmap::fromImage(image);
  if (auto* l = qobject_cast<QLabel*>(c->widget)) l->setPixmap(pm);
  else if (auto* b = qobject_cast<QPushButton*>(c->widget)) {
    // A picture button draws its picture whether it is enabled or not.
    QIcon icon(pm);
    icon.addPixmap(pm, QIcon::Disabled);
    b->setIcon(icon);
    // Without this the button would scale the picture down to the style's usual icon size.
    b->setIconSize(image.size());
  }
}

// Buttons that hold no state, such as push buttons, count as unchecked, and so does a missing
// control.
bool DialogProc::IsChecked(int id) const {
  if (!window_) return false;
  const auto* c = window_->Find(id);
  if (!c) return false;
  auto* b = qobject_cast<QAbstractButton*>(c->widget);
  return b && b->isCheckable() && b->isChecked();
}

void DialogProc::Check(int id, bool on) {
  if (!window_) return;
  auto* c = window_->Find(id);
  if (!c) return;
  auto* b = qobject_cast<QAbstractButton*>(c->widget);
  if (!b) return;
  Quietly(window_, [&] {
    // An exclusive group refuses to uncheck its checked button, so it is made non-exclusive for a
    // moment. Afterwards the group may have no checked button at all.
    if (c->group && !on) {
      c->group->setExclusive(false);
      b->setChecked(false);
      c->group->setExclusive(true);
    } else {
      b->setChecked(on);
    }
  });
}

// Covers the ids from `first` to `last` inclusive and skips gaps in the numbering. Clearing each
// one also works where the range spans several button groups: with 10, 12 and 11, buttons 10 and
// 12 are cleared and 11 is checked.
void DialogProc::CheckRadio(int first, int last, int id) {
  for (int i = first; i <= last; ++i)
    if (i != id && window_ && window_->Find(i)) Check(i, false);
  Check(id, true);
}

void DialogProc::Enable(int id, bool on) {
  if (!window_) return;
  if (auto* c = window_->Find(id)) c->widget->setEnabled(on);
}

bool DialogProc::IsEnabled(int id) const {
  if (!window_) return false;
  const auto* c = window_->Find(id);
  return c && c->widget->isEnabled();
}

void DialogProc::Show(int id, bool on) {
  if (!window_) return;
  if (auto* c = window_->Find(id)) c->widget->setVisible(on);
}

void DialogProc::Focus(int id) {
  if (!window_) return;
  if (auto* c = window_->Find(id)) {
    // Recorded here because a window that is not shown or not active gets no focus event yet, and
    // FocusId must still give this control.
    window_->lastFocus = id;
    Quietly(window_, [&] { c->widget->setFocus(Qt::OtherFocusReason); });
  }
}

int DialogProc::FocusId() const {
  if (!window_) return 0;
  if (window_->isActiveWindow()) {
    if (QWidget* f = window_->focusWidget()) {
      int id = f->property("orvId").toInt();
      // The focus may be on an inner part of a control, which has no id of its own; its parent
      // then answers for it.
      if (id == 0 && f->parentWidget()) id = f->parentWidget()->property("orvId").toInt();
      if (id != 0) return id;
    }
  }
  // Also the answer for scripted dialogs, whose windows are never shown and so never active.
  return window_->lastFocus;
}

// Returns the index at which the item was put, or -1 if there is no such list. In a sorted list
// this need not be the end, and the items behind it move up by one.
int DialogProc::ListAdd(int id, std::string_view text, std::intptr_t data) {
  if (!window_) return -1;
  auto* c = window_->Find(id);
  if (!c) return -1;
  QString t = ToQ(text, c->style);
  int index = -1;
  Quietly(window_, [&] {
    bool sorted = c->style & kSorted;
    if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
      index = sorted ? SortedInsertIndex(ListItems(l), t) : l->count();
      auto* item = new QListWidgetItem(t);
      item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
      l->insertItem(index, item);
    } else if (auto* cb = qobject_cast<QComboBox*>(c->widget)) {
      index = sorted ? SortedInsertIndex(ListItems(cb), t) : cb->count();
      // The first item put into an empty combo box is selected by Qt, which also changes the edit
      // text. Both are noted beforehand and put back; an existing selection moves along with its
      // item.
      QString keep = cb->isEditable() ? cb->currentText() : QString();
      int sel = cb->currentIndex();
      cb->insertItem(index, t, QVariant::fromValue<qlonglong>(data));
      // A combo box shows no selection until one is made.
      if (sel < 0) cb->setCurrentIndex(-1);
      if (cb->isEditable()) cb->setEditText(keep);
    }
  });
  return index;
}

void DialogProc::ListDelete(int id, int index) {
  if (!window_) return;
  auto* c = window_->Find(id);
  if (!c) return;
  Quietly(window_, [&] {
    if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
      if (index < 0 || index >= l->count()) return;
      // The list would move the selection of a deleted item to its
      // neighbour without telling the procedure; no item is selected
      // instead, as the procedure believes.
      const bool wasSelected = l->item(index)->isSelected() || l->currentRow() == index;
      // takeItem hands the item over to the caller, so it must be deleted here. Whatever its data
      // value may refer to is left alone.
      delete l->takeItem(index);
      // Clears the current item as well as the selection; clearSelection would leave the neighbour
      // current, and ItemText would return its text.
      if (wasSelected) l->selectionModel()->clear();
    } else if (auto* cb = qobject_cast<QComboBox*>(c->widget)) {
      if (index >= 0 && index < cb->count()) cb->removeItem(index);
    }
  });
}

void DialogProc::ListClear(int id) {
  if (!window_) return;
  auto* c = window_->Find(id);
  if (!c) return;
  Quietly(window_, [&] {
    if (auto* l = qobject_cast<QListWidget*>(c->widget)) l->clear();
    else if (auto* cb = qobject_cast<QComboBox*>(c->widget)) {
      // Removing the entries can change the edit text as well, so what the user typed is kept and
      // put back.
      QString keep = cb->isEditable() ? cb->currentText() : QString();
      cb->clear();
      if (cb->isEditable()) cb->setEditText(keep);
    }
  });
}

int DialogProc::ListCount(int id) const {
  if (!window_) return 0;
  const auto* c = window_->Find(id);
  if (!c) return 0;
  return static_cast<int>(ListItems(c->widget).size());
}

int DialogProc::ListSel(int id) const {
  if (!window_) return -1;
  const auto* c = window_->Find(id);
  if (!c) return -1;
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
    // Asks for the selection and not for the current row, which can remain set after the selection
    // has been cleared.
    auto items = l->selectedItems();
    return items.isEmpty() ? -1 : l->row(items.front());
  }
  if (auto* cb = qobject_cast<QComboBox*>(c->widget)) {
    // Qt keeps the index while the user types. With "Red" selected at 2, typing "Re" gives -1
    // here, and completing it to "Red" gives 2 again.
    int i = cb->currentIndex();
    // An edit combo whose text was typed over has no selection.
    if (i >= 0 && cb->isEditable() && cb->currentText() != cb->itemText(i)) return -1;
    return i;
  }
  return -1;
}

void DialogProc::ListSetSel(int id, int index) {
  if (!window_) return;
  auto* c = window_->Find(id);
  if (!c) return;
  Quietly(window_, [&] {
    if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
      // Cleared first, so that an index out of range, such as -1, leaves nothing selected.
      l->clearSelection();
      if (index >= 0 && index < l->count()) {
        l->setCurrentRow(index);
        l->item(index)->setSelected(true);
      }
    } else if (auto* cb = qobject_cast<QComboBox*>(c->widget)) {
      cb->setCurrentIndex(index >= 0 && index < cb->count() ? index : -1);
    }
  });
}

// An index out of range gives an empty string, which looks the same as an item without text.
std::string DialogProc::ListText(int id, int index) const {
  if (!window_) return {};
  const auto* c = window_->Find(id);
  if (!c) return {};
  QStringList items = ListItems(c->widget);
  if (index < 0 || index >= items.size()) return {};
  return FromQ(items[index], c->style);
}

// 0 stands for a missing item as well as for a stored 0, so a caller that stores 0 has to check
// the index itself.
std::intptr_t DialogProc::ListData(int id, int index) const {
  if (!window_) return 0;
  const auto* c = window_->Find(id);
  if (!c) return 0;
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
    if (index >= 0 && index < l->count()) return static_cast<std::intptr_t>(l->item(index)->data(Qt::UserRole).toLongLong());
  } else if (auto* cb = qobject_cast<QComboBox*>(c->widget)) {
    if (index >= 0 && index < cb->count()) return static_cast<std::intptr_t>(cb->itemData(index).toLongLong());
  }
  return 0;
}

// Needs no Quietly: changing the data touches neither selection nor text, so none of the connected
// signals fire.
void DialogProc::ListSetData(int id, int index, std::intptr_t data) {
  if (!window_) return;
  auto* c = window_->Find(id);
  if (!c) return;
  if (auto* l = qobject_cast<QListWidget*>(c->widget)) {
    if (index >= 0 && index < l->count()) l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(data));
  } else if (auto* cb = qobject_cast<QComboBox*>(c->widget)) {
    if (index >= 0 && index < cb->count()) cb->setItemData(index, QVariant::fromValue<qlonglong>(data));
  }
}

namespace {
int FindItem(const QStringList& items, const QString& text, int start, bool prefix) {
  int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  // The search begins after `start`, wraps round and tries `start` itself last. With 4 items,
  // start 1 gives the order 2, 3, 0, 1, and start 3 gives from = 4, which the modulo turns into 0.
  // A start of -1 or out of range begins at 0. An empty prefix matches the first item tried.
  int from = (start < -1 || start >= n) ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    int i = (from + k) % n;
    bool hit = prefix ? items[i].startsWith(text, Qt::CaseInsensitive)
                      : items[i].compare(text, Qt::CaseInsensitive) == 0;
    if (hit) return i;
  }
  return -1;
}
}  // namespace

int DialogProc::ListFindPrefix(int id, std::string_view prefix, int start) const {
  if (!window_) return -1;
  const auto* c = window_->Find(id);
  if (!c) return -1;
  return FindItem(ListItems(c->widget), ToQ(prefix, c->style), start, true);
}

int DialogProc::ListFindExact(int id, std::string_view text, int start) const {
  if (!window_) return -1;
  const auto* c = window_->Find(id);
  if (!c) return -1;
  return FindItem(ListItems(c->widget), ToQ(text, c->style), start, false);
}

// The flags are set before done(), because hiding the window causes focus changes that Notify must
// already hold back. During Init or in a script the window is not visible, so only the flags are
// set and the runner acts on them.
void DialogProc::End(int result) {
  ended_ = true;
  result_ = result;
  if (window_ && window_->isVisible()) window_->done(result);
}

// --- Scripted user -------------------------------------------------------

void DialogSession::Type(int id, std::string_view text) {
  DialogWindow* w = proc_.window_;
  if (!w || proc_.Ended()) return;
  auto* c = w->Find(id);
  if (!c || !c->widget->isEnabled()) return;
  QString t = ToQ(text, c->style);
  // Done here because setText does not emit textEdited, on which the field's own upper-case
  // handler depends.
  if (c->style & kUpperCase) t = t.toUpper();
  Quietly(w, [&] {
    if (auto* e = qobject_cast<QLineEdit*>(c->widget)) e->setText(t);  // honours the length limit
    else if (auto* pe = dynamic_cast<ParagraphEdit*>(c->widget)) pe->setText(t);
    else if (auto* cb = qobject_cast<QComboBox*>(c->widget); cb && cb->lineEdit()) {
      int max = cb->lineEdit()->maxLength();
      cb->setEditText(t.left(max));
    }
  });
  w->lastFocus = id;
  w->Notify(id, EN_CHANGE);
}

// The state changes silently first and BN_CLICKED follows, the order a real click has. A radio
// button that is already checked stays checked and still notifies.
void DialogSession::Click(int id) {
  DialogWindow* w = proc_.window_;
  if (!w || proc_.Ended()) return;
  auto* c = w->Find(id);
  if (!c || !c->widget->isEnabled()) return;
  if (auto* b = qobject_cast<QAbstractButton*>(c->widget); b && b->isCheckable()) {
    Quietly(w, [&] {
      if (c->kind == ControlKind::Radio) {
        if (c->group) {
          for (QAbstractButton* other : c->group->buttons())
            if (other != b) other->setChecked(false);
        }
        b->setChecked(true);
      } else {
        b->setChecked(!b->isChecked());
      }
    });
  }
  w->Notify(id, BN_CLICKED);
}

// An index out of range clears the selection and is notified all the same.
void DialogSession::Select(int id, int index) {
  DialogWindow* w = proc_.window_;
  if (!w || proc_.Ended()) return;
  auto* c = w->Find(id);
  if (!c || !c->widget->isEnabled()) return;
  proc_.ListSetSel(id, index);
  w->Notify(id, qobject_cast<QComboBox*>(c->widget) ? CBN_SELCHANGE : LBN_SELCHANGE);
}

// Selects first, as the first click of a real double click does. The procedure may end the dialog
// in answer to that, so the window and its state are looked up again before the second
// notification.
void DialogSession::DoubleClick(int id, int index) {
  Select(id, index);
  DialogWindow* w = proc_.window_;
  if (!w || proc_.Ended()) return;
  auto* c = w->Find(id);
  if (!c) return;
  w->Notify(id, qobject_cast<QComboBox*>(c->widget) ? CBN_DBLCLK : LBN_DBLCLK);
}

std::vector<std::string> DialogSession::Items(int id) const {
  std::vector<std::string> out;
  int n = proc_.ListCount(id);
  for (int i = 0; i < n; ++i) out.push_back(proc_.ListText(id, i));
  return out;
}

// --- Runner ---------------------------------------------------------------

// A modeless dialog while it is open: its window and the script that plays
// its user.
struct DialogRunner::Modeless {
  // Identifies the entry: Pump and Close search by this address, so the procedure must stay alive
  // until it is closed.
  DialogProc* proc = nullptr;
  std::unique_ptr<DialogWindow> window;
  // Empty when the dialog has no script; Pump tells the two cases apart by this.
  ScriptFn script;
  // The window the procedure had before this one opened; Close gives it back.
  DialogWindow* outer = nullptr;
};

// Closes the latest dialog first. Close removes the entry from modeless_, which is what ends the
// loop.
void DialogRunner::CloseAll(DialogRunner& runner) {
  while (!runner.modeless_.empty()) runner.Close(*runner.modeless_.back()->proc);
}

// Returns at once and leaves it to the caller to call Pump until the procedure has ended, and then
// Close.
void DialogRunner::Open(DialogProc& proc, const DialogTemplate& tpl) {
  // A procedure has at most one modeless window; opening it again replaces the old one.
  Close(proc);
  closeAll_ = &DialogRunner::CloseAll;
  // Owned by the modal dialog in front, if any, so that it takes input.
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner) owner = static_cast<QWidget*>(parent_);
  auto m = std::make_shared<Modeless>();
  m->proc = &proc;
  m->window = std::make_unique<DialogWindow>(proc, tpl, owner, onRefusedCharacter);
  m->outer = proc.window_;
  proc.window_ = m->window.get();
  proc.ended_ = false;
  proc.result_ = 0;
  ran.push_back(tpl.name);
  auto it = std::find_if(scripts_.begin(), scripts_.end(), [&](const auto& s) { return s.first == tpl.name; });
  bool scripted = it != scripts_.end();
  if (scripted) {
    // Each queued script serves one opening. The next dialog of the same name gets the next script
    // in the queue.
    m->script = std::move(it->second);
    scripts_.erase(it);
  }
  // Taken before `m` is moved into the list, after which `m` is empty.
  DialogWindow* window = m->window.get();
  modeless_.push_back(std::move(m));
  proc.Init();
  // Shown modal without a loop of its own: while it is up, the input of
  // the program goes to it alone, and only when the caller pumps.
  if (!scripted && !scriptedOnly && !proc.ended_) window->show();
}

// Runs the script once per call, or handles the events pending now without waiting for more.
// Without a script and with scriptedOnly set, it does nothing.
void DialogRunner::Pump(DialogProc& proc) {
  auto it = std::find_if(modeless_.begin(), modeless_.end(), [&](const auto& m) { return m->proc == &proc; });
  if (it == modeless_.end()) return;
  if ((*it)->script) {
    if (!proc.ended_) {
      DialogSession session(proc);
      (*it)->script(session);
    }
  } else if (!scriptedOnly) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

// Does nothing for a procedure that has no open modeless window, so a second call does no harm.
void DialogRunner::Close(DialogProc& proc) {
  auto it = std::find_if(modeless_.begin(), modeless_.end(), [&](const auto& m) { return m->proc == &proc; });
  if (it == modeless_.end()) return;
  // Holds the window until the function returns, although its entry is already gone from the list.
  std::shared_ptr<Modeless> m = std::move(*it);
  modeless_.erase(it);
  // Must be read before hide(). A window that was not on the screen, as with scripts, must not
  // bring another one to the front.
  const bool shown = m->window->isVisible();
  m->window->hide();
  proc.window_ = m->outer;
  if (shown) ActivateWindowBelow(parent_);
}

// Blocks until the dialog has ended and returns the result given to End. The window is local, and
// `outer` lets a procedure that is already running in another window get that one back.
int DialogRunner::Run(DialogProc& proc, const DialogTemplate& tpl) {
  DialogWindow window(proc, tpl, static_cast<QWidget*>(parent_), onRefusedCharacter);
  DialogWindow* outer = proc.window_;
  proc.window_ = &window;
  proc.ended_ = false;
  proc.result_ = 0;
  ran.push_back(tpl.name);

  proc.Init();

  // Init may already have called End; then the window never appears, and a script queued for this
  // name stays in the queue.
  if (!proc.ended_) {
    auto it = std::find_if(scripts_.begin(), scripts_.end(), [&](const auto& s) { return s.first == tpl.name; });
    if (it != scripts_.end()) {
      auto script = std::move(it->second);
      scripts_.erase(it);
      DialogSession session(proc);
      script(session);
      // A script that finishes without closing the dialog counts as Cancel, since nobody else
      // would end it.
      if (!proc.ended_) proc.End(kIdCancel);
    } else if (scriptedOnly) {
      // With no script and no real user allowed, exec() would wait for ever, so the name is noted
      // and the dialog is cancelled.
      unscripted.push_back(tpl.name);
      proc.End(kIdCancel);
    } else {
      window.exec();
      // exec() can return without End, for instance when the application quits; that too counts as
      // Cancel.
      if (!proc.ended_) proc.End(kIdCancel);
      ActivateWindowBelow(parent_);
    }
  }
  int result = proc.result_;
  // Must happen before returning, when the local window is destroyed and window_ would point at
  // nothing.
  proc.window_ = outer;
  return result;
}

}  // namespace orv
