// Edit > Clear, Cut, Copy and Paste: the selection into and out of the edit
// block, and a picture of the selected area on the system clipboard.
#pragma once

#include <string>

#include "diagram/records.h"

namespace orv {

struct CanvasContext;

// CopySelection: empties the edit block and fills it with copies of the
// selected objects (keyed by their handles), every connection of each of
// them (keyed by its end handles, stored once) and the selected shapes;
// then the selected area goes to the clipboard, and beside it the block's
// records (laid out as a template file) for another editor to paste. What
// does not fit the block is left out, with one 5240. The diagram is
// unchanged.
void CopySelection(CanvasContext& cx);

// DeleteSelection: with cut 0 (Clear) the selected items are deleted and
// the block emptied; with cut 1 (Cut) they go to the block instead. With
// an object picked only objects go, with a shape picked only shapes, with
// an area both. Deleted objects take their connections with them; rcUpdate
// grows by what they covered. A cut that would not fit the block shows
// 5240 and removes nothing (returns false).
bool DeleteSelection(CanvasContext& cx, int cut);

// PasteEditBlock: the block's records become new diagram records with the
// block's top-left corner on the selected area's top-left corner;
// connections are linked to the new objects and left out when one of
// their ends is not in the block. The block is refilled with the new
// records, so it can be pasted again. An area smaller than the block's
// bounding box shows 5290 and pastes nothing (returns false).
bool PasteEditBlock(CanvasContext& cx);

// CopyAreaBitmap: the pixels of the page bitmap shown in `area` (canvas
// device units, at the current zoom and scroll position) on the clipboard,
// through the window host, with `blockRecords` beside them when given.
// Parts beyond the page are white. 5010 when the picture cannot be made.
// Returns true when the clipboard took it.
bool CopyAreaBitmap(CanvasContext& cx, const Rect16& area, const std::string& blockRecords = {});

// The commands, each with its ending: the redraw, the selection dropped,
// the diagram marked changed where it changed. Without a selection they
// do nothing. Paste takes the block on the clipboard instead of the edit
// block when the edit block is empty or older than the clipboard's
// (WindowHost::ClipboardBlock).
void EditClear(CanvasContext& cx);
void EditCut(CanvasContext& cx);
void EditCopy(CanvasContext& cx);
void EditPaste(CanvasContext& cx);

// Edit > Template: the dialog on the selected area. OK inserts the chosen
// template as a paste; Add writes the area as a new template. Afterwards
// the area is repainted and dropped. Returns the dialog's result (1 OK, 2
// Cancel, 702 Add), 0 without a selection.
int EditTemplate(CanvasContext& cx);

}  // namespace orv
