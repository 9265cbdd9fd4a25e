/*
 * Creates the canvas gesture state on first request and returns that same object afterwards.
 */
#include "canvas/inputstate.h"

#include <memory>

#include "editor/editor.h"

namespace orv {

CanvasInputState& CanvasInput(Editor& ed) {
  if (!ed.input) ed.input = std::make_shared<CanvasInputState>();
  return *ed.input;
}

}  // namespace orv
