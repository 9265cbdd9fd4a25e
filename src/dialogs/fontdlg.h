// The FONT dialog: the one dialog that edits every text style of the
// program (an object's text, a connection's caption, the page text, the
// default text style and the group style of Edit > Font).
#pragma once

#include "diagram/records.h"
#include "editor/dialogcontext.h"
#include "platform/dialog.h"

namespace orv {

// The forms of the dialog: its caption and the style it is opened for.
enum FontDialogKind : int {
  kFontObject = 0,      // "Object Font Definition"
  kFontConnection = 2,  // "Connector Font Definition"
  kFontTitle = 4,       // "Title Font Definition" (the page text)
  kFontDefault = 6,     // "Default Font Definition"
  kFontGroup = 7,       // "Group Font Definition" (Edit > Font)
};

// The controls of the FONT dialog.
namespace font_dialog {
enum : int {
  kIdFaces = 301,
  kIdSizes = 302,
  kIdItalic = 303,
  kIdUnderline = 304,
  kIdBold = 305,
  kIdLeft = 310,
  kIdCenter = 320,
  kIdRight = 330,
  kIdLines = 340,
  kIdShow = 350,
  kIdTop = 360,
  kIdMiddle = 370,
  kIdBottom = 380,
  kIdAutoBreak = 385,
  kIdDelimiter = 390,
};
}  // namespace font_dialog

const DialogTemplate& FontTemplate();

// AskTextStyle: runs the dialog of form `kind` on `style`. The dialog works
// on a copy (FontWork) and copies it back into `style` when it ends: the
// edited style after OK, the unchanged one after Cancel. Returns 1 after OK
// and 0 after Cancel or for a kind not listed above. OK counts as a change
// of the diagram even when no value changed: its caller says so.
int AskTextStyle(DialogContext ui, TextStyle& style, int kind);

}  // namespace orv
