/*
 * Turns the diagram in the editor into file bytes and back, and runs the open, save and link
 * commands on top of that. Saving numbers the objects, copies each record with its handles
 * replaced by positions, and writes the result in one go. Loading checks the page block and
 * password first, then frees the old records and rebuilds the chains, linking connections through
 * the object numbers. The commands pass the file name through doc.szFileName and judge unsaved
 * work by doc.bSaved, so both must be right before a load or save starts.
 */
#include "diagram/diagramfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "diagram/filedialogs.h"
#include "objects/redraw.h"
#include "platform/progdir.h"
#include "platform/safefile.h"
#include "shell/editor.h"
#include "shell/messages.h"
#include "shell/pagebitmap.h"

namespace orv {

namespace fs = std::filesystem;

// --- Reading blocks ------------------------------------------------------

std::size_t BlockReader::Read(void* dest, std::size_t size) {
  std::uint8_t buffer[sizeof(DefaultDefinition)];
  std::size_t total = 0;
  auto* out = static_cast<std::uint8_t*>(dest);
  while (total < size) {
    std::size_t want = std::min(size - total, sizeof buffer);
    std::size_t got = std::fread(buffer, 1, want, file_);
    std::memcpy(out + total, buffer, got);
    total += got;
    if (got < want) break;
  }
  return total;
}

bool BlockReader::ReadTag(std::string& text) {
  // Zero filling lets a tag cut off by the end of the file still end in NULs; it is returned as a
  // tag, and only a read of no bytes at all gives false.
  char tag[kTagSize] = {};
  std::size_t got = Read(tag, kTagSize);
  if (got == 0) return false;
  std::size_t len = 0;
  while (len < kTagSize && tag[len] != '\0') ++len;
  text.assign(tag, len);
  return true;
}

void AppendTag(std::string& out, const char* tag) {
  char field[kTagSize] = {};
  // The length is capped at the field size, so a longer tag is cut rather than written past the
  // field.
  std::memcpy(field, tag, std::min(std::strlen(tag), kTagSize));
  out.append(field, kTagSize);
}

std::FILE* OpenRegularFile(const std::string& path) {
  if (path.empty()) return nullptr;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  struct stat st {};
  // The test is made on the open stream, so it concerns the very file that will be read, even if
  // the path is changed meanwhile.
  if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

namespace {

// Shows the wait cursor for the life of a scope; the destructor takes it back on every return
// path.
struct WaitCursor {
  explicit WaitCursor(Editor& ed) : ed_(ed) { ed_.canvas.WaitCursor(true); }
  ~WaitCursor() { ed_.canvas.WaitCursor(false); }
  Editor& ed_;
};

// Gives each object its chain position as its number and stores the
// numbers in the connections that end at it.
void NumberObjects(Editor& ed) {
  Store& s = ed.store;
  std::unordered_map<Handle, i16> numberOf;
  i16 n = 0;
  for (Handle h : s.Handles(ChainKind::Objects)) {
    // Counting starts at 1, which leaves 0 free to mean "no object" in the saved end fields.
    s.Object(h)->number = ++n;
    numberOf[h] = n;
  }
  for (Handle h : s.Handles(ChainKind::Connections)) {
    ConnectionRecord* c = s.Connection(h);
    // An end whose handle is not found keeps its stored number, so a connection that was read with
    // an unmatched number does not lose it on saving.
    if (auto it = numberOf.find(c->fromObject); it != numberOf.end()) c->fromNumber = it->second;
    if (auto it = numberOf.find(c->toObject); it != numberOf.end()) c->toNumber = it->second;
  }
}

}  // namespace

// --- Saving --------------------------------------------------------------

std::string DiagramFileBytes(Editor& ed) {
  // Numbering has to come first: the connection loop below takes the end fields from the object
  // numbers.
  NumberObjects(ed);
  Store& s = ed.store;
  const std::vector<Handle> objects = s.Handles(ChainKind::Objects);
  const std::vector<Handle> connections = s.Handles(ChainKind::Connections);
  const std::vector<Handle> shapes = s.Handles(ChainKind::Shapes);

  std::string out;
  out.reserve(2 * kTagSize + sizeof(PageDefinition) + sizeof(DefaultDefinition) +
              objects.size() * (kTagSize + sizeof(ObjectRecord)) +
              connections.size() * (kTagSize + sizeof(ConnectionRecord)) +
              shapes.size() * (kTagSize + sizeof(ShapeRecord)));
  AppendTag(out, kTagPage);
  AppendRecord(out, ed.PageDef);
  AppendTag(out, kTagDefault);
  AppendRecord(out, ed.DefaultDef);

  // Handles mean nothing outside this run, so the handle fields are written
  // as positions: a record's next field holds the position of the next
  // record of its chain (0 at the end), a connection's end fields the
  // numbers of its objects (0 for an end that names no object). A file that
  // is opened and saved again therefore keeps every byte.
  auto nextPosition = [](std::size_t i, std::size_t count) -> Handle {
    // With three records the next fields become 2, 3 and 0: index 0 is position 1, so its
    // successor is position 2.
    return i + 1 < count ? static_cast<Handle>(i + 2) : 0;
  };
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The record is copied, as are connections and shapes below, so that the handles in the store
    // stay usable after the save.
    ObjectRecord o = *s.Object(objects[i]);
    o.next = nextPosition(i, objects.size());
    AppendTag(out, kTagObject);
    AppendRecord(out, o);
  }
  for (std::size_t i = 0; i < connections.size(); ++i) {
    ConnectionRecord c = *s.Connection(connections[i]);
    const ObjectRecord* from = s.Object(c.fromObject);
    const ObjectRecord* to = s.Object(c.toObject);
    c.fromObject = from ? static_cast<Handle>(from->number) : 0;
    c.toObject = to ? static_cast<Handle>(to->number) : 0;
    c.next = nextPosition(i, connections.size());
    AppendTag(out, kTagConnection);
    AppendRecord(out, c);
  }
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    ShapeRecord r = *s.Shape(shapes[i]);
    r.next = nextPosition(i, shapes.size());
    AppendTag(out, kTagShape);
    AppendRecord(out, r);
  }
  return out;
}

