#include "canvas/textbox.h"

#include "canvas/nudge.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/pagebitmap.h"
#include "render/redraw.h"

namespace orv {

void CommitText(Editor& ed, const std::string& boxText) {
  EndNudge(ed);  // the text is a step of its own
  ObjectRecord* o = ed.doc.store.Object(ed.sel.hSelObject);
  if (!o) return;
  std::string text = boxText.substr(0, kTextBoxCommitChars);
  if (text == FieldText(o->text)) return;
  ed.doc.history.Begin(ed, PageWriteStamp(ed));
  o = ed.doc.store.Object(ed.sel.hSelObject);  // reached again, for the undo step
  SetFieldText(o->text, text);
  SetFieldText(ed.sel.PickedObject.text, text);
  ed.sel.rcUpdate = o->extentRect;
  RedrawPage(ed, false);
  ed.doc.history.End(ed);
}

}  // namespace orv
