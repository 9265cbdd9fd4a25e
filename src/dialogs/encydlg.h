// The ENCY dialog (the refer list): in its single form for the object of
// the Object Definition dialog, in its group form (Edit > Refer) for every
// object in the selected area. The dialog returns the entry chosen; its
// caller applies it and then writes the list back to ency.dat
// (KeepReferList), whenever the dialog closed.
#pragma once

#include <string_view>
#include <vector>

#include "diagram/records.h"
#include "editor/dialogcontext.h"
#include "platform/dialog.h"

namespace orv {

struct Resources;

// The controls of the ENCY dialog.
namespace ency_dialog {
enum : int {
  kIdList = 701,
  kIdAdd = 702,
  kIdDelete = 203,
  kIdPreview = 802,
};
}  // namespace ency_dialog

const DialogTemplate& EncyTemplate();

// What the refer list ended with.
struct ReferChoice {
  bool shown = false;  // the dialog ran (without it there is nothing to write back)
  // The button that closed the dialog: kIdOk (`entry` was chosen), kIdCancel,
  // ency_dialog::kIdAdd (the object was added to the list); 0 when it was
  // closed without one.
  int result = 0;
  ObjectRecord entry = ZeroRecord<ObjectRecord>();  // after OK: the entry chosen
  bool shapeOnly = true;   // after OK: question 9000 was not answered No, so only
                           // the entry's picture, size and kind are to be taken
  // The list as the dialog left it, in list order, for KeepReferList.
  std::vector<ObjectRecord> list;
  bool listRead = false;     // ency.dat was read when the dialog opened
  bool listChanged = false;  // Add or Delete changed the list
};

// The refer list in its single form for `object` (a copy the caller keeps)
// with `key`, the name typed in the Object dialog: the entry of that name
// is selected, and "&Add" adds `object` to the list under it and closes
// the dialog. OK (or a double click) on an entry asks 9000 and closes.
ReferChoice AskReferEntry(DialogContext ui, std::string_view key, const ObjectRecord& object);

// The refer list in its group form (no Add): OK on an entry asks 9000.
ReferChoice AskReferGroup(DialogContext ui);

// Writes the list of a refer-list run back to ency.dat, in list order. A
// file that exists but could not be read is left as it is (its entries
// were never shown, so writing the list would lose them); when the list was
// changed, an error box says that the changes were not written. Nothing when the dialog did not run.
void KeepReferList(Resources& res, const ReferChoice& choice);

}  // namespace orv
