/*
 * Answers message boxes without opening a window or waiting for a user. Each presenter turns a
 * request into a button id: one prints and agrees, one declines quietly, one records the box and
 * replays queued answers.
 */
#include "platform/msgbox.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace orv {

int ConsoleBoxPresenter::PresentAbout(const BoxRequest& box, const std::string& about) {
  std::string line;
  if (prefix_.empty()) {
    line = box.caption + ": " + box.text;
  } else {
    const std::string& subject = about.empty() ? defaultSubject_ : about;
    line = prefix_ + ": ";
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(subject).parent_path();
    // The error code overload keeps a failed lookup from throwing; it counts as a missing folder.
    if (!about.empty() && !folder.empty() && !std::filesystem::is_directory(folder, ec)) {
      // Every file of a missing folder would be missing: the folder is
      // said once.
      line += folder.string() + ": no such folder; the files it should hold are not found";
    } else {
      if (!subject.empty()) line += subject + ": ";
      line += box.caption + ": " + box.text;
    }
  }
  // Two files in one missing folder build the same line, so the second prints nothing but still
  // gets its answer.
  if (said_.insert(line).second) std::fprintf(stderr, "%s\n", line.c_str());
  // Masking drops the icon: 0x24 becomes 0x04, a yes/no box.
  unsigned buttons = box.style & 0x0F;
  if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) return IDYES;
  return IDOK;
}

int SilentBoxPresenter::Present(const BoxRequest& box) {
  switch (box.style & 0x0F) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    default: return IDCANCEL;
  }
}

int ScriptedBoxPresenter::Present(const BoxRequest& box) {
  shown.push_back(box);
  // The box is already recorded, even when no scripted answer remains.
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
