// Drawing of one connection.
#pragma once

namespace orv {

struct Editor;
class Dc;

// Routes and draws the connection `ed.sel.hSelConnection` between the
// copies `ed.input.FromObject` and `ed.input.ToObject` into `dc`, and
// rebuilds its workBox and drawnBox. The caller draws the caption
// afterwards with DrawConnectionText. A context that IsPrinterTarget() is
// drawn at 100 % whatever the view.
void DrawConnection(Editor& ed, Dc& dc);

}  // namespace orv
