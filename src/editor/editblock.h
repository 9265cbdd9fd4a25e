// The edit block: the program's own copy buffer of diagram records, filled
// by Copy and Cut and by reading a template, emptied into the diagram by
// Paste.
#pragma once

#include <cstdint>
#include <vector>

#include "diagram/records.h"

namespace orv {

struct Resources;

struct EditBlock {
  static constexpr int kMaxObjects = 150;
  static constexpr int kMaxShapes = 50;
  static constexpr int kMaxConnections = 50;

  std::vector<ObjectRecord> objects;
  std::vector<ShapeRecord> shapes;
  std::vector<ConnectionRecord> connections;
  i16 recordsInUse = 0;
  // Counts the emptyings: every filling of the block starts with one, so a
  // change of the number tells that the block was filled anew.
  std::uint64_t generation = 0;

  bool empty() const { return objects.empty() && shapes.empty() && connections.empty(); }
};

void EmptyEditBlock(EditBlock& block);
// Append a copy; a full list shows 5240 and keeps the record out. Returns
// true when the record was added.
bool AddObjectToBlock(EditBlock& block, const Resources& res, const ObjectRecord& rec);
bool AddShapeToBlock(EditBlock& block, const Resources& res, const ShapeRecord& rec);
// Skips a record identical byte for byte to one already in the list.
bool AddConnectionToBlock(EditBlock& block, const Resources& res, const ConnectionRecord& rec);

}  // namespace orv
