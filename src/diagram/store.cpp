#include "diagram/store.h"

#include <bit>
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
  Block() {}
};

Store::Store() { blocks_.resize(1); }
Store::~Store() = default;

Handle Store::Allocate(ChainKind kind, const void* init, std::size_t size) {
  Handle h = 0;
  if (!freeHandles_.empty()) {
    h = freeHandles_.back();
    freeHandles_.pop_back();
  } else if (blocks_.size() <= kCapacity) {
    h = static_cast<Handle>(blocks_.size());
    blocks_.emplace_back();
  } else {
    return 0;
  }
  auto block = std::unique_ptr<Block>(new (std::nothrow) Block);
  if (!block) {
    freeHandles_.push_back(h);
    return 0;
  }
  block->kind = kind;
  void* bytes = &block->object;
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
  return static_cast<ObjectRecord*>(Bytes(h, ChainKind::Objects));
}
ConnectionRecord* Store::Connection(Handle h) {
  return static_cast<ConnectionRecord*>(Bytes(h, ChainKind::Connections));
}
ShapeRecord* Store::Shape(Handle h) {
  return static_cast<ShapeRecord*>(Bytes(h, ChainKind::Shapes));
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
        if (after == 0) tail = r;
        break;
      }
    }
  }
  // A walk standing on the record must not follow it any more.
  Cursor& cur = cursors_[static_cast<int>(c)];
  if (cur.current == selected) cur = Cursor{};
  if (found && onUnlinked) onUnlinked(selected);
  Free(selected);
}

void Store::FreeChain(ChainKind c) {
  Handle& head = HeadRef(c);
  Handle h = head;
  head = 0;
  TailRef(c) = 0;
  cursors_[static_cast<int>(c)] = Cursor{};
  while (h != 0) {
    Handle next = NextOf(c, h);
    Free(h);
    h = next;
  }
}

void* Store::Walk(ChainKind c, bool end, Handle* out) {
  Cursor& cur = cursors_[static_cast<int>(c)];
  if (end) {
    cur = Cursor{};
    return nullptr;
  }
  Handle h = cur.started ? NextOf(c, cur.current) : Head(c);
  if (h == 0) {
    cur = Cursor{};
    return nullptr;
  }
  void* p = Bytes(h, c);
  if (!p) {
    cur = Cursor{};
    if (onError) onError(5270);
    return nullptr;
  }
  cur.current = h;
  cur.started = true;
  if (out) *out = h;
  return p;
}

ObjectRecord* Store::WalkObjects(bool end, Handle* out) {
  return static_cast<ObjectRecord*>(Walk(ChainKind::Objects, end, out));
}
ConnectionRecord* Store::WalkConnections(bool end, Handle* out) {
  return static_cast<ConnectionRecord*>(Walk(ChainKind::Connections, end, out));
}
ShapeRecord* Store::WalkShapes(bool end, Handle* out) {
  return static_cast<ShapeRecord*>(Walk(ChainKind::Shapes, end, out));
}

std::vector<Handle> Store::Handles(ChainKind c) const {
  std::vector<Handle> out;
  for (Handle h = Head(c); h != 0 && out.size() <= kCapacity; h = NextOf(c, h)) out.push_back(h);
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

}  // namespace orv
