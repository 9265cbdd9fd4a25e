// The ENCY dialog (the refer list): in its single form for the object of
// the Object Definition dialog, in its group form (Edit > Refer) for every
// object in the selected area. The list is written back to ency.dat
// whenever the dialog closes.
#pragma once

#include <string_view>

#include "platform/dialog.h"

namespace orv {

struct Editor;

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

// ReferObject: the refer list for the selected object (hSelObject) with
// `key`, the name typed in the Object dialog: the entry of that name is
// selected and "&Add" stores the object under it. Returns 1 when an entry
// was applied to the object (rcUpdate then covers its old and new areas
// and its connections), else 0.
int ReferObject(Editor& ed, std::string_view key);

// ReferGroup: the refer list for every object whose picture meets the area
// selection (rcSelection, canvas pixels). After OK the chosen entry is
// applied to each of them, the whole page is redrawn and the diagram is
// modified; OK and Cancel both drop the area selection. Returns 1 when an
// entry was applied, else 0.
int ReferGroup(Editor& ed);

}  // namespace orv
