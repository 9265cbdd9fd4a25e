// Diagram files (".ov1"): a sequence of 20-byte tags, each followed by the
// block it names: the PageDefinition, the DefaultDefinition, then every
// object, connection and shape record in chain order. Also the window title
// built from the file name, and the link from an object to another diagram.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "diagram/records.h"
#include "diagram/store.h"

namespace orv {

struct Editor;

// The five tags; a tag field is the text padded with NULs to 20 bytes and
// compared as a NUL-terminated text. The shape tag is spelled so in every
// file.
inline constexpr std::size_t kTagSize = 20;
inline constexpr char kTagPage[] = "Page Definition";
inline constexpr char kTagDefault[] = "Default Definition";
inline constexpr char kTagObject[] = "Object Definition";
inline constexpr char kTagConnection[] = "Connect Definition";
inline constexpr char kTagShape[] = "Rect Definiition";

// Reads the blocks of a diagram or template file. Every read returns how
// many bytes it got; the bytes a short read does not deliver are left as
// the destination held them.
class BlockReader {
 public:
  explicit BlockReader(std::FILE* file) : file_(file) {}
  // The next tag: false when no byte could be read. The text is what comes
  // before the first NUL (at most 20 characters).
  bool ReadTag(std::string& text);
  std::size_t Read(void* dest, std::size_t size);

 private:
  std::FILE* file_;
};

// Opens a regular file for reading; nullptr for anything else (missing,
// a directory, a device).
std::FILE* OpenRegularFile(const std::string& path);

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Writing blocks: a tag padded with NULs to 20 bytes, a record as it lies
// in memory.
void AppendTag(std::string& out, const char* tag);
template <typename T>
void AppendRecord(std::string& out, const T& record) {
  out.append(reinterpret_cast<const char*>(&record), sizeof(T));
}

// save(): numbers the objects by chain position, stores the numbers in the
// connections, and writes the diagram to `szFileName`. The file is replaced
// only when every byte was written; on failure error 5090 is shown, the
// previous file stays as it was and `bSaved` is left alone. On success the
// title is set and `bSaved` and `bNamed` become 1. Returns 1 or 0.
int SaveDiagram(Editor& ed);

// The bytes save() writes for the current diagram (numbering first).
std::string DiagramFileBytes(Editor& ed);

// open(): reads the diagram named by `szFileName` in place of the current
// one. Errors 5296 (no such file) and 5260 (not a diagram file) leave the
// current diagram untouched; so does cancelling the password prompt.
// Returns 1 when a diagram was read.
int OpenDiagram(Editor& ed);

// The reading part of open() for a given path: steps up to the last
// record, without the title, flags and menu update. With `askPassword`
// false a password-protected file is read without asking (for tools that
// only show the file).
int LoadDiagramFile(Editor& ed, const std::string& path, bool askPassword);
// The same from a file already open for reading (used by fuzzing).
int LoadDiagramStream(Editor& ed, std::FILE* file, bool askPassword);

// True when both ends of the connection name objects of the diagram. A
// connection read from a file whose from- or to-number matched no object
// holds 0 there: it is kept and saved, but neither routed nor drawn.
bool ConnectionIsLinked(const Store& store, const ConnectionRecord& c);

// The directory relative file names are taken from: the one the OPEN
// dialog last listed, else the working directory of the process.
std::string CurrentDirectory(const Editor& ed);
// `name` as a full path: as it is when absolute, else the current
// directory, "/" and the name.
std::string FullPathOf(const Editor& ed, const std::string& name);

// set title: "%s - %s" of `szAppTitle` and the full path of `szFileName`,
// upper-cased, at most 127 characters; stored in `doc.title`.
void SetTitle(Editor& ed);

// The PASSWORD dialog against the password of `PageDef`: 1 when the right
// password was typed, 0 when cancelled.
int AskPassword(Editor& ed, void* parent = nullptr);

// The OPEN dialog in the mode of `nFileDialogMode` (0 Open, 1 Save, 3 Link
// To): 1 when a name was chosen (and saved or opened), 2 when cancelled.
int FileDialog(Editor& ed, void* parent = nullptr);

// The unsaved-changes question (1000) of Open, New and following a link:
// on Yes the diagram is saved (under its name, or through the OPEN dialog
// in Save mode). Returns false when the user wanted it saved but it was
// not (the save failed or the dialog was cancelled): the caller must then
// keep the diagram.
bool SaveChangesFirst(Editor& ed, void* parent = nullptr);

// File > Open, File > Save and File > Save As. Return 1 when a diagram was
// opened or saved.
int CommandOpen(Editor& ed, void* parent = nullptr);
int CommandSave(Editor& ed, void* parent = nullptr);
int CommandSaveAs(Editor& ed, void* parent = nullptr);

// Following an object's link: after the unsaved-changes question, opens the
// diagram named `linkFile` from the directory of the current diagram (the
// name is matched without regard to letter case and must be a bare file
// name). On failure `szFileName` keeps the current diagram's name. Returns
// 1 when the linked diagram was opened (and the whole page redrawn).
int FollowLinkFile(Editor& ed, std::string_view linkFile, void* parent = nullptr);

}  // namespace orv
