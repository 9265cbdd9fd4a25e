// Drawing one connection: its pen, and the connector pictures at its two
// ends, turned or mirrored for the side of the object each one sits on.
// DrawConnection (connection.h) routes the line and calls these.
#pragma once

#include <QImage>
#include <climits>
#include <string_view>
#include <vector>

#include "diagram/records.h"
#include "editor/drawcontext.h"
#include "platform/dc.h"

namespace orv {

struct CanvasContext;

// The pen of a connection: style, width (1, 30 or 60 twips) and colour from
// the record; while `preview` is set the colour is RGB(100, 0, 255).
LogPen CreateConnectionPen(const ConnectionRecord& c, bool preview);

// Draws the from-end picture at `start` and the to-end picture at `end`
// (side codes kSideBottom...kSideRight of route.h) and unites the box of each
// drawn picture into the record's workBox, which is normalized first (and
// adds it, grown by 72 twips, to `boxes` when given). A connector named
// "None" opens no file.
// With `within` (twips, y up), only the pictures whose box meets it are
// drawn; the boxes are united all the same.
void DrawConnectionEnds(const DrawContext& ctx, ConnectionRecord& c, Point start, int startSide,
                        Point end, int endSide, std::vector<Rect16>* boxes = nullptr,
                        const Rect16* within = nullptr);

// Draws one connector picture of `width` x `height` source pixels (already
// divided by the view divisor) with its top towards the line at `at`, and
// returns in `box` the rectangle it claims: twice the picture's size around
// its origin (with `within`, twips y up, drawn only when the box meets it).
// Finer than the screen the SVG twin of the program picture `name` is
// drawn in its place, when it has one. Returns false (and leaves `box`)
// when nothing could be drawn.
bool DrawConnectorPicture(const DrawContext& ctx, Point at, int side, const QImage& bitmap, int width,
                          int height, Rect16* box, const Rect16* within = nullptr, std::string_view name = {});

// The picture turned 90 degrees counter-clockwise, pixel by pixel: source
// pixel (i, j) becomes pixel (j, width - 1 - i). Only the top-left
// `keepWidth` x `keepHeight` pixels of the turned picture are made.
QImage RotateBitmap(const QImage& bitmap, int keepWidth = INT_MAX, int keepHeight = INT_MAX);

}  // namespace orv