int SaveDiagram(Editor& ed) {
  bool written;
  {
    // The inner scope ends the wait cursor before a failure message is shown.
    WaitCursor wait(ed);
    written = WriteFileAtomically(FullPathOf(ed, ed.doc.szFileName), DiagramFileBytes(ed));
  }
  if (!written) {
    ShowMessage(ed, 5090);
    return 0;
  }
  SetTitle(ed);
  ed.doc.bSaved = 1;
  ed.doc.bNamed = 1;
  return 1;
}

// --- Opening -------------------------------------------------------------

bool ConnectionIsLinked(const Store& store, const ConnectionRecord& c) {
  return store.Object(c.fromObject) != nullptr && store.Object(c.toObject) != nullptr;
}

int LoadDiagramFile(Editor& ed, const std::string& path, bool askPassword) {
  FilePtr file(OpenRegularFile(path));
  if (!file) {
    ShowMessage(ed, 5296);
    return 0;
  }
  return LoadDiagramStream(ed, file.get(), askPassword);
}

int LoadDiagramStream(Editor& ed, std::FILE* file, bool askPassword) {
  BlockReader in(file);
  // The page block is read straight into the editor, so the old one is kept here to be put back
  // when the file is refused or the password prompt is cancelled.
  const PageDefinition keptPage = ed.PageDef;

  std::string tag;
  if (in.ReadTag(tag)) {
    if (tag != kTagPage) {
      ShowMessage(ed, 5260);
      return 0;
    }
    in.Read(&ed.PageDef, sizeof(PageDefinition));
  }
  // A page without area cannot be shown: the file is not a diagram.
  if (ed.PageDef.width <= 0 || ed.PageDef.height <= 0) {
    ed.PageDef = keptPage;
    ShowMessage(ed, 5260);
    return 0;
  }
  // The prompt checks against ed.PageDef, which already holds the page of the new file at this
  // point.
  if (askPassword && HasPassword(ed.PageDef) && AskPassword(ed) != 1) {
    ed.PageDef = keptPage;
    return 0;
  }

  WaitCursor wait(ed);
  // From here on the old diagram is gone, so every check that can refuse the file stands above.
  // The marker is cleared because its object has been freed.
  FreeAllObjects(ed);
  FreeAllConnections(ed);
  FreeAllShapes(ed);
  ed.sel.hMarkerObject = 0;
  // The page bitmap follows the page size just read (an editor without
  // one, such as a command-line tool, has nothing to remake).
  if (ed.page) {
    CreatePageBitmap(ed);
    if (ed.hooks.pageChanged) ed.hooks.pageChanged();
  }

  Store& s = ed.store;
  // The last object read so far that holds each number: a connection is
  // linked to the objects before it in the file.
  std::unordered_map<i16, Handle> objectByNumber;
  while (in.ReadTag(tag)) {
    if (tag == kTagDefault) {
      in.Read(&ed.DefaultDef, sizeof(DefaultDefinition));
    } else if (tag == kTagObject) {
      // Starting from zero means a record cut short by the end of the file has zeros in its
      // missing part, not stray memory.
      ObjectRecord o = ZeroRecord<ObjectRecord>();
      in.Read(&o, sizeof o);
      // An object the store cannot take is dropped and its number is not entered, so it is never a
      // link target. When two objects share a number, the later one replaces the earlier for the
      // connections that follow.
      if (Handle h = s.NewObject(&o)) {
        s.Append(ChainKind::Objects, h);
        objectByNumber[o.number] = h;
      }
    } else if (tag == kTagConnection) {
      ConnectionRecord c = ZeroRecord<ConnectionRecord>();
      in.Read(&c, sizeof c);
      // The stored handle fields are file positions, so they are overwritten from the numbers. A
      // connection to number 3 that comes before object 3 in the file gets 0 at that end and is
      // still appended.
      auto from = objectByNumber.find(c.fromNumber);
      auto to = objectByNumber.find(c.toNumber);
      c.fromObject = from != objectByNumber.end() ? from->second : 0;
      c.toObject = to != objectByNumber.end() ? to->second : 0;
      s.AppendNew(c);
    } else if (tag == kTagShape) {
      ShapeRecord r = ZeroRecord<ShapeRecord>();
      in.Read(&r, sizeof r);
      s.AppendNew(r);
    }
    // Any other tag is passed over; the next 20 bytes are the next tag.
  }
  return 1;
}

