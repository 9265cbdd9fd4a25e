// The diagram held by an editor as JSON, for `orvan dump`: every record and
// both definitions with their fields by name; texts as Unicode (records
// hold Windows-1252); the password only as whether one is set.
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

// Redraws the whole page at 100 % into a new page bitmap and collects the
// route of every connection it draws. Returns false (after the message box)
// when the page bitmap cannot be made.
bool DrawRoutes(Editor& ed, DrawnRoutes* routes);

// The diagram as indented JSON (UTF-8, members in the order of their names,
// ending in a newline); with `routes`, each connection carries its route
// from there (null when it has none).
std::string DiagramJson(const Editor& ed, const DrawnRoutes* routes = nullptr);
// The same text written to `out` as it is made, without holding it whole.
// False when writing failed.
bool WriteDiagramJson(const Editor& ed, const DrawnRoutes* routes, std::FILE* out);

}  // namespace orv
