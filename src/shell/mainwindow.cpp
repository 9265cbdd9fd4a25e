#include "shell/mainwindow.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#include "canvas/canvasproc.h"
#include "canvas/nudge.h"
#include "canvas/opendiagram.h"
#include "canvas/textbox.h"
#include "dialogs/passworddlg.h"
#include "editor/commandids.h"
#include "editor/diagramio.h"
#include "editor/editor.h"
#include "editor/chrome.h"
#include "editor/pagebitmap.h"
#include "editor/resbitmaps.h"
#include "editor/status.h"
#include "editor/strings.h"
#include "platform/ansi.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/winmsg.h"
#include "render/redraw.h"
#include "shell/accessible.h"
#include "shell/canvaswindow.h"
#include "shell/commands.h"
#include "shell/filecmds.h"
#include "shell/menus.h"
#include "shell/panes.h"
#include "shell/recoverykeeper.h"
#include "shell/ruler.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/toolbar.h"
#include "shell/toolboxwindow.h"
#include "shell/shellstate.h"

namespace orv {

namespace {
// The clipboard format of a copied block: its records, laid out as a
// template file.
const QString kBlockMimeType = QStringLiteral("application/x-orvanta-block");
}  // namespace

// --- Main window ----------------------------------------------------------

MainWindow::MainWindow(Editor& ed, const MainWindowOptions& options) : ed_(ed), options_(options) {
  setObjectName("Orvanta");
  InstallAccessibility();
  ed_.SetHost(this);
  Shell(ed_).window = this;
  ed_.dialogs->SetParent(this);
  KeepAltLettersFromFields();
  ed_.dialogs->onRefusedCharacter = [this](char32_t c) { ShowRefusedCharacter(ed_, c); };
  // The canvas's mouse goes to the canvas procedure.
  Shell(ed_).clientProc = [this](const WindowMessage& msg) {
    CanvasProc(ed_, msg);
    ApplyChrome();
    // A dialog of the gesture may have changed the picked object's text.
    if (textBox_) textBox_->Refresh();
    ShowTitle();
    if (msg.message != WM_MOUSEMOVE) DiagramChangedForAccessibility(canvas_);
  };
  client_ = new QWidget(this);
  client_->setAutoFillBackground(true);
  QPalette pal = client_->palette();
  pal.setColor(QPalette::Window, Qt::white);
  client_->setPalette(pal);
  client_->installEventFilter(this);
  setCentralWidget(client_);
  setWindowTitle(AnsiToQString(ed_.res.szAppTitle));
  setAcceptDrops(true);

  BuildMenu();
  BuildAccelerators();
  // The title's mark of unsaved changes follows the diagram whatever
  // changed it, once the events of the moment are handled.
  if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance())
    QObject::connect(events, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      ApplyChrome();
      ShowTitle();
    });
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    QObject::connect(clipboard, &QClipboard::dataChanged, this, [this] { ClipboardChanged(); });

  // Default size: room for a good part of a Letter page.
  QRect avail = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                  : QRect(0, 0, 1024, 768);
  resize(std::min(avail.width() * 9 / 10, 860), std::min(avail.height() * 9 / 10, 1040));
  // Where the user left it last time, and the OPEN dialog's folder.
  settings_ = std::make_unique<RememberedSettings>(options_.settingsFile);
  // (Its client area, which comes back to the pixel whether or not a
  // window manager frames it.)
  if (const QRect kept = settings_->WindowRect(); kept.isValid() && QGuiApplication::screenAt(kept.center())) {
    setGeometry(kept);
    if (settings_->WindowMaximized()) setWindowState(windowState() | Qt::WindowMaximized);
  }
  if (const std::string folder = settings_->OpenFolder(); !folder.empty()) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) ed_.files.currentDir = folder;
  }
  Shell(ed_).recentFiles = settings_->RecentFiles();
  Shell(ed_).forgetRecentFile = [this](const std::string& path) {
    settings_->RemoveRecentFile(path);
    Shell(ed_).recentFiles = settings_->RecentFiles();
  };

  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string programDir = options_.programDir;
  started_ = StartEditor(ed_, programDir, options_.userDir);
  ApplyChrome();
  setWindowIcon(ProgramIcon(ed_));
  if (started_ && !options_.recoveryDir.empty())
    recovery_ = std::make_unique<RecoveryKeeper>(ed_, options_.recoveryDir, options_.recoveryDelayMs, this,
                                                 options_.legacyRecoveryDir);

  // The logo, shown at the first paint; its picture lies in the program
  // directory, known from here on.
  QImage logo = LoadResourceBitmap(ed_, "logo");
  auto* label = new QLabel(this, Qt::Tool | Qt::FramelessWindowHint);
  label->setWindowTitle(QStringLiteral("Logo"));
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
  qApp->removeEventFilter(this);
  StopRehearsal();
  if (logo_) {
    QApplication::restoreOverrideCursor();
    delete logo_;
    logo_ = nullptr;
  }
  while (waitDepth_ > 0) WaitCursor(false);
  if (ed_.dialogs->Parent() == this) ed_.dialogs->SetParent(nullptr);
  ed_.dialogs->onRefusedCharacter = nullptr;
  Shell(ed_).forgetRecentFile = nullptr;
  Shell(ed_).clientProc = nullptr;
  if (Shell(ed_).window == this) Shell(ed_).window = nullptr;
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
        QObject::connect(sub->menuAction(), &QAction::hovered, this, [this] { ShowCommandHelp(ed_, 0); });
        if (item.text == kOpenRecentMenu)
          QObject::connect(sub, &QMenu::aboutToShow, this, [this, sub] { FillRecentMenu(sub); });
        fill(sub, item.items);
      } else {
        QAction* a = menu->addAction(AnsiToQString(MenuItemText(item)));
        a->setData(item.id);
        a->setProperty("orvMenuItem", true);  // named without its keys (shell/accessible)
        const int id = item.id;
        QObject::connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
        QObject::connect(a, &QAction::hovered, this, [this, id] { ShowCommandHelp(ed_, id); });
        actions_[id] = a;
      }
    }
  };
  for (const MenuItemDef& popup : MainMenu()) {
    QMenu* menu = bar->addMenu(AnsiToQString(popup.text));
    topMenus_.push_back(menu);
    QObject::connect(menu, &QMenu::aboutToShow, this, [this] {
      if (Shell(ed_).menuOpen) return;
      Shell(ed_).menuOpen = true;
      MenuOpened(ed_);
    });
    QObject::connect(menu, &QMenu::aboutToHide, this, [this] {
      Shell(ed_).menuOpen = false;
      if (Shell(ed_).statusBarCreated) MenuClosed(ed_);
    });
    fill(menu, popup.items);
  }
}

