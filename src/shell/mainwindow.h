// The main window: menu bar, toolbar row, canvas, rulers and status bar,
// with the logo shown at start. It owns the real Qt windows; everything it
// does goes through the editor's command code, and the command code tells
// it about changes through the WindowHost interface.
#pragma once

#include <QCursor>
#include <QImage>
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "diagram/definitions.h"
#include "editor/chrome.h"
#include "editor/windowhost.h"
#include "shell/layout.h"

class QAbstractButton;
class QAction;
class QLineEdit;
class QMenu;
class QMimeData;
class QScrollBar;
class QTimer;

namespace orv {

struct Editor;
class CanvasWindow;
class RulerWindow;
class StatusBarWindow;
class ToolButton;
class ToolboxWindow;
class TextBox;
class RecoveryKeeper;
class DrawingRehearsal;
class RememberedSettings;

struct MainWindowOptions {
  std::string programDir;       // ends in a separator
  std::string userDir;          // the user folder beside it (StartEditor), or empty
  int logoMilliseconds = 3000;  // how long the logo stays
  bool quitOnDestroy = true;    // Exit ends the application's event loop
  // Where recovery copies of unsaved work go; empty keeps none (and offers
  // none at start).
  std::string recoveryDir;
  // A folder where older editors kept their copies: offered too.
  std::string legacyRecoveryDir;
  // A recovery copy to restore at start in place of the list of copies
  // (an editor started by another one for that copy).
  std::string restoreCopy;
  // The gate of the start file's password (the PASSWORD dialog when empty).
  std::function<bool(const PageDefinition&)> startPasswordGate;
  // How long a change may wait for its recovery copy (the keeper's default).
  int recoveryDelayMs = 2500;
  // What is remembered between runs (recent diagrams, window places, the
  // OPEN dialog's folder, the rulers); empty remembers nothing.
  std::string settingsFile;
};

class MainWindow : public QMainWindow, public WindowHost {
 public:
  MainWindow(Editor& ed, const MainWindowOptions& options);
  ~MainWindow() override;

  // False when start-up failed (the page bitmap could not be made).
  bool started() const { return started_; }

  // Ends the logo now instead of when its timer fires: the canvas, toolbar
  // and status bar are created.
  void FinishLogo();
  bool LogoShown() const { return logo_ != nullptr; }
  // The diagram to open after the logo is being drawn ahead.
  bool Rehearsing() const { return rehearsalTimer_ != nullptr; }
  QWidget* Logo() const { return logo_; }
  // A file to open once the logo has gone.
  void OpenAfterStart(const std::string& path) { startFile_ = path; }

  // The parts, for tests and for the code that draws into them.
  QWidget* ClientArea() const { return client_; }
  CanvasWindow* Canvas() const { return canvas_; }
  RulerWindow* HorizontalRuler() const { return hRuler_; }
  RulerWindow* VerticalRuler() const { return vRuler_; }
  StatusBarWindow* StatusBar() const { return status_; }
  ToolboxWindow* Toolbox() const { return toolbox_; }
  QAbstractButton* Button(int id) const;
  QLineEdit* TextBoxWidget() const;
  QAction* MenuAction(int id) const;
  QMenu* TopMenu(int index) const;
  const LayoutResult& Layout() const { return layout_; }

  // WindowHost.
  void TitleChanged() override;
  void PageChanged() override;
  void LayoutCanvas() override;
  void InvalidateRulers() override;
  void ShowToolbox(bool on) override;
  QImage* CanvasSurface() override;
  double CanvasPixelRatio() const override;
  void InvalidateCanvas(const Rect16* rect, bool erase) override;
  void UpdateCanvas() override;
  void RestoreCanvas(const Rect16& rect) override;
  void CanvasScrolled() override;
  void PageAreasDrawn(const std::vector<Rect16>& areas) override;
  bool CanvasRoom(int* width, int* height) const override;
  void ScrollBarsChanged() override;
  void WaitCursor(bool on) override;
  void EnableCanvas(bool on) override;
  void SurfaceDrawn() override;
  void SetCanvasCursor(Cursor cursor) override;
  void ReturnFocusToCanvas() override;
  bool PutImageOnClipboard(const QImage& image, const std::string& blockRecords) override;
  bool ClipboardBlock(std::string* records) override;

