// The document: what the editor holds of the diagram being edited, apart
// from how it is shown and edited. Its records, page and default
// definitions, the text style of a group, its file state and its undo
// history, whose saved mark is the one source of the unsaved state. Code
// that needs only the diagram takes a Document; the editor holds one
// (`ed.doc`) and is handed where a document is asked for.
#pragma once

#include <cstdint>
#include <string>

#include "diagram/definitions.h"
#include "diagram/records.h"
#include "diagram/store.h"
#include "editor/history.h"
#include "platform/types.h"

namespace orv {

// A file as an open or save last left it: which file it is and when it was
// last written, to tell a change another program (or editor) made since.
struct DiskStamp {
  bool known = false;
  std::string path;  // full path
  std::uint64_t device = 0, inode = 0;
  std::int64_t modifiedNs = 0, size = 0;
  bool operator==(const DiskStamp&) const = default;
};

class Document {
 public:
  Store store;
  PageDefinition PageDef = ZeroRecord<PageDefinition>();
  DefaultDefinition DefaultDef = ZeroRecord<DefaultDefinition>();
  TextStyle GroupStyle = ZeroRecord<TextStyle>();
  // The file state.
  std::string szFileName = "Untitled";  // at most 127 characters
  i16 bNamed = 0;
  std::string title;  // the main window title last set
  // The file last opened with records the store could not hold (full
  // path); saving over it asks first. Empty when the diagram is whole.
  std::string incompleteFile;
  // The diagram's file as the last open or save left it (not known for a
  // new or restored diagram).
  DiskStamp fileStamp;
  // Every change of the diagram is a step of it (History::Begin and End
  // around the change); saving and opening mark its saved state.
  History history;

  // The diagram differs from what its file holds (bSaved is 0): the
  // history is not at its saved mark. Nothing else writes this state.
  bool Unsaved() const { return !history.AtSaved() || history.StepNotedChange(); }
};

}  // namespace orv
