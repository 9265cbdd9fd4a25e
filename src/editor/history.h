// Undo and redo: the history of the diagram's changes, one step per user
// action (a command, a gesture from press to release, a dialog that ended
// with OK). A step keeps only what the action changed: the records it
// touched as they were before and after, and the page and default
// definitions when they changed. The history is bounded in memory; the
// oldest steps go first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "diagram/records.h"
#include "diagram/store.h"

namespace orv {

class Document;
class DrawnConnections;
struct UpdateParts;

struct HistoryStep {
  StoreDelta store;
  bool pageChanged = false, defaultsChanged = false;
  PageDefinition pageBefore = ZeroRecord<PageDefinition>(), pageAfter = ZeroRecord<PageDefinition>();
  DefaultDefinition defaultsBefore = ZeroRecord<DefaultDefinition>(),
                    defaultsAfter = ZeroRecord<DefaultDefinition>();
  std::size_t bytes = 0;
  // The page area the step's records covered before or after (twips).
  Rect16 area{};
  // The connections the step left as they were whose end is an object it
  // changed: they take another way when it is undone or redone. Found when
  // the step is made, so that an undo or redo looks at what it touched
  // only.
  std::vector<Handle> linked;
  // Names the step for as long as the program runs (never reused).
  std::uint64_t id = 0;
};

class History {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t(32) << 20;

  // An action on `doc` begins and ends; actions nest (a command running
  // another), the outermost one is the step. A step that changed nothing
  // is not kept. Ending a step drops what could be redone. `pageStamp` is
  // the page bitmap's write stamp (Dc::LastWrite) at the beginning, for a
  // caller whose redraw of the step keeps the page's pixels; 0 when there
  // is no page.
  void Begin(Document& doc, std::uint64_t pageStamp = 0);
  void End(Document& doc);
  bool InStep() const { return depth_ > 0; }
  // The id the step under way gets when it is kept (0 outside a step).
  std::uint64_t OpenStepId() const { return depth_ > 0 ? openId_ : 0; }
  // The page bitmap's write stamp (Dc::LastWrite) when the step under way
  // began: while it is unchanged the page still shows the state before it.
  std::uint64_t PageStampAtBegin() const { return pageStamp_; }

  // Puts the diagram back to before the last step (or forward again) and
  // returns that step, or nullptr when there is none. The caller redraws.
  const HistoryStep* Undo(Document& doc);
  const HistoryStep* Redo(Document& doc);
  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ < steps_.size(); }

  // A new or opened diagram starts an empty history, at its saved state.
  // Within a step, the step is dropped too, and the store stops noting
  // what the rest of it changes.
  void Clear(Document& doc);
  // The diagram was saved: this is its saved state.
  void MarkSaved() { saved_ = static_cast<long>(position_); }
  // The diagram differs from its file though no step says so (a new
  // diagram, a restored copy of unsaved work): no state of the history is
  // the saved one.
  void ForgetSaved() { saved_ = -1; }
  // The action under way counts as a change of the diagram even where its
  // records read as before (an OK that changed no value, a paste that found
  // no room): when its step keeps nothing, or outside a step, the saved
  // state is gone as after ForgetSaved.
  void NoteChange();
  // The step under way noted a change (NoteChange): until it ends the
  // diagram counts as changed.
  bool StepNotedChange() const { return depth_ > 0 && countsAsChange_; }
  // True when the diagram is where it was last saved. The one source of
  // the document's unsaved state (Document::Unsaved).
  bool AtSaved() const { return saved_ == static_cast<long>(position_); }

  std::size_t Steps() const { return steps_.size(); }
  std::size_t Bytes() const { return bytes_; }
  // Counts every change of the diagram through the history: a step made,
  // undone or redone, a history started anew.
  std::size_t Changes() const { return changes_; }

 private:
  std::deque<HistoryStep> steps_;
  std::size_t position_ = 0;  // steps_[0, position_) are done
  long saved_ = 0;            // the position of the saved state, -1 when gone
  std::size_t bytes_ = 0;
  std::size_t changes_ = 0;
  int depth_ = 0;
  bool discard_ = false;
  bool countsAsChange_ = false;
  std::uint64_t openId_ = 0, pageStamp_ = 0;
  PageDefinition pageBefore_ = ZeroRecord<PageDefinition>();
  DefaultDefinition defaultsBefore_ = ZeroRecord<DefaultDefinition>();
};

// The parts of the page an undo or redo of `step` redraws (see
// UpdateParts): the areas of the objects and shapes the step changed, as
// they were before and after, and each connection it changed, with where
// it is drawn on the page now (`onPage`).
void StepParts(const Store& store, const DrawnConnections& onPage, const HistoryStep& step, UpdateParts* parts);

}  // namespace orv
