/*
 * Edits the frame, corners and line styles of a shape while keeping the choices compatible with
 * each other. AskShape gives ShapeProc a reference to a working copy. Init replays the stored
 * choices through Choose, and Command sends radio clicks the same way, so marks, record and
 * enabled controls change together. After any end other than OK, AskShape puts the original record
 * back.
 */
#include "dialogs/shapedlg.h"


namespace orv {

namespace {

using namespace shape_dialog;

class ShapeProc : public DialogProc {
 public:
  ShapeProc(ShapeRecord& shape, bool isDefault, bool deleteButton)
      : s_(shape), isDefault_(isDefault), deleteButton_(deleteButton) {}

  void Init() override {
    SetCaption(isDefault_ ? "Default Shape Definition" : "Shape Definition");
    Show(kIdDelete, !isDefault_ && deleteButton_);
    // The stored choices are made again, one after the other, so that the
    // rules between them hold afterwards.
    if (isDefault_) {
      // The braces copy all six ids before the loop starts, so a Choose that changes the record
      // does not change what is replayed after it. Width follows style and wins: a stored Dot with
      // Medium ends as Medium and Solid. Corners come last because choosing a frame turns a shadow
      // into square corners.
      for (int id : {s_.innerStyle, s_.innerWidth, s_.outerStyle, s_.outerWidth, s_.frameLines, s_.corners})
        Choose(id);
      return;
    }
    Choose(s_.outerStyle);
    Choose(s_.outerWidth);
    if (s_.shapeKind == kShapeRectangle) {
      // The frame comes last here, since it decides whether the inner line's controls are enabled.
      for (int id : {s_.corners, s_.innerStyle, s_.innerWidth, s_.frameLines}) Choose(id);
    } else {
      // Only the outer line of the other figures can change.
      for (int id : {int(kCornersSquare), int(kCornersRound)}) {
        Check(id, false);
        Enable(id, false);
      }
      for (int id = kInnerFirst; id <= kInnerDot; id += 10) Enable(id, false);
      Enable(kFrameDouble, false);
      Enable(kCornersShadow, false);
    }
  }

  void Command(int id, int notification) override {
    if (notification != BN_CLICKED) return;
    switch (id) {
      case kIdOk:
        // The angle is reset on OK alone; the other ways out return the original record with its
        // angle.
        s_.angle = 0;
        End(kIdOk);
        break;
      case kIdCancel:
        removed = !isDefault_ && !deleteButton_;  // a shape just made and cancelled goes again
        End(kIdCancel);
        break;
      case kIdDelete:
        removed = true;
        End(kIdDelete);
        break;
      default:
        Choose(id);
        break;
    }
  }

  bool removed = false;

 private:
  void Only(int id, std::initializer_list<int> group) {
    for (int other : group) Check(other, other == id);
  }
  void EnableRange(int first, bool on) {
    // Covers five ids, from first to first + 40 in steps of 10, so the ids of one line's widths
    // and styles must keep that spacing.
    for (int id = first; id < first + 50; id += 10) Enable(id, on);
  }

  // Makes one choice and repairs those that conflict with it by calling itself. The calls go one
  // level deep: Medium or Thick calls Solid and Dot calls Thin, but Solid and Thin call nothing
  // further.
  void Choose(int id) {
    switch (id) {
      case kFrameSingle:
      case kFrameDouble:
        Only(id, {kFrameSingle, kFrameDouble});
        Check(kCornersShadow, false);
        s_.frameLines = static_cast<i16>(id);
        // Shadow is stored in the corners field, so leaving it needs a new corner value, and
        // Square is taken. Shadow also disabled the line and corner controls, which is why they
        // are enabled again below.
        if (s_.corners == kCornersShadow) {
          s_.corners = kCornersSquare;
          Only(kCornersSquare, {kCornersSquare, kCornersRound});
        }
        EnableRange(kOuterFirst, true);
        // The inner line's controls are enabled for a double frame and disabled for a single one.
        // The stored inner width and style are kept either way.
        EnableRange(kInnerFirst, id == kFrameDouble);
        // For figures other than rectangles the corner buttons stay disabled, as Init left them.
        // The default shape has them whatever its kind.
        if (isDefault_ || s_.shapeKind == kShapeRectangle) {
          Enable(kCornersSquare, true);
          Enable(kCornersRound, true);
        }
        break;
      case kCornersSquare:
      case kCornersRound:
        Only(id, {kCornersSquare, kCornersRound});
        s_.corners = static_cast<i16>(id);
        break;
      case kInnerThin:
      case kInnerMedium:
      case kInnerThick:
        Only(id, {kInnerThin, kInnerMedium, kInnerThick});
        s_.innerWidth = static_cast<i16>(id);
        if (id != kInnerThin) Choose(kInnerSolid);  // a wide line is solid
        break;
      case kInnerSolid:
      case kInnerDot:
        Only(id, {kInnerSolid, kInnerDot});
        s_.innerStyle = static_cast<i16>(id);
        if (id == kInnerDot) Choose(kInnerThin);  // a dotted line is thin
        break;
      case kOuterThin:
      case kOuterMedium:
      case kOuterThick:
        Only(id, {kOuterThin, kOuterMedium, kOuterThick});
        s_.outerWidth = static_cast<i16>(id);
        // The outer line follows the same rule as the inner one: Dot on a Thick line makes it
        // Thin, and Thick on a dotted line makes it Solid.
        if (id != kOuterThin) Choose(kOuterSolid);
        break;
      case kOuterSolid:
      case kOuterDot:
        Only(id, {kOuterSolid, kOuterDot});
        s_.outerStyle = static_cast<i16>(id);
        if (id == kOuterDot) Choose(kOuterThin);
        break;
      case kCornersShadow:
        // Shadow excludes both the frame and the other corner choices, so their marks go and
        // frameLines becomes 0. The line widths and styles keep their values and marks while
        // disabled, ready for when Single or Double ends the shadow.
        for (int other : {kFrameSingle, kFrameDouble, kCornersSquare, kCornersRound}) Check(other, false);
        Check(kCornersShadow, true);
        s_.corners = kCornersShadow;
        s_.frameLines = 0;
        EnableRange(kInnerFirst, false);
        EnableRange(kOuterFirst, false);
        Enable(kCornersSquare, false);
        Enable(kCornersRound, false);
        break;
      default:
        break;  // a stored value that names no choice
    }
  }