void MainWindow::BuildAccelerators() {
  for (const AcceleratorDef& acc : Accelerators()) {
    auto* sc = new QShortcut(QKeySequence(acc.key), this);
    sc->setContext(Qt::WindowShortcut);
    const int id = acc.id;
    QObject::connect(sc, &QShortcut::activated, this, [this, id] { RunCommand(id); });
  }
}

static_assert(kCmdOpenRecentLast - kCmdOpenRecent + 1 == RememberedSettings::kRecentFiles);

void MainWindow::FillRecentMenu(QMenu* menu) {
  menu->clear();
  const std::vector<std::string>& files = Shell(ed_).recentFiles;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // "&1 /home/user/plan.ov1": the number is the item's key.
    QString name = PathToQString(files[i]);
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
    const int id = kCmdOpenRecent + static_cast<int>(i);
    a->setData(id);
    QObject::connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
  }
  if (files.empty()) menu->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

void MainWindow::NoteRecentFile() {
  if (!settings_ || ed_.doc.bNamed != 1) return;
  const std::string path = std::filesystem::path(FullPathOf(ed_, ed_.doc.szFileName)).lexically_normal().string();
  if (path == recentNoted_) return;
  recentNoted_ = path;
  settings_->AddRecentFile(path);
  Shell(ed_).recentFiles = settings_->RecentFiles();
}

void MainWindow::RememberPlaces() {
  settings_->SetWindowPlace(isMaximized() ? normalGeometry() : geometry(), isMaximized());
  if (toolbox_) settings_->SetToolboxPlace(toolbox_->pos());
  settings_->SetOpenFolder(ed_.files.currentDir);
  settings_->SetRulers(ed_.view.bRuler != 0);
  settings_->Sync();
}

