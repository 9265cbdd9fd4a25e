#include "editor/status.h"

#include <cstdio>
#include <utility>

#include "diagram/definitions.h"
#include "editor/editor.h"
#include "editor/strings.h"
#include "editor/windowhost.h"

namespace orv {

void SetStatusText(Editor& ed, const std::string& text) {
  std::string t = text.substr(0, kStatusTextMax);
  if (t == ed.status.szStatusText) return;
  ed.status.szStatusText = t;
  ed.Host().StatusChanged();
}

std::string OptionsSummary(const DefaultDefinition& d) {
  std::string s = "Default ";
  s += d.bUseDefaultObject ? "Object on," : "Object off,";
  s += d.bUseDefaultConnection ? "Connection on," : "Connection off,";
  s += d.bUseDefaultShape ? "Shape on." : "Shape off.";
  s += d.bTransparentText ? " Tran.Text on." : " Tran.Text off.";
  s += d.bLockPosition ? " Position Locked." : " Position unLocked.";
  return s;
}

void ShowOptionsSummary(Editor& ed) { SetStatusText(ed, OptionsSummary(ed.DefaultDef)); }

void ShowHelp(Editor& ed, int helpString) {
  const char* text = helpString > 0 ? LoadStringText(helpString) : nullptr;
  if (text)
    SetStatusText(ed, text);
  else
    SetStatusText(ed, ed.status.szStatusSaved);
  ed.Host().StatusChanged();
}

void MenuOpened(Editor& ed) {
  ed.status.szStatusSaved = ed.status.szStatusText;
}

void MenuClosed(Editor& ed) {
  ShowHelp(ed, 0);
}

void ShowObjectInfo(Editor& ed) {
  const ObjectRecord* o = std::as_const(ed.store).Object(ed.sel.hSelObject);
  if (!o) return;
  ed.status.szStatusSaved = ed.status.szStatusText;
  std::string link = FieldText(o->linkFile);
  SetStatusText(ed, DescribeTextStyle(o->style) + ". Link to = " + (link.empty() ? "None" : link));
}

std::string ShapeKindName(int kind) {
  switch (kind) {
    case 1800: return "Rectangle";
    case 1810: return "Elipse";
    case 1820: return "Diamond";
    case 1830: return "Hexagon";
    case 1840: return "Octagon";
    case 1850: return "Up Triangle";
    case 1860: return "Down Triangle";
    case 1870: return "Left Triangle";
    case 1880: return "Right Triangle";
    default: return "";
  }
}

void ShowShapeName(Editor& ed) {
  const ShapeRecord* s = std::as_const(ed.store).Shape(ed.sel.hSelShape);
  if (!s) return;
  ed.status.szStatusSaved = ed.status.szStatusText;
  SetStatusText(ed, ShapeKindName(s->shapeKind));
}

void ShowSelectedText(Editor& ed) {
  // A selected shape shows the text of the object selected last.
  const ObjectRecord* o = std::as_const(ed.store).Object(ed.sel.hSelObject);
  const ObjectRecord& shown = o ? *o : ed.sel.PickedObject;
  ed.Host().EditSelectedText(FieldText(shown.text).c_str(), o ? ed.sel.hSelObject : 0);
}

void DisableTextBox(Editor& ed) { ed.Host().DisableTextBox(); }

void ShowRefusedCharacter(Editor& ed, char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  SetStatusText(ed, std::string("The character ") + code + " cannot be stored in a diagram");
}

}  // namespace orv
