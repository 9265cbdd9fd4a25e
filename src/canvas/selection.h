// Selection and hit testing on the canvas: picking an object or a shape,
// the eight sizing handles, the rubber band, the overlap test that keeps
// objects apart, and removing an object with its connections.
#pragma once

#include "platform/dc.h"
#include "platform/types.h"

namespace orv {

struct CanvasContext;
class WindowDC;

// PickItem: at `at` (canvas pixels). The first object (in chain order) whose
// pictureRect holds the point is hit; with the connection tool it becomes
// the from- or to-object, otherwise it is selected with its handles. With
// no object hit, the first shape whose rect holds the point is selected.
void PickItem(CanvasContext& cx, WindowDC& w, Point at);

// DrawHandles: the eight light grey handles around `twips`, which becomes
// the single-item selection (rcSelection); the group items and the text box
// are enabled.
void DrawHandles(CanvasContext& cx, WindowDC& w, const Rect16& twips);
// ClearHandles: erases the handles and drops a single-item selection.
void ClearHandles(CanvasContext& cx, WindowDC& w);
// Drops whatever is selected (an item with its handles, an area, a
// connection gesture under way) without drawing: the caller redraws. The
// group items are grayed and the text box is emptied and disabled.
void DropSelection(CanvasContext& cx);
// HitHandle: nHotHandle (0..7, or -1) and the cursor for the point.
void HitHandle(CanvasContext& cx, int x, int y);
// Shows the sizing cursor of handle `index` (the arrow for -1).
void ShowHandleCursor(CanvasContext& cx, int index);
// The handle squares of a rectangle, in handle order (0 top-left, then
// clockwise), each 140 twips square.
void HandleSquares(const Rect16& twips, Rect16 out[8]);

// TestOverlap: true when an object centred on `at` (canvas pixels) would
// overlap another object (text objects aside). A new object is nObjectSize
// tenths of an inch square; the picked object keeps its size and is not tested
// against itself. Always false while bAllowOverlap is on.
enum class OverlapFor { NewObject, PickedObject };
bool TestOverlap(CanvasContext& cx, OverlapFor kind, Point at);

// The rubber band step of a move: the dotted band from the anchor to the
// pointer, the old one erased.
void RubberBandStep(CanvasContext& cx, WindowDC& w);

// Drops an area selection: its outline erased, no group, no band, no
// shape selected, the group items grayed.
void DropAreaSelection(CanvasContext& cx, WindowDC& w);

// True for the picture of a text object ("text.bmp", any letter case).
bool IsTextPicture(const char* pictureFile);

}  // namespace orv
