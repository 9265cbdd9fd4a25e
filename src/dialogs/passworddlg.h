// The PASSWORD dialog: asked when a diagram with a password is opened.
#pragma once

#include "editor/diagramio.h"
#include "editor/dialogcontext.h"
#include "platform/dialog.h"

namespace orv {

// The controls of the PASSWORD dialog.
enum : int {
  kPasswordText = 519,
  kPasswordEdit = 1700,
};

const DialogTemplate& PasswordTemplate();

// The PASSWORD dialog against the password of `page`: 1 when the right
// password was typed, 0 when cancelled.
int AskPassword(DialogContext ui, const PageDefinition& page);

// The gate of open() that asks the user through the PASSWORD dialog.
PasswordGate PasswordDialogGate(DialogContext ui);

}  // namespace orv
