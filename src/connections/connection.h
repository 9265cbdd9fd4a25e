// Drawing of one connection.
#pragma once

#include "diagram/records.h"

namespace orv {

struct Editor;
class Dc;

// Routes and draws the connection `connection` between the objects `from`
// and `to` into `dc`, and rebuilds its workBox and drawnBox. The caller
// draws the caption afterwards with DrawConnectionText. A context that
// IsPrinterTarget() is drawn at 100 % whatever the view. While
// bConnectionPreview is set the line takes the preview colour.
void DrawConnection(Editor& ed, Dc& dc, Handle connection, const ObjectRecord& from,
                    const ObjectRecord& to);

// The part of the connection's lines and end pictures that meets `area`
// (twips), drawn as DrawConnection draws them there, on the page after it
// drew them whole; the record is left as it is. For a redraw that draws
// only within some areas.
void DrawConnectionWithin(Editor& ed, Dc& dc, Handle connection, const ObjectRecord& from,
                          const ObjectRecord& to, const Rect16& area);

// The two objects of a connection in the order it is routed: the higher
// object is the first end, whichever object the record starts from.
void OrderConnectionEnds(ObjectRecord& from, ObjectRecord& to);

}  // namespace orv