int OpenDiagram(Editor& ed) {
  // The title and flags change only after a successful load; on failure they still describe the
  // diagram that was open.
  if (!LoadDiagramFile(ed, FullPathOf(ed, ed.doc.szFileName), true)) return 0;
  ed.sel.nCurrentTool = 0;
  SetTitle(ed);
  ed.doc.bNamed = 1;
  ed.doc.bSaved = 1;
  if (ed.hooks.optionsChanged) ed.hooks.optionsChanged();
  return 1;
}

// --- Names and the title -------------------------------------------------

std::string CurrentDirectory(const Editor& ed) {
  if (!ed.files.currentDir.empty()) return ed.files.currentDir;
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  // When the working directory cannot be determined, the root stands in, so the result is still an
  // absolute path.
  return ec ? std::string("/") : p.string();
}

std::string FullPathOf(const Editor& ed, const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  return CurrentDirectory(ed) + "/" + name;
}

void SetTitle(Editor& ed) {
  std::string title = ed.doc.szAppTitle + " - " + FullPathOf(ed, ed.doc.szFileName);
  // Only the letters a to z are raised; other bytes, such as those of accented letters, stay as
  // they are.
  for (char& c : title)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (title.size() > 127) title.resize(127);
  ed.doc.title = title;
  if (ed.hooks.titleChanged) ed.hooks.titleChanged();
}

// --- File commands -------------------------------------------------------

bool SaveChangesFirst(Editor& ed, void* parent) {
  if (ed.doc.bSaved != 0) return true;
  // Any answer but Yes lets the caller go on without saving.
  if (Ask(ed, 1000) != IDYES) return true;
  if (ed.doc.bNamed == 1) {
    SaveDiagram(ed);
  } else {
    ed.doc.nFileDialogMode = 1;
    FileDialog(ed, parent);
  }
  // Both ways of saving are judged by the flag, because SaveDiagram sets it only after the file
  // was written.
  return ed.doc.bSaved != 0;
}

int CommandOpen(Editor& ed, void* parent) {
  if (!SaveChangesFirst(ed, parent)) return 0;
  ed.doc.nFileDialogMode = 0;
  bool opened = false;
  RunFileDialog(ed, parent, opened);
  // The result comes from the flag the dialog fills in, not from its return value, which tells
  // only that a name was chosen.
  return opened ? 1 : 0;
}

int CommandSave(Editor& ed, void* parent) {
  // A diagram that has no name yet goes through the dialog, so that szFileName is chosen before
  // anything is written.
  if (ed.doc.bNamed == 1) return SaveDiagram(ed);
  return CommandSaveAs(ed, parent);
}

int CommandSaveAs(Editor& ed, void* parent) {
  ed.doc.nFileDialogMode = 1;
  bool saved = false;
  RunFileDialog(ed, parent, saved);
  return saved ? 1 : 0;
}

int FollowLinkFile(Editor& ed, std::string_view linkFile, void* parent) {
  if (linkFile.empty()) return 0;
  if (!SaveChangesFirst(ed, parent)) return 0;
  // The link is a bare name beside the current diagram.
  std::string dir = ed.doc.bNamed == 1 ? fs::path(FullPathOf(ed, ed.doc.szFileName)).parent_path().string()
                                       : CurrentDirectory(ed);
  // A link with a directory part is refused before any path is built from it, so the lookup stays
  // in the directory chosen above.
  if (!IsPlainFileName(linkFile)) {
    ShowMessage(ed, 5296);
    return 0;
  }
  std::optional<std::string> found = FindFileInDirectory(dir, linkFile);
  const std::string before = ed.doc.szFileName;
  // OpenDiagram takes its path from szFileName, so the name is set before the call and put back if
  // it fails. When no match was found the link is tried as spelled, and OpenDiagram reports the
  // failure.
  ed.doc.szFileName = found ? *found : (fs::path(dir) / std::string(linkFile)).string();
  if (!OpenDiagram(ed)) {
    ed.doc.szFileName = before;
    return 0;
  }
  RedrawWholePage(ed);
  return 1;
}

}  // namespace orv
