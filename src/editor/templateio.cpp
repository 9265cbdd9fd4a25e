#include "editor/templateio.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_set>

#include "diagram/blocks.h"
#include "diagram/template.h"
#include "editor/editblock.h"
#include "editor/editor.h"
#include "editor/messages.h"
#include "editor/programfiles.h"
#include "platform/progdir.h"
#include "platform/safefile.h"

namespace orv {

namespace {

void WaitCursor(Editor& ed, bool on) { ed.Host().WaitCursor(on); }

}  // namespace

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
  if (!path || ed.res.szProgramDir.empty()) {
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
      ed.res.szProgramDir.empty() ? std::nullopt : ProgramFilePath(ed, name);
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

bool ReadBlockRecords(Editor& ed, std::string_view bytes) {
  if (bytes.empty()) return false;
  std::string copy(bytes);
  FilePtr file(::fmemopen(copy.data(), copy.size(), "rb"));
  if (!file) return false;
  EditBlock kept = ed.editBlock;
  const bool complete = ReadTemplateStream(ed, file.get());
  if (ed.editBlock.empty()) {
    const std::uint64_t generation = ed.editBlock.generation;
    ed.editBlock = std::move(kept);
    ed.editBlock.generation = generation;
    return false;
  }
  if (!complete) ShowMessage(ed, 5290);
  return true;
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

}  // namespace orv
