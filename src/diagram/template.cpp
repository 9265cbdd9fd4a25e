#include "diagram/template.h"

#include <cstring>
#include <memory>
#include <optional>
#include <unordered_set>

#include "canvas/editblock.h"
#include "diagram/diagramfile.h"
#include "platform/progdir.h"
#include "platform/safefile.h"
#include "shell/editor.h"
#include "shell/messages.h"

namespace orv {

namespace {

void WaitCursor(Editor& ed, bool on) { ed.canvas.WaitCursor(on); }

// Reads every tagged record of an open template file, handing each to the
// matching callback; other tags are passed over.
template <typename OnObject, typename OnConnection, typename OnShape>
void ReadTaggedRecords(std::FILE* file, OnObject onObject, OnConnection onConnection, OnShape onShape) {
  BlockReader in(file);
  std::string tag;
  while (in.ReadTag(tag)) {
    if (tag == kTagObject) {
      ObjectRecord o = ZeroRecord<ObjectRecord>();
      in.Read(&o, sizeof o);
      onObject(o);
    } else if (tag == kTagConnection) {
      ConnectionRecord c = ZeroRecord<ConnectionRecord>();
      in.Read(&c, sizeof c);
      onConnection(c);
    } else if (tag == kTagShape) {
      ShapeRecord r = ZeroRecord<ShapeRecord>();
      in.Read(&r, sizeof r);
      onShape(r);
    }
  }
}

}  // namespace

std::string TemplateFileName(std::string_view typed) {
  std::size_t end = typed.find_first_of(". /\\:");
  std::string name(typed.substr(0, end));
  if (name.size() > 8) name.resize(8);
  if (name.empty()) return std::string();
  return name + ".stp";
}

std::string TemplateFileBytes(const Editor& ed) {
  const EditBlock& b = ed.editBlock;
  std::string out;
  std::unordered_set<i16> keys;
  for (const ObjectRecord& o : b.objects) {
    keys.insert(o.number);
    AppendTag(out, kTagObject);
    AppendRecord(out, o);
  }
  for (const ConnectionRecord& c : b.connections) {
    if (!keys.count(c.fromNumber) || !keys.count(c.toNumber)) continue;
    AppendTag(out, kTagConnection);
    AppendRecord(out, c);
  }
  for (const ShapeRecord& s : b.shapes) {
    AppendTag(out, kTagShape);
    AppendRecord(out, s);
  }
  return out;
}

int WriteTemplate(Editor& ed, const std::string& name) {
  std::optional<std::string> path = ProgramFileTarget(ed, name);
  if (!path || ed.doc.szProgramDir.empty()) {
    ShowMessage(ed, 5090);
    return 0;
  }
  WaitCursor(ed, true);
  bool ok = WriteFileAtomically(*path, TemplateFileBytes(ed));
  WaitCursor(ed, false);
  if (!ok) {
    ShowMessage(ed, 5090);
    return 0;
  }
  return 1;
}

int ReadTemplate(Editor& ed, const std::string& name) {
  EmptyEditBlock(ed);
  std::optional<std::string> path =
      ed.doc.szProgramDir.empty() ? std::nullopt : ProgramFilePath(ed, name);
  FilePtr file(path ? OpenRegularFile(*path) : nullptr);
  if (!file) {
    ShowMessage(ed, 5100);
    return 0;
  }
  WaitCursor(ed, true);
  bool complete = ReadTemplateStream(ed, file.get());
  WaitCursor(ed, false);
  if (!complete) ShowMessage(ed, 5290);
  return 1;
}

bool ReadTemplateStream(Editor& ed, std::FILE* file) {
  EmptyEditBlock(ed);
  EditBlock& b = ed.editBlock;
  bool overflow = false;
  ReadTaggedRecords(
      file,
      [&](const ObjectRecord& o) {
        if (static_cast<int>(b.objects.size()) < EditBlock::kMaxObjects)
          AddObjectToBlock(ed, o);
        else
          overflow = true;
      },
      [&](const ConnectionRecord& c) {
        for (const ConnectionRecord& have : b.connections)
          if (std::memcmp(&have, &c, sizeof c) == 0) return;  // the same connection twice
        if (static_cast<int>(b.connections.size()) < EditBlock::kMaxConnections)
          AddConnectionToBlock(ed, c);
        else
          overflow = true;
      },
      [&](const ShapeRecord& s) {
        if (static_cast<int>(b.shapes.size()) < EditBlock::kMaxShapes)
          AddShapeToBlock(ed, s);
        else
          overflow = true;
      });
  return !overflow;
}

bool ReadTemplateRecords(const std::string& path, TemplateRecords& out, std::size_t maxRecords) {
  out = TemplateRecords{};
  FilePtr file(OpenRegularFile(path));
  if (!file) return false;
  std::size_t count = 0;
  ReadTaggedRecords(
      file.get(),
      [&](const ObjectRecord& o) {
        if (count < maxRecords) ++count, out.objects.push_back(o);
      },
      [&](const ConnectionRecord& c) {
        if (count < maxRecords) ++count, out.connections.push_back(c);
      },
      [&](const ShapeRecord& s) {
        if (count < maxRecords) ++count, out.shapes.push_back(s);
      });
  return true;
}

}  // namespace orv
