// Connections made and removed by the object and connection dialogs: a new
// connection between two objects, deleting one connection, deleting an
// object together with every connection of it, and the update area of an
// object's connections. (No edit-block copies: the dialogs never cut.)
#pragma once

#include "diagram/records.h"

namespace orv {

struct Editor;

// A new connection from `from` to `to` made from the default connection
// (routing, pen, points, edges, connector pictures, direct, extend,
// rounding; the default text style; an empty caption), with `area` as its
// first workBox and drawnBox, appended to the chain and made
// hSelConnection. When the store is full: 5240, nothing made, returns 0.
Handle NewConnectionBetween(Editor& ed, Handle from, Handle to, const Rect16& area);

// Deletes `connection` from the chain: rcUpdate becomes its drawnBox;
// hSelConnection is 0 afterwards when it named it.
void RemoveConnection(Editor& ed, Handle connection);

// Deletes every connection of `object` (at either end, itself included),
// uniting each one's drawnBox into rcUpdate. Afterwards hSelConnection,
// bFromPicked and bToPicked are 0.
void RemoveConnectionsOf(Editor& ed, Handle object);

// Unites into rcUpdate the drawnBox of every connection of `object`.
void AddConnectionsOfToUpdate(Editor& ed, Handle object);

// Deletes `object` with all its connections: rcUpdate grows by its
// extentRect and their drawnBoxes; hSelObject and nCurrentTool become 0.
void RemoveObjectWithConnections(Editor& ed, Handle object);

}  // namespace orv
