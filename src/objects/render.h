// Drawing of objects (picture, then text), of connection captions and of
// the page text, and the text layout every text of the program goes
// through. All coordinates are twips with y up.
#pragma once

#include <string_view>

#include "diagram/records.h"
#include "editor/drawcontext.h"
#include "platform/dc.h"

namespace orv {

class Document;
struct CanvasContext;

// Placement flags of LayoutText: around the anchor, inside it 2 twips from
// its edges, or inside it against its edges (the text of a text object,
// whose box becomes its picture rectangle).
enum : int { kPlaceOutside = 0, kPlaceInside = 1, kPlaceFlush = 2 };

// Every drawing takes its context (editor/drawcontext.h). The forms that
// take the editor and a device context draw as the editor's view shows it
// (ContextOfView).

// The font for a text style. In the half view it is a draft font of the
// same height in any face.
Font CreateStyleFont(const DrawContext& ctx, const TextStyle& style);
Font CreateStyleFont(const CanvasContext& cx, const TextStyle& style);

// Transparent text background when bTransparentText is 1, opaque otherwise.
void SetTextBackground(const Document& doc, Dc& dc);

// Draws the object's picture into its pictureRect, ANDed with the page
// (white picture pixels leave the page as it was). A toolbox kind (102 to
// 112) takes the toolbox slot's picture; "text.bmp" draws nothing. True
// when the picture was drawn. The form without a context also has the
// canvas show that area again when it drew into the page bitmap.
bool DrawObjectPicture(const DrawContext& ctx, const ObjectRecord& object);
void DrawObjectPicture(CanvasContext& cx, Dc& dc, const ObjectRecord& object);
// Reads the picture DrawObjectPicture draws for `object`, as it reads it
// (a missing one shows its message), finer than the screen with its twin
// (CheckPictureTwin), and draws nothing: for a drawing whose
// pixels are then set by threads that find only the pictures read
// (PicturesAsRead).
void ReadObjectPicture(const DrawContext& ctx, const ObjectRecord& object);

// Lays out (and with draw 1 draws) the object's text around its picture.
// `outRect` comes in preset to the pictureRect and leaves as the text box,
// or empty when there is no text to show. Updates extentRect, and for a
// text object ("text.bmp") its pictureRect; a text object's text is laid
// out flush inside its box, so that drawing it again leaves it in place.
void DrawObjectText(const DrawContext& ctx, ObjectRecord& object, Rect16& outRect, int draw);
void DrawObjectText(CanvasContext& cx, Dc& dc, ObjectRecord& object, Rect16& outRect, int draw);

// Lays out and draws the caption around the connection's workBox and sets
// drawnBox to workBox united with the caption's box.
void DrawConnectionText(const DrawContext& ctx, ConnectionRecord& connection, Rect16& outRect);
void DrawConnectionText(CanvasContext& cx, Dc& dc, ConnectionRecord& connection, Rect16& outRect);

// Lays out `text` by `style` around (kPlaceOutside) or inside
// (kPlaceInside) the anchor; draws it when draw is 1. `outRect` receives
// the text's box (united into it for several lines).
void LayoutText(const DrawContext& ctx, const Rect16& anchor, const TextStyle& style,
                std::string_view text, Rect16& outRect, int draw, int placement);
void LayoutText(CanvasContext& cx, Dc& dc, const Rect16& anchor, const TextStyle& style,
                std::string_view text, Rect16& outRect, int draw, int placement);

// The page's own text, when it is shown and not empty: laid out inside the
// page and drawn. Returns whether it was drawn; `outRect` then holds its box.
bool DrawPageText(const DrawContext& ctx, Rect16& outRect);
bool DrawPageText(CanvasContext& cx, Dc& dc, Rect16& outRect);

// One line at the reference point with the alignment already set on the
// context: draws it when draw is 1 and sets `box` to its extent (left alone
// for an hAlign other than 310, 320 and 330).
void DrawTextLine(Dc& dc, int x, int y, std::string_view text, Rect16& box, int hAlign, int draw,
                  int placement);

}  // namespace orv
