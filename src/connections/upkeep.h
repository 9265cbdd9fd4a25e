// The upkeep of connections as objects are joined, changed, dragged and
// deleted: finding or making the connection between two objects, removing
// connections with their objects, the update area of an object's
// connections, and the live previews of a dragged object's connections.
#pragma once

#include <functional>

#include "diagram/records.h"
#include "platform/dc.h"

namespace orv {

struct CanvasContext;
struct UpdateParts;
class Dc;

// True when the connection joins `a` and `b` in either direction.
bool ConnectionJoins(const ConnectionRecord& c, Handle a, Handle b);
// True when the connection has `object` at either end.
bool ConnectionOf(const ConnectionRecord& c, Handle object);

// FindConnection: the first connection between the end objects `from` and
// `to` becomes hSelConnection (returns 1); without one, CreateConnection
// with rcUpdate makes it (returns 0).
int FindConnection(CanvasContext& cx, Handle from, Handle to);

// CreateConnection: a connection from `from` to `to` made from the default
// connection, with `area` as its first workBox and drawnBox, appended and
// made hSelConnection. 5240 and nothing made when the store is full;
// returns the new handle or 0.
Handle CreateConnection(CanvasContext& cx, Handle from, Handle to, const Rect16& area);

// DeleteSelectedConnection: hSelConnection leaves the chain and is freed;
// rcUpdate becomes its drawnBox; hSelConnection = 0.
void DeleteSelectedConnection(CanvasContext& cx);

// DeleteObjectConnections: every connection of `object` (hSelObject by the
// callers) leaves the chain; each one's drawnBox is united into rcUpdate and,
// during a cut, it is copied into the edit block. Afterwards hSelConnection,
// bFromPicked and bToPicked are 0.
void DeleteObjectConnections(CanvasContext& cx, Handle object);

// RemoveObject: hSelObject leaves the diagram with its connections (copied
// to the edit block during a cut); rcUpdate grows by what they covered.
void RemoveObject(CanvasContext& cx);

// AddObjectConnectionsToUpdate: unites the drawnBox of every connection of
// `object` into rcUpdate. With `parts`, also adds each such connection to
// them: where it was drawn on the page (its box when that is not known)
// and the connection itself, to be drawn again.
void AddObjectConnectionsToUpdate(CanvasContext& cx, Handle object, UpdateParts* parts = nullptr);

// PreviewConnections: on the canvas context `dc`, the connections of
// hSelObject as if the object stood centred at `pointer` (device units), in the
// preview pen. The previews of the last step (rcUpdate, grown by 5 pixels)
// are erased first through `erase`, which repaints that device rectangle
// from the page bitmap. rcUpdate ends covering everything drawn.
// Records are left exactly as they were. Nothing happens unless
// bShowConnection is on and an object is selected.
void PreviewConnections(CanvasContext& cx, Dc& dc, Point pointer, const std::function<void(const Rect16&)>& erase);

}  // namespace orv
