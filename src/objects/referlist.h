// The refer list: ency.dat in the program directory, a flat sequence of
// 290-byte object records, and applying one of its entries to an object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diagram/records.h"

namespace orv {

struct Resources;

// The entries held by the bytes of ency.dat: whole 290-byte records until
// the end; a short last record is kept with its missing bytes zero.
std::vector<ObjectRecord> ParseReferBytes(std::string_view bytes);

// Reads ency.dat from the program directory into `entries`. A file that
// cannot be opened, or that holds more entries than a list can show
// (kMaxListItems), shows 5060 and gives no entries; returns whether the
// file was read.
bool ReadReferList(Resources& res, std::vector<ObjectRecord>* entries);

// The bytes of ency.dat holding `entries` in order.
std::string ReferFileBytes(const std::vector<ObjectRecord>& entries);

// Replaces ency.dat with `entries`, safely: when it cannot be written, 5080
// is shown and the old file stays whole. Returns success.
bool WriteReferList(Resources& res, const std::vector<ObjectRecord>& entries);

// The list text of an entry: its name, or its name, a tab and its text.
std::string ReferItemText(const ObjectRecord& entry);

// Applies `entry` to `object`: the picture and extent rectangles take the
// entry's sizes, centred where the object's were; kind and pictureFile
// come from the entry; unless `shapeOnly`, so do name, text, linkFile,
// spare and the face, height, weight, italic and underline of the style.
void ApplyReferEntry(ObjectRecord& object, const ObjectRecord& entry, bool shapeOnly);
// The two halves of it: the shape (rectangles, kind, picture) and the rest
// (name, text, link, spare and the font of the style).
void ApplyReferShape(ObjectRecord& object, const ObjectRecord& entry);
void ApplyReferDetails(ObjectRecord& object, const ObjectRecord& entry);

}  // namespace orv
