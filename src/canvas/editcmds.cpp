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

bool BlockHolds(const EditBlock& b, const ConnectionRecord& c) {
  for (const ConnectionRecord& have : b.connections)
    if (std::memcmp(&have, &c, sizeof c) == 0) return true;
  return false;
}

// The connections of `objects`, each once, in chain order.
std::vector<Handle> ConnectionsOf(Editor& ed, const std::vector<Handle>& objects) {
  std::set<Handle> of(objects.begin(), objects.end());
  std::vector<Handle> out;
  for (Handle h : ed.doc.store.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = std::as_const(ed.doc.store).Connection(h);
    if (c && (of.count(c->fromObject) || of.count(c->toObject))) out.push_back(h);
  }
  return out;
}

void RepaintSelectionArea(Editor& ed) {
  Rect16 area = ed.sel.rcSelection;
  ed.Host().InvalidateCanvas(&area, false);
  ed.Host().UpdateCanvas();
}

}  // namespace

void CopySelection(Editor& ed) {
  EmptyEditBlock(ed);
  EditBlock& b = ed.editBlock;
  bool full = false;
  const std::vector<Handle> objects = SelectedObjects(ed);
  for (Handle h : objects) {
    const ObjectRecord* o = std::as_const(ed.doc.store).Object(h);
    if (!o) continue;
    if (static_cast<int>(b.objects.size()) >= EditBlock::kMaxObjects) {
      full = true;
      continue;
    }
    ObjectRecord copy = *o;
    copy.number = static_cast<i16>(h);
    AddObjectToBlock(ed, copy);
    for (Handle ch : ConnectionsOf(ed, {h})) {
      ConnectionRecord c = *ed.doc.store.Connection(ch);
      c.fromNumber = static_cast<i16>(c.fromObject);
      c.toNumber = static_cast<i16>(c.toObject);
      if (BlockHolds(b, c)) continue;  // met from its other end already
      if (static_cast<int>(b.connections.size()) >= EditBlock::kMaxConnections) {
        full = true;
        continue;
      }
      AddConnectionToBlock(ed, c);
    }
  }
  for (Handle h : SelectedShapes(ed)) {
    const ShapeRecord* s = std::as_const(ed.doc.store).Shape(h);
    if (!s) continue;
    if (static_cast<int>(b.shapes.size()) >= EditBlock::kMaxShapes) {
      full = true;
      continue;
    }
    AddShapeToBlock(ed, *s);
  }
  if (full) ShowMessage(ed, 5240);
  // The block's records go beside the picture, for another editor.
  CopyAreaBitmap(ed, ed.sel.rcSelection, TemplateFileBytes(ed));
}

bool DeleteSelection(Editor& ed, int cut) {
  const Handle pickedObject = ed.sel.hSelObject;
  const bool shapePicked = ed.sel.hSelShape != 0;
  // The text box writes its text into the picked object when it loses the
  // focus, which must happen while the object is still there.
  if (!shapePicked && pickedObject) ed.Host().ReturnFocusToCanvas();

  const std::vector<Handle> objects = shapePicked ? std::vector<Handle>{} : SelectedObjects(ed);
  const std::vector<Handle> shapes = pickedObject ? std::vector<Handle>{} : SelectedShapes(ed);
  // A cut keeps only what the block holds: rather than delete records the
  // block cannot take, it deletes nothing.
  if (cut == 1 && (static_cast<int>(objects.size()) > EditBlock::kMaxObjects ||
                   static_cast<int>(shapes.size()) > EditBlock::kMaxShapes ||
                   static_cast<int>(ConnectionsOf(ed, objects).size()) > EditBlock::kMaxConnections)) {
    ShowMessage(ed, 5240);
    return false;
  }

  ed.sel.bCutMode = static_cast<i16>(cut);
  EmptyEditBlock(ed);
  ed.sel.rcUpdate = Rect16{};
  for (Handle h : objects) {
    ed.sel.hSelObject = h;
    RemoveObject(ed);
  }
  for (Handle h : shapes) {
    const ShapeRecord* s = std::as_const(ed.doc.store).Shape(h);
    if (!s) continue;
    ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, InflateRect16(s->rect, 2, 2));
    ed.sel.hSelShape = h;
    DeleteSelectedShape(ed);
  }
  ed.sel.hSelShape = 0;
  ed.sel.bCutMode = 0;
  ed.sel.hSelObject = 0;
  ed.sel.rcSelection = Rect16{};
  return true;
}