// Null for an unknown id and for any id before CreateToolbar has run.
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

void MainWindow::RunCommand(int id) {
  // The command works on what the user typed into the box so far.
  if (textBox_) textBox_->CommitTyped();
  EndNudge(ed_);
  Command(ed_, id);
  SyncAction(id);
  if (textBox_) textBox_->Refresh();
  ShowTitle();
  DiagramChangedForAccessibility(canvas_);
}

void MainWindow::SyncAction(int id) {
  if (QAction* a = MenuAction(id)) {
    const bool checked = chrome_.Checked(id);
    a->setEnabled(!chrome_.Grayed(id));
    a->setCheckable(checked);
    a->setChecked(checked);
  }
  if (QAbstractButton* b = Button(id)) b->setEnabled(chrome_.ButtonEnabled(id));
}

void MainWindow::ApplyChrome() {
  ChromeState now = ComputeChrome(ed_, ed_.sel, ed_.view, ed_.library.bToolboxShown);
  std::swap(now, chrome_);
  const ChromeState& shown = now;  // what the window showed until now
  const bool all = !chromeApplied_;
  chromeApplied_ = true;
  for (const auto& [id, state] : chrome_.menu) {
    const auto was = shown.menu.find(id);
    if (all || was == shown.menu.end() || was->second != state) SyncAction(id);
  }
  for (const auto& [id, enabled] : chrome_.buttonEnabled)
    if (all || shown.ButtonEnabled(id) != enabled) SyncAction(id);
  // The status bar shows a subject set anew, whatever the shell wrote over
  // it since; the object's and the shape's texts keep the text they replace.
  const StatusSubject& status = chrome_.status;
  if (status.serial != shown.status.serial || status.kind != shown.status.kind) {
    if (status.kind == StatusKind::Object || status.kind == StatusKind::Shape)
      Shell(ed_).status.szStatusSaved = Shell(ed_).status.szStatusText;
    SetStatusText(ed_, chrome_.statusText);
  }
  // The text box is filled (and takes the focus) each time it is given the
  // selection, and emptied when the selection goes.
  const TextBoxView& box = chrome_.textBox;
  if (textBox_) {
    if (box.enabled && (box.serial != shown.textBox.serial || !shown.textBox.enabled))
      textBox_->Fill(AnsiToQString(box.text), box.target);
    else if (!box.enabled && shown.textBox.enabled)
      textBox_->Drop();
  }
}

void MainWindow::TitleChanged() {
  ShowTitle();
  // The title follows the file name: so does what other editors are told.
  if (recovery_) recovery_->PublishOpenFile();
}

namespace {

// Changes the diagram's file does not hold: none after a save or an open,
// nor in a new diagram nothing was done to yet (which Exit still asks
// about, as the diagram counts as changed).
bool UnsavedChanges(const Editor& ed) {
  if (!ed.doc.Unsaved()) return false;
  const bool untouchedNew = ed.doc.bNamed == 0 && ed.doc.history.Steps() == 0 &&
                            ed.doc.store.Count(ChainKind::Objects) == 0 && ed.doc.store.Count(ChainKind::Connections) == 0 &&
                            ed.doc.store.Count(ChainKind::Shapes) == 0;
  return !untouchedNew;
}

}  // namespace

// The title with "*" after the program's name while the diagram has
// changes it was not saved with.
void MainWindow::ShowTitle() {
  NoteRecentFile();
  std::string title = ed_.doc.title;
  const std::string& app = ed_.res.szAppTitle;
  if (UnsavedChanges(ed_) && title.compare(0, app.size(), app) == 0) title.insert(app.size(), "*");
  if (title == shownTitle_ && !windowTitle().isEmpty()) return;
  shownTitle_ = title;
  setWindowTitle(PathToQString(title));
}

void MainWindow::SurfaceDrawn() {
  if (canvas_) canvas_->ShowSurface();
}