  // The shell's own requests (its commands reach the window through
  // Shell(ed).window).
  // Creates or destroys the rulers to match bRuler.
  void ShowRulers(bool on);
  // Shows the chrome as the editor's state computes it (editor/chrome.h):
  // what differs from what the window showed, the menu items' marks, the
  // toolbar buttons, a status subject set anew, the text box. After each
  // message and command, and whenever the events of the moment are done.
  void ApplyChrome();
  // The chrome the window shows.
  const ChromeState& Chrome() const { return chrome_; }
  // The status text changed: repaint the status bar.
  void StatusChanged();
  // Gives the keyboard focus to the canvas, unless the toolbar text box
  // holds it.
  void FocusCanvas();
  bool TextBoxHasFocus() const;
  // Destroys the main window (the end of Exit).
  void Destroy();

 protected:
  void closeEvent(QCloseEvent* e) override;
  // A diagram file (".ov1") dropped on the window opens as File > Open
  // opens it.
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* obj, QEvent* e) override;

 private:
  void CentreLogo();
  void ClipboardChanged();
  void BuildMenu();
  void BuildAccelerators();
  void CreateToolbar();
  void CreateStatusBar();
  void ClientResized();
  // The first diagram file among the files a drag carries, or empty.
  static std::string DroppedDiagram(const QMimeData* data);
  // A menu item, accelerator or toolbar button: the command, with what was
  // typed into the text box written first.
  void RunCommand(int id);
  void SyncAction(int id);
  void ShowTitle();
  // File > Open Recent's items, made as the menu opens.
  void FillRecentMenu(QMenu* menu);
  // The diagram named now goes first in the recent diagrams.
  void NoteRecentFile();
  // What the window remembers for the next run, written at Exit.
  void RememberPlaces();

  Editor& ed_;
  MainWindowOptions options_;
  bool started_ = false;
  bool destroying_ = false;
  int waitDepth_ = 0;
  QWidget* client_ = nullptr;
  QWidget* logo_ = nullptr;
  QTimer* logoTimer_ = nullptr;
  CanvasWindow* canvas_ = nullptr;
  RulerWindow* hRuler_ = nullptr;
  RulerWindow* vRuler_ = nullptr;
  StatusBarWindow* status_ = nullptr;
  ToolboxWindow* toolbox_ = nullptr;
  TextBox* textBox_ = nullptr;
  std::map<int, ToolButton*> buttons_;
  std::map<int, QAction*> actions_;
  ChromeState chrome_;
  bool chromeApplied_ = false;
  std::vector<QMenu*> topMenus_;
  LayoutResult layout_;
  std::string startFile_;
  std::string shownTitle_;  // the title shown, with its mark
  std::unique_ptr<RememberedSettings> settings_;
  std::string recentNoted_;  // the diagram last put first in the recent ones
  std::string draggedDiagram_;  // the diagram a drag over the window carries
  // While the logo shows, the diagram to open after it is drawn where no
  // one sees it, a slice at each turn of the event loop, so that its fonts
  // and pictures are ready when it is opened.
  void StartRehearsal();
  void StopRehearsal();
  std::unique_ptr<DrawingRehearsal> rehearsal_;
  QTimer* rehearsalTimer_ = nullptr;
  std::unique_ptr<RecoveryKeeper> recovery_;
  // The program's hand, made from its pictures at the first drag.
  std::optional<QCursor> handCursor_;
  // Another program took the clipboard while the edit block was of this
  // generation.
  bool clipboardForeign_ = false;
  std::uint64_t foreignSinceBlock_ = 0;
};

}  // namespace orv
