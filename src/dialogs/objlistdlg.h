// The OBJLIST dialog (Object List): the object library by category, with
// a preview, to choose the picture of the next object to place.
#pragma once

#include "platform/dialog.h"

namespace orv {

struct Editor;

// The controls of the Object List dialog.
namespace object_list {
enum : int {
  kIdEntries = 801,
  kIdPreview = 802,
  kIdCategory = 1990,
};
}  // namespace object_list

const DialogTemplate& ObjectListTemplate();

// What ChooseObject chose.
enum ChooseObjectResult : int {
  kChoseNothing = 0,     // Cancel: nothing changed
  kChosePicture = 1,     // place an object: nCurrentTool is -1, szCurrentBitmap
                         // and nCurrentWidth / nCurrentHeight name the picture
                         // and its size, bPlaceFromList is 1; the
                         // caller places the object at (xCursor, yCursor)
  kChoseConnection = 2,  // the entry of "connect.bmp": nCurrentTool is 101
                         // (the connection tool), nothing is to be placed
};

// ChooseObject: runs the Object List dialog (from View > Objects or a
// double click on empty canvas). The category shown is kept in the
// DefaultDefinition, the name of the entry chosen in the editor, and both
// are selected again at the next opening. Returns what was chosen (above).
int ChooseObject(Editor& ed);

}  // namespace orv
