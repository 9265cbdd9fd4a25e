// The dialogs the canvas gestures open, handed to the canvas procedure by
// the window: the Object Definition, the SHAPE dialog, the Object List, the
// Connection List with the connection dialog, and following a link.
#pragma once

#include "canvas/canvasproc.h"

namespace orv {

struct Editor;

class DialogsForCanvas : public CanvasDialogs {
 public:
  explicit DialogsForCanvas(Editor& ed) : ed_(ed) {}
  void EditObject(Handle object) override;
  void FollowLink(Handle object) override;
  void EditShape(bool deleteButton) override;
  bool ChooseObject() override;
  void OpenConnectionList(int defaultMode, int existed) override;

 private:
  Editor& ed_;
};

}  // namespace orv
