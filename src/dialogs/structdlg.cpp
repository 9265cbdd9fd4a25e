/*
 * Lists template files, previews the chosen one and ends with a file name for the caller to act
 * on. Choosing a list entry copies its name to the name field and draws the template into
 * preview_, which is then handed to the picture control. OK takes its name from the list, while
 * Add and Delete take theirs from the name field. The preview is built in a separate Document from
 * shifted copies of the file's records, so the diagram being edited is not involved. Delete acts
 * on the disk at once, and Cancel does not bring a file back.
 */
#include "dialogs/structdlg.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "connections/connection.h"
#include "diagram/rects.h"
#include "diagram/template.h"
#include "dialogs/opendlg.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/messages.h"
#include "editor/pagebitmap.h"
#include "editor/programfiles.h"
#include "editor/templateio.h"
#include "objects/bitmapfile.h"
#include "objects/render.h"
#include "platform/ascii.h"
#include "platform/dc.h"
#include "platform/progdir.h"
#include "shapes/shapedraw.h"

namespace orv {

namespace {

namespace fs = std::filesystem;

using namespace struct_dialog;

// Message boxes of the preview go to the diagram's presenter, as plain boxes.
class ForwardedBoxes : public BoxPresenter {
 public:
  // Holds only a reference, so the presenter passed in must outlive this object.
  explicit ForwardedBoxes(BoxPresenter& to) : to_(to) {}
  int Present(const BoxRequest& box) override { return to_.Present(box); }

