/*
 * Carries text between the selected object and the toolbar's text box, which is reached through
 * the window host.
 */
#include "shell/textbox.h"

#include "objects/redraw.h"
#include "shell/commands.h"
#include "shell/editor.h"
#include "shell/windowhost.h"

namespace orv {

void ShowSelectedText(Editor& ed) {
  if (!ed.windows) return;
  // A selected shape shows the text of the object selected last.
  const ObjectRecord* o = ed.store.Object(ed.sel.hSelObject);
  const ObjectRecord& shown = o ? *o : ed.input.PickedObject;
  ed.windows->EditSelectedText(FieldText(shown.text).c_str());
}

void DisableTextBox(Editor& ed) {
  if (ed.windows) ed.windows->DisableTextBox();
}

void CommitText(Editor& ed, const std::string& boxText) {
  ObjectRecord* o = ed.store.Object(ed.sel.hSelObject);
  if (!o) return;
  std::string text = boxText.substr(0, kTextBoxCommitChars);
  // Unchanged text ends here, so that leaving the box neither redraws the page nor marks the
  // diagram as changed.
  if (text == FieldText(o->text)) return;
  SetFieldText(o->text, text);
  // The copy is kept in step, since ShowSelectedText falls back to it.
  SetFieldText(ed.input.PickedObject.text, text);
  ed.sel.rcUpdate = o->extentRect;
  RedrawPage(ed, false);
  ed.doc.bSaved = 0;
}

}  // namespace orv
