// The diagram redraw into the page bitmap.
#pragma once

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

}  // namespace orv
