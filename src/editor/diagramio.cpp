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
  explicit WaitCursor(CanvasContext& cx) : cx_(cx) { cx_.Window().WaitCursor(true); }
  ~WaitCursor() { cx_.Window().WaitCursor(false); }
  CanvasContext& cx_;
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

int SaveDiagram(CanvasContext& cx) {
  const std::string path = FullPathOf(cx, cx.doc.szFileName);
  // The file was read only in part: overwriting it loses the rest.
  if (!cx.doc.incompleteFile.empty() && path == cx.doc.incompleteFile && Ask(cx, 1005) != IDYES) return 0;
  // Another program (or editor) wrote the file since this one opened or
  // saved it: overwriting it drops that change unless the user wants so.
  if (const DiskStamp& last = cx.doc.fileStamp; last.known && last.path == path) {
    const DiskStamp now = StampOf(path);
    if (now.known && now != last && AskNaming(cx, 1007, path) != IDYES) return 0;
  }
  bool written;
  {
    WaitCursor wait(cx);
    written = WriteFileAtomically(path, DiagramFileBytes(cx));
  }
  if (!written) {
    ShowMessage(cx, 5090);
    return 0;
  }
  if (path == cx.doc.incompleteFile) cx.doc.incompleteFile.clear();
  cx.doc.fileStamp = StampOf(path);
  cx.doc.history.MarkSaved();
  SetTitle(cx);
  cx.doc.bNamed = 1;
  return 1;
}

// --- Opening -------------------------------------------------------------

bool ConnectionIsLinked(const Store& store, const ConnectionRecord& c) {
  return store.Object(c.fromObject) != nullptr && store.Object(c.toObject) != nullptr;
}

OpenReport OpenDocument(CanvasContext& cx, const std::string& path, const PasswordGate& gate) {
  FilePtr file(OpenRegularFile(path));
  if (!file) {
    ShowMessage(cx, 5296);
    return {};
  }
  return OpenDocumentStream(cx, file.get(), gate);
}

OpenReport OpenDocumentStream(CanvasContext& cx, std::FILE* file, const PasswordGate& gate) {
  BlockReader in(file);
  const PageDefinition keptPage = cx.doc.PageDef;

  std::string tag;
  if (in.ReadTag(tag)) {
    if (tag != kTagPage) {
      ShowMessage(cx, 5260);
      return {};
    }
    in.Read(&cx.doc.PageDef, sizeof(PageDefinition));
  }
  // A page without area cannot be shown: the file is not a diagram.
  if (cx.doc.PageDef.width <= 0 || cx.doc.PageDef.height <= 0) {
    cx.doc.PageDef = keptPage;
    ShowMessage(cx, 5260);
    return {};
  }
  if (HasPassword(cx.doc.PageDef) && !(gate && gate(cx.doc.PageDef))) {
    cx.doc.PageDef = keptPage;
    return {};
  }

  WaitCursor wait(cx);
  // Another diagram: the history of this one ends here.
  cx.doc.history.Clear(cx);
  FreeAllObjects(cx);
  FreeAllConnections(cx);
  FreeAllShapes(cx);
  cx.sel.hMarkerObject = 0;

  const long dropped = ReadRecords(cx, in);
  // Said once, not per record (by the caller, after the page is laid
  // out); the diagram is marked so that a save does not overwrite the whole
  // file with the part that was read.
  return OpenReport{true, dropped > 0};
}

void LayOutOpenedDocument(CanvasContext& cx, const OpenReport& report) {
  if (!report.opened) return;
  if (cx.page) {
    CreatePageBitmap(cx);
    cx.Window().PageChanged();
  }
  if (report.incomplete) ShowMessage(cx, 5298);
}

int LoadDiagramFile(CanvasContext& cx, const std::string& path, const PasswordGate& gate) {
  const OpenReport report = OpenDocument(cx, path, gate);
  if (report.incomplete) ShowMessage(cx, 5298);
  return report.opened ? 1 : 0;
}

int LoadDiagramStream(CanvasContext& cx, std::FILE* file, const PasswordGate& gate) {
  const OpenReport report = OpenDocumentStream(cx, file, gate);
  if (report.incomplete) ShowMessage(cx, 5298);
  return report.opened ? 1 : 0;
}

int OpenDiagram(CanvasContext& cx, const PasswordGate& gate) {
  const std::string path = FullPathOf(cx, cx.doc.szFileName);
  FilePtr file(OpenRegularFile(path));
  if (!file) {
    ShowMessage(cx, 5296);
    return 0;
  }
  // Two editors saving one file would overwrite each other's changes.
  if (cx.openElsewhere && cx.openElsewhere(path) && ShowMessageNaming(cx, 1008, path) != IDOK) return 0;
  // The file as it is read, to tell a later change on disk at the save.
  const DiskStamp stamp = StampOf(path, ::fileno(file.get()));
  const OpenReport report = OpenDocumentStream(cx, file.get(), gate);
  if (!report.opened) return 0;
  cx.doc.fileStamp = stamp;
  LayOutOpenedDocument(cx, report);
  cx.doc.incompleteFile = report.incomplete ? path : std::string();
  cx.doc.bNamed = 1;
  cx.doc.history.MarkSaved();
  ShowLoadedDiagram(cx);
  return 1;
}

void ShowLoadedDiagram(CanvasContext& cx) {
  cx.sel.nCurrentTool = 0;
  SetTitle(cx);
  ShowOptionsSummary(cx.sel);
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

std::string CurrentDirectory(const CanvasContext& cx) { return CurrentDirectory(cx.files); }

std::string FullPathOf(const CanvasContext& cx, const std::string& name) { return FullPathOf(cx.files, name); }

void SetTitle(CanvasContext& cx) {
  // The path as the file system spells it: names differ by letter case.
  std::string title = cx.res.szAppTitle + " - " + FullPathOf(cx, cx.doc.szFileName);
  if (title.size() > 127) {
    // Cut before a character whose bytes would not all fit.
    std::size_t cut = 127;
    while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80) --cut;
    title.resize(cut);
  }
  cx.doc.title = title;
  cx.Window().TitleChanged();
}

}  // namespace orv
