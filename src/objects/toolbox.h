// The toolbox: the table of twelve slots in the library-entry layout, read
// from and written to select.dat in the program directory; the pictures of
// its buttons; arming a tool; showing and hiding the TOOLBOX window.
#pragma once

#include <QImage>
#include <string>

#include "diagram/records.h"

namespace orv {

struct CanvasContext;
struct Resources;
struct ToolboxTable;
class Dc;

// Buttons 101 to 112; slot k belongs to button 101 + k. Button 101 is the
// connection tool.
constexpr int kFirstToolButton = 101;
constexpr int kLastToolButton = 112;
constexpr int kToolButtonWidth = 42;
constexpr int kToolButtonHeight = 20;

// Reads select.dat into the resources' toolbox table: four words per slot (name, bitmap,
// width, height), from slot 0 on; the slots after the last line are
// emptied. A missing file shows 5250 and leaves every slot empty. Words
// longer than their fields are cut; lines beyond the twelfth are ignored.
void LoadToolboxTable(Resources& res);

// The text of select.dat for a table: one line "name bitmap width height \n"
// per slot that holds a picture, in slot order. Blanks in a name become
// "&" in the table too, since the words of the file are separated by
// blanks; a slot with a picture but no name is written with the name "&",
// so that the slots after it keep their places.
std::string ToolboxFileText(ToolboxTable& table);

// Writes `table` to select.dat safely (its names as ToolboxFileText leaves
// them); when that fails, 5250 is shown and the old file stays whole.
// Returns success. WriteToolboxTable writes the resources' table.
bool WriteToolboxFile(Resources& res, ToolboxTable& table);
bool WriteToolboxTable(Resources& res);

// A light gray button of the given size, as an image, with the picture of
// button `id`'s slot inside it, 4 pixels in, scaled as the preview does;
// inverted when `normal` is false. Plain for an empty slot or a picture
// that cannot be read.
QImage ToolButtonPicture(Resources& res, int id, int width, int height, bool normal);
// The same for the slots of `table` (a table being edited).
QImage ToolButtonPicture(Resources& res, const ToolboxTable& table, int id, int width, int height, bool normal);
// The picture of button `id`'s slot, read once: a null image (after its
// error box) when it cannot be read or the slot is empty.
QImage ToolSlotPicture(Resources& res, int id);
// Both images of button `id` from its slot's `picture` (ToolSlotPicture's),
// for a screen of scaleNum / scaleDen image pixels per pixel. At 1 / 1
// they are ToolButtonPicture's. At another scale each holds that many
// pixels per button pixel (its device pixel ratio set) and is drawn at that
// resolution, the picture from its SVG twin (NAME.svg beside NAME.bmp)
// where the twin can be read, from the bitmap otherwise, without a message.
void ToolButtonPictures(Resources& res, int id, int width, int height, const QImage& picture, int scaleNum,
                        int scaleDen, QImage* normal, QImage* selected);

// Arms the tool of button `id` (101 to 112): nCurrentTool takes the id,
// szCurrentBitmap the slot's picture and nCurrentWidth / nCurrentHeight its
// size, which an object placed with the tool gets. An empty slot arms
// nothing (the tool goes back to 0). Returns whether a tool is armed.
bool ArmTool(CanvasContext& cx, int id);

// ToggleToolbox: shows the TOOLBOX window when it is hidden (View >
// ToolBox checked, Configuration > ToolBox and Use Default Object grayed)
// and hides it when it is shown (the reverse).
void ToggleToolbox(CanvasContext& cx);

}  // namespace orv
