// The OBJLIST dialog (Object List): the object library by category, with
// a preview, to choose the picture of the next object to place.
#pragma once

#include <string>

#include "diagram/records.h"
#include "editor/dialogcontext.h"
#include "platform/dialog.h"

namespace orv {

// The controls of the Object List dialog.
namespace object_list {
enum : int {
  kIdEntries = 801,
  kIdPreview = 802,
  kIdCategory = 1990,
};
}  // namespace object_list

const DialogTemplate& ObjectListTemplate();

// What the Object List shows at its opening and ended with. The category
// shown is kept in the DefaultDefinition and the name of the entry chosen
// last by the editor; both are selected again at the next opening.
struct ObjectListChoice {
  bool chosen = false;        // OK on an entry
  LibraryEntry entry{};       // the entry chosen
  std::string category;       // the category shown when the dialog ended (also after Cancel)
};

// The Object List dialog on object.dat, opening on `category` (the first
// category when empty) with the entry named `lastChosen` selected. Returns
// what was chosen; it changes nothing itself.
ObjectListChoice AskObjectFromList(DialogContext ui, const std::string& category, const std::string& lastChosen);

}  // namespace orv
