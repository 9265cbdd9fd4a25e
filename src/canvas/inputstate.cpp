/*
 * Allocates the gesture state on demand, so cx.input stays null until first asked for.
 */
#include "canvas/inputstate.h"

#include <memory>

#include "editor/editor.h"

namespace orv {

CanvasInputState& CanvasInput(CanvasContext& cx) {
  if (!cx.input) cx.input = std::make_shared<CanvasInputState>();
  return *cx.input;
}

}  // namespace orv
