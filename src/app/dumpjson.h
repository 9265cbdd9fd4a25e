// The diagram held by an editor as JSON, for `orvan dump`: every record and
// both definitions with their fields by name; texts as Unicode (records
// hold Windows-1252); the password only as whether one is set. In its exact
// form (what `orvan dump` writes) it also carries, where they hold
// anything, the bytes the named fields do not show, so that `orvan build`
// makes the file again byte for byte (docs/diagram-json.md).
#pragma once

#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diagram/records.h"

namespace orv {

struct Editor;

// The route a connection was last drawn with.
struct DrawnRoute {
  std::string name;                         // "RT1", "direct-BT"...
  std::vector<std::pair<int, int>> points;  // P0..Pn, twips
};
using DrawnRoutes = std::unordered_map<Handle, DrawnRoute>;

// The style whose values a style's members stand against: a build takes
// them for the members a style leaves out, and the exact form leaves out
// the members of the extra LOGFONT fields that equal them. The default text
// style stands against JsonStartStyle() (the start style of an editor
// without a font table: the "Default" font), the default connection's
// caption style against a zero style, and every other style against the
// default text style, except that an object's stands against the default
// object's while new objects are copies of it (bUseDefaultObject).
TextStyle JsonStartStyle();
const TextStyle& ObjectStyleBase(const DefaultDefinition& d);

// Redraws the whole page at 100 % into a new page bitmap and collects the
// route of every connection it draws. Returns false (after the message box)
// when the page bitmap cannot be made.
bool DrawRoutes(Editor& ed, DrawnRoutes* routes);

// What the JSON shows of the records.
enum class DumpForm {
  Fields,  // the named fields
  // The named fields, and members for the bytes they do not show wherever
  // those differ from what a build puts there without them: the tails of
  // texts after their NUL, the LOGFONT fields beside face, height, weight,
  // italic and underline, reserved bytes, and the handle fields of the
  // default records.
  Exact,
};

// The diagram as indented JSON (UTF-8, members in the order of their names,
// ending in a newline); with `routes`, each connection carries its route
// from there (null when it has none).
std::string DiagramJson(const Editor& ed, const DrawnRoutes* routes = nullptr, DumpForm form = DumpForm::Fields);
// The same text written to `out` as it is made, without holding it whole.
// False when writing failed.
bool WriteDiagramJson(const Editor& ed, const DrawnRoutes* routes, std::FILE* out,
                      DumpForm form = DumpForm::Fields);

}  // namespace orv
