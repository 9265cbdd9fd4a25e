// The toolbar's text box (6000): the selected object's text, edited in
// place and written back when the box loses the focus (showing it is
// editor/status.h).
#pragma once

#include <string>

namespace orv {

struct CanvasContext;

// Characters the box holds (typing limit) and characters written back.
constexpr int kTextBoxLimit = 150;
constexpr int kTextBoxCommitChars = 149;

// Writes the box's text into the selected object: up to 149 characters;
// when they differ from its text, the object and PickedObject take them,
// the object's area is redrawn and the diagram counts as changed.
void CommitText(CanvasContext& cx, const std::string& boxText);

}  // namespace orv
