// orvan export FILE.ov1 OUT: the page of a diagram file as an image or
// vector file, without a display.
#pragma once

namespace orv {

// The sub-command; argv[0] is "export". Returns 0 when OUT was written, 1
// when it was not (the reason on standard error), 2 on a usage error.
//   orvan export FILE.ov1 OUT.(bmp|png|svg|pdf) [--program-dir DIR] [--password-stdin]
int RunExportCommand(int argc, char** argv);

}  // namespace orv
