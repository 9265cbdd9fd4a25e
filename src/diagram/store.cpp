/*
 * Keeps records in heap blocks indexed by handle, links those of one kind through their next
 * handles, and journals changes for undo. Chain operations reach a record through Bytes, which
 * checks handle and kind. While a journal runs, the first Touch of a handle saves its state before
 * the change; EndJournal pairs that with the final state, and Apply writes either side back. The
 * chain ends are saved separately, as a set of six.
 */
#include "diagram/store.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <cstring>
#include <new>

namespace orv {

static_assert(std::endian::native == std::endian::little,
              "records are stored in little-endian byte order");

struct Store::Block {
  ChainKind kind;
  union {
    ObjectRecord object;
    ConnectionRecord connection;
    ShapeRecord shape;
  };
  // Leaves the record bytes unset; Allocate zeroes them and Restore copies an image over them.
  Block() {}
};

// Slot 0 stays empty, so handle 0 can mean no record and end a chain.
Store::Store() { blocks_.resize(1); }
// Defined here because destroying the unique_ptrs needs the complete Block.
Store::~Store() = default;

Handle Store::Allocate(ChainKind kind, const void* init, std::size_t size) {
  Handle h = 0;
  // Reuses the handle freed last before growing the table, whose size is the next unused handle:
  // the first allocation finds size 1 and gets handle 1, and the highest possible handle is 65535.
  if (!freeHandles_.empty()) {
    h = freeHandles_.back();
    freeHandles_.pop_back();
  } else if (blocks_.size() <= kCapacity) {
    h = static_cast<Handle>(blocks_.size());
    blocks_.emplace_back();
  } else {
    return 0;
  }
  // Noted while the slot is still empty, so the journal holds the handle as absent before.
  Touch(h);
  auto block = std::unique_ptr<Block>(new (std::nothrow) Block);
  if (!block) {
    freeHandles_.push_back(h);
    return 0;
  }
  block->kind = kind;
  void* bytes = &block->object;
  // Clears the largest union member, 383 bytes, so a shorter record such as a 26-byte shape is
  // zeroed as well.
  std::memset(bytes, 0, sizeof(ConnectionRecord));
  if (init) std::memcpy(bytes, init, size);
  blocks_[h] = std::move(block);
  ++live_;
  return h;
}

Handle Store::NewObject(const ObjectRecord* init) {
  return Allocate(ChainKind::Objects, init, sizeof(ObjectRecord));
}
Handle Store::NewConnection(const ConnectionRecord* init) {
  return Allocate(ChainKind::Connections, init, sizeof(ConnectionRecord));
}
Handle Store::NewShape(const ShapeRecord* init) {
  return Allocate(ChainKind::Shapes, init, sizeof(ShapeRecord));
}

void Store::Free(Handle h) {
  if (h == 0 || h >= blocks_.size() || !blocks_[h]) return;
  // Must come before the reset, which destroys the bytes the journal has to save.
  Touch(h);
  blocks_[h].reset();
  freeHandles_.push_back(h);
  --live_;
}

void* Store::Bytes(Handle h, ChainKind kind) const {
  if (h == 0 || h >= blocks_.size()) return nullptr;
  Block* b = blocks_[h].get();
  if (!b || b->kind != kind) return nullptr;
  return &b->object;
}

ObjectRecord* Store::Object(Handle h) {
  void* p = Bytes(h, ChainKind::Objects);
  // Writes through the returned pointer cannot be seen here, so the record is noted when the
  // pointer is handed out. Fetch it again after BeginJournal: changes through a pointer obtained
  // earlier may go unrecorded.
  if (p) Touch(h);
  return static_cast<ObjectRecord*>(p);
}
ConnectionRecord* Store::Connection(Handle h) {
  void* p = Bytes(h, ChainKind::Connections);
  if (p) Touch(h);
  return static_cast<ConnectionRecord*>(p);
}
ShapeRecord* Store::Shape(Handle h) {
  void* p = Bytes(h, ChainKind::Shapes);
  if (p) Touch(h);
  return static_cast<ShapeRecord*>(p);
}
const ObjectRecord* Store::Object(Handle h) const {
  return static_cast<const ObjectRecord*>(Bytes(h, ChainKind::Objects));
}
const ConnectionRecord* Store::Connection(Handle h) const {
  return static_cast<const ConnectionRecord*>(Bytes(h, ChainKind::Connections));
}
const ShapeRecord* Store::Shape(Handle h) const {
  return static_cast<const ShapeRecord*>(Bytes(h, ChainKind::Shapes));
}

Handle& Store::HeadRef(ChainKind c) {
  switch (c) {
    case ChainKind::Objects: return hObjectHead;
    case ChainKind::Connections: return hConnectionHead;
    default: return hShapeHead;
  }
}
Handle& Store::TailRef(ChainKind c) {
  switch (c) {
    case ChainKind::Objects: return hObjectTail;
    case ChainKind::Connections: return hConnectionTail;
    default: return hShapeTail;
  }
}
Handle Store::Head(ChainKind c) const { return const_cast<Store*>(this)->HeadRef(c); }
Handle Store::Tail(ChainKind c) const { return const_cast<Store*>(this)->TailRef(c); }

Handle Store::NextOf(ChainKind c, Handle h) const {
  void* p = Bytes(h, c);
  if (!p) return 0;
  switch (c) {
    case ChainKind::Objects: return static_cast<ObjectRecord*>(p)->next;
    case ChainKind::Connections: return static_cast<ConnectionRecord*>(p)->next;
    default: return static_cast<ShapeRecord*>(p)->next;
  }
}

void Store::SetNext(ChainKind c, Handle h, Handle next) {
  void* p = Bytes(h, c);
  if (!p) return;
  Touch(h);
  switch (c) {
    case ChainKind::Objects: static_cast<ObjectRecord*>(p)->next = next; break;
    case ChainKind::Connections: static_cast<ConnectionRecord*>(p)->next = next; break;
    default: static_cast<ShapeRecord*>(p)->next = next; break;
  }
}

void Store::Append(ChainKind c, Handle h) {
  if (!Bytes(h, c)) return;
  SetNext(c, h, 0);
  Handle& head = HeadRef(c);
  Handle& tail = TailRef(c);
  // Linking changes the old tail too, so SetNext notes it for undo. In an empty chain there is no
  // tail to link, and `h` becomes both ends.
  if (tail != 0) SetNext(c, tail, h);
  tail = h;
  if (head == 0) head = h;
}

void Store::Unlink(ChainKind c, Handle selected, const std::function<void(Handle)>& onUnlinked) {
  if (!Bytes(selected, c)) return;
  Handle& head = HeadRef(c);
  Handle& tail = TailRef(c);
  bool found = false;
  if (head == selected) {
    found = true;
    head = NextOf(c, selected);
    if (head == 0) tail = 0;
  } else {
    // Find the predecessor; the chain is ours, so it ends.
    for (Handle r = head; r != 0; r = NextOf(c, r)) {
      if (NextOf(c, r) == selected) {
        found = true;
        Handle after = NextOf(c, selected);
        SetNext(c, r, after);
        // In the chain 3, 5, 8, unlinking 8 stops at r = 5 with after = 0, so 5 becomes the tail.
        if (after == 0) tail = r;
        break;
      }
    }
  }
  // The record is out of the chain but still live here, with its own next handle unchanged. A
  // record the chain does not reach is freed without the callback.
  if (found && onUnlinked) onUnlinked(selected);
  Free(selected);
}

void Store::FreeChain(ChainKind c) {
  Handle& head = HeadRef(c);
  Handle h = head;
  head = 0;
  TailRef(c) = 0;
  while (h != 0) {
    // Read before Free, after which the link is gone.
    Handle next = NextOf(c, h);
    Free(h);
    h = next;
  }
}

std::vector<Handle> Store::Handles(ChainKind c) const {
  std::vector<Handle> out;
  out.reserve(static_cast<std::size_t>(live_));
  // Straight along the blocks: the redraw walks every chain each time.
  for (Handle h = Head(c); h != 0 && out.size() <= kCapacity;) {
    const Block* b = h < blocks_.size() ? blocks_[h].get() : nullptr;
    // A dead handle or one of another kind ends the walk; the size bound above ends it if the
    // links form a loop.
    if (!b || b->kind != c) break;
    out.push_back(h);
    switch (c) {
      case ChainKind::Objects: h = b->object.next; break;
      case ChainKind::Connections: h = b->connection.next; break;
      default: h = b->shape.next; break;
    }
  }
  return out;
}

int Store::Count(ChainKind c) const { return static_cast<int>(Handles(c).size()); }

Handle Store::AppendNew(const ObjectRecord& record) {
  Handle h = NewObject(&record);
  if (h) Append(ChainKind::Objects, h);
  return h;
}

Handle Store::AppendNew(const ConnectionRecord& record) {
  Handle h = NewConnection(&record);
  if (h) Append(ChainKind::Connections, h);
  return h;
}

Handle Store::AppendNew(const ShapeRecord& record) {
  Handle h = NewShape(&record);
  if (h) Append(ChainKind::Shapes, h);
  return h;
}

// --- The journal -----------------------------------------------------------

namespace {

std::size_t RecordSize(ChainKind kind) {
  switch (kind) {
    case ChainKind::Objects: return sizeof(ObjectRecord);
    case ChainKind::Connections: return sizeof(ConnectionRecord);
    default: return sizeof(ShapeRecord);
  }
}

bool SameImage(const StoreDelta::Image& a, const StoreDelta::Image& b) {
  return a.present == b.present && (!a.present || (a.kind == b.kind && a.bytes == b.bytes));
}

}  // namespace

bool StoreDelta::Empty() const {
  return entries.empty() && std::equal(std::begin(endsBefore), std::end(endsBefore), std::begin(endsAfter));
}

std::size_t StoreDelta::Bytes() const {
  std::size_t n = sizeof(*this);
  for (const Entry& e : entries) n += sizeof e + e.before.bytes.size() + e.after.bytes.size();
  return n;
}

void Store::Ends(Handle out[6]) const {
  // Apply reads the ends back by these positions, so both orders must agree.
  const Handle ends[6] = {hObjectHead, hObjectTail, hConnectionHead, hConnectionTail, hShapeHead, hShapeTail};
  std::copy(std::begin(ends), std::end(ends), out);
}

StoreDelta::Image Store::ImageOf(Handle h) const {
  StoreDelta::Image image;
  if (h >= blocks_.size() || !blocks_[h]) return image;
  const Block& b = *blocks_[h];
  image.present = true;
  image.kind = b.kind;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&b.object);
  image.bytes.assign(bytes, bytes + RecordSize(b.kind));
  return image;
}

