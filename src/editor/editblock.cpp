/*
 * Fills and empties the editor's edit block. Records are appended to three lists with separate
 * limits, and a full list refuses the record with a message. Emptying also advances the generation
 * number.
 */
#include "editor/editblock.h"

#include <cstring>

#include "editor/editor.h"
#include "editor/messages.h"

namespace orv {

void EmptyEditBlock(Editor& ed) {
  EditBlock& b = ed.editBlock;
  b.objects.clear();
  b.shapes.clear();
  b.connections.clear();
  b.recordsInUse = 0;
  ++b.generation;
}

bool AddObjectToBlock(Editor& ed, const ObjectRecord& rec) {
  EditBlock& b = ed.editBlock;
  if (static_cast<int>(b.objects.size()) >= EditBlock::kMaxObjects) {
    ShowMessage(ed, 5240);
    return false;
  }
  b.objects.push_back(rec);
  return true;
}

bool AddShapeToBlock(Editor& ed, const ShapeRecord& rec) {
  EditBlock& b = ed.editBlock;
  if (static_cast<int>(b.shapes.size()) >= EditBlock::kMaxShapes) {
    ShowMessage(ed, 5240);
    return false;
  }
  b.shapes.push_back(rec);
  return true;
}

bool AddConnectionToBlock(Editor& ed, const ConnectionRecord& rec) {
  EditBlock& b = ed.editBlock;
  // Duplicates are looked for before the limit is checked, so a repeat returns false without a
  // message even when the list is full.
  for (const ConnectionRecord& c : b.connections)
    if (std::memcmp(&c, &rec, sizeof rec) == 0) return false;
  if (static_cast<int>(b.connections.size()) >= EditBlock::kMaxConnections) {
    ShowMessage(ed, 5240);
    return false;
  }
  b.connections.push_back(rec);
  return true;
}

}  // namespace orv
