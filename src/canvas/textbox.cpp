#include "canvas/textbox.h"

#include "canvas/nudge.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/pagebitmap.h"
#include "render/redraw.h"

namespace orv {

void CommitText(CanvasContext& cx, const std::string& boxText) {
  EndNudge(cx);  // the text is a step of its own
  ObjectRecord* o = cx.doc.store.Object(cx.sel.hSelObject);
  if (!o) return;
  std::string text = boxText.substr(0, kTextBoxCommitChars);
  if (text == FieldText(o->text)) return;
  cx.doc.history.Begin(cx, PageWriteStamp(cx));
  o = cx.doc.store.Object(cx.sel.hSelObject);  // reached again, for the undo step
  SetFieldText(o->text, text);
  SetFieldText(cx.sel.PickedObject.text, text);
  cx.sel.rcUpdate = o->extentRect;
  RedrawPage(cx, false);
  cx.doc.history.End(cx);
}

}  // namespace orv