void MainWindow::SetCanvasCursor(Cursor cursor) {
  if (!canvas_) return;
  switch (cursor) {
    case Cursor::Hand:
      if (!handCursor_) handCursor_ = HandCursor(ed_);
      canvas_->setCursor(*handCursor_);
      break;
    // Qt's forward diagonal runs from top left to bottom right, its backward one from top right to
    // bottom left.
    case Cursor::SizeNWSE: canvas_->setCursor(Qt::SizeFDiagCursor); break;
    case Cursor::SizeNESW: canvas_->setCursor(Qt::SizeBDiagCursor); break;
    case Cursor::SizeNS: canvas_->setCursor(Qt::SizeVerCursor); break;
    case Cursor::SizeWE: canvas_->setCursor(Qt::SizeHorCursor); break;
    case Cursor::Arrow: canvas_->setCursor(Qt::ArrowCursor); break;
  }
}

void MainWindow::PageChanged() {
  LayoutCanvas();  // the scroll bars and rulers follow
  InvalidateCanvas(nullptr, true);
}

void MainWindow::StatusChanged() {
  if (status_) status_->update();
}

// Over the middle of the main window with its frame, where it is now: the
// window manager may still place the window after it was shown.
void MainWindow::CentreLogo() {
  if (!logo_) return;
  const QPoint c = frameGeometry().center();
  logo_->move(c.x() - logo_->width() / 2, c.y() - logo_->height() / 2);
}

void MainWindow::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  if (logo_ && logo_->isVisible()) CentreLogo();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  if (logo_ && logo_->isVisible()) CentreLogo();
}

void MainWindow::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (logo_ && !logo_->isVisible() && !logoTimer_) {
    // Centre the logo over the main window (and again wherever the window
    // manager places it), show it without activating it, and keep the main
    // window disabled while it stays.
    CentreLogo();
    logo_->setAttribute(Qt::WA_ShowWithoutActivating);
    logo_->show();
    setEnabled(false);
    logoTimer_ = new QTimer(this);
    logoTimer_->setSingleShot(true);
    QObject::connect(logoTimer_, &QTimer::timeout, this, [this] { FinishLogo(); });
    logoTimer_->start(options_.logoMilliseconds);
    // A click or a key, on the logo or the window behind it, ends it now.
    qApp->installEventFilter(this);
    StartRehearsal();
  }
}

void MainWindow::StartRehearsal() {
  if (startFile_.empty() || rehearsalTimer_) return;
  rehearsalTimer_ = new QTimer(this);
  // The diagram is read at the first turn of the event loop, after the logo
  // has shown; then it is drawn in slices short enough that the logo and
  // the window stay responsive.
  QObject::connect(rehearsalTimer_, &QTimer::timeout, this, [this] {
    if (!rehearsal_) {
      std::unique_ptr<Editor> scratch = OpenScratchEditor(ed_, startFile_);
      if (scratch) {
        std::shared_ptr<Editor> kept(std::move(scratch));
        rehearsal_ = std::make_unique<DrawingRehearsal>(*kept, kept);
      }
      if (!rehearsal_) StopRehearsal();
      return;
    }
    if (!rehearsal_->Step(std::chrono::steady_clock::now() + std::chrono::milliseconds(10))) StopRehearsal();
  });
  rehearsalTimer_->start(0);
}

void MainWindow::StopRehearsal() {
  if (rehearsalTimer_) {
    rehearsalTimer_->stop();
    // Not a plain delete: this can run inside the timer's own timeout handler, where the sender
    // must still exist.
    rehearsalTimer_->deleteLater();
    rehearsalTimer_ = nullptr;
  }
  rehearsal_.reset();
}

void MainWindow::FinishLogo() {
  if (!logo_) return;
  qApp->removeEventFilter(this);
  if (logoTimer_) logoTimer_->stop();
  // What the rehearsal did not reach, the real drawing does.
  StopRehearsal();
  delete logo_;
  logo_ = nullptr;
  setEnabled(true);
  QApplication::restoreOverrideCursor();
  if (!canvas_) {
    canvas_ = new CanvasWindow(ed_, client_);
    canvas_->setAccessibleName(QStringLiteral("Diagram"));
    canvas_->show();
    CreateToolbar();
    CreateStatusBar();
    LayoutCanvas();
    canvas_->setFocus();
    // The rulers as they were at the last Exit.
    if (settings_->Rulers() && !ed_.view.bRuler) ToggleRuler(ed_);
  }
  if (!startFile_.empty()) {
    const std::string path = std::exchange(startFile_, std::string());
    OpenDiagramNamed(ed_, path, options_.startPasswordGate ? options_.startPasswordGate : PasswordDialogGate(ed_));
  }
  // Work an editor lost when it ended without saving is offered now (or
  // the copy this editor was started for is restored).
  if (recovery_ && !options_.restoreCopy.empty()) recovery_->RestoreCopy(options_.restoreCopy);
  else if (recovery_) recovery_->OfferOrphans();
}

