/*
 * Runs a small dialog whose radio button ids serve directly as the sizing choices. Clicks record
 * one width and one height choice in the procedure object. AskSize copies them to the caller once
 * the dialog has ended with OK.
 */
#include "dialogs/sizingdlg.h"


namespace orv {

namespace {

class SizingProc : public DialogProc {
 public:
  // Marks the buttons that match the members' starting values, so OK without a click yields 1800
  // and 1840.
  void Init() override {
    CheckRadio(kSizeWidthKeep, kSizeWidthFitText, kSizeWidthKeep);
    CheckRadio(kSizeHeightKeep, kSizeHeightFitText, kSizeHeightKeep);
  }

  void Command(int id, int notification) override {
    if (notification != BN_CLICKED) return;
    // The four width ids run from 1800 to 1830 and the height ids from 1840 to 1870, so a range
    // test tells the groups apart. A click on 1820 sets width and leaves height alone. New choices
    // must keep each range unbroken.
    if (id >= kSizeWidthKeep && id <= kSizeWidthFitText) {
      width = static_cast<SizingChoice>(id);
      CheckRadio(kSizeWidthKeep, kSizeWidthFitText, id);
    } else if (id >= kSizeHeightKeep && id <= kSizeHeightFitText) {
      height = static_cast<SizingChoice>(id);
      CheckRadio(kSizeHeightKeep, kSizeHeightFitText, id);
    } else if (id == kIdOk || id == kIdCancel) {
      End(id);
    }
  }

  SizingChoice width = kSizeWidthKeep;
  SizingChoice height = kSizeHeightKeep;
};

}  // namespace

const DialogTemplate& SizingTemplate() {
  static const DialogTemplate tpl{
      "SIZING",
      "Objects Sizing",
      380,
      212,
      {
          {-1, ControlKind::GroupBox, "Horizontial", 12, 8, 172, 150},
          {kSizeWidthKeep, ControlKind::Radio, "No Change", 24, 32, 150, 24, kGroup},
          {kSizeWidthSmallest, ControlKind::Radio, "Shrink to Smallest", 24, 62, 150, 24},
          {kSizeWidthLargest, ControlKind::Radio, "Grow to Largest", 24, 92, 150, 24},
          {kSizeWidthFitText, ControlKind::Radio, "Fit Text", 24, 122, 150, 24},
          {-1, ControlKind::GroupBox, "Vertical", 196, 8, 172, 150},
          {kSizeHeightKeep, ControlKind::Radio, "No Change", 208, 32, 150, 24, kGroup},
          {kSizeHeightSmallest, ControlKind::Radio, "Shrink to Smallest", 208, 62, 150, 24},
          {kSizeHeightLargest, ControlKind::Radio, "Grow to Largest", 208, 92, 150, 24},
          {kSizeHeightFitText, ControlKind::Radio, "Fit Text", 208, 122, 150, 24},
          {kIdOk, ControlKind::DefButton, "&OK", 192, 172, 84, 28},
          {kIdCancel, ControlKind::Button, "&Cancel", 284, 172, 84, 28},
      }};
  return tpl;
}

int AskSize(DialogContext ui, SizingChoice* width, SizingChoice* height) {
  SizingProc proc;
  const int result = ui.dialogs.Run(proc, SizingTemplate());
  // After any other result the caller's two values stay untouched.
  if (result == kIdOk) {
    *width = proc.width;
    *height = proc.height;
  }
  return result;
}

}  // namespace orv
