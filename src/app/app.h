// Program entry: the editor, or one of the command-line sub-commands.
#pragma once

namespace orv {

int RunProgram(int argc, char** argv);

}  // namespace orv