void Store::Note(Handle h) {
  if (h >= stamps_.size()) stamps_.resize(std::size_t(h) + 1, 0);
  // The stamp marks `h` as noted in this stretch, so later touches skip it and its first state is
  // kept.
  stamps_[h] = stamp_;
  journal_.entries.push_back(StoreDelta::Entry{h, ImageOf(h), {}});
}

void Store::BeginJournal() {
  journal_ = StoreDelta{};
  Ends(journal_.endsBefore);
  // A new stamp marks nothing noted yet (0 is never used).
  if (++stamp_ == 0) {
    // After the counter wraps, old stamps could equal new ones and hide a record from the journal,
    // so they are all cleared.
    std::fill(stamps_.begin(), stamps_.end(), 0);
    stamp_ = 1;
  }
  journaling_ = true;
}

StoreDelta Store::EndJournal() {
  journaling_ = false;
  StoreDelta delta = std::move(journal_);
  journal_ = StoreDelta{};
  Ends(delta.endsAfter);
  std::vector<StoreDelta::Entry> changed;
  for (StoreDelta::Entry& e : delta.entries) {
    e.after = ImageOf(e.handle);
    // Records reached but left equal are dropped, as are those both allocated and freed in the
    // stretch, which are absent on both sides.
    if (!SameImage(e.before, e.after)) changed.push_back(std::move(e));
  }
  delta.entries = std::move(changed);
  return delta;
}

