// orvan dump FILE.ov1: the diagram of a file as JSON on standard output.
#pragma once

namespace orv {

// The sub-command; argv[0] is "dump". Returns the exit status.
//   orvan dump FILE.ov1 [--routes] [--program-dir DIR] [--password-stdin]
// With --routes every connection gets a member "route": the route name
// ("direct-" before it for a straight connection) and its vertices in
// twips, as a whole redraw at 100 % draws them, or null when it is not
// drawn; workBox and drawnBox are then the values that drawing leaves.
// Pictures are looked up in DIR, by default the program's own directory.
int RunDumpCommand(int argc, char** argv);

}  // namespace orv
