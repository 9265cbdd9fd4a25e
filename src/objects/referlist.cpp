/*
 * Turns the refer list's file bytes into object records and back, and copies a chosen record onto
 * an existing object. Parsing and serialising are kept apart from the file access, so the byte
 * format can be handled without touching the disk. Applying an entry is split into shape and
 * details, which write separate fields and so can be used alone or together.
 */
#include "objects/referlist.h"

#include <cstring>

#include "editor/messages.h"
#include "editor/programfiles.h"
#include "platform/dialog.h"
#include "platform/progdir.h"

namespace orv {

namespace {

// A rectangle of `size`'s width and height centred on the centre of
// `place`; centres and half sizes truncated towards zero.
Rect16 CentredOn(const Rect16& place, const Rect16& size) {
  const int cx = (place.left + place.right) / 2, cy = (place.top + place.bottom) / 2;
  // With y up, top exceeds bottom and hh is negative, so cy - hh still gives the upper edge. An
  // odd size loses one unit: a width of 45 centred on 200 gives hw 22 and edges 178 and 222.
  const int hw = (size.right - size.left) / 2, hh = (size.bottom - size.top) / 2;
  return Rect16{static_cast<i16>(cx - hw), static_cast<i16>(cy - hh), static_cast<i16>(cx + hw),
                static_cast<i16>(cy + hh)};
}

}  // namespace

std::vector<ObjectRecord> ParseReferBytes(std::string_view bytes) {
  return RecordsFromBytes<ObjectRecord>(bytes);
}

bool ReadReferList(Resources& res, std::vector<ObjectRecord>* entries) {
  entries->clear();
  // The list holds no more entries than a list box can show.
  std::optional<std::string> bytes = ReadProgramFile(res, "ency.dat", std::uint64_t(kMaxListItems) * sizeof(ObjectRecord));
  if (!bytes) {
    ShowMessage(res, 5060);
    return false;
  }
  *entries = ParseReferBytes(*bytes);
  return true;
}

std::string ReferFileBytes(const std::vector<ObjectRecord>& entries) { return RecordsToBytes(entries); }

bool WriteReferList(Resources& res, const std::vector<ObjectRecord>& entries) {
  if (WriteProgramFile(res, "ency.dat", ReferFileBytes(entries))) return true;
  ShowMessage(res, 5080);
  return false;
}

std::string ReferItemText(const ObjectRecord& entry) {
  std::string text = FieldText(entry.name);
  if (entry.text[0] != '\0') text += "\t" + FieldText(entry.text);
  return text;
}

void ApplyReferEntry(ObjectRecord& object, const ObjectRecord& entry, bool shapeOnly) {
  ApplyReferShape(object, entry);
  if (!shapeOnly) ApplyReferDetails(object, entry);
}

void ApplyReferShape(ObjectRecord& object, const ObjectRecord& entry) {
  // Each rectangle keeps its own old centre, so the offset between the entry's two rectangles is
  // not carried over.
  object.pictureRect = CentredOn(object.pictureRect, entry.pictureRect);
  object.extentRect = CentredOn(object.extentRect, entry.extentRect);
  object.kind = entry.kind;
  std::memcpy(object.pictureFile, entry.pictureFile, sizeof object.pictureFile);
}

void ApplyReferDetails(ObjectRecord& object, const ObjectRecord& entry) {
  std::memcpy(object.name, entry.name, sizeof object.name);
  std::memcpy(object.text, entry.text, sizeof object.text);
  std::memcpy(object.linkFile, entry.linkFile, sizeof object.linkFile);
  std::memcpy(object.spare, entry.spare, sizeof object.spare);
  // Only these font members are taken; alignment, line breaking and the show flag stay the
  // object's own.
  std::memcpy(object.style.font.lfFaceName, entry.style.font.lfFaceName, sizeof object.style.font.lfFaceName);
  object.style.font.lfHeight = entry.style.font.lfHeight;
  object.style.font.lfWeight = entry.style.font.lfWeight;
  object.style.font.lfItalic = entry.style.font.lfItalic;
  object.style.font.lfUnderline = entry.style.font.lfUnderline;
}

}  // namespace orv
