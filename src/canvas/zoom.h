// The zoom of the canvas: 100 % or 50 % (the View Mode items), and the
// steps from 25 % to 400 % (Zoom In, Zoom Out, Fit Page, Ctrl+wheel).
#pragma once

#include "platform/types.h"

namespace orv {

struct CanvasContext;
struct Point;

// Zoom change to 0 (100 %) or 1 (50 %): scroll positions 0, layout, whole
// redraw (the chosen View Mode item shows grayed and the other enabled).
void SetViewMode(CanvasContext& cx, int mode);

// The zoom steps, smallest first.
inline constexpr int kZoomSteps[] = {25, 50, 75, 100, 150, 200, 300, 400};

// The zoom `percent` (kMinZoom to kMaxZoom; 100 and 50 are the View Mode's
// two), keeping the page point under `about` (canvas pixels; the canvas's
// centre when null) where it is on the canvas. The page bitmap is drawn
// again only when it changes between 100 % and the half view; nothing
// stored changes.
void SetZoom(CanvasContext& cx, int percent, const Point* about = nullptr);
// The next step above or below the current zoom (nothing past the ends).
void ZoomIn(CanvasContext& cx, const Point* about = nullptr);
void ZoomOut(CanvasContext& cx, const Point* about = nullptr);
// The zoom at which the whole page fits the canvas's room, within the
// steps' range.
void FitPage(CanvasContext& cx);

}  // namespace orv
