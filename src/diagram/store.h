// The in-memory diagram: three chains of fixed-size records addressed by
// 16-bit record handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "diagram/records.h"

namespace orv {

enum class ChainKind { Objects = 0, Connections = 1, Shapes = 2 };

// What a stretch of editing changed in the store: each record touched, as
// it was before and after (or absent), and the chain ends before and after.
// Applying one side puts the store back in that state exactly.
struct StoreDelta {
  struct Image {
    bool present = false;
    ChainKind kind = ChainKind::Objects;
    std::vector<std::uint8_t> bytes;  // the whole record when present
  };
  struct Entry {
    Handle handle = 0;
    Image before, after;
  };
  std::vector<Entry> entries;
  Handle endsBefore[6] = {}, endsAfter[6] = {};  // head and tail of each chain
  bool Empty() const;
  std::size_t Bytes() const;  // memory held
};

class Store {
 public:
  Store();
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Allocation. A new record is a copy of `init` (or all zero). Returns 0
  // when no handle is left; the caller reports 5240 and leaves the chains
  // unchanged. The record is not yet in a chain.
  Handle NewObject(const ObjectRecord* init = nullptr);
  Handle NewConnection(const ConnectionRecord* init = nullptr);
  Handle NewShape(const ShapeRecord* init = nullptr);
  void Free(Handle h);

  // Access to a record by handle; nullptr when the handle does not name a
  // live record of that kind.
  ObjectRecord* Object(Handle h);
  ConnectionRecord* Connection(Handle h);
  ShapeRecord* Shape(Handle h);
  const ObjectRecord* Object(Handle h) const;
  const ConnectionRecord* Connection(Handle h) const;
  const ShapeRecord* Shape(Handle h) const;

  // Chain ends.
  Handle hObjectHead = 0, hObjectTail = 0;
  Handle hConnectionHead = 0, hConnectionTail = 0;
  Handle hShapeHead = 0, hShapeTail = 0;

  Handle Head(ChainKind c) const;
  Handle Tail(ChainKind c) const;

  // Appends a record at the tail of its chain. Its next handle is set to 0.
  void Append(ChainKind c, Handle h);

  // A new copy of `record` appended at the tail of its chain; 0 (chains
  // unchanged) when no handle is left.
  Handle AppendNew(const ObjectRecord& record);
  Handle AppendNew(const ConnectionRecord& record);
  Handle AppendNew(const ShapeRecord& record);

  // Removes `selected` from the chain and frees it. `onUnlinked` (may be
  // empty) sees the record just before it is freed, e.g. to copy it into the
  // edit block during a cut.
  void Unlink(ChainKind c, Handle selected, const std::function<void(Handle)>& onUnlinked = {});

  // Frees every record of a chain; head and tail become 0.
  void FreeChain(ChainKind c);

  // Number of records in a chain (walks it).
  int Count(ChainKind c) const;
  // Handles of a chain in order, for callers that need random access.
  std::vector<Handle> Handles(ChainKind c) const;
  // Number of live records of all kinds.
  int LiveRecords() const { return live_; }

  // Highest number of records the store can hold at once.
  static constexpr int kCapacity = 65535;

  // The journal of changes, for undo. Between Begin and End every record
  // reached for writing (a non-const accessor), allocated or
  // freed keeps its first state; End returns what differs afterwards.
  void BeginJournal();
  StoreDelta EndJournal();
  bool Journaling() const { return journaling_; }
  // Puts the store in the state before (or after) the delta.
  void Apply(const StoreDelta& delta, bool after);

 private:
  struct Block;

  Handle Allocate(ChainKind kind, const void* init, std::size_t size);
  void Touch(Handle h) {
    if (journaling_ && h != 0 && (h >= stamps_.size() || stamps_[h] != stamp_)) Note(h);
  }
  void Note(Handle h);
  StoreDelta::Image ImageOf(Handle h) const;
  // Puts `image` back at `h`; true when that brought a free handle back to
  // life (the caller takes it off the free list).
  bool Restore(Handle h, const StoreDelta::Image& image);
  void Ends(Handle out[6]) const;
  void* Bytes(Handle h, ChainKind kind) const;
  Handle& HeadRef(ChainKind c);
  Handle& TailRef(ChainKind c);
  Handle NextOf(ChainKind c, Handle h) const;
  void SetNext(ChainKind c, Handle h, Handle next);

  std::vector<std::unique_ptr<Block>> blocks_;  // index = handle
  std::vector<Handle> freeHandles_;
  int live_ = 0;
  // The journal: stamps_[h] == stamp_ when h is noted in this stretch.
  bool journaling_ = false;
  std::uint32_t stamp_ = 0;
  std::vector<std::uint32_t> stamps_;
  StoreDelta journal_;
};

}  // namespace orv
