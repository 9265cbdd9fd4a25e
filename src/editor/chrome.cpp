#include "editor/chrome.h"

#include "editor/commandids.h"
#include "editor/menustate.h"
#include "editor/pagebitmap.h"
#include "editor/status.h"

namespace orv {

bool ChromeState::Grayed(int id) const {
  auto it = menu.find(id);
  return it != menu.end() && it->second.grayed;
}

bool ChromeState::Checked(int id) const {
  auto it = menu.find(id);
  return it != menu.end() && it->second.checked;
}

bool ChromeState::ButtonEnabled(int id) const {
  auto it = buttonEnabled.find(id);
  return it == buttonEnabled.end() || it->second;
}

ChromeState ComputeChrome(const Document& doc, const InteractionState& sel, const ViewState& view, bool toolboxShown) {
  ChromeState c;
  auto gray = [&c](int id, bool grayed) { c.menu[id].grayed = grayed; };
  auto check = [&c](int id, bool checked) { c.menu[id].checked = checked; };

  // Undo and Redo as the history stands.
  gray(kCmdUndo, !doc.history.CanUndo());
  gray(kCmdRedo, !doc.history.CanRedo());

  // The commands on a selection wait for one.
  for (int id : GroupItems()) gray(id, !sel.bGroupSelected);
  for (int id : {kCmdCopy, kCmdCut, kCmdPaste}) c.buttonEnabled[id] = sel.bGroupSelected != 0;
  // The marker is the object whose handles show.
  gray(kCmdAlignMarker, !(sel.bHandlesShown && doc.store.Object(sel.hSelObject)));

  // The options as the DefaultDefinition holds them.
  const DefaultDefinition& d = doc.DefaultDef;
  check(kCmdUseDefaultConnection, d.bUseDefaultConnection != 0);
  check(kCmdUseDefaultObject, d.bUseDefaultObject != 0);
  check(kCmdUseDefaultShape, d.bUseDefaultShape != 0);
  check(kCmdTransparentText, d.bTransparentText != 0);
  check(kCmdLockPosition, d.bLockPosition != 0);
  check(kCmdAllowOverlap, d.bAllowOverlap != 0);
  check(kCmdShowConnection, d.bShowConnection != 0);
  // The toolbox is not used while the default object is, and its table not
  // changed while it shows.
  gray(kCmdToolBox, d.bUseDefaultObject != 0);
  check(kCmdToolBox, toolboxShown);
  gray(kCmdConfigureToolBox, toolboxShown);
  gray(kCmdUseDefaultObject, toolboxShown);

  // The view: the rulers with their guide, the zoom items.
  check(kCmdRuler, view.bRuler != 0);
  gray(kCmdRulerGuide, view.bRuler == 0);
  check(kCmdRulerGuide, view.bRulerGuide != 0);
  const int zoom = ViewZoom(view);
  gray(kCmdZoom100, zoom == 100);
  gray(kCmdZoom50, zoom == 50);
  gray(kCmdZoomIn, zoom >= kMaxZoom);
  gray(kCmdZoomOut, zoom <= kMinZoom);

  c.status = sel.status;
  c.statusText = StatusTextOf(doc, sel);

  // The text box edits the selected object; a selected shape shows the text
  // of the object selected last.
  c.textBox.enabled = sel.textBox.shown;
  c.textBox.serial = sel.textBox.serial;
  if (c.textBox.enabled) {
    const ObjectRecord* o = doc.store.Object(sel.hSelObject);
    c.textBox.text = FieldText(o ? o->text : sel.PickedObject.text);
    c.textBox.target = o ? sel.hSelObject : 0;
  }
  return c;
}

}  // namespace orv
