#include "shell/mainwindow.h"

#include "platform/ansi.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "dialogs/passworddlg.h"
#include "editor/diagramio.h"
#include "canvas/redraw.h"
#include "platform/dc.h"
#include "platform/winmsg.h"
#include "shell/commands.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "shell/menus.h"
#include "editor/pagebitmap.h"
#include "shell/ruler.h"
#include "editor/resources.h"
#include "shell/startup.h"
#include "editor/status.h"
#include "editor/strings.h"
#include "canvas/textbox.h"

namespace orv {

namespace {


// The virtual key of a navigation key, or 0.
int VirtualKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    default: return 0;
  }
}

unsigned MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  unsigned k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

}  // namespace

// --- Toolbar button --------------------------------------------------------

// An owner-drawn toolbar button: its normal bitmap, or its pressed bitmap
// while it is held down or has the focus; pressing it or giving it the
// focus shows its help text, releasing it or losing the focus the options
// summary.
class ToolButton : public QAbstractButton {
 public:
  ToolButton(Editor& ed, const ToolbarButtonDef& def, QWidget* parent) : QAbstractButton(parent), ed_(ed), def_(def) {
    setFocusPolicy(Qt::ClickFocus);
    setGeometry(def.x, 0, kToolbarButtonWidth, kToolbarHeight);
    normal_ = LoadResourceBitmap(ed, LoadString(def.offName));
    pressed_ = LoadResourceBitmap(ed, LoadString(def.offName - 1));
    setProperty("orvId", def.id);
    QObject::connect(this, &QAbstractButton::pressed, this, [this] { ShowHelp(ed_, def_.id); });
    QObject::connect(this, &QAbstractButton::released, this, [this] { ShowOptionsSummary(ed_); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QImage& img = (isDown() || hasFocus()) ? pressed_ : normal_;
    if (!img.isNull()) {
      p.drawImage(QPoint(0, 0), img, QRect(0, 0, width(), height()));
    } else {
      // Without its bitmap the button still shows what it does.
      p.fillRect(rect(), QColor(192, 192, 192));
      p.setPen(Qt::black);
      p.drawRect(rect().adjusted(0, 0, -1, -1));
      p.drawText(rect(), Qt::AlignCenter, AnsiToQString(LoadString(def_.offName)).left(4));
    }
  }
  void focusInEvent(QFocusEvent* e) override {
    QAbstractButton::focusInEvent(e);
    ShowHelp(ed_, def_.id);
    update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QAbstractButton::focusOutEvent(e);
    ShowOptionsSummary(ed_);
    update();
  }

 private:
  Editor& ed_;
  ToolbarButtonDef def_;
  QImage normal_, pressed_;
};

// --- Text box ---------------------------------------------------------------

// The toolbar's text box (6000): losing the focus writes its text into the
// selected object and empties it; Tab and Enter end the editing as a click
// on the canvas at (0, 0) would.
class TextBox : public QLineEdit {
 public:
  TextBox(Editor& ed, QWidget* parent) : QLineEdit(parent), ed_(ed) {
    setGeometry(kTextBoxX, 0, kTextBoxWidth, kToolbarHeight);
    setMaxLength(kTextBoxLimit);
    setFrame(true);
    setEnabled(false);
    setProperty("orvId", kTextBoxId);
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Return ||
          k->key() == Qt::Key_Enter) {
        if (ed_.shell.clientProc) ed_.shell.clientProc(WindowMessage{WM_LBUTTONDOWN, MK_LBUTTON, 0, 0});
        return true;
      }
    }
    return QLineEdit::event(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    CommitText(ed_, QStringToAnsi(text()));
    clear();
  }

 private:
  Editor& ed_;
};

// --- Canvas -----------------------------------------------------------------

CanvasWindow::CanvasWindow(Editor& ed, QWidget* parent) : QWidget(parent), ed_(ed) {
  setObjectName("OrvanClient");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  hBar_ = new QScrollBar(Qt::Horizontal, this);
  vBar_ = new QScrollBar(Qt::Vertical, this);
  hBar_->setFocusPolicy(Qt::NoFocus);
  vBar_->setFocusPolicy(Qt::NoFocus);
  hBar_->hide();
  vBar_->hide();
  QObject::connect(hBar_, &QAbstractSlider::actionTriggered, this, [this](int a) { OnBarAction(SB_HORZ, a); });
  QObject::connect(vBar_, &QAbstractSlider::actionTriggered, this, [this](int a) { OnBarAction(SB_VERT, a); });
}

void CanvasWindow::Invalidate(const Rect16* rect, bool erase) {
  Rect16 r = rect ? *rect : Rect16{0, 0, static_cast<i16>(clientW_), static_cast<i16>(clientH_)};
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  if (erase && !surface_.isNull()) {
    QPainter p(&surface_);
    p.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), Qt::white);
  }
  if (!hasPending_) {
    pending_ = r;
    hasPending_ = true;
  } else {
    pending_.left = std::min(pending_.left, r.left);
    pending_.top = std::min(pending_.top, r.top);
    pending_.right = std::max(pending_.right, r.right);
    pending_.bottom = std::max(pending_.bottom, r.bottom);
  }
  update();
}