 private:
  BoxPresenter& to_;
};

}  // namespace

std::vector<std::string> TemplateNames(const Resources& res) {
  std::vector<std::string> names =
      ProgramFileNames(res, [](const std::string& name) { return MatchesPattern(name, "*.stp"); });
  std::sort(names.begin(), names.end(), AsciiNameLess);
  return names;
}

bool DrawTemplatePreview(Resources& res, const DefaultDefinition& defaults, const PageDefinition& page,
                         const std::string& name, QImage& image) {
  // Filled before the file is read, so that every early return leaves a blank picture and not the
  // previous template.
  image.fill(Qt::white);
  std::optional<std::string> path = ProgramFilePath(res, name);
  TemplateRecords records;
  if (!path || !ReadTemplateRecords(*path, records)) {
    ShowMessage(res, 5296);
    return false;
  }

  // The template is drawn as a document of its own at 50 %, with the
  // resources and the options of the diagram, so that nothing of the
  // diagram, its selection or its view changes.
  Document preview;
  preview.DefaultDef = defaults;
  preview.PageDef = page;
  InteractionState sel;
  ConnectionDrawState connDraw;
  std::shared_ptr<PagePixelMemo> pixelMemo;
  PageState drawn{sel, connDraw, pixelMemo};
  // SetBoxes acts on this local copy, so the caller's Resources keeps its own presenter.
  Resources shared = res;
  shared.SetBoxes(std::make_shared<ForwardedBoxes>(res.Boxes()));

  const Rect16 e = ExtentOfRecords(records.objects, records.shapes);
  // An extent with its right edge left of its left edge means there is nothing to place. This
  // counts as success with a white image.
  if (e.right < e.left) return true;  // nothing with a place
  // Moves the extent's top-left corner to (500, -500); y grows upward, so -500 lies below the
  // page's top. With left 1200 and top -300, dx is -700 and dy is -200.
  const int dx = 500 - e.left, dy = -500 - e.top;

  Store& store = preview.store;
  // Each record is copied, shifted and appended. When the store refuses one, the loop stops and
  // what was appended so far is still drawn.
  for (ObjectRecord o : records.objects) {
    o.pictureRect = OffsetRect16(o.pictureRect, dx, dy);
    o.extentRect = OffsetRect16(o.extentRect, dx, dy);
    if (!store.AppendNew(o)) break;
  }
  for (ShapeRecord s : records.shapes) {
    s.rect = OffsetRect16(s.rect, dx, dy);
    if (!store.AppendNew(s)) break;
  }
  // Finds an object's handle in the preview store by its number, or returns 0 when no object has
  // it. The objects must therefore be appended before the connections are resolved.
  auto byKey = [&store](i16 key) -> Handle {
    for (Handle h : store.Handles(ChainKind::Objects))
      if (store.Object(h)->number == key) return h;
    return 0;
  };
  for (ConnectionRecord c : records.connections) {
    // Handles belong to one store, so both ends are looked up again from the numbers the record
    // carries.
    c.fromObject = byKey(c.fromNumber);
    c.toObject = byKey(c.toNumber);
    // A connection lacking either end is left out. The drawing loop below dereferences both end
    // objects without a check and relies on this.
    if (!c.fromObject || !c.toObject) continue;
    c.workBox = OffsetRect16(c.workBox, dx, dy);
    c.drawnBox = OffsetRect16(c.drawnBox, dx, dy);
    if (!store.AppendNew(c)) break;
  }

  Dc dc(&image, kScreenDpi, kScreenDpi);
  DrawContext ctx(preview, shared, drawn, dc, DrawPurpose::Preview);
  // Both zooms must agree with the 50 given to MapPage below, so that the drawing code and the
  // device mapping use the same scale.
  ctx.zoom = ctx.canvasZoom = 50;
  MapPage(dc, kScreenDpi, 50);
  PictureDrawing pictures(shared);
  // Shapes come first, then objects with their text, then connections, so later kinds lie on top
  // of earlier ones.
  for (Handle h : store.Handles(ChainKind::Shapes)) DrawShape(ctx, *store.Shape(h));
  for (Handle h : store.Handles(ChainKind::Objects)) {
    ObjectRecord& o = *store.Object(h);
    DrawObjectPicture(ctx, o);
    // DrawObjectText gets a copy of the rectangle, which leaves the record's pictureRect alone.
    Rect16 out = o.pictureRect;
    DrawObjectText(ctx, o, out, 1);
  }
  for (Handle h : store.Handles(ChainKind::Connections)) {
    const ConnectionRecord& c = *store.Connection(h);
    const ObjectRecord from = *store.Object(c.fromObject), to = *store.Object(c.toObject);
    DrawConnection(ctx, h, from, to);
  }
  dc.Flush();
  return true;
}

// Takes copies of the defaults and the page but keeps a reference to the resources, which must
// outlive the dialog.
StructProc::StructProc(Resources& res, const DefaultDefinition& defaults, const PageDefinition& page)
    : res_(res), defaults_(defaults), page_(page), preview_(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32) {
  preview_.fill(Qt::white);
}

void StructProc::Init() {
  for (const std::string& name : TemplateNames(res_)) ListAdd(kIdList, name);
  LimitText(kIdName, 13);
  // Delete and OK need a chosen template, so they stay disabled until Choose enables them.
  Enable(kIdDelete, false);
  Enable(kIdOk, false);
  SetItemImage(kIdPreview, preview_);
}

void StructProc::Command(int id, int notification) {
  switch (id) {
    case kIdList:
      if (notification == LBN_SELCHANGE) {
        Choose();
      } else if (notification == LBN_DBLCLK) {
        // Choosing first brings the name field and preview up to date before Ok ends the dialog.
        Choose();
        Ok();
      }
      break;
    case kIdAdd:
      if (notification == BN_CLICKED) Add();
      break;
    case kIdDelete:
      if (notification == BN_CLICKED) Delete();
      break;
    case kIdOk:
      if (notification == BN_CLICKED) Ok();
      break;
    case kIdCancel:
      if (notification == BN_CLICKED) End(kIdCancel);
      break;
    default:
      break;
  }
}

// Switches the dialog from naming a new template to working on an existing one: the name field is
// filled but locked, and Add gives way to Delete and OK.
void StructProc::Choose() {
  const int index = ListSel(kIdList);
  if (index < 0) return;
  const std::string name = ListText(kIdList, index);
  SetItemText(kIdName, name);
  SelectAllText(kIdName);
  ShowPreview(name);
  Enable(kIdAdd, false);
  Enable(kIdName, false);
  Enable(kIdDelete, true);
  Enable(kIdOk, true);
}

// The result is not needed: on failure the message has already been shown and the image is white,
// which is then displayed.
void StructProc::ShowPreview(const std::string& name) {
  DrawTemplatePreview(res_, defaults_, page_, name, preview_);
  SetItemImage(kIdPreview, preview_);
}

void StructProc::Ok() {
  // Without a selected entry the dialog stays open and chosenFile_ is unchanged.
  const int index = ListSel(kIdList);
  if (index < 0) return;
  chosenFile_ = ListText(kIdList, index);
  End(kIdOk);
}

void StructProc::Add() {
  const std::string typed = ItemText(kIdName, 12);
  // The typed name up to its first dot or blank, at most 8 characters; a
  // name with nothing left is no name.
  const std::string file = TemplateFileName(typed);
  if (file.empty()) {
    ShowMessage(res_, 5110);
    Focus(kIdName);
    return;
  }
  addedFile_ = file;
  End(kIdAdd);
}

// Removes the file first and changes the list only afterwards, so an entry whose file could not be
// removed stays listed.
void StructProc::Delete() {
  const std::string name = ItemText(kIdName);
  // The field is empty after a completed delete, so pressing Delete again ends here.
  if (name.empty()) {
    ShowMessage(res_, 5110);
    return;
  }
  std::optional<std::string> path = ProgramFilePath(res_, name);
  // Beside a program directory the editor does not write, only the
  // user's own copies can go.
  const bool installedOnly =
      path && !res_.szUserDir.empty() && !FindFileInDirectory(res_.szUserDir, name);
  std::error_code ec;
  // A file that is already gone is reported, but the code goes on below so that its stale list
  // entry is removed too.
  if (!path) {
    ShowMessage(res_, 5296);
  } else if (installedOnly || !fs::remove(*path, ec) || ec) {
    // The file is still there: the list keeps it.
    ShowMessage(res_, 5090);
    return;
  }
  // The name is looked up a second time, now that the removal has changed what ProgramFilePath can
  // find.
  if (!res_.szUserDir.empty() && ProgramFilePath(res_, name)) {
    // The user's copy is gone; the installed template of that name shows
    // again.
    ShowPreview(name);
    return;
  }
  const int index = ListFindExact(kIdList, name);
  if (index >= 0) ListDelete(kIdList, index);
  SetItemText(kIdName, "");
  preview_.fill(Qt::white);
  SetItemImage(kIdPreview, preview_);
}

// The frame starts one pixel up and left of the picture and is two pixels larger each way, 218 by
// 170 around 216 by 168, so its border stays visible.
const DialogTemplate& StructTemplate() {
  static const DialogTemplate tpl{
      "STRUCT",
      "Template",
      436,
      266,
      {
          {kIdName, ControlKind::Edit, "", 12, 12, 176, 26, kPathText},
          {kIdList, ControlKind::ListBox, "", 12, 46, 176, 164, kSorted | kPathText},
          {-1, ControlKind::Frame, "", 206, 11, kPreviewWidth + 2, kPreviewHeight + 2},
          {kIdPreview, ControlKind::Picture, "", 207, 12, kPreviewWidth, kPreviewHeight},
          {kIdAdd, ControlKind::Button, "&Add", 12, 226, 76, 28},
          {kIdDelete, ControlKind::Button, "&Delete", 96, 226, 76, 28},
          {kIdOk, ControlKind::DefButton, "&OK", 256, 226, 84, 28},
          {kIdCancel, ControlKind::Button, "&Cancel", 348, 226, 76, 28},
      }};
  return tpl;
}

}  // namespace orv
