#include "editor/editblock.h"

#include <cstring>

#include "editor/editor.h"
#include "editor/messages.h"

namespace orv {

void EmptyEditBlock(CanvasContext& cx) {
  EditBlock& b = cx.editBlock;
  b.objects.clear();
  b.shapes.clear();
  b.connections.clear();
  b.recordsInUse = 0;
  ++b.generation;
}

bool AddObjectToBlock(CanvasContext& cx, const ObjectRecord& rec) {
  EditBlock& b = cx.editBlock;
  if (static_cast<int>(b.objects.size()) >= EditBlock::kMaxObjects) {
    ShowMessage(cx, 5240);
    return false;
  }
  b.objects.push_back(rec);
  return true;
}

bool AddShapeToBlock(CanvasContext& cx, const ShapeRecord& rec) {
  EditBlock& b = cx.editBlock;
  if (static_cast<int>(b.shapes.size()) >= EditBlock::kMaxShapes) {
    ShowMessage(cx, 5240);
    return false;
  }
  b.shapes.push_back(rec);
  return true;
}

bool AddConnectionToBlock(CanvasContext& cx, const ConnectionRecord& rec) {
  EditBlock& b = cx.editBlock;
  for (const ConnectionRecord& c : b.connections)
    if (std::memcmp(&c, &rec, sizeof rec) == 0) return false;
  if (static_cast<int>(b.connections.size()) >= EditBlock::kMaxConnections) {
    ShowMessage(cx, 5240);
    return false;
  }
  b.connections.push_back(rec);
  return true;
}

}  // namespace orv