  ShapeRecord& s_;
  bool isDefault_, deleteButton_;
};

}  // namespace

// Delete is part of the layout in all cases; Init shows or hides it.
const DialogTemplate& ShapeTemplate() {
  static const DialogTemplate tpl{
      "SHAPE",
      "Shape Definition",
      470,
      300,
      {
          {-1, ControlKind::GroupBox, "Frame Style", 10, 8, 450, 110},
          {kFrameSingle, ControlKind::Radio, "Single Line", 24, 30, 150, 22, kGroup},
          {kFrameDouble, ControlKind::Radio, "Double Lines", 24, 56, 150, 22},
          {kCornersShadow, ControlKind::Radio, "Shadow", 24, 82, 150, 22},
          {kCornersSquare, ControlKind::Radio, "Square Corners", 240, 30, 170, 22, kGroup},
          {kCornersRound, ControlKind::Radio, "Round Corners", 240, 56, 170, 22},
          {-1, ControlKind::GroupBox, "Line Style", 10, 124, 450, 124},
          {-1, ControlKind::GroupBox, "Inner", 20, 144, 210, 96},
          {kInnerThin, ControlKind::Radio, "Thin", 30, 166, 56, 22, kGroup},
          {kInnerMedium, ControlKind::Radio, "Medium", 88, 166, 78, 22},
          {kInnerThick, ControlKind::Radio, "Thick", 168, 166, 60, 22},
          {kInnerSolid, ControlKind::Radio, "Solid", 30, 200, 70, 22, kGroup},
          {kInnerDot, ControlKind::Radio, "Dot", 100, 200, 70, 22},
          {-1, ControlKind::GroupBox, "Outer", 240, 144, 210, 96},
          {kOuterThin, ControlKind::Radio, "Thin", 250, 166, 56, 22, kGroup},
          {kOuterMedium, ControlKind::Radio, "Medium", 308, 166, 78, 22},
          {kOuterThick, ControlKind::Radio, "Thick", 388, 166, 60, 22},
          {kOuterSolid, ControlKind::Radio, "Solid", 250, 200, 70, 22, kGroup},
          {kOuterDot, ControlKind::Radio, "Dot", 320, 200, 70, 22},
          {kIdOk, ControlKind::DefButton, "&OK", 84, 260, 92, 28},
          {kIdCancel, ControlKind::Button, "&Cancel", 190, 260, 92, 28},
          {kIdDelete, ControlKind::Button, "&Delete", 296, 260, 92, 28},
      }};
  return tpl;
}

ShapeChoice AskShape(DialogContext ui, const ShapeRecord& shape, bool isDefault, bool deleteButton) {
  ShapeChoice choice{kIdCancel, false, shape};
  // The dialog writes straight into choice.shape, so choice has to exist before proc and outlive
  // it.
  ShapeProc proc(choice.shape, isDefault, deleteButton);
  choice.button = ui.dialogs.Run(proc, ShapeTemplate());
  if (choice.button != kIdOk) choice.shape = shape;  // however the dialog was closed
  choice.remove = proc.removed;
  return choice;
}

}  // namespace orv
