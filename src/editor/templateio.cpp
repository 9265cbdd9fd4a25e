/*
 * Moves the edit block to and from a stream of tagged records. Writing builds all the bytes in
 * memory before the target file is touched. Reading, from a file or from clipboard bytes, goes
 * through ReadTemplateStream, which empties the block first and reports lack of room by its
 * result, leaving the message to its callers.
 */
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

void WaitCursor(CanvasContext& cx, bool on) { cx.Window().WaitCursor(on); }

}  // namespace

std::string TemplateFileBytes(const CanvasContext& cx) {
  const EditBlock& b = cx.editBlock;
  std::string out;
  // Filled while the objects are written, so it is complete before the connections are checked
  // against it.
  std::unordered_set<i16> keys;
  for (const ObjectRecord& o : b.objects) {
    keys.insert(o.number);
    AppendTag(out, kTagObject);
    AppendRecord(out, o);
  }
  for (const ConnectionRecord& c : b.connections) {
    // With objects 3 and 4 in the block, a connection from 3 to 7 is dropped, as its far end would
    // not be in the file.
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

int WriteTemplate(CanvasContext& cx, const std::string& name) {
  std::optional<std::string> path = ProgramFileTarget(cx, name);
  if (!path || cx.res.szProgramDir.empty()) {
    ShowMessage(cx, 5090);
    return 0;
  }
  WaitCursor(cx, true);
  bool ok = WriteFileAtomically(*path, TemplateFileBytes(cx));
  WaitCursor(cx, false);
  if (!ok) {
    ShowMessage(cx, 5090);
    return 0;
  }
  return 1;
}

int ReadTemplate(CanvasContext& cx, const std::string& name) {
  EmptyEditBlock(cx.editBlock);
  std::optional<std::string> path =
      cx.res.szProgramDir.empty() ? std::nullopt : ProgramFilePath(cx, name);
  FilePtr file(path ? OpenRegularFile(*path) : nullptr);
  if (!file) {
    ShowMessage(cx, 5100);
    return 0;
  }
  WaitCursor(cx, true);
  bool complete = ReadTemplateStream(cx, file.get());
  WaitCursor(cx, false);
  if (!complete) ShowMessage(cx, 5290);
  return 1;
}

bool ReadBlockRecords(CanvasContext& cx, std::string_view bytes) {
  if (bytes.empty()) return false;
  // fmemopen wants a writable buffer. The copy is declared before the stream and so outlives it.
  std::string copy(bytes);
  FilePtr file(::fmemopen(copy.data(), copy.size(), "rb"));
  if (!file) return false;
  // The read empties the block before it knows whether the bytes hold a record, so the old
  // contents are set aside here.
  EditBlock kept = cx.editBlock;
  const bool complete = ReadTemplateStream(cx, file.get());
  if (cx.editBlock.empty()) {
    // Only the records go back: the generation the read left is kept, not the one saved with the
    // old contents.
    const std::uint64_t generation = cx.editBlock.generation;
    cx.editBlock = std::move(kept);
    cx.editBlock.generation = generation;
    return false;
  }
  if (!complete) ShowMessage(cx, 5290);
  return true;
}

bool ReadTemplateStream(CanvasContext& cx, std::FILE* file) {
  EmptyEditBlock(cx.editBlock);
  EditBlock& b = cx.editBlock;
  bool overflow = false;
  ReadTaggedRecords(
      file,
      [&](const ObjectRecord& o) {
        if (static_cast<int>(b.objects.size()) < EditBlock::kMaxObjects)
          AddObjectToBlock(cx.editBlock, cx.res, o);
        else
          overflow = true;
      },
      [&](const ConnectionRecord& c) {
        // Checked before the room is, so a repeated connection does not count as overflow when the
        // block is full.
        for (const ConnectionRecord& have : b.connections)
          if (std::memcmp(&have, &c, sizeof c) == 0) return;  // the same connection twice
        if (static_cast<int>(b.connections.size()) < EditBlock::kMaxConnections)
          AddConnectionToBlock(cx.editBlock, cx.res, c);
        else
          overflow = true;
      },
      [&](const ShapeRecord& s) {
        if (static_cast<int>(b.shapes.size()) < EditBlock::kMaxShapes)
          AddShapeToBlock(cx.editBlock, cx.res, s);
        else
          overflow = true;
      });
  // Reading goes on after a kind is full, so records of the other kinds still get in.
  return !overflow;
}

}  // namespace orv