void MainWindow::CreateToolbar() {
  for (const ToolbarButtonDef& def : ToolbarButtons()) {
    auto* b = new ToolButton(ed_, def, client_);
    const int id = def.id;
    // Named for the user's pointer and for screen readers.
    b->setToolTip(QString::fromStdString(CommandToolTip(id)));
    b->setAccessibleName(QString::fromStdString(CommandName(id)));
    QObject::connect(b, &QAbstractButton::clicked, this, [this, id] { RunCommand(id); });
    b->show();
    buttons_[def.id] = b;
  }
  textBox_ = new TextBox(ed_, client_);
  textBox_->setAccessibleName(QStringLiteral("Object text"));
  textBox_->setToolTip(QStringLiteral("Text of the selected object"));
  textBox_->show();
  for (const ToolbarButtonDef& def : ToolbarButtons()) SyncAction(def.id);
}

void MainWindow::CreateStatusBar() {
  status_ = new StatusBarWindow(ed_, client_);
  status_->show();
  Shell(ed_).statusBarCreated = true;
  ShowStatusSummary(ed_);
  status_->update();
}

void MainWindow::LayoutCanvas() {
  if (!canvas_) return;
  const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  layout_ = ComputeLayout(LayoutInputFor(ed_, client_->width(), client_->height(), sb, sb));
  // A very small window makes the computed size negative, so it is held at 0 before it is stored
  // in 16 bits.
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
    // Rulers made later stack above older siblings, so the status bar is brought to the top again.
    status_->raise();
  }
  SetScrollRanges(ed_);
  canvas_->SyncScrollBars();
}

void MainWindow::ClientResized() {
  // While the logo shows, resizing needs no layout, as FinishLogo does one with the final size.
  if (logo_ || !canvas_) return;
  LayoutCanvas();
  canvas_->Invalidate(nullptr, true);
  client_->update();
}

bool MainWindow::eventFilter(QObject* obj, QEvent* e) {
  if (logo_ && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) && obj->isWidgetType()) {
    QWidget* window = static_cast<QWidget*>(obj)->window();
    if (window == logo_ || window == this) {
      // Not within the logo's own event: it is deleted as it goes.
      QTimer::singleShot(0, this, [this] { FinishLogo(); });
      return true;
    }
  }
  if (obj == client_ && e->type() == QEvent::Resize) ClientResized();
  return QMainWindow::eventFilter(obj, e);
}

void MainWindow::ShowRulers(bool on) {
  // New rulers have no place yet; they get it from the next LayoutCanvas.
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

void MainWindow::ShowToolbox(bool on) {
  if (on) {
    if (!toolbox_) {
      toolbox_ = new ToolboxWindow(ed_, this);
      const std::optional<QPoint> kept = settings_->ToolboxPlace();
      const bool onScreen = kept && QGuiApplication::screenAt(*kept) != nullptr;
      toolbox_->move(onScreen ? *kept : geometry().topLeft() + QPoint(16, 80));
    }
    toolbox_->show();
  } else if (toolbox_) {
    settings_->SetToolboxPlace(toolbox_->pos());
    toolbox_->hide();
    toolbox_->deleteLater();
    toolbox_ = nullptr;
  }
}

QImage* MainWindow::CanvasSurface() { return canvas_ ? canvas_->Surface() : nullptr; }

double MainWindow::CanvasPixelRatio() const { return canvas_ ? canvas_->SurfaceRatio() : 1.0; }

void MainWindow::InvalidateCanvas(const Rect16* rect, bool erase) {
  if (canvas_) canvas_->Invalidate(rect, erase);
}

void MainWindow::UpdateCanvas() {
  if (canvas_) canvas_->Flush();
}

void MainWindow::RestoreCanvas(const Rect16& rect) {
  if (canvas_) canvas_->Restore(rect);
}

void MainWindow::CanvasScrolled() {
  if (canvas_) canvas_->Scrolled();
}

void MainWindow::PageAreasDrawn(const std::vector<Rect16>& areas) {
  if (canvas_) canvas_->PageAreasDrawn(areas);
}

bool MainWindow::CanvasRoom(int* width, int* height) const {
  if (!canvas_) return false;
  *width = layout_.roomW;
  *height = layout_.roomH;
  return true;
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

// Also while a dialog or another window is active: the box gets the focus
// back when the main window does.
bool MainWindow::TextBoxHasFocus() const {
  return textBox_ && (textBox_->hasFocus() || focusWidget() == textBox_);
}

void MainWindow::WaitCursor(bool on) {
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++waitDepth_;
  } else if (waitDepth_ > 0) {
    QApplication::restoreOverrideCursor();
    --waitDepth_;
  }
}

void MainWindow::ReturnFocusToCanvas() {
  // Takes the focus even from the text box, where FocusCanvas would leave it.
  if (canvas_) canvas_->setFocus();
}

bool MainWindow::PutImageOnClipboard(const QImage& image, const std::string& blockRecords) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  // Holds the picture and, if there are any, the block's records side by side; the clipboard
  // becomes its owner in setMimeData.
  auto* data = new QMimeData;
  data->setImageData(image);
  if (!blockRecords.empty())
    data->setData(kBlockMimeType, QByteArray(blockRecords.data(), static_cast<qsizetype>(blockRecords.size())));
  clipboard->setMimeData(data);
  return true;
}

