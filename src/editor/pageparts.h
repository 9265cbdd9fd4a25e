// What a redraw of the page bitmap by parts works from: the parts of the
// update area an editing step knows, and where each connection was last
// drawn on the page.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/types.h"

namespace orv {

// The parts of an update area that an editing step knows, in twips: the
// areas to erase and draw again (grown as a partial redraw grows its area)
// and the connections the step changed, whose new places join them. A
// partial redraw then draws only within these areas when their union (a
// long connection makes it as large as the page) is much larger. They hold
// only while rcUpdate is still `whole`, the area they were made for; a
// redraw uses them up.
struct UpdateParts {
  Rect16 whole{};
  std::vector<Rect16> rects;
  std::vector<Handle> connections;
  bool For(const Rect16& rcUpdate) const { return !rects.empty() && whole == rcUpdate; }
  void Clear() {
    rects.clear();
    connections.clear();
  }
};

// Where a connection was last drawn on the page bitmap, in twips: the
// areas its lines cover (a rectangle per stretch, the pen's width and two
// pixels around it, and per rounded corner) and its end pictures and
// caption grown by 72 twips; the caption's own area apart (empty when it
// has none).
struct DrawnConnection {
  std::vector<Rect16> rects;
  Rect16 caption{};
};

// The connections drawn on the page, by handle. Handles are small numbers,
// so the table is indexed by them: a redraw by parts asks for thousands of
// connections, and a whole redraw fills it again, keeping each entry's
// storage.
class DrawnConnections {
 public:
  // The entry of `h`, or nullptr when it is not on the page.
  DrawnConnection* Find(Handle h) { return h < present_.size() && present_[h] ? &slots_[h] : nullptr; }
  const DrawnConnection* Find(Handle h) const {
    return h < present_.size() && present_[h] ? &slots_[h] : nullptr;
  }
  // The entry of `h`, made empty when it was not on the page.
  DrawnConnection& operator[](Handle h) {
    if (h >= slots_.size()) {
      slots_.resize(std::size_t{h} + 1);
      present_.resize(std::size_t{h} + 1, 0);
    }
    DrawnConnection& d = slots_[h];
    if (!present_[h]) {
      present_[h] = 1;
      d.rects.clear();
      d.caption = Rect16{};
    }
    return d;
  }
  void Erase(Handle h) {
    if (h < present_.size()) present_[h] = 0;
  }
  void Clear() { std::fill(present_.begin(), present_.end(), 0); }

 private:
  std::vector<DrawnConnection> slots_;
  std::vector<unsigned char> present_;
};

}  // namespace orv
