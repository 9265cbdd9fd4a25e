// orvan build FILE.json OUT.ov1: the diagram file of the JSON that `orvan
// dump` writes (or that a person or a script wrote), without a display.
#pragma once

namespace orv {

// The sub-command; argv[0] is "build". Returns 0 when OUT was written, 1
// when it was not (the reason on standard error; nothing is written), 2 on
// a usage error (an OUT named .json among them).
//   orvan build FILE.json OUT.ov1 [--program-dir DIR] [--password-stdin]
// An existing OUT is replaced only once the whole file is written. Pictures
// the diagram names that DIR (by default the program's own directory) does
// not hold are named on standard error; the file is written all the same,
// as the editor opens it all the same.
int RunBuildCommand(int argc, char** argv);

}  // namespace orv
