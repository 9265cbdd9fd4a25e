// The texts of a diagram made ready before a drawing that needs them all
// (the first drawing after an open, an export, a printout): their fonts
// realised, each text measured and broken into its lines, and the mask of
// each line rendered, on every processor. The drawing then finds them and
// only sets pixels.
#pragma once

#include "editor/drawcontext.h"

namespace orv {

// Prepares every object text, connection caption and the page text of the
// diagram as the drawing `ctx` (its device context as it is mapped now,
// with its current font) lays them out. Texts of one font are prepared together, fonts in
// the order a redraw first needs them, shared out to the worker threads;
// the calling thread takes its share and returns when all are ready. The
// records are only read.
void PrepareDiagramTexts(const DrawContext& ctx);

}  // namespace orv
