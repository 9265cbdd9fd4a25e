// The main window: menu bar, toolbar row, canvas, rulers and status bar,
// with the logo shown at start. It owns the real Qt windows; everything it
// does goes through the editor's command code, and the command code tells
// it about changes through the WindowHost interface.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <map>
#include <memory>
#include <string>

#include "shell/layout.h"
#include "editor/windowhost.h"

class QAbstractButton;
class QAction;
class QLineEdit;
class QMenu;
class QScrollBar;
class QTimer;

namespace orv {

struct Editor;
class CanvasWindow;
class RulerWindow;
class StatusBarWindow;
class ToolButton;
class TextBox;

struct MainWindowOptions {
  std::string programDir;       // ends in a separator
  int logoMilliseconds = 3000;  // how long the logo stays
  bool quitOnDestroy = true;    // Exit ends the application's event loop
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
  // A file to open once the logo has gone.
  void OpenAfterStart(const std::string& path) { startFile_ = path; }

  // The parts, for tests and for the code that draws into them.
  QWidget* ClientArea() const { return client_; }
  CanvasWindow* Canvas() const { return canvas_; }
  RulerWindow* HorizontalRuler() const { return hRuler_; }
  RulerWindow* VerticalRuler() const { return vRuler_; }
  StatusBarWindow* StatusBar() const { return status_; }
  QAbstractButton* Button(int id) const;
  QLineEdit* TextBoxWidget() const;
  QAction* MenuAction(int id) const;
  QMenu* TopMenu(int index) const;
  const LayoutResult& Layout() const { return layout_; }

  // WindowHost.
  void TitleChanged() override;
  void PageChanged() override;
  void MenuChanged(int id) override;
  void StatusChanged() override;
  bool HasCanvas() const override { return canvas_ != nullptr; }
  void LayoutCanvas() override;
  void ShowRulers(bool on) override;
  void InvalidateRulers() override;
  QImage* CanvasSurface() override;
  void InvalidateCanvas(const Rect16* rect, bool erase) override;
  void UpdateCanvas() override;
  void ScrollBarsChanged() override;
  void FocusCanvas() override;
  void EditSelectedText(const char* text) override;
  void DisableTextBox() override;
  bool TextBoxHasFocus() const override;
  void WaitCursor(bool on) override;
  void Destroy() override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* obj, QEvent* e) override;

 private:
  void BuildMenu();
  void BuildAccelerators();
  void CreateToolbar();
  void CreateStatusBar();
  void ClientResized();
  void SyncAction(int id);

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
  TextBox* textBox_ = nullptr;
  std::map<int, ToolButton*> buttons_;
  std::map<int, QAction*> actions_;
  std::vector<QMenu*> topMenus_;
  LayoutResult layout_;
  std::string startFile_;
};

// The canvas window ("OrvanClient"): the part of the page bitmap at the
// scroll position, shown through its screen surface, with its scroll bars.
class CanvasWindow : public QWidget {
 public:
  CanvasWindow(Editor& ed, QWidget* parent);

  // The screen surface: a QImage of the client size. Window contexts draw
  // into it; invalidated areas are repainted into it from the page bitmap.
  QImage* Surface() { return &surface_; }
  // Marks an area (device pixels; nullptr = all) for repainting.
  void Invalidate(const Rect16* rect, bool erase);
  // Repaints the marked area into the surface now and shows it.
  void Flush();
  // Shows the surface as it is (after drawing into it directly).
  void ShowSurface() { update(); }

  // Places the window and its scroll bars as the layout says.
  void Place(const LayoutResult& layout);
  // Shows the scroll bars' ranges and positions from the editor's state.
  void SyncScrollBars();
  QScrollBar* HorizontalBar() const { return hBar_; }
  QScrollBar* VerticalBar() const { return vBar_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void OnBarAction(int bar, int action);
  void Send(int message, QMouseEvent* e);

  Editor& ed_;
  QImage surface_;
  Rect16 pending_{};
  bool hasPending_ = false;
  QScrollBar* hBar_;
  QScrollBar* vBar_;
  int clientW_ = 0, clientH_ = 0;
};

// A ruler ("HRuler" 9999 above the canvas, "VRuler" 9998 left of it).
class RulerWindow : public QWidget {
 public:
  RulerWindow(Editor& ed, bool horizontal, QWidget* parent);
  bool horizontal() const { return horizontal_; }
  // The ruler as last painted.
  QImage Rendered() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  Editor& ed_;
  bool horizontal_;
};

// The status bar ("OrvanStatusBar") at the bottom of the main window.
class StatusBarWindow : public QWidget {
 public:
  StatusBarWindow(Editor& ed, QWidget* parent);
  QImage Rendered() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  Editor& ed_;
};

}  // namespace orv
