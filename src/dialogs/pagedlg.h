// The PAGE dialog: page text and its style, layout and paper, password. Its
// New form (File > New) starts a new diagram with the chosen page; its
// Setup form (File > Page Setup) changes the current page but not its size.
#pragma once

#include "diagram/definitions.h"
#include "editor/dialogcontext.h"
#include "platform/dialog.h"

namespace orv {


constexpr int kPageFormNew = 1000;
constexpr int kPageFormSetup = 1060;

// The controls of the PAGE dialog.
namespace page_dialog {
enum : int {
  kIdText = 900,
  kIdTall = 910,
  kIdWide = 920,
  kIdPaper = 925,
  kIdStyle = 930,
  kIdPassword = 1700,
  kIdFont = 204,
};
}  // namespace page_dialog

const DialogTemplate& PageTemplate();

// Runs the dialog in form 1000 (New: the page starts anew from
// `defaultStyle`, the default text style) or 1060 (Setup) on a copy of
// `current`, the diagram's page definition. Returns the dialog's result (1
// OK, 2 Cancel) and, after OK, the page it made in `*page`; sets `*fontOk`
// (when given) once its FONT dialog ended with OK. It changes nothing
// itself.
int AskPage(DialogContext ui, int form, const PageDefinition& current, const TextStyle& defaultStyle,
            PageDefinition* page, bool* fontOk = nullptr);

}  // namespace orv
