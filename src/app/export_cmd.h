// orvan export FILE.ov1 OUT: the page of a diagram file as an image or
// vector file, without a display.
#pragma once

namespace orv {

// The sub-command; argv[0] is "export". Returns 0 when OUT was written, 1
// when it was not (the reason on standard error), 2 on a usage error.
//   orvan export FILE.ov1 OUT.(bmp|png|svg|pdf) [--dpi N] [--program-dir DIR] [--password-stdin]
// --dpi N (72 to 1200) draws a BMP or PNG at N pixels per inch; without it,
// or with 96, the page bitmap is written as it is.
int RunExportCommand(int argc, char** argv);

}  // namespace orv
