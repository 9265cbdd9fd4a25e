// The rulers above and left of the canvas: ticks every tenth inch of the
// page at the current zoom, longer at half and whole inches, whole inches
// numbered, starting from the scroll position.
#pragma once

#include <QImage>
#include <string>
#include <vector>

namespace orv {

struct Editor;
class Dc;

// One tick: its place along the ruler (twips from the start edge at 100 %
// mapping), length across it (twips from the outer edge) and label.
struct RulerTick {
  int pos;
  int length;
  std::string label;  // empty for unlabelled ticks
};

// The ticks of a ruler `lengthPx` pixels long: horizontal (page width) or
// vertical (page height).
std::vector<RulerTick> RulerTicks(const Editor& ed, bool horizontal, int lengthPx);

// Paints a ruler of w x h pixels into `dc` (a context on the ruler's
// surface, MM_TEXT on entry).
void DrawRuler(const Editor& ed, Dc& dc, int w, int h, bool horizontal);

// The picture of a ruler of w x h pixels on a screen of `ratio` image
// pixels per pixel: DrawRuler at the screen's resolution (its device pixel
// ratio set), every tick and number where the ruler of ratio 1 has it in
// the page's twips, drawn with the screen's finer pixels.
QImage RulerImage(const Editor& ed, int w, int h, bool horizontal, double ratio = 1.0);

}  // namespace orv