// Works on the blocks without calling Touch, so applying a delta adds no entries to a running
// journal.
bool Store::Restore(Handle h, const StoreDelta::Image& image) {
  if (!image.present) {
    if (h < blocks_.size() && blocks_[h]) {
      blocks_[h].reset();
      freeHandles_.push_back(h);
      --live_;
    }
    return false;
  }
  if (h >= blocks_.size()) blocks_.resize(std::size_t(h) + 1);
  const bool revived = !blocks_[h];
  if (revived) {
    blocks_[h] = std::make_unique<Block>();
    ++live_;
  }
  // The handle may since have been reused for another kind, so the kind is restored with the
  // bytes.
  blocks_[h]->kind = image.kind;
  std::memcpy(&blocks_[h]->object, image.bytes.data(), image.bytes.size());
  return revived;
}

// The store must be in the delta's opposite state: records it does not name are left as they are,
// so several deltas are undone from newest to oldest.
void Store::Apply(const StoreDelta& delta, bool after) {
  // A delta names each handle once, so the revived handles can leave the
  // free list in one pass at the end, the others keeping their order.
  std::vector<bool> revived;
  bool anyRevived = false;
  for (const StoreDelta::Entry& e : delta.entries) {
    if (!Restore(e.handle, after ? e.after : e.before)) continue;
    if (revived.size() <= e.handle) revived.resize(std::size_t(e.handle) + 1);
    revived[e.handle] = true;
    anyRevived = true;
  }
  if (anyRevived)
    std::erase_if(freeHandles_, [&revived](Handle h) { return h < revived.size() && revived[h]; });
  // The next links came back with the record bytes; only the chain ends remain to be set.
  const Handle* ends = after ? delta.endsAfter : delta.endsBefore;
  hObjectHead = ends[0];
  hObjectTail = ends[1];
  hConnectionHead = ends[2];
  hConnectionTail = ends[3];
  hShapeHead = ends[4];
  hShapeTail = ends[5];
}

}  // namespace orv
