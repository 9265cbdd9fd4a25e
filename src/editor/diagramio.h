// Saving and opening diagram files (".ov1") in the editor: the blocks of
// the page, the defaults and every record in chain order (the codec is
// diagram/blocks.h), the re-linking of connections when reading, and the
// window title built from the file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "diagram/blocks.h"
#include "diagram/records.h"
#include "diagram/store.h"
#include "editor/filedialogstate.h"
#include "editor/document.h"
#include "platform/safefile.h"

namespace orv {

class Document;
struct CanvasContext;

// save(): numbers the objects by chain position, stores the numbers in the
// connections, and writes the diagram to `szFileName`. The file is replaced
// only when every byte was written; on failure error 5090 is shown, the
// previous file stays as it was and so does the unsaved state. On success
// the history marks its saved state, the title is set and `bNamed` becomes
// 1. Returns 1 or 0.
// When the file on disk is no longer the one the last open or save left
// (another program or editor wrote it since), 1007 asks first; No saves
// nothing and returns 0.
int SaveDiagram(CanvasContext& cx);

// The identity and modification time of the file at `path` (of the open
// descriptor `fd` when given); not known when it cannot be had.
DiskStamp StampOf(const std::string& path, int fd = -1);

// The bytes save() writes for the document (numbering first).
std::string DiagramFileBytes(Document& d);

// The password gate of open(): called with the PageDefinition read when
// it holds a password; true lets the diagram be read. The editor gives the
// PASSWORD dialog, the command-line tools the password they were handed.
using PasswordGate = std::function<bool(const PageDefinition&)>;

// What reading a diagram leaves to its caller.
struct OpenReport {
  bool opened = false;      // the diagram was read in place of the current one
  bool incomplete = false;  // records past the store's room were left out
};

// The reading of every open: the diagram at `path` replaces the current
// one (its page and default definitions, its records; the undo history
// ends). Errors 5296 (no such file) and 5260 (not a diagram file) leave the
// current diagram untouched; so does a gate that refuses (an empty gate
// refuses a file with a password). Touches no window and names nothing:
// the caller names the diagram and, with LayOutOpenedDocument, has the
// page bitmap and the window follow it.
OpenReport OpenDocument(CanvasContext& cx, const std::string& path, const PasswordGate& gate);
// The same from a file already open for reading.
OpenReport OpenDocumentStream(CanvasContext& cx, std::FILE* file, const PasswordGate& gate);

// After OpenDocument read a diagram: the page bitmap is made for the page
// just read and the window told (an editor without a page bitmap, such as a
// command-line tool, has nothing to remake), then error 5298 when records
// were left out.
void LayOutOpenedDocument(CanvasContext& cx, const OpenReport& report);

// open(): OpenDocument on the diagram named by `szFileName`, laid out; the
// title, flags, check marks and options summary follow the file. Returns 1
// when a diagram was read. The page is not redrawn (the caller's part).
// A file another running editor has open says so first (1008); Cancel
// opens nothing.
int OpenDiagram(CanvasContext& cx, const PasswordGate& gate);
// After a diagram was read in under its name: the select tool, the title,
// the undo items, the option marks and the options summary.
void ShowLoadedDiagram(CanvasContext& cx);

// OpenDocument for a given path with error 5298 said, the page bitmap left
// alone, and without the title, flags and menu update. Returns 1 when the
// diagram was read.
int LoadDiagramFile(CanvasContext& cx, const std::string& path, const PasswordGate& gate);
// The same from a file already open for reading (used by fuzzing).
int LoadDiagramStream(CanvasContext& cx, std::FILE* file, const PasswordGate& gate);

// True when both ends of the connection name objects of the diagram. A
// connection read from a file whose from- or to-number matched no object
// holds 0 there: it is kept and saved, but neither routed nor drawn.
bool ConnectionIsLinked(const Store& store, const ConnectionRecord& c);

// CurrentDirectory and FullPathOf (editor/filedialogstate.h) of the
// editor's OPEN dialog.
std::string CurrentDirectory(const CanvasContext& cx);
std::string FullPathOf(const CanvasContext& cx, const std::string& name);

// set title: "%s - %s" of `szAppTitle` and the full path of `szFileName`
// as the file system spells it, at most 127 bytes (never the first bytes of
// a character alone); stored in `doc.title`.
void SetTitle(CanvasContext& cx);

}  // namespace orv
