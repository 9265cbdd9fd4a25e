// What a press on the canvas asks of the window: the mouse capture, the
// surface, its repaint and the cursor, and nothing else. The menus, the
// toolbar, the status bar and the text box follow from the state the press
// left (editor/chrome.h), without a call into the window.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "canvasfixture.h"
#include "editor/chrome.h"
#include "editor/commandids.h"

namespace orv::test {
namespace {

// A canvas host that counts every request the editor makes of the window.
class CountingHost : public CanvasHost {
 public:
  using CanvasHost::CanvasHost;
  std::map<std::string, int> calls;
  int Total() const {
    int n = 0;
    for (const auto& [name, count] : calls) n += count;
    return n;
  }

  void TitleChanged() override { ++calls["title"]; }
  void PageChanged() override { ++calls["page"]; }
  void LayoutCanvas() override { ++calls["layout"]; }
  void InvalidateRulers() override { ++calls["rulers"]; }
  void ShowToolbox(bool) override { ++calls["toolbox"]; }
  QImage* CanvasSurface() override {
    ++calls["surface"];
    return CanvasHost::CanvasSurface();
  }
  double CanvasPixelRatio() const override {
    ++const_cast<CountingHost*>(this)->calls["ratio"];
    return CanvasHost::CanvasPixelRatio();
  }
  void InvalidateCanvas(const Rect16* rect, bool erase) override {
    ++calls["invalidate"];
    CanvasHost::InvalidateCanvas(rect, erase);
  }
  void PageAreasDrawn(const std::vector<Rect16>& areas) override {
    ++calls["areas"];
    CanvasHost::PageAreasDrawn(areas);
  }
  void UpdateCanvas() override {
    ++calls["update"];
    CanvasHost::UpdateCanvas();
  }
  void RestoreCanvas(const Rect16& rect) override {
    ++calls["restore"];
    CanvasHost::RestoreCanvas(rect);
  }
  bool CanvasRoom(int* width, int* height) const override {
    ++const_cast<CountingHost*>(this)->calls["room"];
    return CanvasHost::CanvasRoom(width, height);
  }
  void CanvasScrolled() override {
    ++calls["scrolled"];
    CanvasHost::CanvasScrolled();
  }
  void SurfaceDrawn() override { ++calls["drawn"]; }
  void ScrollBarsChanged() override { ++calls["scrollbars"]; }
  void SetCanvasCursor(Cursor cursor) override {
    ++calls["cursor"];
    CanvasHost::SetCanvasCursor(cursor);
  }
  void CaptureMouse(bool on) override {
    ++calls["capture"];
    CanvasHost::CaptureMouse(on);
  }
  void WaitCursor(bool) override { ++calls["wait"]; }
  void EnableCanvas(bool) override { ++calls["enable"]; }
  void ReturnFocusToCanvas() override { ++calls["focus"]; }
  bool PutImageOnClipboard(const QImage&, const std::string&) override {
    ++calls["clipboard"];
    return true;
  }
  bool ClipboardBlock(std::string*) override {
    ++calls["block"];
    return false;
  }
};

// The kinds of request a press may make.
bool CanvasRequest(const std::string& name) {
  return name == "capture" || name == "surface" || name == "ratio" || name == "invalidate" || name == "update" ||
         name == "restore" || name == "drawn" || name == "cursor";
}

class CanvasPortTest : public CanvasTest {
 protected:
  CanvasPortTest() : counting(t.ed, 600, 500) {}
  CountingHost counting;  // in place of the fixture's host from here on
};

TEST_F(CanvasPortTest, APressOnAnObjectAsksTheWindowOnlyForTheCanvas) {
  const Handle a = AddObject(100, 100);
  const Handle b = AddObject(300, 100);
  RedrawWholePage(ed);
  counting.Paint();
  const ChromeState before = ComputeChrome(ed, ed.sel, ed.view, false);

  struct Case {
    const char* name;
    int x, y;
    Handle picked;
  } cases[] = {{"first pick", 116, 116, a}, {"another object", 316, 116, b}, {"the same again", 316, 116, b}};
  for (const Case& c : cases) {
    counting.calls.clear();
    CanvasProc(ed, WindowMessage{WM_LBUTTONDOWN, MK_LBUTTON, c.x, c.y});
    EXPECT_EQ(ed.sel.hSelObject, c.picked) << c.name;
    EXPECT_LE(counting.Total(), 8) << c.name << [&] {
      std::string s;
      for (const auto& [name, count] : counting.calls) s += " " + name + "=" + std::to_string(count);
      return s;
    }();
    for (const auto& [name, count] : counting.calls) EXPECT_TRUE(CanvasRequest(name)) << c.name << ": " << name;
    EXPECT_EQ(counting.calls["capture"], 1) << c.name;
    CanvasProc(ed, WindowMessage{WM_LBUTTONUP, 0, c.x, c.y});
    counting.Paint();
  }

  // What the window shows follows from the state: the group items and the
  // marker enabled, the object's style in the status bar, its text in the
  // text box.
  const ChromeState after = ComputeChrome(ed, ed.sel, ed.view, false);
  EXPECT_TRUE(before.Grayed(kCmdCut));
  EXPECT_FALSE(after.Grayed(kCmdCut));
  EXPECT_FALSE(after.Grayed(kCmdAlignMarker));
  EXPECT_TRUE(after.ButtonEnabled(kCmdCopy));
  EXPECT_EQ(after.status.kind, StatusKind::Object);
  EXPECT_NE(after.status.serial, before.status.serial);
  EXPECT_NE(after.statusText.find("Link to = None"), std::string::npos) << after.statusText;
  EXPECT_TRUE(after.textBox.enabled);
  EXPECT_EQ(after.textBox.target, b);
}

}  // namespace
}  // namespace orv::test
