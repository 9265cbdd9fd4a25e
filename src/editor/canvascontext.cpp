/*
 * Looks up the window at each call, using noWindow while host is null, so callers need no null
 * check.
 */
#include "editor/canvascontext.h"

#include "editor/windowhost.h"

namespace orv {

CanvasPort& CanvasContext::Port() const { return Window(); }

WindowHost& CanvasContext::Window() const { return host ? *host : noWindow; }

CanvasContext::operator DialogContext() const { return DialogContext{res, *dialogs}; }

}  // namespace orv
