// The OBJECT dialog (Object Definition): an object's name, text, text
// style and link; choosing a refer-list entry for it; making it the
// default object. The dialog returns what was chosen, including Delete and
// Link; canvas/objectedit applies it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "diagram/records.h"
#include "editor/dialogcontext.h"
#include "editor/filedialogstate.h"
#include "platform/dialog.h"
#include "platform/types.h"

namespace orv {


// The controls of the OBJECT dialog.
namespace object_dialog {
enum : int {
  kIdName = 201,
  kIdText = 202,
  kIdDelete = 203,
  kIdFont = 204,
  kIdRefer = 205,
  kIdLink = 206,
  kIdStyle = 207,
  kIdLinkLine = 208,
  kIdDefLink = 209,
  kIdPreview = 802,
  kIdDefault = 2020,
};
}  // namespace object_dialog

const DialogTemplate& ObjectTemplate();

// What the OBJECT dialog ended with. The dialog works on a copy of the
// object's record; the diagram is left as it was.
struct ObjectChoice {
  // The button that closed the dialog: kIdOk, kIdCancel, object_dialog::
  // kIdDelete or object_dialog::kIdLink (the runner's result otherwise).
  int end = kIdCancel;
  // The record as edited: its name and text as last stored (by OK, Refer or
  // Default), its text style, link and applied refer-list entry.
  ObjectRecord object = ZeroRecord<ObjectRecord>();
  // Default: the record last made the default object (the message was shown).
  std::optional<ObjectRecord> defaultObject;
  // A refer-list entry was applied, and the object's extent before and
  // after the last one applied, united.
  bool referApplied = false;
  Rect16 referArea{};
  // The text box the record had each time its fields were stored, in
  // order, since the dialog opened or the last refer-list entry was applied.
  std::vector<Rect16> textBoxes;
  // Its FONT dialog ended with OK (a change of the diagram, whatever
  // follows).
  bool fontOk = false;
};

// The box an object's text takes when laid out from its picture, as the
// page lays it out, without drawing it.
using TextBoxFn = std::function<Rect16(const ObjectRecord&)>;

// AskObject: the dialog on a copy of `object`. Font, Def.Link (the OPEN
// dialog in Link To mode), Default (with its message) and Refer (the refer
// list, whose Add stores the object with the fields as typed, and its
// question 9000) work while it is open; OK, Cancel, Delete and Link close
// it. `files` is the OPEN dialog's memory; `textBoxOf` lays the text out.
ObjectChoice AskObject(DialogContext ui, FileDialogState& files, const ObjectRecord& object, const TextBoxFn& textBoxOf);

}  // namespace orv