void CanvasWindow::Flush() {
  if (!hasPending_) return;
  hasPending_ = false;
  if (surface_.isNull()) return;
  {
    Dc screen(&surface_);
    PaintCanvas(ed_, screen, pending_);
    screen.Flush();
  }
  update();
}

void CanvasWindow::Place(const LayoutResult& layout) {
  setGeometry(layout.canvas.x, layout.canvas.y, std::max(0, layout.canvas.w), std::max(0, layout.canvas.h));
  clientW_ = std::max(0, layout.cxClient);
  clientH_ = std::max(0, layout.cyClient);
  if (surface_.width() != clientW_ || surface_.height() != clientH_) {
    surface_ = QImage(std::max(1, clientW_), std::max(1, clientH_), QImage::Format_RGB32);
    surface_.fill(Qt::white);
    Invalidate(nullptr, false);
  }
  // The bars go into the room the layout made for them; a bar the layout
  // made no room for covers the edge of the client area.
  const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int w = std::max(0, layout.canvas.w), h = std::max(0, layout.canvas.h);
  const int hh = h - clientH_ > 0 ? h - clientH_ : sb;
  const int vw = w - clientW_ > 0 ? w - clientW_ : sb;
  hBar_->setGeometry(0, h - hh, clientW_, hh);
  vBar_->setGeometry(w - vw, 0, vw, clientH_);
}

void CanvasWindow::SyncScrollBars() {
  struct Axis {
    QScrollBar* bar;
    int which;
    int pos;
    int page;
  };
  for (const Axis& a : {Axis{hBar_, SB_HORZ, ed_.view.nScrollX, clientW_}, Axis{vBar_, SB_VERT, ed_.view.nScrollY, clientH_}}) {
    const int max = ScrollRangeMax(ed_, a.which);
    QSignalBlocker block(a.bar);
    a.bar->setRange(0, max);
    a.bar->setPageStep(std::max(1, a.page));
    a.bar->setSingleStep(std::max(1, (a.which == SB_HORZ ? ed_.view.nPixPerTenthX : ed_.view.nPixPerTenthY) /
                                          (ed_.view.nViewMode + 1)));
    a.bar->setValue(a.pos);
    a.bar->setVisible(max > 0);
  }
}

void CanvasWindow::OnBarAction(int bar, int action) {
  QScrollBar* sb = bar == SB_HORZ ? hBar_ : vBar_;
  int request;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: request = SB_LINEUP; break;
    case QAbstractSlider::SliderSingleStepAdd: request = SB_LINEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: request = SB_PAGEUP; break;
    case QAbstractSlider::SliderPageStepAdd: request = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderToMinimum: request = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: request = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: request = SB_THUMBTRACK; break;
    default: return;
  }
  Scroll(ed_, bar, request, sb->sliderPosition());
  sb->setSliderPosition(bar == SB_HORZ ? ed_.view.nScrollX : ed_.view.nScrollY);
}

void CanvasWindow::paintEvent(QPaintEvent* e) {
  Flush();
  QPainter p(this);
  const QRect client(0, 0, clientW_, clientH_);
  p.drawImage(e->rect() & client, surface_, e->rect() & client);
  // The square between the two scroll bars.
  QRegion rest = QRegion(e->rect()) - QRegion(client);
  for (const QRect& r : rest) p.fillRect(r, palette().window());
}

void CanvasWindow::keyPressEvent(QKeyEvent* e) {
  const int vk = VirtualKey(e->key());
  if (vk != 0) {
    if (ScrollByKey(ed_, vk, (e->modifiers() & Qt::ControlModifier) != 0)) SyncScrollBars();
    return;
  }
  QWidget::keyPressEvent(e);
}

void CanvasWindow::Send(int message, QMouseEvent* e) {
  if (!ed_.shell.clientProc) return;
  const QPoint p = e->position().toPoint();
  ed_.shell.clientProc(WindowMessage{message, MouseKeys(e->buttons(), e->modifiers()), p.x(), p.y()});
}

