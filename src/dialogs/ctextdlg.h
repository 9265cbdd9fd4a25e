// The CTEXT dialog (Connection Text): the caption of a connection and its
// font.
#pragma once

#include "diagram/records.h"
#include "editor/dialogcontext.h"
#include "platform/dialog.h"

namespace orv {

// The controls of the CTEXT dialog.
namespace caption_dialog {
enum : int {
  kIdCaption = 202,
  kIdFont = 204,
  kIdStyle = 207,
};
}  // namespace caption_dialog

const DialogTemplate& ConnectionTextTemplate();

// Runs the dialog on `*c` (the connection dialog's working copy). OK stores
// the caption (at most 149 characters); a font chosen with "&Font" stays
// even after Cancel, and sets `*fontOk` (when given) once the FONT dialog
// ended with OK. Returns 1 after OK, 0 otherwise (also without a record).
int AskConnectionText(DialogContext ui, ConnectionRecord* c, bool* fontOk = nullptr);

}  // namespace orv
