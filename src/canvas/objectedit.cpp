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
Rect16 TextBoxOf(CanvasContext& cx, ObjectRecord object) {
  std::unique_ptr<Dc> info;
  Dc* dc = nullptr;
  if (cx.page) {
    dc = &cx.page->dc();
  } else {
    info = NewCanvasContext(cx);
    dc = info.get();
  }
  Rect16 box = object.pictureRect;
  DrawObjectText(cx, *dc, object, box, 0);
  return box;
}

}  // namespace

int EditObject(CanvasContext& cx, Handle object) {
  const ObjectRecord* o = std::as_const(cx.doc.store).Object(object);
  if (!o || !cx.dialogs) return kObjectNone;
  cx.sel.hSelObject = object;
  cx.sel.rcUpdate = o->pictureRect;
  const ObjectChoice choice =
      AskObject(cx, cx.files, *o, [&cx](const ObjectRecord& record) { return TextBoxOf(cx, record); });
  // A font chosen with OK counts as a change, whatever the dialog ended with.
  if (choice.fontOk) cx.doc.history.NoteChange();

  if (choice.defaultObject) cx.doc.DefaultDef.object = *choice.defaultObject;
  // What to redraw: the area of the refer-list entry applied last, with the
  // object's connections, else the picture; and the text boxes the fields
  // were stored over since.
  if (choice.referApplied) {
    cx.sel.rcUpdate = choice.referArea;
    AddObjectConnectionsToUpdate(cx, object);
  }
  for (const Rect16& box : choice.textBoxes) cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, box);

  if (choice.end == object_dialog::kIdLink) {
    if (ObjectRecord* now = cx.doc.store.Object(object)) *now = choice.object;
    FollowLink(cx, object);
    RedrawPage(cx, false);
    return kObjectFollowed;
  }
  if (choice.end == object_dialog::kIdDelete) {
    if (ObjectRecord* now = cx.doc.store.Object(object)) *now = choice.object;
    RemoveObject(cx);
    // The selection went with the object: its handles and the text box too.
    DropSelection(cx);
    RedrawPage(cx, false);
    ShowOptionsSummary(cx.sel);
    return kObjectDeleted;
  }
  if (choice.end == kIdOk) {
    if (ObjectRecord* now = cx.doc.store.Object(object)) *now = choice.object;
  }
  if (const ObjectRecord* now = std::as_const(cx.doc.store).Object(object)) {
    // A picture replaced by the refer list moves the object's connections.
    if (choice.referApplied) AddObjectConnectionsToUpdate(cx, object);
    cx.sel.rcUpdate = UnionRect(cx.sel.rcUpdate, now->pictureRect);
  }
  RedrawPage(cx, false);
  cx.sel.nCurrentTool = 0;
  ShowOptionsSummary(cx.sel);
  return choice.end == kIdOk ? kObjectOk : kObjectCancel;
}

int FollowLink(CanvasContext& cx, Handle object) {
  const ObjectRecord* o = std::as_const(cx.doc.store).Object(object);
  if (!o) return 0;
  const std::string link = FieldText(o->linkFile);
  if (link.empty()) return 0;
  cx.sel.hSelObject = object;
  return FollowLinkFile(cx, link);
}

int ReferGroup(CanvasContext& cx) {
  const ReferChoice choice = AskReferGroup(cx);
  bool applied = false;
  if (choice.result == kIdOk) {
    std::unique_ptr<Dc> canvas = NewCanvasContext(cx);
    for (Handle h : cx.doc.store.Handles(ChainKind::Objects)) {
      ObjectRecord* o = cx.doc.store.Object(h);
      if (!o) continue;
      Rect16 device = NormalizeRect(canvas->LPtoDP(o->pictureRect), false);
      if (!RectsIntersect(device, cx.sel.rcSelection)) continue;
      ApplyReferEntry(*o, choice.entry, choice.shapeOnly);
      applied = true;
    }
    canvas.reset();
    cx.sel.nCurrentTool = 0;
    RedrawWholePage(cx);
    DropGroupSelection(cx.sel);
  } else if (choice.result == kIdCancel) {
    cx.Port().InvalidateCanvas(nullptr, false);
    DropGroupSelection(cx.sel);
  }
  KeepReferList(cx.res, choice);
  return applied ? 1 : 0;
}

int ChooseObject(CanvasContext& cx) {
  const ObjectListChoice choice = AskObjectFromList(cx, FieldText(cx.doc.DefaultDef.category), cx.library.szLastObject);
  SetFieldText(cx.doc.DefaultDef.category, choice.category);
  if (!choice.chosen) return kChoseNothing;
  const LibraryEntry& e = choice.entry;
  cx.sel.nCurrentTool = -1;
  std::memcpy(cx.sel.szCurrentBitmap, e.entryBitmap, sizeof e.entryBitmap);
  cx.sel.szCurrentBitmap[sizeof cx.sel.szCurrentBitmap - 1] = '\0';
  cx.sel.nCurrentWidth = e.entryWidth;
  cx.sel.nCurrentHeight = e.entryHeight;
  cx.library.szLastObject = FieldText(e.entryName);
  if (EqualsIgnoringAsciiCase(FieldText(cx.sel.szCurrentBitmap), "connect.bmp")) {
    cx.sel.nCurrentTool = 101;
    return kChoseConnection;
  }
  cx.sel.bPlaceFromList = 1;
  // The picture chosen counts as a change of the diagram.
  cx.doc.history.NoteChange();
  return kChosePicture;
}

}  // namespace orv