void CanvasWindow::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  if (e->button() == Qt::LeftButton) Send(WM_LBUTTONDOWN, e);
  if (e->button() == Qt::RightButton) Send(WM_RBUTTONDOWN, e);
}

void CanvasWindow::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) Send(WM_LBUTTONUP, e);
  if (e->button() == Qt::RightButton) Send(WM_RBUTTONUP, e);
}

void CanvasWindow::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) Send(WM_LBUTTONDBLCLK, e);
  if (e->button() == Qt::RightButton) Send(WM_RBUTTONDBLCLK, e);
}

void CanvasWindow::mouseMoveEvent(QMouseEvent* e) { Send(WM_MOUSEMOVE, e); }

// --- Rulers and status bar -----------------------------------------------------

RulerWindow::RulerWindow(Editor& ed, bool horizontal, QWidget* parent)
    : QWidget(parent), ed_(ed), horizontal_(horizontal) {
  setObjectName(horizontal ? "HRuler" : "VRuler");
  setProperty("orvId", horizontal ? kHRulerId : kVRulerId);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage RulerWindow::Rendered() const {
  QImage img(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  img.fill(Qt::white);
  Dc dc(&img);
  DrawRuler(ed_, dc, width(), height(), horizontal_);
  dc.Flush();
  return img;
}

void RulerWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Rendered());
}

StatusBarWindow::StatusBarWindow(Editor& ed, QWidget* parent) : QWidget(parent), ed_(ed) {
  setObjectName("OrvanStatusBar");
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage StatusBarWindow::Rendered() const {
  QImage img(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  img.fill(Qt::white);
  Dc dc(&img);
  // Light gray inside a white frame, 2 pixels in from the edges.
  const int l = 2, t = 2, r = width() - 2, b = height() - 2;
  dc.SelectPen(GetStockPen(WHITE_PEN));
  dc.SelectBrush(GetStockBrush(LTGRAY_BRUSH));
  dc.Rectangle(l, t, r, b);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(Rgb(0, 0, 0));
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.SelectFont(GetStockFont(SYSTEM_FONT));
  dc.TextOut(l + 1, t + 1, ed_.status.szStatusText);
  dc.Flush();
  return img;
}

void StatusBarWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Rendered());
}

// --- Main window ----------------------------------------------------------

MainWindow::MainWindow(Editor& ed, const MainWindowOptions& options) : ed_(ed), options_(options) {
  setObjectName("Orvanta");
  ed_.SetHost(this);
  ed_.dialogs->SetParent(this);
  client_ = new QWidget(this);
  client_->setAutoFillBackground(true);
  QPalette pal = client_->palette();
  pal.setColor(QPalette::Window, Qt::white);
  client_->setPalette(pal);
  client_->installEventFilter(this);
  setCentralWidget(client_);
  setWindowTitle(AnsiToQString(ed_.doc.szAppTitle));

  BuildMenu();
  BuildAccelerators();

  // Default size: room for a good part of a Letter page.
  QRect avail = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                  : QRect(0, 0, 1024, 768);
  resize(std::min(avail.width() * 9 / 10, 860), std::min(avail.height() * 9 / 10, 1040));

  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string programDir = options_.programDir;
  started_ = StartEditor(ed_, programDir);
  setWindowIcon(ProgramIcon(ed_));

  // The logo, shown at the first paint; its picture lies in the program
  // directory, known from here on.
  QImage logo = LoadResourceBitmap(ed_, "logo");
  auto* label = new QLabel(this, Qt::Tool | Qt::FramelessWindowHint);
  if (!logo.isNull()) {
    label->setPixmap(QPixmap::fromImage(logo));
    label->resize(logo.size());
  } else {
    label->setText("Orvanta");
    label->setAlignment(Qt::AlignCenter);
    label->resize(400, 240);
  }
  logo_ = label;
}

MainWindow::~MainWindow() {
  if (logo_) {
    QApplication::restoreOverrideCursor();
    delete logo_;
    logo_ = nullptr;
  }
  while (waitDepth_ > 0) WaitCursor(false);
  if (ed_.dialogs->Parent() == this) ed_.dialogs->SetParent(nullptr);
  ed_.SetHost(nullptr);
}

