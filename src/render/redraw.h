// The diagram redraw into the page bitmap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv {

struct Editor;
class Dc;

// Draws the diagram into `dc` (the page context; a printer-like context for
// vector output): with whole 1 the whole page, with 0 only what overlaps
// rcUpdate grown by 72 twips. Order: erase, shapes, objects (picture, then
// text), connections (line, then caption), page text. Afterwards rcUpdate
// holds canvas device units (partial redraw), the canvas is repainted,
// nCurrentTool is 0 and szCurrentBitmap names the last object's picture.
void RedrawDiagram(Editor& ed, Dc& dc, int whole);

// The same into the editor's page bitmap, when it has one (all of it, or
// only what rcUpdate covers), shown on the canvas.
void RedrawPage(Editor& ed, bool whole);
void RedrawWholePage(Editor& ed);

// RedrawPage(ed, false) for the page after an undo (`after` false) or redo
// of history step `step`, its parts already in updateParts. When the page
// still shows what it showed after the step's last drawing the other way,
// the pixels kept then are put back instead of drawing.
void RedrawStep(Editor& ed, std::uint64_t step, bool after);

// How many redraws put kept pixels back instead of drawing.
std::size_t KeptPixelRestores(const Editor& ed);

}  // namespace orv
