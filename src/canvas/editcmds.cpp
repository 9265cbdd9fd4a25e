/*
 * Carries out clear, cut, copy, paste and the template command on the selected area, with
 * cx.editBlock as the go-between. Copying fills the block with records keyed by their handles and
 * puts a picture of the area on the clipboard with the block's records beside it. Pasting appends
 * shifted copies to the store, uses the keys to join the connections to the new objects, and
 * refills the block with what was stored. The commands do nothing unless bGroupSelected is set,
 * and they drop the group selection when they finish.
 */
#include "canvas/editcmds.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>
#include <utility>

#include "canvas/canvasdc.h"
#include "canvas/selecteditems.h"
#include "canvas/selection.h"
#include "connections/upkeep.h"
#include "diagram/rects.h"
#include "dialogs/structdlg.h"
#include "editor/editblock.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/messages.h"
#include "editor/templateio.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"

namespace orv {

namespace {

// Compares whole records byte by byte, keys included, so a copy can match only after its
// fromNumber and toNumber have been filled in.
bool BlockHolds(const EditBlock& b, const ConnectionRecord& c) {
  for (const ConnectionRecord& have : b.connections)
    if (std::memcmp(&have, &c, sizeof c) == 0) return true;
  return false;
}

// The connections of `objects`, each once, in chain order.
std::vector<Handle> ConnectionsOf(CanvasContext& cx, const std::vector<Handle>& objects) {
  std::set<Handle> of(objects.begin(), objects.end());
  std::vector<Handle> out;
  for (Handle h : cx.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = std::as_const(cx.doc.store).Connection(h);
    if (c && (of.count(c->fromObject) || of.count(c->toObject))) out.push_back(h);
  }
  return out;
}

void RepaintSelectionArea(CanvasContext& cx) {
  Rect16 area = cx.sel.rcSelection;
  cx.Port().InvalidateCanvas(&area, false);
  cx.Port().UpdateCanvas();
}

}  // namespace

void CopySelection(CanvasContext& cx) {
  EmptyEditBlock(cx.editBlock);
  EditBlock& b = cx.editBlock;
  bool full = false;
  const std::vector<Handle> objects = SelectedObjects(cx);
  for (Handle h : objects) {
    const ObjectRecord* o = std::as_const(cx.doc.store).Object(h);
    if (!o) continue;
    if (static_cast<int>(b.objects.size()) >= EditBlock::kMaxObjects) {
      full = true;
      continue;
    }
    ObjectRecord copy = *o;
    // The handle serves as the key by which a paste finds the ends again: objects 12 and 15 keep
    // those numbers, and a connection between them gets fromNumber 12 and toNumber 15.
    copy.number = static_cast<i16>(h);
    AddObjectToBlock(cx.editBlock, cx.res, copy);
    for (Handle ch : ConnectionsOf(cx, {h})) {
      ConnectionRecord c = *cx.doc.store.Connection(ch);
      c.fromNumber = static_cast<i16>(c.fromObject);
      c.toNumber = static_cast<i16>(c.toObject);
      // Must come before the limit test, or a connection already in a full block would be reported
      // as not fitting.
      if (BlockHolds(b, c)) continue;  // met from its other end already
      if (static_cast<int>(b.connections.size()) >= EditBlock::kMaxConnections) {
        full = true;
        continue;
      }
      AddConnectionToBlock(cx.editBlock, cx.res, c);
    }
  }
  for (Handle h : SelectedShapes(cx)) {
    const ShapeRecord* s = std::as_const(cx.doc.store).Shape(h);
    if (!s) continue;
    if (static_cast<int>(b.shapes.size()) >= EditBlock::kMaxShapes) {
      full = true;
      continue;
    }
    AddShapeToBlock(cx.editBlock, cx.res, *s);
  }
  // One message after the loops, however many records were left out.
  if (full) ShowMessage(cx, 5240);
  // The block's records go beside the picture, for another editor.
  CopyAreaBitmap(cx, cx.sel.rcSelection, TemplateFileBytes(cx));
}

bool DeleteSelection(CanvasContext& cx, int cut) {
  const Handle pickedObject = cx.sel.hSelObject;
  const bool shapePicked = cx.sel.hSelShape != 0;
  // The text box writes its text into the picked object when it loses the
  // focus, which must happen while the object is still there.
  if (!shapePicked && pickedObject) cx.Window().ReturnFocusToCanvas();

  // A picked shape rules out objects and a picked object rules out shapes; with neither picked
  // both kinds are taken. Both lists are made before the loops, which overwrite hSelObject and
  // hSelShape.
  const std::vector<Handle> objects = shapePicked ? std::vector<Handle>{} : SelectedObjects(cx);
  const std::vector<Handle> shapes = pickedObject ? std::vector<Handle>{} : SelectedShapes(cx);
  // A cut keeps only what the block holds: rather than delete records the
  // block cannot take, it deletes nothing.
  if (cut == 1 && (static_cast<int>(objects.size()) > EditBlock::kMaxObjects ||
                   static_cast<int>(shapes.size()) > EditBlock::kMaxShapes ||
                   static_cast<int>(ConnectionsOf(cx, objects).size()) > EditBlock::kMaxConnections)) {
    ShowMessage(cx, 5240);
    return false;
  }

  cx.sel.bCutMode = static_cast<i16>(cut);
  // The block is emptied for a plain clear too, not just for a cut, but only after the limits
  // above have been passed.
  EmptyEditBlock(cx.editBlock);
  cx.sel.rcUpdate = Rect16{};
  for (Handle h : objects) {
    cx.sel.hSelObject = h;
    RemoveObject(cx);
  }
  for (Handle h : shapes) {
    const ShapeRecord* s = std::as_const(cx.doc.store).Shape(h);
    if (!s) continue;
    // Taken before the delete, after which s must not be used.
    cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, InflateRect16(s->rect, 2, 2));
    cx.sel.hSelShape = h;
    DeleteSelectedShape(cx);
  }
  cx.sel.hSelShape = 0;
  cx.sel.bCutMode = 0;
  cx.sel.hSelObject = 0;
  cx.sel.rcSelection = Rect16{};
  return true;
}

