// The CTEXT dialog (Connection Text): the caption of the selected
// connection and its font.
#pragma once

#include "platform/dialog.h"

namespace orv {

struct Editor;

// The controls of the CTEXT dialog.
namespace caption_dialog {
enum : int {
  kIdCaption = 202,
  kIdFont = 204,
  kIdStyle = 207,
};
}  // namespace caption_dialog

const DialogTemplate& ConnectionTextTemplate();

// Runs the dialog on hSelConnection. OK stores the caption (at most 149
// characters) after adding the connection's drawnBox to rcUpdate; a font
// chosen with "&Font" stays even after Cancel. Returns 1 after OK, 0
// otherwise (also when no connection is selected).
int EditConnectionText(Editor& ed);

}  // namespace orv
