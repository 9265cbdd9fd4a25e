#include "editor/diagramio.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diagram/definitions.h"
#include "editor/editor.h"
#include "editor/menustate.h"
#include "editor/messages.h"
#include "editor/pagebitmap.h"
#include "editor/status.h"
#include "platform/safefile.h"

namespace orv {

namespace fs = std::filesystem;

namespace {

struct WaitCursor {
  explicit WaitCursor(Editor& ed) : ed_(ed) { ed_.Host().WaitCursor(true); }
  ~WaitCursor() { ed_.Host().WaitCursor(false); }
  Editor& ed_;
};

// Gives each object its chain position as its number and stores the
// numbers in the connections that end at it. An end that names no object
// keeps its number unless an object now holds it: then it gets 0, which no
// position is, so that reading the file leaves that end unlinked as it is
// here instead of joining it to that object.
void NumberObjects(Store& s) {
  std::unordered_map<Handle, i16> numberOf;
  std::vector<bool> held(65536, false);
  i16 n = 0;
  for (Handle h : s.Handles(ChainKind::Objects)) {
    s.Object(h)->number = ++n;
    numberOf[h] = n;
    held[static_cast<u16>(n)] = true;
  }
  for (Handle h : s.Handles(ChainKind::Connections)) {
    const ConnectionRecord* c = std::as_const(s).Connection(h);
    const auto from = numberOf.find(c->fromObject), to = numberOf.find(c->toObject);
    const i16 fromNumber = from != numberOf.end() ? from->second : held[static_cast<u16>(c->fromNumber)] ? 0 : c->fromNumber;
    const i16 toNumber = to != numberOf.end() ? to->second : held[static_cast<u16>(c->toNumber)] ? 0 : c->toNumber;
    if (fromNumber == c->fromNumber && toNumber == c->toNumber) continue;
    ConnectionRecord* w = s.Connection(h);
    w->fromNumber = fromNumber;
    w->toNumber = toNumber;
  }
}

// The blocks after the page definition: the default definition and the
// records, appended to the document's chains. Returns how many records the
// store had no room for.
long ReadRecords(Document& d, BlockReader& in) {
  Store& s = d.store;
  // The last object read so far that holds each number: a connection is
  // linked to the objects before it in the file.
  std::unordered_map<i16, Handle> objectByNumber;
  // Records the store has no room for (it holds 65,535 in all).
  long dropped = 0;
  std::string tag;
  while (in.ReadTag(tag)) {
    if (tag == kTagDefault) {
      in.Read(&d.DefaultDef, sizeof(DefaultDefinition));
    } else if (tag == kTagObject) {
      ObjectRecord o = ZeroRecord<ObjectRecord>();
      in.Read(&o, sizeof o);
      if (Handle h = s.NewObject(&o)) {
        s.Append(ChainKind::Objects, h);
        objectByNumber[o.number] = h;
      } else {
        ++dropped;
      }
    } else if (tag == kTagConnection) {
      ConnectionRecord c = ZeroRecord<ConnectionRecord>();
      in.Read(&c, sizeof c);
      auto from = objectByNumber.find(c.fromNumber);
      auto to = objectByNumber.find(c.toNumber);
      c.fromObject = from != objectByNumber.end() ? from->second : 0;
      c.toObject = to != objectByNumber.end() ? to->second : 0;
      if (!s.AppendNew(c)) ++dropped;
    } else if (tag == kTagShape) {
      ShapeRecord r = ZeroRecord<ShapeRecord>();
      in.Read(&r, sizeof r);
      if (!s.AppendNew(r)) ++dropped;
    }
    // Any other tag is passed over; the next 20 bytes are the next tag.
  }
  return dropped;
}

}  // namespace

// --- Saving --------------------------------------------------------------

std::string DiagramFileBytes(Document& d) {
  NumberObjects(d.store);
  Store& s = d.store;
  const std::vector<Handle> objects = s.Handles(ChainKind::Objects);
  const std::vector<Handle> connections = s.Handles(ChainKind::Connections);
  const std::vector<Handle> shapes = s.Handles(ChainKind::Shapes);

  std::string out;
  out.reserve(2 * kTagSize + sizeof(PageDefinition) + sizeof(DefaultDefinition) +
              objects.size() * (kTagSize + sizeof(ObjectRecord)) +
              connections.size() * (kTagSize + sizeof(ConnectionRecord)) +
              shapes.size() * (kTagSize + sizeof(ShapeRecord)));
  AppendTag(out, kTagPage);
  // The words after the password's end go out as 0: what a program left
  // there of a former password stays out of the file.
  PageDefinition page = d.PageDef;
  ClearAfterPassword(page);
  AppendRecord(out, page);
  AppendTag(out, kTagDefault);
  AppendRecord(out, d.DefaultDef);

  // Handles mean nothing outside this run, so the handle fields are written
  // as positions: a record's next field holds the position of the next
  // record of its chain (0 at the end), a connection's end fields the
  // numbers of its objects (0 for an end that names no object). A file that
  // is opened and saved again therefore keeps every byte.
  auto nextPosition = [](std::size_t i, std::size_t count) -> Handle {
    return i + 1 < count ? static_cast<Handle>(i + 2) : 0;
  };
  for (std::size_t i = 0; i < objects.size(); ++i) {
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

DiskStamp StampOf(const std::string& path, int fd) {
  struct stat st {};
  if ((fd >= 0 ? ::fstat(fd, &st) : ::stat(path.c_str(), &st)) != 0) return {};
  DiskStamp stamp;
  stamp.known = true;
  stamp.path = path;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.size = st.st_size;
  return stamp;
}

int SaveDiagram(Editor& ed) {
  const std::string path = FullPathOf(ed, ed.doc.szFileName);
  // The file was read only in part: overwriting it loses the rest.
  if (!ed.doc.incompleteFile.empty() && path == ed.doc.incompleteFile && Ask(ed, 1005) != IDYES) return 0;
  // Another program (or editor) wrote the file since this one opened or
  // saved it: overwriting it drops that change unless the user wants so.
  if (const DiskStamp& last = ed.doc.fileStamp; last.known && last.path == path) {
    const DiskStamp now = StampOf(path);
    if (now.known && now != last && AskNaming(ed, 1007, path) != IDYES) return 0;
  }
  bool written;
  {
    WaitCursor wait(ed);
    written = WriteFileAtomically(path, DiagramFileBytes(ed));
  }
  if (!written) {
    ShowMessage(ed, 5090);
    return 0;
  }
  if (path == ed.doc.incompleteFile) ed.doc.incompleteFile.clear();
  ed.doc.fileStamp = StampOf(path);
  ed.doc.history.MarkSaved();
  SetTitle(ed);
  ed.doc.bNamed = 1;
  return 1;
}

// --- Opening -------------------------------------------------------------

bool ConnectionIsLinked(const Store& store, const ConnectionRecord& c) {
  return store.Object(c.fromObject) != nullptr && store.Object(c.toObject) != nullptr;
}

OpenReport OpenDocument(Editor& ed, const std::string& path, const PasswordGate& gate) {
  FilePtr file(OpenRegularFile(path));
  if (!file) {
    ShowMessage(ed, 5296);
    return {};
  }
  return OpenDocumentStream(ed, file.get(), gate);
}

OpenReport OpenDocumentStream(Editor& ed, std::FILE* file, const PasswordGate& gate) {
  BlockReader in(file);
  const PageDefinition keptPage = ed.doc.PageDef;

  std::string tag;
  if (in.ReadTag(tag)) {
    if (tag != kTagPage) {
      ShowMessage(ed, 5260);
      return {};
    }
    in.Read(&ed.doc.PageDef, sizeof(PageDefinition));
  }
  // A page without area cannot be shown: the file is not a diagram.
  if (ed.doc.PageDef.width <= 0 || ed.doc.PageDef.height <= 0) {
    ed.doc.PageDef = keptPage;
    ShowMessage(ed, 5260);
    return {};
  }
  if (HasPassword(ed.doc.PageDef) && !(gate && gate(ed.doc.PageDef))) {
    ed.doc.PageDef = keptPage;
    return {};
  }

  WaitCursor wait(ed);
  // Another diagram: the history of this one ends here.
  ed.doc.history.Clear(ed);
  FreeAllObjects(ed);
  FreeAllConnections(ed);
  FreeAllShapes(ed);
  ed.sel.hMarkerObject = 0;

  const long dropped = ReadRecords(ed, in);
  // Said once, not per record (by the caller, after the page is laid
  // out); the diagram is marked so that a save does not overwrite the whole
  // file with the part that was read.
  return OpenReport{true, dropped > 0};
}

void LayOutOpenedDocument(Editor& ed, const OpenReport& report) {
  if (!report.opened) return;
  if (ed.page) {
    CreatePageBitmap(ed);
    ed.Host().PageChanged();
  }
  if (report.incomplete) ShowMessage(ed, 5298);
}

int LoadDiagramFile(Editor& ed, const std::string& path, const PasswordGate& gate) {
  const OpenReport report = OpenDocument(ed, path, gate);
  if (report.incomplete) ShowMessage(ed, 5298);
  return report.opened ? 1 : 0;
}

int LoadDiagramStream(Editor& ed, std::FILE* file, const PasswordGate& gate) {
  const OpenReport report = OpenDocumentStream(ed, file, gate);
  if (report.incomplete) ShowMessage(ed, 5298);
  return report.opened ? 1 : 0;
}

int OpenDiagram(Editor& ed, const PasswordGate& gate) {
  const std::string path = FullPathOf(ed, ed.doc.szFileName);
  FilePtr file(OpenRegularFile(path));
  if (!file) {
    ShowMessage(ed, 5296);
    return 0;
  }
  // Two editors saving one file would overwrite each other's changes.
  if (ed.openElsewhere && ed.openElsewhere(path) && ShowMessageNaming(ed, 1008, path) != IDOK) return 0;
  // The file as it is read, to tell a later change on disk at the save.
  const DiskStamp stamp = StampOf(path, ::fileno(file.get()));
  const OpenReport report = OpenDocumentStream(ed, file.get(), gate);
  if (!report.opened) return 0;
  ed.doc.fileStamp = stamp;
  LayOutOpenedDocument(ed, report);
  ed.doc.incompleteFile = report.incomplete ? path : std::string();
  ed.doc.bNamed = 1;
  ed.doc.history.MarkSaved();
  ShowLoadedDiagram(ed);
  return 1;
}

void ShowLoadedDiagram(Editor& ed) {
  ed.sel.nCurrentTool = 0;
  SetTitle(ed);
  ShowOptionsSummary(ed.sel);
}

// --- Names and the title -------------------------------------------------

std::string CurrentDirectory(const FileDialogState& files) {
  if (!files.currentDir.empty()) return files.currentDir;
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? std::string("/") : p.string();
}

std::string FullPathOf(const FileDialogState& files, const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  return CurrentDirectory(files) + "/" + name;
}

std::string CurrentDirectory(const Editor& ed) { return CurrentDirectory(ed.files); }

std::string FullPathOf(const Editor& ed, const std::string& name) { return FullPathOf(ed.files, name); }

void SetTitle(Editor& ed) {
  // The path as the file system spells it: names differ by letter case.
  std::string title = ed.res.szAppTitle + " - " + FullPathOf(ed, ed.doc.szFileName);
  if (title.size() > 127) {
    // Cut before a character whose bytes would not all fit.
    std::size_t cut = 127;
    while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80) --cut;
    title.resize(cut);
  }
  ed.doc.title = title;
  ed.Host().TitleChanged();
}

}  // namespace orv
