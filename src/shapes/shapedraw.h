// Drawing of one frame shape.
#pragma once

#include "diagram/records.h"
#include "editor/drawcontext.h"

namespace orv {

class Dc;

// Draws the shape with black lines and no fill: the figure of its kind with
// the outer pen, and for a rectangle with double lines a second frame
// inside it with the inner pen.
// A shape's lines are twips on every device: the context adds nothing.
void DrawShape(const DrawContext& ctx, const ShapeRecord& shape);
void DrawShape(Dc& dc, const ShapeRecord& shape);

}  // namespace orv
