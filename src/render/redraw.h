// The diagram redraw into the page bitmap.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "editor/drawcontext.h"
#include "platform/types.h"

namespace orv {

struct CanvasContext;
class Dc;

// Draws the diagram as `ctx` says (the page bitmap, an export, a vector
// file): with whole 1 the whole page, with 0 only what overlaps rcUpdate
// grown by 72 twips. Order: erase, shapes, objects (picture, then text),
// connections (line, then caption), page text. A drawing of the page
// bitmap leaves rcUpdate in canvas device units (partial redraw),
// nCurrentTool at 0 and szCurrentBitmap naming the last object's picture;
// other drawings leave the editor as it was. `drawnAreas`, when given,
// receives the areas (twips, y up) erased and drawn again. Nothing is
// shown: that is the caller's.
void RedrawDiagram(const DrawContext& ctx, int whole, std::vector<Rect16>* drawnAreas = nullptr);
// The same as the editor's view shows it (ContextOfView); into the page
// bitmap it is then shown on the canvas as RedrawPage shows it.
void RedrawDiagram(CanvasContext& cx, Dc& dc, int whole);

// What the canvas shows within `pieces` (device rectangles of ctx.dc, no
// two overlapping): they are erased and every element that meets one is
// drawn, in the order of a whole redraw, clipped to the pieces it meets.
// The screen's drawing at its own resolution; the records are left as
// they are. With `inBands` (into an image) the calling thread lays the
// drawing out and the worker threads set its pixels in bands of rows, as a
// whole drawing is shared out; the pixels are the same.
void DrawDiagramPieces(const DrawContext& ctx, const std::vector<Rect16>& pieces, bool inBands = false);
// The same within one area (twips).
void DrawDiagramArea(const DrawContext& ctx, const Rect16& area);

// The context of the editor's page bitmap (which it must have), mapped for
// the view's zoom: 100 %, or 50 % in the half view.
DrawContext PageDrawing(CanvasContext& cx);

// The same into the editor's page bitmap, when it has one (all of it, or
// only what rcUpdate covers), shown on the canvas.
void RedrawPage(CanvasContext& cx, bool whole);
void RedrawWholePage(CanvasContext& cx);
// Has the canvas show the page again within `areas` (twips, as
// RedrawDiagram gives them) and repaint at once.
void ShowPageAreas(CanvasContext& cx, const std::vector<Rect16>& areas);

// RedrawPage(cx, false) for the page after an undo (`after` false) or redo
// of history step `step`, its parts already in updateParts. When the page
// still shows what it showed after the step's last drawing the other way,
// the pixels kept then are put back instead of drawing.
void RedrawStep(CanvasContext& cx, std::uint64_t step, bool after);

// How many redraws put kept pixels back instead of drawing.
std::size_t KeptPixelRestores(const CanvasContext& cx);

// How many bands of rows a whole drawing into an image is shared out in,
// each drawn by a thread of its own: 0 (the default) as many as the machine
// has processors, each band at least 64 rows high; 1 draws on one thread.
// The tiles of the canvas's pieces (DrawDiagramPieces in bands) are as
// many, however few elements they draw. The pixels are the same either way.
void SetDrawingBands(int bands);

// A whole drawing of a diagram made ahead of time, a little at a time, by
// an editor of its own whose page no one sees. What it realises, measures
// and reads stays kept: fonts and the texts measured and drawn in them
// belong to the process, pictures to the editor whose picture cache the
// scratch editor shares. The drawing the user then waits for (a diagram
// opened at the start, after the logo) finds them ready.
class DrawingRehearsal {
 public:
  // `scratch` holds the diagram opened, with its page bitmap; `keep` keeps
  // what holds it (the scratch editor) for as long as the rehearsal lasts.
  DrawingRehearsal(CanvasContext& scratch, std::shared_ptr<void> keep);
  ~DrawingRehearsal();
  DrawingRehearsal(const DrawingRehearsal&) = delete;
  DrawingRehearsal& operator=(const DrawingRehearsal&) = delete;

  // Draws on (at least one element) until `deadline` has passed; false
  // once the whole diagram is drawn.
  bool Step(std::chrono::steady_clock::time_point deadline);

 private:
  std::shared_ptr<void> keep_;
  CanvasContext& cx_;
  std::vector<Handle> objects_, connections_;
  std::size_t next_ = 0;  // the objects, then the connections
  int pass_ = 0;
};

}  // namespace orv
