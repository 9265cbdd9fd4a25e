// The PASSWORD dialog: asked when a diagram with a password is opened.
#pragma once

#include "editor/diagramio.h"
#include "platform/dialog.h"

namespace orv {

struct Editor;

// The controls of the PASSWORD dialog.
enum : int {
  kPasswordText = 519,
  kPasswordEdit = 1700,
};

const DialogTemplate& PasswordTemplate();

// The PASSWORD dialog against the password of `PageDef`: 1 when the right
// password was typed, 0 when cancelled.
int AskPassword(Editor& ed);

// The gate of open() that asks the user through the PASSWORD dialog.
PasswordGate PasswordDialogGate(Editor& ed);

}  // namespace orv