void MainWindow::BuildMenu() {
  QMenuBar* bar = menuBar();
  std::function<void(QMenu*, const std::vector<MenuItemDef>&)> fill = [&](QMenu* menu,
                                                                            const std::vector<MenuItemDef>& items) {
    for (const MenuItemDef& item : items) {
      if (item.id == -1) {
        menu->addSeparator();
      } else if (item.id == 0) {
        QMenu* sub = menu->addMenu(AnsiToQString(item.text));
        QObject::connect(sub->menuAction(), &QAction::hovered, this, [this] { ShowHelp(ed_, 0); });
        fill(sub, item.items);
      } else {
        QAction* a = menu->addAction(AnsiToQString(item.text));
        a->setData(item.id);
        const int id = item.id;
        QObject::connect(a, &QAction::triggered, this, [this, id] {
          Command(ed_, id);
          SyncAction(id);
        });
        QObject::connect(a, &QAction::hovered, this, [this, id] { ShowHelp(ed_, id); });
        actions_[id] = a;
      }
    }
  };
  for (const MenuItemDef& popup : MainMenu()) {
    QMenu* menu = bar->addMenu(AnsiToQString(popup.text));
    topMenus_.push_back(menu);
    QObject::connect(menu, &QMenu::aboutToShow, this, [this] {
      if (!ed_.shell.menuOpen) MenuOpened(ed_);
    });
    QObject::connect(menu, &QMenu::aboutToHide, this, [this] { MenuClosed(ed_); });
    fill(menu, popup.items);
  }
}

void MainWindow::BuildAccelerators() {
  for (const AcceleratorDef& acc : Accelerators()) {
    auto* sc = new QShortcut(QKeySequence(acc.key), this);
    sc->setContext(Qt::WindowShortcut);
    const int id = acc.id;
    QObject::connect(sc, &QShortcut::activated, this, [this, id] {
      Command(ed_, id);
      SyncAction(id);
    });
  }
}

QAbstractButton* MainWindow::Button(int id) const {
  auto it = buttons_.find(id);
  return it == buttons_.end() ? nullptr : it->second;
}

QLineEdit* MainWindow::TextBoxWidget() const { return textBox_; }

QAction* MainWindow::MenuAction(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* MainWindow::TopMenu(int index) const {
  return index >= 0 && index < static_cast<int>(topMenus_.size()) ? topMenus_[index] : nullptr;
}

void MainWindow::SyncAction(int id) {
  if (QAction* a = MenuAction(id)) {
    const bool checked = IsMenuItemChecked(ed_, id);
    a->setEnabled(!IsMenuItemGrayed(ed_, id));
    a->setCheckable(checked);
    a->setChecked(checked);
  }
  if (QAbstractButton* b = Button(id)) b->setEnabled(IsToolbarButtonEnabled(ed_, id));
}

void MainWindow::TitleChanged() { setWindowTitle(PathToQString(ed_.doc.title)); }

void MainWindow::MenuChanged(int id) { SyncAction(id); }

void MainWindow::PageChanged() {
  LayoutCanvas();
  ScrollBarsChanged();
  InvalidateCanvas(nullptr, true);
}

void MainWindow::StatusChanged() {
  if (status_) status_->update();
}

void MainWindow::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (logo_ && !logo_->isVisible() && !logoTimer_) {
    // Centre the logo over the main window, show it without activating it,
    // and keep the main window disabled while it stays.
    QPoint c = geometry().center();
    logo_->move(c.x() - logo_->width() / 2, c.y() - logo_->height() / 2);
    logo_->setAttribute(Qt::WA_ShowWithoutActivating);
    logo_->show();
    setEnabled(false);
    logoTimer_ = new QTimer(this);
    logoTimer_->setSingleShot(true);
    QObject::connect(logoTimer_, &QTimer::timeout, this, [this] { FinishLogo(); });
    logoTimer_->start(options_.logoMilliseconds);
  }
}

void MainWindow::FinishLogo() {
  if (!logo_) return;
  if (logoTimer_) logoTimer_->stop();
  delete logo_;
  logo_ = nullptr;
  setEnabled(true);
  QApplication::restoreOverrideCursor();
  if (!canvas_) {
    canvas_ = new CanvasWindow(ed_, client_);
    canvas_->show();
    CreateToolbar();
    CreateStatusBar();
    LayoutCanvas();
    ScrollBarsChanged();
    canvas_->setFocus();
  }
  if (!startFile_.empty()) {
    const std::string before = ed_.doc.szFileName;
    ed_.doc.szFileName = startFile_;
    startFile_.clear();
    if (OpenDiagram(ed_, PasswordDialogGate(ed_))) {
      LayoutCanvas();
      ScrollBarsChanged();
      RedrawWholePage(ed_);
    } else {
      ed_.doc.szFileName = before;
    }
  }
}

