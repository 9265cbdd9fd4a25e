// What drawing code asks of the canvas window without knowing it: the
// shell's canvas fills these in; without a window (tests, command-line
// tools) they stay empty and the requests are dropped.
#pragma once

#include <functional>

#include "diagram/records.h"

namespace orv {

struct CanvasHooks {
  // Marks a device rectangle of the canvas (nullptr: all of it) for
  // repainting from the page bitmap, without erasing.
  std::function<void(const Rect16* deviceRect)> invalidate;
  // Repaints what is marked, now.
  std::function<void()> update;
  // Marks both rulers for repainting (when shown).
  std::function<void()> invalidateRulers;
  // Shows (true) or takes back (false) the hourglass cursor.
  std::function<void(bool wait)> waitCursor;

  void Invalidate(const Rect16* r = nullptr) const {
    if (invalidate) invalidate(r);
  }
  void Update() const {
    if (update) update();
  }
  void InvalidateRulers() const {
    if (invalidateRulers) invalidateRulers();
  }
  void WaitCursor(bool on) const {
    if (waitCursor) waitCursor(on);
  }
};

}  // namespace orv
