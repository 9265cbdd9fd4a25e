/*
 * Keeps the subject of the status bar and of the text box apart from their wording. The Show
 * functions and the text box setters only record state in the selection; StatusTextOf later turns
 * the recorded kind, handle or message number into text, reading the document as it is at that
 * moment.
 */
#include "editor/status.h"

#include <utility>

#include "diagram/definitions.h"
#include "editor/document.h"
#include "editor/editor.h"
#include "editor/strings.h"

namespace orv {

namespace {

// Resets the notice number to 0 unless one is given. The serial rises even when kind and number
// stay the same, so showing the same subject twice still leaves a trace.
void Show(InteractionState& sel, StatusKind kind, int notice = 0) {
  sel.status.kind = kind;
  sel.status.notice = notice;
  ++sel.status.serial;
}

}  // namespace

std::string OptionsSummary(const DefaultDefinition& d) {
  std::string s = "Default ";
  s += d.bUseDefaultObject ? "Object on," : "Object off,";
  s += d.bUseDefaultConnection ? "Connection on," : "Connection off,";
  s += d.bUseDefaultShape ? "Shape on." : "Shape off.";
  s += d.bTransparentText ? " Tran.Text on." : " Tran.Text off.";
  s += d.bLockPosition ? " Position Locked." : " Position unLocked.";
  return s;
}

void ShowOptionsSummary(InteractionState& sel) { Show(sel, StatusKind::Options); }
void ShowObjectInfo(InteractionState& sel) { Show(sel, StatusKind::Object); }
void ShowShapeName(InteractionState& sel) { Show(sel, StatusKind::Shape); }
void ShowNotice(InteractionState& sel, int number) { Show(sel, StatusKind::Notice, number); }

void ShowSelectedText(InteractionState& sel) {
  sel.textBox.shown = true;
  ++sel.textBox.serial;
}

// Leaves the serial as it is; only a selection raises it.
void DisableTextBox(InteractionState& sel) { sel.textBox.shown = false; }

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

// Starts from the options summary, which stays when the selected handle yields no record. An
// unknown shape kind or message number gives an empty text instead.
std::string StatusTextOf(const Document& doc, const InteractionState& sel) {
  std::string text = OptionsSummary(doc.DefaultDef);
  switch (sel.status.kind) {
    case StatusKind::Object:
      if (const ObjectRecord* o = doc.store.Object(sel.hSelObject)) {
        const std::string link = FieldText(o->linkFile);
        text = DescribeTextStyle(o->style) + ". Link to = " + (link.empty() ? "None" : link);
      }
      break;
    case StatusKind::Shape:
      if (const ShapeRecord* s = doc.store.Shape(sel.hSelShape)) text = ShapeKindName(s->shapeKind);
      break;
    case StatusKind::Notice: text = LoadString(sel.status.notice); break;
    case StatusKind::Options: break;
  }
  // A long link can pass the limit; the options summary cannot, being 78 characters with every
  // option off.
  return text.substr(0, kStatusTextMax);
}

}  // namespace orv
