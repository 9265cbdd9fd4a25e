// Where the canvas, the rulers and the status bar go in the main window's
// client area, for the page size, zoom and scroll position.
#pragma once

namespace orv {

struct Editor;

constexpr int kRulerThickness = 25;
constexpr int kStatusBarHeight = 22;
constexpr int kHRulerId = 9999;
constexpr int kVRulerId = 9998;

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Box&) const = default;
};

struct LayoutInput {
  int clientW = 0, clientH = 0;      // the main window's client area
  int pageW = 0, pageH = 0;          // page size in pixels at 100 % (ptPageSize)
  int viewMode = 0;                  // 0 = 100 %, 1 = 50 %
  int zoom = 0;                      // percent; 0: as viewMode says
  int scrollX = 0, scrollY = 0;
  bool rulers = false;
  bool startupFinished = false;      // room for the status bar
  int hScrollHeight = 16;            // the system's scroll bar sizes
  int vScrollWidth = 16;
};

struct LayoutResult {
  Box canvas;                        // the canvas window with its scroll bars
  Box hRuler, vRuler;                // only meaningful with rulers
  Box statusBar;
  bool hBar = false, vBar = false;   // room for the scroll bars was made
  int cxClient = 0, cyClient = 0;    // the canvas area that shows the page
  int roomW = 0, roomH = 0;          // the most the canvas may take (Fit Page)
};

LayoutResult ComputeLayout(const LayoutInput& in);

// The input for the editor's current state and a client area.
LayoutInput LayoutInputFor(const Editor& ed, int clientW, int clientH, int hScrollHeight,
                           int vScrollWidth);

}  // namespace orv