bool PasteEditBlock(CanvasContext& cx) {
  EditBlock& b = cx.editBlock;
  const Rect16 t = PageRectOf(cx, cx.sel.rcSelection);

  const Rect16 e = ExtentOfRecords(b.objects, b.shapes);
  // The selection must be at least as large as the block: 2000 twips of records do not go into
  // 1500, and then neither store nor block changes. An exact fit is accepted.
  if (t.right - t.left < e.right - e.left || t.top - t.bottom < e.top - e.bottom) {
    ShowMessage(cx, 5290);
    return false;
  }
  // Brings the two top left corners together: with the selection's left at 3000 and the block's at
  // 1200, everything moves 1800 to the right.
  const int dx = t.left - e.left, dy = t.top - e.top;

  EditBlock pasted;
  std::vector<std::pair<i16, Handle>> keys;  // old key, new handle
  bool storeFull = false;
  // The loops work on copies, so the block keeps its old keys and places until the end.
  for (ObjectRecord o : b.objects) {
    o.pictureRect = OffsetRect16(o.pictureRect, dx, dy);
    o.extentRect = OffsetRect16(o.extentRect, dx, dy);
    o.next = 0;
    const Handle h = cx.doc.store.AppendNew(o);
    // An object that finds no room gets no entry in keys, so its connections are left out further
    // down as well.
    if (!h) {
      storeFull = true;
      continue;
    }
    keys.emplace_back(o.number, h);
    ObjectRecord* rec = cx.doc.store.Object(h);
    rec->number = static_cast<i16>(h);
    pasted.objects.push_back(*rec);
  }
  for (ShapeRecord s : b.shapes) {
    s.rect = OffsetRect16(s.rect, dx, dy);
    s.next = 0;
    const Handle h = cx.doc.store.AppendNew(s);
    if (!h) {
      storeFull = true;
      continue;
    }
    pasted.shapes.push_back(*cx.doc.store.Shape(h));
  }
  auto newHandle = [&keys](i16 key) -> Handle {
    for (const auto& [old, h] : keys)
      if (old == key) return h;
    return 0;
  };
  for (ConnectionRecord c : b.connections) {
    c.workBox = OffsetRect16(c.workBox, dx, dy);
    c.drawnBox = OffsetRect16(c.drawnBox, dx, dy);
    c.next = 0;
    // If objects 12 and 15 were stored as 40 and 41, a connection from 12 to 15 now runs from 40
    // to 41.
    const Handle from = newHandle(c.fromNumber), to = newHandle(c.toNumber);
    if (from) c.fromObject = from, c.fromNumber = static_cast<i16>(from);
    if (to) c.toObject = to, c.toNumber = static_cast<i16>(to);
    if (!from || !to) continue;  // an end outside the block
    const Handle h = cx.doc.store.AppendNew(c);
    if (!h) {
      storeFull = true;
      continue;
    }
    pasted.connections.push_back(*cx.doc.store.Connection(h));
  }
  if (storeFull) ShowMessage(cx, 5240);

  // The block holds the same content again, keyed by the new records.
  b.recordsInUse = 1;
  // b is this same block, so the new lists can go in only after it has been emptied.
  EmptyEditBlock(cx.editBlock);
  b.objects = std::move(pasted.objects);
  b.shapes = std::move(pasted.shapes);
  b.connections = std::move(pasted.connections);
  return true;
}

