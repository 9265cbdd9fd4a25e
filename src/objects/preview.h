// The picture preview the library, toolbox, refer-list, object and
// connection dialogs show in a small frame: a black frame, white inside,
// and the picture scaled so that its longer side fills the area within a
// 4-pixel margin, drawn at the area's top left.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <string_view>

#include "diagram/records.h"

namespace orv {

struct Resources;
class Dc;

// Draws `picture`, for a picture size of `width` x `height` pixels, into
// `frame` (device pixels) as the preview does: its longer side fills the
// frame within a 4-pixel margin, at the margin's top left. Nothing for a
// size of 0 x 0 or a frame with no room inside.
void DrawScaledPicture(Dc& dc, const Rect16& frame, int width, int height, const QImage& picture,
                       std::uint32_t rop);
// Where DrawScaledPicture draws: the box (device pixels, corners in order)
// the picture fills; false when it draws nothing.
bool ScaledPictureBox(const Rect16& frame, int width, int height, Rect16* box);

// The preview of the picture file `bitmap` (a bare name in the program
// directory) for a picture size of `width` x `height` pixels, in a frame of
// `frameWidth` x `frameHeight` pixels. A picture that cannot be read shows
// its error and leaves only the frame; so does a size of 0 x 0.
QImage PicturePreview(Resources& res, std::string_view bitmap, int width, int height, int frameWidth,
                      int frameHeight);

// The picture a dialog's preview shows: a bare file name in the program
// directory and the picture's size in pixels. Each dialog keeps its own.
struct PreviewPicture {
  std::string bitmap;
  int width = 0, height = 0;
};

// DrawPreview: PicturePreview of `picture`.
QImage DrawPreview(Resources& res, const PreviewPicture& picture, int frameWidth, int frameHeight);

// An object's picture with its pictureRect's size in screen pixels at
// 100 %; a library or connector entry's picture at the entry's size.
PreviewPicture PreviewOfObject(const ObjectRecord& object);
PreviewPicture PreviewOfEntry(const LibraryEntry& entry);
PreviewPicture PreviewOfEntry(const ConnectorEntry& entry);

// An empty preview: the frame's inside white within the 4-pixel margin.
QImage BlankPreview(int frameWidth, int frameHeight);

}  // namespace orv