bool MainWindow::ClipboardBlock(std::string* records) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  // True while the last foreign change belongs to the current edit block. A foreign copy at
  // generation 4 wins as long as the generation is 4; once it is 5, the editor's own block wins
  // again.
  const bool newer = clipboardForeign_ && foreignSinceBlock_ == ed_.editBlock.generation;
  // False here means that the caller's own block is the one to use, not that something failed.
  if (!ed_.editBlock.empty() && !newer) return false;
  const QMimeData* data = clipboard->mimeData();
  if (!data || !data->hasFormat(kBlockMimeType)) return false;
  const QByteArray bytes = data->data(kBlockMimeType);
  records->assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return !records->empty();
}

void MainWindow::ClipboardChanged() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The signal also comes for this program's own copies, which must not count as foreign.
  if (!clipboard || clipboard->ownsClipboard()) return;
  clipboardForeign_ = true;
  foreignSinceBlock_ = ed_.editBlock.generation;
}

void MainWindow::EnableCanvas(bool on) {
  if (canvas_) canvas_->setEnabled(on);
}

void MainWindow::Destroy() {
  RememberPlaces();
  destroying_ = true;
  close();
  if (options_.quitOnDestroy) QCoreApplication::exit(0);
}

std::string MainWindow::DroppedDiagram(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    if (path.endsWith(QLatin1String(".ov1"), Qt::CaseInsensitive)) return QStringToPath(path);
  }
  return {};
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
  draggedDiagram_ = logo_ ? std::string() : DroppedDiagram(e->mimeData());
  if (!draggedDiagram_.empty()) e->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* e) {
  if (!draggedDiagram_.empty()) e->acceptProposedAction();
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent* e) {
  draggedDiagram_.clear();
  QMainWindow::dragLeaveEvent(e);
}

void MainWindow::dropEvent(QDropEvent* e) {
  // The files as the drop hands them, else as the drag showed them: some
  // programs hand their data only while the drag moves.
  std::string path = DroppedDiagram(e->mimeData());
  if (path.empty()) path = std::exchange(draggedDiagram_, std::string());
  draggedDiagram_.clear();
  if (logo_ || path.empty()) return;
  e->acceptProposedAction();
  // Opened once the drop has ended, so that the program it came from does
  // not wait through the questions and dialogs the open may ask.
  QTimer::singleShot(0, this, [this, path] {
    if (destroying_) return;
    if (textBox_) textBox_->CommitTyped();
    EndNudge(ed_);
    CommandOpenFile(ed_, path);
    ApplyChrome();
    if (textBox_) textBox_->Refresh();
    ShowTitle();
    FocusCanvas();
  });
}

void MainWindow::closeEvent(QCloseEvent* e) {
  if (destroying_) {
    e->accept();
    return;
  }
  // Closing the window is the Exit command, on the text typed so far.
  e->ignore();
  RunCommand(kCmdExit);
}

}  // namespace orv
