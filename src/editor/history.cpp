/*
 * Turns each user action into a step that can be undone and redone. Begin copies the page and
 * default definitions and starts the store's journal; End makes a HistoryStep of the journal and
 * appends it to steps_. position_ divides that list into steps done and steps undone, and Undo and
 * Redo move it by one while they apply the before or after side. saved_ is an index into the same
 * list, so whatever drops steps has to correct it too. StepParts then works out from a step what
 * the page has to redraw.
 */
#include "editor/history.h"

#include <cstring>
#include <unordered_set>

#include "diagram/rects.h"
#include "editor/document.h"
#include "editor/pageparts.h"

namespace orv {

namespace {

// Copies no more than the smaller of the two sizes into a zeroed record, so a short image leaves
// the remaining fields zero.
template <typename T>
T RecordOf(const StoreDelta::Image& image) {
  T r = ZeroRecord<T>();
  std::memcpy(static_cast<void*>(&r), image.bytes.data(), std::min(sizeof r, image.bytes.size()));
  return r;
}

// What a record covers on the page, as the redraw after an undo needs it.
Rect16 AreaOf(const StoreDelta::Image& image) {
  // A record that did not exist on this side of the step covers nothing.
  if (!image.present) return Rect16{};
  switch (image.kind) {
    case ChainKind::Objects: {
      const ObjectRecord o = RecordOf<ObjectRecord>(image);
      return UniteRects(o.pictureRect, o.extentRect);
    }
    case ChainKind::Connections: return RecordOf<ConnectionRecord>(image).drawnBox;
    default: return InflateRect16(RecordOf<ShapeRecord>(image).rect, 40, 40);
  }
}

// Whether a journal entry changed its record (a redraw reaches every record
// it draws for writing, so entries may read the same before and after).
bool Changed(const StoreDelta::Entry& e) {
  return e.before.present != e.after.present || e.before.bytes != e.after.bytes;
}

// A record the step created has no before image and one it deleted has no after image, so the kind
// is read from a side that is present.
ChainKind KindOf(const StoreDelta::Entry& e) { return e.before.present ? e.before.kind : e.after.kind; }

// Both sets are filled before the chain is walked, because a connection can be judged only when
// all entries are known. If a step moves object 7 and changes connection 3, connection 4 from
// object 7 is linked and connection 3 is not.
std::vector<Handle> LinkedConnections(const Store& store, const StoreDelta& delta) {
  std::unordered_set<Handle> objects, changed;
  for (const StoreDelta::Entry& e : delta.entries) {
    if (!Changed(e)) continue;
    if (KindOf(e) == ChainKind::Objects) objects.insert(e.handle);
    if (KindOf(e) == ChainKind::Connections) changed.insert(e.handle);
  }
  std::vector<Handle> linked;
  if (objects.empty()) return linked;
  for (Handle h : store.Handles(ChainKind::Connections))
    if (const ConnectionRecord* c = store.Connection(h))
      if (!changed.count(h) && (objects.count(c->fromObject) || objects.count(c->toObject))) linked.push_back(h);
  return linked;
}

}  // namespace

void History::Begin(Document& doc, std::uint64_t pageStamp) {
  // Only the outermost Begin sets anything up. For Begin, Begin, End, End the depth runs 1, 2, 1,
  // 0, and the last End makes the one step.
  if (depth_++ > 0) return;
  discard_ = false;
  countsAsChange_ = false;
  // Shared by all histories and raised before use, so ids start at 1 and 0 stays free to mean no
  // step.
  static std::uint64_t lastId = 0;
  openId_ = ++lastId;
  pageStamp_ = pageStamp;
  pageBefore_ = doc.PageDef;
  defaultsBefore_ = doc.DefaultDef;
  doc.store.BeginJournal();
}

void History::End(Document& doc) {
  if (depth_ == 0 || --depth_ > 0) return;
  HistoryStep step;
  step.store = doc.store.EndJournal();
  // Clear ran during this action, so what the journal noted is not to become a step of the new
  // history.
  if (discard_) {
    discard_ = false;
    return;
  }
  step.pageChanged = std::memcmp(&pageBefore_, &doc.PageDef, sizeof pageBefore_) != 0;
  step.defaultsChanged = std::memcmp(&defaultsBefore_, &doc.DefaultDef, sizeof defaultsBefore_) != 0;
  // Returning here leaves the steps that can be redone in place, because an action that changed
  // nothing does not invalidate them.
  if (step.store.Empty() && !step.pageChanged && !step.defaultsChanged) {
    if (countsAsChange_) ForgetSaved();
    return;
  }
  step.pageBefore = pageBefore_;
  step.pageAfter = doc.PageDef;
  step.defaultsBefore = defaultsBefore_;
  step.defaultsAfter = doc.DefaultDef;
  for (const StoreDelta::Entry& e : step.store.entries) {
    step.area = UnionRect(step.area, AreaOf(e.before));
    step.area = UnionRect(step.area, AreaOf(e.after));
  }
  step.linked = LinkedConnections(doc.store, step.store);
  step.bytes = sizeof step + step.store.Bytes() + step.linked.size() * sizeof(Handle);
  step.id = openId_;

  // What could have been redone is gone; so is the saved state if it lay
  // there.
  while (steps_.size() > position_) {
    bytes_ -= steps_.back().bytes;
    steps_.pop_back();
  }
  // With five steps, position 3 and the saved state at 4, the two undone steps are dropped and the
  // saved state can no longer be reached. A saved state at 3 or below remains valid.
  if (saved_ > static_cast<long>(position_)) saved_ = -1;
  bytes_ += step.bytes;
  steps_.push_back(std::move(step));
  ++position_;
  ++changes_;
  // The oldest steps go first when the history holds too much (the step
  // just made always stays).
  while (bytes_ > kMaxBytes && steps_.size() > 1) {
    // Removing the front step moves every index down by one: position 10 and saved 4 become 9 and
    // 3. A saved state at 0 lay before the dropped step, so it becomes -1.
    bytes_ -= steps_.front().bytes;
    steps_.pop_front();
    --position_;
    saved_ = saved_ > 0 ? saved_ - 1 : -1;
  }
}

// Refused while an action is open. The returned step stays in the history, so the pointer holds
// only until a later End or Clear drops that step.
const HistoryStep* History::Undo(Document& doc) {
  if (!CanUndo() || depth_ > 0) return nullptr;
  const HistoryStep& step = steps_[--position_];
  ++changes_;
  doc.store.Apply(step.store, false);
  if (step.pageChanged) doc.PageDef = step.pageBefore;
  if (step.defaultsChanged) doc.DefaultDef = step.defaultsBefore;
  return &step;
}

const HistoryStep* History::Redo(Document& doc) {
  if (!CanRedo() || depth_ > 0) return nullptr;
  // Undo lowers position_ before it reads and Redo raises it after, so both use the same step:
  // from position 2, Redo applies steps_[2], and an Undo from 3 applies it again.
  const HistoryStep& step = steps_[position_++];
  ++changes_;
  doc.store.Apply(step.store, true);
  if (step.pageChanged) doc.PageDef = step.pageAfter;
  if (step.defaultsChanged) doc.DefaultDef = step.defaultsAfter;
  return &step;
}

void History::NoteChange() {
  if (depth_ > 0)
    countsAsChange_ = true;
  else
    ForgetSaved();
}

void History::Clear(Document& doc) {
  ++changes_;
  steps_.clear();
  position_ = 0;
  saved_ = 0;
  bytes_ = 0;
  // depth_ is left alone because the End calls of the open action are still to come and must
  // balance it.
  if (depth_ > 0) {
    discard_ = true;
    if (doc.store.Journaling()) doc.store.EndJournal();
  }
}

void StepParts(const Store& store, const DrawnConnections& onPage, const HistoryStep& step, UpdateParts* parts) {
  parts->Clear();
  parts->whole = step.area;
  // 72 twips are a twentieth of an inch.
  auto grown = [](const Rect16& r) { return InflateRect16(NormalizeRect(r, true), 72, 72); };
  std::unordered_set<Handle> connections;
  // Takes the best known place of a connection: where it was last drawn on the page, else the
  // boxes of its entry's images, else the box in its present record. The set keeps a connection
  // from being listed twice.
  auto addConnection = [&](Handle h, const StoreDelta::Entry* e) {
    if (!connections.insert(h).second) return;
    parts->connections.push_back(h);
    const DrawnConnection* drawn = onPage.Find(h);
    if (drawn) {
      parts->rects.insert(parts->rects.end(), drawn->rects.begin(), drawn->rects.end());
    } else if (e) {
      for (const StoreDelta::Image* image : {&e->before, &e->after})
        if (image->present) parts->rects.push_back(grown(AreaOf(*image)));
    } else if (const ConnectionRecord* c = store.Connection(h)) {
      parts->rects.push_back(grown(c->drawnBox));
    }
  };
  for (const StoreDelta::Entry& e : step.store.entries) {
    // Records the step only read (a redraw reaches every record it draws
    // for writing) are where they were.
    if (!Changed(e)) continue;
    if (KindOf(e) == ChainKind::Connections) {
      addConnection(e.handle, &e);
      continue;
    }
    // Both sides are needed: the old place has to be erased and the new one drawn.
    for (const StoreDelta::Image* image : {&e.before, &e.after})
      if (image->present) parts->rects.push_back(grown(AreaOf(*image)));
  }
  // A connection of a moved object takes another way even when its record
  // reads the same (its box unchanged).
  for (Handle h : step.linked)
    if (store.Connection(h)) addConnection(h, nullptr);
}

}  // namespace orv
