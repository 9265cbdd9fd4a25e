#include "canvas/objectedit.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "canvas/opendiagram.h"
#include "canvas/selection.h"
#include "connections/upkeep.h"
#include "diagram/rects.h"
#include "dialogs/encydlg.h"
#include "dialogs/objectdlg.h"
#include "dialogs/objlistdlg.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/pagebitmap.h"
#include "editor/status.h"
#include "objects/referlist.h"
#include "objects/render.h"
#include "platform/ascii.h"
#include "platform/dc.h"
#include "platform/pagesurface.h"
#include "render/redraw.h"

namespace orv {

namespace {

// The box the object's text takes when laid out from its picture on the
// page, without drawing it.
Rect16 TextBoxOf(Editor& ed, ObjectRecord object) {
  std::unique_ptr<Dc> info;
  Dc* dc = nullptr;
  if (ed.page) {
    dc = &ed.page->dc();
  } else {
    info = NewCanvasContext(ed);
    dc = info.get();
  }
  Rect16 box = object.pictureRect;
  DrawObjectText(ed, *dc, object, box, 0);
  return box;
}

}  // namespace

int EditObject(Editor& ed, Handle object) {
  const ObjectRecord* o = std::as_const(ed.doc.store).Object(object);
  if (!o || !ed.dialogs) return kObjectNone;
  ed.sel.hSelObject = object;
  ed.sel.rcUpdate = o->pictureRect;
  const ObjectChoice choice =
      AskObject(ed, ed.files, *o, [&ed](const ObjectRecord& record) { return TextBoxOf(ed, record); });
  // A font chosen with OK counts as a change, whatever the dialog ended with.
  if (choice.fontOk) ed.doc.history.NoteChange();

  if (choice.defaultObject) ed.doc.DefaultDef.object = *choice.defaultObject;
  // What to redraw: the area of the refer-list entry applied last, with the
  // object's connections, else the picture; and the text boxes the fields
  // were stored over since.
  if (choice.referApplied) {
    ed.sel.rcUpdate = choice.referArea;
    AddObjectConnectionsToUpdate(ed, object);
  }
  for (const Rect16& box : choice.textBoxes) ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, box);

  if (choice.end == object_dialog::kIdLink) {
    if (ObjectRecord* now = ed.doc.store.Object(object)) *now = choice.object;
    FollowLink(ed, object);
    RedrawPage(ed, false);
    return kObjectFollowed;
  }
  if (choice.end == object_dialog::kIdDelete) {
    if (ObjectRecord* now = ed.doc.store.Object(object)) *now = choice.object;
    RemoveObject(ed);
    // The selection went with the object: its handles and the text box too.
    DropSelection(ed);
    RedrawPage(ed, false);
    ShowOptionsSummary(ed.sel);
    return kObjectDeleted;
  }
  if (choice.end == kIdOk) {
    if (ObjectRecord* now = ed.doc.store.Object(object)) *now = choice.object;
  }
  if (const ObjectRecord* now = std::as_const(ed.doc.store).Object(object)) {
    // A picture replaced by the refer list moves the object's connections.
    if (choice.referApplied) AddObjectConnectionsToUpdate(ed, object);
    ed.sel.rcUpdate = UnionRect(ed.sel.rcUpdate, now->pictureRect);
  }
  RedrawPage(ed, false);
  ed.sel.nCurrentTool = 0;
  ShowOptionsSummary(ed.sel);
  return choice.end == kIdOk ? kObjectOk : kObjectCancel;
}

int FollowLink(Editor& ed, Handle object) {
  const ObjectRecord* o = std::as_const(ed.doc.store).Object(object);
  if (!o) return 0;
  const std::string link = FieldText(o->linkFile);
  if (link.empty()) return 0;
  ed.sel.hSelObject = object;
  return FollowLinkFile(ed, link);
}

int ReferGroup(Editor& ed) {
  const ReferChoice choice = AskReferGroup(ed);
  bool applied = false;
  if (choice.result == kIdOk) {
    std::unique_ptr<Dc> canvas = NewCanvasContext(ed);
    for (Handle h : ed.doc.store.Handles(ChainKind::Objects)) {
      ObjectRecord* o = ed.doc.store.Object(h);
      if (!o) continue;
      Rect16 device = NormalizeRect(canvas->LPtoDP(o->pictureRect), false);
      if (!RectsIntersect(device, ed.sel.rcSelection)) continue;
      ApplyReferEntry(*o, choice.entry, choice.shapeOnly);
      applied = true;
    }
    canvas.reset();
    ed.sel.nCurrentTool = 0;
    RedrawWholePage(ed);
    DropGroupSelection(ed.sel);
  } else if (choice.result == kIdCancel) {
    ed.Host().InvalidateCanvas(nullptr, false);
    DropGroupSelection(ed.sel);
  }
  KeepReferList(ed.res, choice);
  return applied ? 1 : 0;
}

int ChooseObject(Editor& ed) {
  const ObjectListChoice choice = AskObjectFromList(ed, FieldText(ed.doc.DefaultDef.category), ed.library.szLastObject);
  SetFieldText(ed.doc.DefaultDef.category, choice.category);
  if (!choice.chosen) return kChoseNothing;
  const LibraryEntry& e = choice.entry;
  ed.sel.nCurrentTool = -1;
  std::memcpy(ed.sel.szCurrentBitmap, e.entryBitmap, sizeof e.entryBitmap);
  ed.sel.szCurrentBitmap[sizeof ed.sel.szCurrentBitmap - 1] = '\0';
  ed.sel.nCurrentWidth = e.entryWidth;
  ed.sel.nCurrentHeight = e.entryHeight;
  ed.library.szLastObject = FieldText(e.entryName);
  if (EqualsIgnoringAsciiCase(FieldText(ed.sel.szCurrentBitmap), "connect.bmp")) {
    ed.sel.nCurrentTool = 101;
    return kChoseConnection;
  }
  ed.sel.bPlaceFromList = 1;
  // The picture chosen counts as a change of the diagram.
  ed.doc.history.NoteChange();
  return kChosePicture;
}

}  // namespace orv
