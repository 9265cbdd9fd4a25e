/*
 * Collects copies of records in an EditBlock, each kind up to its own limit; past it a record is
 * refused with message 5240. Adding leaves `recordsInUse` and `generation` alone.
 */
#include "editor/editblock.h"

#include <cstring>

#include "editor/messages.h"
#include "editor/resources.h"

namespace orv {

void EmptyEditBlock(EditBlock& b) {
  b.objects.clear();
  b.shapes.clear();
  b.connections.clear();
  b.recordsInUse = 0;
  ++b.generation;
}

bool AddObjectToBlock(EditBlock& b, const Resources& res, const ObjectRecord& rec) {
  if (static_cast<int>(b.objects.size()) >= EditBlock::kMaxObjects) {
    ShowMessage(res, 5240);
    return false;
  }
  b.objects.push_back(rec);
  return true;
}

bool AddShapeToBlock(EditBlock& b, const Resources& res, const ShapeRecord& rec) {
  if (static_cast<int>(b.shapes.size()) >= EditBlock::kMaxShapes) {
    ShowMessage(res, 5240);
    return false;
  }
  b.shapes.push_back(rec);
  return true;
}

bool AddConnectionToBlock(EditBlock& b, const Resources& res, const ConnectionRecord& rec) {
  // Every byte is compared, so a record differing in one field counts as new. Checked before the
  // limit: a duplicate is refused without a message even when the block is full.
  for (const ConnectionRecord& c : b.connections)
    if (std::memcmp(&c, &rec, sizeof rec) == 0) return false;
  if (static_cast<int>(b.connections.size()) >= EditBlock::kMaxConnections) {
    ShowMessage(res, 5240);
    return false;
  }
  b.connections.push_back(rec);
  return true;
}

}  // namespace orv
