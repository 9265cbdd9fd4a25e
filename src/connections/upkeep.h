// The upkeep of connections as their objects go: a connection lives only
// as long as both its objects do.
#pragma once

#include "diagram/records.h"

namespace orv {

struct Editor;

// True when the connection has `object` at either end.
bool ConnectionOf(const ConnectionRecord& c, Handle object);

// DeleteObjectConnections: every connection of `object` leaves the chain;
// each one's drawnBox is united into rcUpdate and, during a cut (bCutMode
// 1), it is copied into the edit block with its end handles as its keys.
// Afterwards hSelConnection, bFromPicked and bToPicked are 0.
void DeleteObjectConnections(Editor& ed, Handle object);

}  // namespace orv
