// Helpers shared by the tests.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/chrome.h"
#include "editor/editor.h"
#include "editor/pagebitmap.h"
#include "platform/msgbox.h"

namespace orv {

// The window's chrome as the editor's state computes it (editor/chrome.h),
// and its marks: what the main window would show.
ChromeState ChromeOf(const Editor& ed);
bool IsMenuItemGrayed(const Editor& ed, int id);
bool IsMenuItemChecked(const Editor& ed, int id);
bool IsToolbarButtonEnabled(const Editor& ed, int id);

}  // namespace orv

namespace orv::test {

// An editor with the font table built, start values applied and a scripted
// message box presenter installed.
struct TestEditor {
  TestEditor();
  Editor ed;
  std::shared_ptr<ScriptedBoxPresenter> boxes;
};

// A window host that records what the editor asks of the window, for
// tests that watch repaints, titles and layout without a real window.
// Install it with ed.SetHost(&spy).
struct HostSpy : WindowHost {
  std::vector<std::string> calls;  // "title", "page", "invalidate", "update", "status", ...
  std::function<void(const Rect16*)> onInvalidate;
  std::function<void()> onUpdate;

  void TitleChanged() override { calls.push_back("title"); }
  void PageChanged() override { calls.push_back("page"); }
  void LayoutCanvas() override { calls.push_back("layout"); }
  void ScrollBarsChanged() override { calls.push_back("scrollbars"); }
  void InvalidateRulers() override { calls.push_back("rulers"); }
  void InvalidateCanvas(const Rect16* rect, bool) override {
    calls.push_back("invalidate");
    if (onInvalidate) onInvalidate(rect);
  }
  void UpdateCanvas() override {
    calls.push_back("update");
    if (onUpdate) onUpdate();
  }
  void ReturnFocusToCanvas() override { calls.push_back("focus"); }
  bool PutImageOnClipboard(const QImage& image, const std::string& blockRecords) override {
    calls.push_back("clipboard");
    clipboard = image;
    clipboardBlock = blockRecords;
    return true;
  }
  QImage clipboard;            // the last image put on the clipboard
  std::string clipboardBlock;  // and the block's records beside it
  void EnableCanvas(bool on) override {
    calls.push_back(on ? "canvas-on" : "canvas-off");
    canvasEnabled = on;
  }
  bool canvasEnabled = true;
  int Count(const std::string& call) const;
};

// Runs `change` as one step of the history, as the command table runs a
// command that changes the diagram and the canvas procedure a gesture:
// the step is what marks the document unsaved and what Undo takes back.
template <typename Change>
decltype(auto) AsStep(Editor& ed, Change&& change) {
  struct Closing {
    Editor& ed;
    ~Closing() { ed.doc.history.End(ed); }
  };
  ed.doc.history.Begin(ed, PageWriteStamp(ed));
  Closing closing{ed};
  return change();
}

// A fresh empty temporary directory, removed at exit of the test program.
std::string TempDir();

}  // namespace orv::test
