// The document: what the editor holds of the diagram being edited, apart
// from how it is shown and edited. Its records, page and default
// definitions, the text style of a group, its file state and its undo
// history, whose saved mark is the one source of the unsaved state. Code
// that needs only the diagram takes a Document; the editor is one
// (`Editor` derives from it), so an editor is passed where a document is
// asked for.
#pragma once

#include <string>

#include "diagram/definitions.h"
#include "diagram/records.h"
#include "diagram/store.h"
#include "editor/history.h"
#include "platform/types.h"

namespace orv {

// The current document's file state.
struct DocumentState {
  std::string szFileName = "Untitled";  // at most 127 characters
  i16 bNamed = 0;
  std::string title;         // the main window title last set
  // The file last opened with records the store could not hold (full
  // path); saving over it asks first. Empty when the diagram is whole.
  std::string incompleteFile;
};

class Document {
 public:
  Store store;
  PageDefinition PageDef = ZeroRecord<PageDefinition>();
  DefaultDefinition DefaultDef = ZeroRecord<DefaultDefinition>();
  TextStyle GroupStyle = ZeroRecord<TextStyle>();
  DocumentState doc;
  // Every change of the diagram is a step of it (History::Begin and End
  // around the change); saving and opening mark its saved state.
  History history;

  // The diagram differs from what its file holds (bSaved is 0): the
  // history is not at its saved mark. Nothing else writes this state.
  bool Unsaved() const { return !history.AtSaved() || history.StepNotedChange(); }
};

}  // namespace orv