bool CopyAreaBitmap(CanvasContext& cx, const Rect16& area, const std::string& blockRecords) {
  const Rect16 r = NormalizeRect(area, false);
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0 || !cx.page) return false;
  QImage picture(w, h, QImage::Format_RGB32);
  if (picture.isNull()) {
    ShowMessage(cx, 5010);
    return false;
  }
  picture.fill(Qt::white);
  const QImage& page = cx.page->image();
  // The selection is in window pixels and the page bitmap is not scrolled: left 50 with a scroll
  // of 200 reads from column 250.
  const QRect source(r.left + cx.view.nScrollX, r.top + cx.view.nScrollY, w, h);
  // Parts of the area beyond the page stay white. If source starts at -10, inside starts at 0 and
  // is drawn 10 pixels into the picture.
  const QRect inside = source.intersected(page.rect());
  if (!inside.isEmpty()) {
    QPainter p(&picture);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(inside.topLeft() - source.topLeft(), page, inside);
  }
  return cx.Window().PutImageOnClipboard(picture, blockRecords);
}

namespace {

void EditDelete(CanvasContext& cx, int cut) {
  if (!cx.sel.bGroupSelected) return;
  // On success rcSelection has been emptied and rcUpdate holds what to redraw; on refusal
  // rcSelection still stands, so that area can be repainted.
  const bool done = DeleteSelection(cx, cut);
  if (done)
    RedrawPage(cx, false);
  else
    RepaintSelectionArea(cx);
  cx.sel.rcUpdate = Rect16{};
  DropGroupSelection(cx.sel);
}

}  // namespace

void EditClear(CanvasContext& cx) { EditDelete(cx, 0); }

void EditCut(CanvasContext& cx) { EditDelete(cx, 1); }

void EditCopy(CanvasContext& cx) {
  if (!cx.sel.bGroupSelected) return;
  CopySelection(cx);
  RepaintSelectionArea(cx);
  cx.sel.rcUpdate = Rect16{};
  DropGroupSelection(cx.sel);
}

void EditPaste(CanvasContext& cx) {
  if (!cx.sel.bGroupSelected) return;
  // A block another editor copied since ours was filled comes first.
  std::string records;
  if (cx.Window().ClipboardBlock(&records)) ReadBlockRecords(cx, records);
  PasteEditBlock(cx);
  // A paste counts as a change also when the block found no room.
  cx.doc.history.NoteChange();
  RedrawWholePage(cx);
  DropGroupSelection(cx.sel);
}

int EditTemplate(CanvasContext& cx) {
  if (!cx.sel.bGroupSelected) return 0;
  StructProc proc(cx.res, cx.doc.DefaultDef, cx.doc.PageDef);
  const int result = cx.dialogs->Run(proc, StructTemplate());
  // Adding a template goes through CopySelection, so it also replaces what the edit block and the
  // clipboard held.
  if (result == struct_dialog::kIdAdd) {
    CopySelection(cx);
    WriteTemplate(cx, proc.addedFile());
  }
  // The page is redrawn whether or not the template fitted into the selection.
  if (result == kIdOk) {
    ReadTemplate(cx, proc.chosenFile());
    PasteEditBlock(cx);
    RedrawWholePage(cx);
  }
  Rect16 area = cx.sel.rcSelection;
  cx.Port().InvalidateCanvas(&area, false);
  cx.Port().UpdateCanvas();
  cx.sel.rcUpdate = Rect16{};
  DropGroupSelection(cx.sel);
  return result;
}

}  // namespace orv