bool PasteEditBlock(Editor& ed) {
  EditBlock& b = ed.editBlock;
  const Rect16 t = PageRectOf(ed, ed.sel.rcSelection);

  const Rect16 e = ExtentOfRecords(b.objects, b.shapes);
  if (t.right - t.left < e.right - e.left || t.top - t.bottom < e.top - e.bottom) {
    ShowMessage(ed, 5290);
    return false;
  }
  const int dx = t.left - e.left, dy = t.top - e.top;

  EditBlock pasted;
  std::vector<std::pair<i16, Handle>> keys;  // old key, new handle
  bool storeFull = false;
  for (ObjectRecord o : b.objects) {
    o.pictureRect = OffsetRect16(o.pictureRect, dx, dy);
    o.extentRect = OffsetRect16(o.extentRect, dx, dy);
    o.next = 0;
    const Handle h = ed.doc.store.AppendNew(o);
    if (!h) {
      storeFull = true;
      continue;
    }
    keys.emplace_back(o.number, h);
    ObjectRecord* rec = ed.doc.store.Object(h);
    rec->number = static_cast<i16>(h);
    pasted.objects.push_back(*rec);
  }
  for (ShapeRecord s : b.shapes) {
    s.rect = OffsetRect16(s.rect, dx, dy);
    s.next = 0;
    const Handle h = ed.doc.store.AppendNew(s);
    if (!h) {
      storeFull = true;
      continue;
    }
    pasted.shapes.push_back(*ed.doc.store.Shape(h));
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
    const Handle from = newHandle(c.fromNumber), to = newHandle(c.toNumber);
    if (from) c.fromObject = from, c.fromNumber = static_cast<i16>(from);
    if (to) c.toObject = to, c.toNumber = static_cast<i16>(to);
    if (!from || !to) continue;  // an end outside the block
    const Handle h = ed.doc.store.AppendNew(c);
    if (!h) {
      storeFull = true;
      continue;
    }
    pasted.connections.push_back(*ed.doc.store.Connection(h));
  }
  if (storeFull) ShowMessage(ed, 5240);

  // The block holds the same content again, keyed by the new records.
  b.recordsInUse = 1;
  EmptyEditBlock(ed);
  b.objects = std::move(pasted.objects);
  b.shapes = std::move(pasted.shapes);
  b.connections = std::move(pasted.connections);
  return true;
}

bool CopyAreaBitmap(Editor& ed, const Rect16& area, const std::string& blockRecords) {
  const Rect16 r = NormalizeRect(area, false);
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0 || !ed.page) return false;
  QImage picture(w, h, QImage::Format_RGB32);
  if (picture.isNull()) {
    ShowMessage(ed, 5010);
    return false;
  }
  picture.fill(Qt::white);
  const QImage& page = ed.page->image();
  const QRect source(r.left + ed.view.nScrollX, r.top + ed.view.nScrollY, w, h);
  const QRect inside = source.intersected(page.rect());
  if (!inside.isEmpty()) {
    QPainter p(&picture);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(inside.topLeft() - source.topLeft(), page, inside);
  }
  return ed.Host().PutImageOnClipboard(picture, blockRecords);
}

namespace {

void EditDelete(Editor& ed, int cut) {
  if (!ed.sel.bGroupSelected) return;
  const bool done = DeleteSelection(ed, cut);
  if (done)
    RedrawPage(ed, false);
  else
    RepaintSelectionArea(ed);
  ed.sel.rcUpdate = Rect16{};
  DropGroupSelection(ed.sel);
}

}  // namespace

void EditClear(Editor& ed) { EditDelete(ed, 0); }

void EditCut(Editor& ed) { EditDelete(ed, 1); }

void EditCopy(Editor& ed) {
  if (!ed.sel.bGroupSelected) return;
  CopySelection(ed);
  RepaintSelectionArea(ed);
  ed.sel.rcUpdate = Rect16{};
  DropGroupSelection(ed.sel);
}

void EditPaste(Editor& ed) {
  if (!ed.sel.bGroupSelected) return;
  // A block another editor copied since ours was filled comes first.
  std::string records;
  if (ed.Host().ClipboardBlock(&records)) ReadBlockRecords(ed, records);
  PasteEditBlock(ed);
  // A paste counts as a change also when the block found no room.
  ed.doc.history.NoteChange();
  RedrawWholePage(ed);
  DropGroupSelection(ed.sel);
}

int EditTemplate(Editor& ed) {
  if (!ed.sel.bGroupSelected) return 0;
  StructProc proc(ed.res, ed.doc.DefaultDef, ed.doc.PageDef);
  const int result = ed.dialogs->Run(proc, StructTemplate());
  if (result == struct_dialog::kIdAdd) {
    CopySelection(ed);
    WriteTemplate(ed, proc.addedFile());
  }
  if (result == kIdOk) {
    ReadTemplate(ed, proc.chosenFile());
    PasteEditBlock(ed);
    RedrawWholePage(ed);
  }
  Rect16 area = ed.sel.rcSelection;
  ed.Host().InvalidateCanvas(&area, false);
  ed.Host().UpdateCanvas();
  ed.sel.rcUpdate = Rect16{};
  DropGroupSelection(ed.sel);
  return result;
}

}  // namespace orv
