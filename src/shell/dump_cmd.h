// orvan dump FILE.ov1: the diagram of a file as JSON on standard output.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diagram/records.h"

namespace orv {

struct Editor;

// The sub-command; argv[0] is "dump". Returns the exit status.
//   orvan dump FILE.ov1 [--routes] [--program-dir DIR]
// With --routes every connection gets a member "route": the route name
// ("direct-" before it for a straight connection) and its vertices in
// twips, as a whole redraw at 100 % draws them, or null when it is not
// drawn; workBox and drawnBox are then the values that drawing leaves.
// Pictures are looked up in DIR, by default the program's own directory.
int RunDumpCommand(int argc, char** argv);

// The route a connection was last drawn with.
struct DrawnRoute {
  std::string name;                          // "RT1", "direct-BT"...
  std::vector<std::pair<int, int>> points;   // P0..Pn, twips
};
using DrawnRoutes = std::unordered_map<Handle, DrawnRoute>;

// Redraws the whole page at 100 % into a new page bitmap and collects the
// route of every connection it draws. Returns false (after the message box)
// when the page bitmap cannot be made.
bool DrawRoutes(Editor& ed, DrawnRoutes* routes);

// The JSON text of the diagram held by the editor; with `routes`, each
// connection carries its route from there (null when it has none).
std::string DiagramJson(const Editor& ed, const DrawnRoutes* routes = nullptr);

}  // namespace orv
