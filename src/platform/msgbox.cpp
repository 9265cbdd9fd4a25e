/*
 * Answers message boxes without opening a window: by a fixed rule for the button set, or from a
 * queue of prepared answers. The rules mask off the icon bits first, so 0x34 is treated as 0x04,
 * MB_YESNO.
 */
#include "platform/msgbox.h"

#include <cstdio>

namespace orv {

int ConsoleBoxPresenter::Present(const BoxRequest& box) {
  std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
  unsigned buttons = box.style & 0x0F;
  if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) return IDYES;
  return IDOK;
}

int SilentBoxPresenter::Present(const BoxRequest& box) {
  switch (box.style & 0x0F) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    // Both remaining styles, MB_OKCANCEL and MB_YESNOCANCEL, have a Cancel button.
    default: return IDCANCEL;
  }
}

int ScriptedBoxPresenter::Present(const BoxRequest& box) {
  shown.push_back(box);
  // The box is already recorded here, so it appears in `shown` even without a scripted answer.
  if (script_.empty()) return defaultAnswer;
  int b = script_.front();
  script_.pop_front();
  return b;
}

std::vector<std::string> ScriptedBoxPresenter::Texts() const {
  std::vector<std::string> out;
  for (const BoxRequest& b : shown) out.push_back(b.text);
  return out;
}

std::vector<std::string> ScriptedBoxPresenter::Captions() const {
  std::vector<std::string> out;
  for (const BoxRequest& b : shown) out.push_back(b.caption);
  return out;
}

}  // namespace orv
