// Drawing of one connection.
#pragma once

#include "diagram/records.h"
#include "editor/drawcontext.h"

namespace orv {

struct CanvasContext;
class Dc;

// Routes and draws the connection `connection` between the objects `from`
// and `to`, and rebuilds its workBox and drawnBox: in the store when the
// drawing writes records, otherwise in a copy that is dropped. The caller
// draws the caption afterwards with DrawConnectionText. The half view
// (ctx.HalfView()) halves the pictures' pixel sizes; every other drawing
// routes at 100 %. A move preview (ctx.connectionPreview) takes the
// preview colour. On the page bitmap where the lines lie is kept
// (cx.connDraw.onPage).
void DrawConnection(const DrawContext& ctx, Handle connection, const ObjectRecord& from, const ObjectRecord& to);
// The same for `record`, a copy of the connection `connection` or the
// stored one, which takes the new boxes.
void DrawConnection(const DrawContext& ctx, ConnectionRecord& record, Handle connection, const ObjectRecord& from,
                    const ObjectRecord& to);
// As the editor's view shows it (ContextOfView).
void DrawConnection(CanvasContext& cx, Dc& dc, Handle connection, const ObjectRecord& from,
                    const ObjectRecord& to);

// The part of the connection's lines and end pictures that meets `area`
// (twips), drawn as DrawConnection draws them there, on the page after it
// drew them whole; the record is left as it is. For a redraw that draws
// only within some areas.
void DrawConnectionWithin(const DrawContext& ctx, Handle connection, const ObjectRecord& from,
                          const ObjectRecord& to, const Rect16& area);
void DrawConnectionWithin(CanvasContext& cx, Dc& dc, Handle connection, const ObjectRecord& from,
                          const ObjectRecord& to, const Rect16& area);

// Reads the end pictures DrawConnection and DrawConnectionWithin draw for
// the connection, as they read them (a missing one shows its message),
// finer than the screen with their twins (CheckPictureTwin), and draws
// nothing: for a drawing whose pixels are then set by threads that
// find only the pictures read (PicturesAsRead).
void ReadConnectionPictures(const DrawContext& ctx, Handle connection, const ObjectRecord& from,
                            const ObjectRecord& to);

// The two objects of a connection in the order it is routed: the higher
// object is the first end, whichever object the record starts from.
void OrderConnectionEnds(ObjectRecord& from, ObjectRecord& to);

}  // namespace orv