void MainWindow::CreateToolbar() {
  for (const ToolbarButtonDef& def : ToolbarButtons()) {
    auto* b = new ToolButton(ed_, def, client_);
    const int id = def.id;
    QObject::connect(b, &QAbstractButton::clicked, this, [this, id] {
      Command(ed_, id);
      SyncAction(id);
    });
    b->show();
    buttons_[def.id] = b;
  }
  textBox_ = new TextBox(ed_, client_);
  textBox_->show();
  for (int id : {1517, 1510, 1515}) EnableToolbarButton(ed_, id, false);
  for (const ToolbarButtonDef& def : ToolbarButtons()) SyncAction(def.id);
}

void MainWindow::CreateStatusBar() {
  status_ = new StatusBarWindow(ed_, client_);
  status_->show();
  ed_.shell.statusBarCreated = true;
  ShowOptionsSummary(ed_);
  status_->update();
}

void MainWindow::LayoutCanvas() {
  if (!canvas_) return;
  const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  layout_ = ComputeLayout(LayoutInputFor(ed_, client_->width(), client_->height(), sb, sb));
  ed_.view.cxClient = static_cast<i16>(std::max(0, layout_.cxClient));
  ed_.view.cyClient = static_cast<i16>(std::max(0, layout_.cyClient));
  canvas_->Place(layout_);
  if (hRuler_) {
    hRuler_->setGeometry(layout_.hRuler.x, layout_.hRuler.y, std::max(0, layout_.hRuler.w), layout_.hRuler.h);
    hRuler_->update();
  }
  if (vRuler_) {
    vRuler_->setGeometry(layout_.vRuler.x, layout_.vRuler.y, layout_.vRuler.w, std::max(0, layout_.vRuler.h));
    vRuler_->update();
  }
  if (status_) {
    status_->setGeometry(layout_.statusBar.x, layout_.statusBar.y, layout_.statusBar.w, layout_.statusBar.h);
    status_->raise();
  }
  SetScrollRanges(ed_);
  canvas_->SyncScrollBars();
}

void MainWindow::ClientResized() {
  if (logo_ || !canvas_) return;
  LayoutCanvas();
  canvas_->Invalidate(nullptr, true);
  client_->update();
}

bool MainWindow::eventFilter(QObject* obj, QEvent* e) {
  if (obj == client_ && e->type() == QEvent::Resize) ClientResized();
  return QMainWindow::eventFilter(obj, e);
}

void MainWindow::ShowRulers(bool on) {
  if (on) {
    if (!hRuler_) {
      hRuler_ = new RulerWindow(ed_, true, client_);
      hRuler_->show();
    }
    if (!vRuler_) {
      vRuler_ = new RulerWindow(ed_, false, client_);
      vRuler_->show();
    }
  } else {
    delete hRuler_;
    delete vRuler_;
    hRuler_ = nullptr;
    vRuler_ = nullptr;
  }
}

void MainWindow::InvalidateRulers() {
  if (hRuler_) hRuler_->update();
  if (vRuler_) vRuler_->update();
}

QImage* MainWindow::CanvasSurface() { return canvas_ ? canvas_->Surface() : nullptr; }

void MainWindow::InvalidateCanvas(const Rect16* rect, bool erase) {
  if (canvas_) canvas_->Invalidate(rect, erase);
}

void MainWindow::UpdateCanvas() {
  if (canvas_) canvas_->Flush();
}

void MainWindow::ScrollBarsChanged() {
  if (canvas_) canvas_->SyncScrollBars();
  InvalidateRulers();
}

void MainWindow::FocusCanvas() {
  if (TextBoxHasFocus()) return;
  if (canvas_)
    canvas_->setFocus();
  else
    setFocus();
}

void MainWindow::EditSelectedText(const char* text) {
  if (!textBox_) return;
  textBox_->setEnabled(true);
  textBox_->setText(AnsiToQString(text));
  textBox_->setFocus();
}

void MainWindow::DisableTextBox() {
  if (textBox_) textBox_->setEnabled(false);
}

bool MainWindow::TextBoxHasFocus() const { return textBox_ && textBox_->hasFocus(); }

void MainWindow::WaitCursor(bool on) {
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++waitDepth_;
  } else if (waitDepth_ > 0) {
    QApplication::restoreOverrideCursor();
    --waitDepth_;
  }
}

void MainWindow::Destroy() {
  destroying_ = true;
  close();
  if (options_.quitOnDestroy) QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* e) {
  if (destroying_) {
    e->accept();
    return;
  }
  // Closing the window is the Exit command.
  e->ignore();
  Command(ed_, 1080);
}

}  // namespace orv
